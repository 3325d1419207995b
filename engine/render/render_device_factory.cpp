/*
 * Decides between a window and headless running, and builds the matching device. A failed window
 * ends in the same headless path as a deliberate choice.
 */
#include "engine/render/render_device_factory.h"

#include <cstdlib>

#include "engine/base/log.h"
#include "engine/render/gl/gl_render_device.h"
#include "engine/render/null_render_device.h"

namespace engine {

RenderBackend ChooseRenderBackend(bool headlessRequested, const char* display, const char* waylandDisplay) {
    // An empty variable counts as unset, so DISPLAY="" with no WAYLAND_DISPLAY gives the Null
    // backend.
    const auto set = [](const char* value) { return value != nullptr && *value != '\0'; };
    if (headlessRequested || (!set(display) && !set(waylandDisplay)))
        return RenderBackend::Null;
    return RenderBackend::OpenGL;
}

RenderBackend ChooseRenderBackend(bool headlessRequested) {
    return ChooseRenderBackend(headlessRequested, std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
}

std::unique_ptr<RenderDevice> CreateRenderDevice(bool headlessRequested, const WindowSettings& settings) {
    if (ChooseRenderBackend(headlessRequested) == RenderBackend::OpenGL) {
        try {
            return GlRenderDevice::Create(settings);
        } catch (const std::exception& e) {
            // Only logged, not rethrown: control falls through to the code below.
            Log::Warning(std::string("No window, running headless: ") + e.what());
        }
    }
    // With no window to measure, the requested size serves as the screen size.
    auto device = std::make_unique<NullRenderDevice>(Vector2Int(settings.width, settings.height));
    device->SetVSync(settings.vsync);
    return device;
}

}  // namespace engine
