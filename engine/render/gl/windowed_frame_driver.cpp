/*
 * Joins the main loop, the input, the world and a render device into frames. Run repeats Frame,
 * Frame runs the loop, and the loop comes back through the installed hooks to PumpInput and
 * Render. Install must therefore come before the first frame, or the loop runs without this
 * driver's input and drawing.
 */
#include "engine/render/gl/windowed_frame_driver.h"

#include "engine/app/main_loop.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input_pump.h"
#include "engine/platform/application.h"
#include "engine/render/gl/gl_render_device.h"
#include "engine/render/render_device.h"
#include "engine/render/scene/scene_renderer.h"
#include "engine/scene/world.h"
#include "engine/ui/drawing/ui_renderer.h"

namespace engine {

WindowedFrameDriver::WindowedFrameDriver(MainLoop& loop, World& world, Application& application, Input& input,
                                         RenderDevice& device)
    : _loop(loop),
      _world(world),
      _application(application),
      _input(input),
      _device(device),
      _renderer(std::make_unique<UiRenderer>()),
      _sceneRenderer(std::make_unique<SceneRenderer>(world)) {
    // Only a GL device has a window to pump events from. For any other device the screen size is
    // set on the input here and again on each Resized, keeping the input's DPI.
    if (auto* gl = dynamic_cast<GlRenderDevice*>(&device)) {
        _pump = std::make_unique<SdlInputPump>(input, application, gl->Window().Handle());
        _cap = true;
    } else {
        const Vector2Int size = device.ScreenSize();
        input.SetScreen(size.x, size.y, input.Dpi());
    }
    _resized = device.Resized.Subscribe([this](Vector2Int size) {
        if (!_pump) _input.SetScreen(size.x, size.y, _input.Dpi());
    });
}

WindowedFrameDriver::~WindowedFrameDriver() {
    // The handler and both hooks capture this, so they must be gone before the members are.
    _resized.Disconnect();
    if (_installed) {
        _loop.SetInputHook({});
        _loop.SetRenderHook({});
        // Another device may have been made main since Install; that one is left in place.
        if (RenderDevice::Main() == &_device)
            RenderDevice::SetMain(nullptr);
    }
}

void WindowedFrameDriver::Install() {
    _loop.SetInputHook([this] { PumpInput(); });
    _loop.SetRenderHook([this] { Render(); });
    RenderDevice::SetMain(&_device);
    _installed = true;
}

void WindowedFrameDriver::RequestScreenshot(std::filesystem::path file, ScreenshotDone done) {
    _screenshot.Request(std::move(file));
    // Replaces the callback of a request still pending, which is then never called.
    _screenshotDone = std::move(done);
}

void WindowedFrameDriver::PumpInput() {
    if (_pump) _pump->Pump();
}

void WindowedFrameDriver::Render() {
    // Returning before the screenshot step keeps a pending request waiting until drawing resumes.
    if (_application.IsPaused()) return;
    _device.BeginFrame();
    _device.SetRenderTarget(nullptr);
    _device.Clear(true, true, _clearColor);
    _sceneRenderer->RenderCameras(_device);
    if (_scene) _scene(_device);
    _renderer->DrawWorld(_device, _world);
    // Must run while the frame is open, as the pixels are read from it. Whatever Drawn handlers
    // draw comes later and is not in the picture.
    if (auto result = _screenshot.OnFrameDrawn(_device)) {
        // Moved out first: the callback may ask for another one.
        auto done = std::move(_screenshotDone);
        _screenshotDone = {};
        if (done) done(*result);
    }
    Drawn.Raise(_device);
    _device.EndFrame();
}

int WindowedFrameDriver::CapFor() const {
    // Pausing wins over the target: at a target of 144 a paused application still gets 10. With
    // vsync on and no target, 0 leaves the pacing to the swap.
    if (_application.IsPaused()) return 10;
    if (_application.TargetFrameRate() > 0) return _application.TargetFrameRate();
    return _device.VSync() ? 0 : 60;
}

void WindowedFrameDriver::Frame() {
    _loop.RunFrame();
    // Every reader of this frame has run, end-of-frame routines included.
    _input.EndFrame();
    if (!_cap) return;
    const int cap = CapFor();
    if (cap != _limiter.TargetFrameRate()) _limiter.SetTargetFrameRate(cap);
    _limiter.WaitForNextFrame();
}

std::uint64_t WindowedFrameDriver::Run(std::uint64_t maxFrames) {
    std::uint64_t frames = 0;
    // Quitting is tested between frames, so a frame in which it is requested still completes and
    // counts. Paused frames count towards maxFrames too.
    while (!_application.QuitRequested() && (maxFrames == 0 || frames < maxFrames)) {
        Frame();
        ++frames;
    }
    return frames;
}

}  // namespace engine
