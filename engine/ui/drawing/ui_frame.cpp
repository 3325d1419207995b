/*
 * Sets up a device and draws whole UI frames for callers that hold only forward declarations.
 * DrawUiFrame keeps the order begin, clear, draw, end, and reads the renderer's statistics after
 * DrawWorld, so the count belongs to this frame.
 */
#include "engine/ui/drawing/ui_frame.h"

#include "engine/base/errors.h"
#include "engine/render/gl/gl_render_device.h"
#include "engine/render/null_render_device.h"
#include "engine/render/render_device_factory.h"
#include "engine/ui/drawing/ui_renderer.h"

namespace engine {

std::shared_ptr<RenderDevice> MakeRecordingDevice(Vector2Int screenSize) {
    return std::make_shared<NullRenderDevice>(screenSize);
}

std::shared_ptr<RenderDevice> MakeWindowDevice(Vector2Int size) {
    if (ChooseRenderBackend(false) != RenderBackend::OpenGL) return nullptr;
    WindowSettings settings;
    settings.width = size.x;
    settings.height = size.y;
    settings.vsync = false;
    settings.resizable = false;
    try {
        return std::shared_ptr<RenderDevice>(GlRenderDevice::Create(settings));
    } catch (const InvalidOperationError&) {
        return nullptr;
    }
}

int DrawUiFrame(RenderDevice& device, UiRenderer& renderer, const World& world, Color clear) {
    device.BeginFrame();
    device.Clear(true, true, clear);
    renderer.DrawWorld(device, world);
    device.EndFrame();
    return renderer.LastStats().draws;
}

}  // namespace engine
