#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/render/frame_rate_limiter.h"
#include "engine/render/gl/screenshot.h"

namespace engine {

class Application;
class Input;
class MainLoop;
class RenderDevice;
class SceneRenderer;
class SdlInputPump;
class UiRenderer;
class World;

// Runs the main loop's frames on a render device. Install() takes the loop's input and render hooks
// and makes the device RenderDevice::Main():
// - input: pumps the window's SDL events into the input (mouse as finger 0, touches, Escape as Back,
//   minimise/restore as pause/resume, close as quit);
// - render: BeginFrame, clear, the world's cameras through the SceneRenderer, the scene hook (when
//   set), every canvas of the world through the UiRenderer, a pending screenshot, EndFrame (which
//   swaps the window).
// Frame() (and Run) run one frame of the loop and then age the input (Input::EndFrame), so frames must
// go through them rather than MainLoop::Run. While the application is paused (minimised) frames still
// run but nothing is drawn. Run() caps the frame rate with a FrameRateLimiter at the application's
// target frame rate (with vsync off and no target, at 60; while paused, at 10). With the recording
// device (headless) there are no events and no cap, and screenshots say that nothing was written.
//
// How app/main.cpp wires it, once the Runtime and the game's Input exist (the input must outlive it):
//
//     auto device = engine::CreateRenderDevice(options.headless, windowSettings);  // falls back to null
//     runtime.GetApplication().SetHeadless(device->BackendName() == "null");
//     // the sprites the UI names ("UI/lobby_background") resolve through the default atlas registry,
//     // one atlas per folder of <content>/atlases ("UI", "Store", "GlobalMap"):
//     for (const char* atlas : {"UI", "Store", "GlobalMap"})
//         engine::SpriteAtlasRegistry::Default().Add(engine::SpriteAtlas::LoadFolder(atlasRoot, atlas));
//     engine::WindowedFrameDriver driver(runtime.Loop(), runtime.GetWorld(), runtime.GetApplication(),
//                                        input, *device);
//     driver.Install();
//     // canvases: canvas.FollowScreen(&input) so that they take the window's size
//     // --screenshot FILE, when the game reports that "lobby" is shown:
//     driver.RequestScreenshot(file, [](const engine::ScreenshotResult& r) {
//         std::printf("%s\n", r.message.c_str());  // then quit with 0
//     });
//     driver.Run(maxFrames);  // in place of runtime.Run(); returns when the application quits
//
// The driver must be destroyed before the device and the loop; it gives the hooks back on destruction.
class WindowedFrameDriver {
public:
    using SceneHook = std::function<void(RenderDevice&)>;
    using ScreenshotDone = std::function<void(const ScreenshotResult&)>;

    WindowedFrameDriver(MainLoop& loop, World& world, Application& application, Input& input, RenderDevice& device);
    ~WindowedFrameDriver();
    WindowedFrameDriver(const WindowedFrameDriver&) = delete;
    WindowedFrameDriver& operator=(const WindowedFrameDriver&) = delete;

    void Install();

    UiRenderer& Renderer() { return *_renderer; }
    SceneRenderer& Scene() { return *_sceneRenderer; }
    void SetClearColor(Color color) { _clearColor = color; }
    void SetSceneHook(SceneHook hook) { _scene = std::move(hook); }
    // Off: frames follow each other as fast as they can (benchmarks, headless runs). On by default
    // with a window.
    void SetCapFrameRate(bool cap) { _cap = cap; }

    // Taken at the end of the next frame drawn; done is called with the result in that frame.
    void RequestScreenshot(std::filesystem::path file, ScreenshotDone done = {});
    bool ScreenshotPending() const { return _screenshot.Pending(); }

    // One frame of the loop, the input aged, then the wait of the cap.
    void Frame();
    // Frames until the application asks to quit, or maxFrames of them (0: no limit); returns the count.
    std::uint64_t Run(std::uint64_t maxFrames = 0);

    // Raised after each frame drawn, before EndFrame: for tests and tools that read the frame.
    Event<RenderDevice&> Drawn;

private:
    void PumpInput();
    void Render();
    int CapFor() const;

    MainLoop& _loop;
    World& _world;
    Application& _application;
    Input& _input;
    RenderDevice& _device;
    std::unique_ptr<UiRenderer> _renderer;
    std::unique_ptr<SceneRenderer> _sceneRenderer;
    std::unique_ptr<SdlInputPump> _pump;  // only with a window
    FrameRateLimiter _limiter;
    Color _clearColor{0, 0, 0, 1};
    SceneHook _scene;
    bool _cap = false;
    bool _installed = false;
    ScreenshotRequest _screenshot;
    ScreenshotDone _screenshotDone;
    Connection _resized;
};

}  // namespace engine
