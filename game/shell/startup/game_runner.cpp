/*
 * Builds one running game from its options, steps it frame by frame and reports how the run ended.
 * RunGame creates a GameSession, whose constructor wires the application, services, runtime and
 * first scene together, then loops over RunFrame and tests the end conditions after each frame.
 * RunUntil, TakeScreenshot and DrainSaves advance the game through the same RunFrame, so their
 * frames count in Frames() too. Saves are drained after the loop and before the result is filled
 * in, while the session still exists.
 */
#include "game/shell/startup/game_runner.h"

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "engine/app/runtime.h"
#include "engine/audio/null_audio_device.h"
#include "engine/audio/openal_audio_device.h"
#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/localization/localization.h"
#include "engine/platform/application.h"
#include "engine/scene/game_object.h"
#include "game/shell/loading/load_manager.h"
#include "game/shell/loading/loading_screens.h"
#include "game/shell/scenes/game_scene_manager.h"
#include "game/shell/startup/first_scene.h"
#include "game/shell/startup/window_frames.h"

namespace game {
namespace {

// Real seconds, not game time: the longest a finished run keeps stepping frames for pending saves.
constexpr double DrainSeconds = 10.0;

using Clock = std::chrono::steady_clock;

// Measured on the steady clock, so a change of the system time neither cuts a run short nor
// prolongs it.
double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Never returns null: a headless run, or a machine where OpenAL does not open, gets the null
// device, so callers need no check.
std::unique_ptr<engine::AudioDevice> OpenAudio(bool headless) {
    if (!headless)
        if (auto device = engine::OpenAlAudioDevice::TryOpen()) return device;
    return std::make_unique<engine::NullAudioDevice>();
}

}  // namespace

// Each session has its own localisation and input, so that one run leaves nothing to the next.
struct GameSession::Services {
    // The addresses of these members go into the first scene's setup, so they must stay put and
    // outlive the runtime that holds the scene.
    engine::Localization Localization;
    engine::Input Input;
    std::unique_ptr<engine::AudioDevice> Audio;
    // With a window only; it goes before the loop.
    std::unique_ptr<WindowFrames> Window;
};

GameSession::GameSession(const GameRunOptions& options)
    : _application(std::make_unique<engine::Application>()),
      _services(std::make_unique<Services>()),
      _pacedHeadless(options.Headless && !options.Fast),
      _sleep(options.Sleep) {
    // From here on _sleep is callable, which RunFrame relies on.
    if (!_sleep) _sleep = [](double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); };
    _services->Audio = OpenAudio(options.Headless);
    engine::RuntimeOptions runtimeOptions;
    runtimeOptions.dataDir = options.DataDir;
    runtimeOptions.assetsRoot = options.ContentDir.empty() ? engine::AssetStore::DefaultRoot() : options.ContentDir;
    runtimeOptions.headless = options.Headless;
    // Only a windowed run that is not Fast is paced by the runtime; a paced headless run gets
    // false here and does its waiting in RunFrame.
    runtimeOptions.paced = !options.Headless && !options.Fast;
    // Headless or Fast frames each advance the game by 1/30 s whatever they cost to compute, so
    // 300 frames are 10 s of game time. Zero means no fixed step.
    runtimeOptions.fixedFrameTime = options.Headless || options.Fast ? 1.0 / 30 : 0.0;
    _runtime = std::make_unique<engine::Runtime>(runtimeOptions, *_application, _services->Localization);
    RegisterGameScenes(_runtime->Scenes());
    if (options.RegisterScenes) options.RegisterScenes(_runtime->Scenes());

    FirstSceneSetup setup;
    setup.Manager.Application = _application.get();
    setup.Manager.Localization = &_services->Localization;
    setup.Manager.Input = &_services->Input;
    setup.Manager.Preferences = &_runtime->Preferences();
    setup.Manager.Data = &_runtime->Data();
    setup.Manager.Assets = &_runtime->Assets();
    setup.Manager.Loader = &_runtime->Loader();
    // The two parts are joined without a separator, which is why the base address has to end in a
    // slash.
    setup.Manager.StartUrls = {options.ServerUrl + GameManager::ConfigPath};
    setup.Manager.WallClock = options.WallClock;
    setup.Http = &_runtime->Http();
    // Fixed-step frames may run far faster than real time; the server answers in real time.
    if (runtimeOptions.fixedFrameTime > 0)
        setup.RequestClock = [] { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); };
    setup.Audio = _services->Audio.get();
    setup.AnalyticsFile = _runtime->Data().Root() / "analytics.jsonl";
    // The manager is kept as a plain pointer into the runtime's world and must not be used once
    // the runtime is gone.
    _manager = &BuildFirstScene(_runtime->GetWorld(), std::move(setup));

    // Opened last, because the window takes hold of the loop, the world and the input, which all
    // have to exist by then.
    if (!options.Headless)
        _services->Window = WindowFrames::Open(_runtime->Loop(), _runtime->GetWorld(), *_application,
                                               _services->Input, runtimeOptions.assetsRoot / "atlases", options.Fast);
}

GameSession::~GameSession() {
    // The window lives in the services, which outlast the runtime by member order, so it has to be
    // closed by hand while the loop it hooks into is still there. The runtime follows, with audio,
    // input and application still alive.
    _services->Window.reset();
    _runtime.reset();
}

WindowFrames* GameSession::Window() const { return _services->Window.get(); }

bool GameSession::LoadingScreenCovers() const {
    auto* load = _manager->LoadManager;
    if (!load) return false;
    // The cast gives the braced list a single element type, without which the loop does not
    // compile. Screens that are unset or have no root are passed over.
    for (ScreenLoaderBase* screen :
         {load->DefaultScreen, load->TutorialScreen, static_cast<ScreenLoaderBase*>(load->LocationScreen)})
        if (screen && screen->Root && screen->Root->ActiveSelf()) return true;
    return false;
}

GameSession::Shot GameSession::TakeScreenshot(const std::filesystem::path& file) {
    auto* window = Window();
    if (!window) return {false, "no screenshot written: a headless run draws no pixels"};
    // The scene is shown to the player once the loading screen has faded out over it.
    for (int frame = 0; frame < 300 && LoadingScreenCovers(); ++frame) RunFrame();
    std::optional<Shot> shot;
    window->RequestScreenshot(file, [&](bool written, const std::string& message) { shot = Shot{written, message}; });
    // The callback fills the shot while one of these frames runs, and the loop stops at once.
    // After three frames without an answer the fallback message is returned.
    for (int frame = 0; frame < 3 && !shot; ++frame) RunFrame();
    return shot ? *shot : Shot{false, "no screenshot written: no frame was drawn"};
}

// With a window, the window's own frame also ages the input and caps the rate; without one, both
// are done here.
void GameSession::RunFrame() {
    if (_services->Window) {
        _services->Window->Frame();
    } else {
        const auto started = Clock::now();
        _runtime->Loop().RunFrame();
        // What was pressed in this frame is not pressed in the next.
        _services->Input.EndFrame();
        const int rate = _application->TargetFrameRate();
        if (_pacedHeadless && rate > 0) {
            // Only the rest of the frame's share is slept: at a rate of 50 a frame has 0.020 s, so
            // one that took 0.015 s waits 0.005 s and one that took 0.030 s does not wait.
            const double remaining = 1.0 / rate - SecondsSince(started);
            if (remaining > 0) _sleep(remaining);
        }
    }
    ++_frames;
}

// The test comes before each frame, so a condition that already holds costs none. With maxFrames 5
// exactly five frames run, and the test is asked again after the last. It can be called twice
// without a frame between, so it should not change anything.
bool GameSession::RunUntil(const std::function<bool()>& test, std::uint64_t maxFrames, double maxSeconds) {
    const auto started = Clock::now();
    for (std::uint64_t frame = 0; !_application->QuitRequested(); ++frame) {
        if (test()) return true;
        if ((maxFrames > 0 && frame >= maxFrames) || (maxSeconds > 0 && SecondsSince(started) > maxSeconds)) break;
        RunFrame();
    }
    return test();
}

std::string GameSession::ShownScene() const {
    return _manager->GameSceneManager ? _manager->GameSceneManager->ShownSceneId() : std::string();
}

void GameSession::DrainSaves(double maxSeconds) {
    auto* save = _manager->CryptoManager;
    if (!save) return;
    // Frames run on after a quit: the quit's own important save and the one in flight (slot and
    // index) must reach the disk before the process ends.
    const auto started = Clock::now();
    while (!save->IsDrained()) {
        // Checked between frames, so one long frame can overrun the limit.
        if (maxSeconds > 0 && SecondsSince(started) > maxSeconds) {
            engine::Log::Error("the save storage did not finish before the end of the run");
            return;
        }
        RunFrame();
    }
}

GameRunResult RunGame(const GameRunOptions& options) {
    GameRunResult result;
    // The exit code keeps its initial Failed, and no session is created.
    if (options.ServerUrl.empty()) {
        result.Error = "no server address";
        return result;
    }
    GameSession session(options);
    auto& manager = session.Manager();
    const auto started = Clock::now();
    bool shotTaken = false;
    const auto shoot = [&] {
        const auto shot = session.TakeScreenshot(options.Screenshot);
        result.ScreenshotWritten = shot.Written;
        result.ScreenshotMessage = shot.Message;
    };
    while (!session.Application().QuitRequested()) {
        session.RunFrame();
        if (options.AfterFrame) options.AfterFrame(manager);
        if (!shotTaken && options.ScreenshotWhen && !options.Screenshot.empty() && options.ScreenshotWhen(manager)) {
            // Limits the ScreenshotWhen picture to one per run, even if the condition goes on
            // holding.
            shotTaken = true;
            shoot();
        }
        // Tested before the dialog and the limits, so a scene reached on the very last allowed
        // frame still counts as Reached. The emptiness check matters because ShownScene is also
        // empty during a switch.
        if (!options.UntilScene.empty() && session.ShownScene() == options.UntilScene) {
            result.ExitCode = GameRunResult::Reached;
            if (!options.Screenshot.empty()) shoot();
            break;
        }
        // Only a run that waits for a scene ends at a final dialog; others go on until a limit or
        // a quit.
        if (!options.UntilScene.empty() && !manager.FinalDialog().empty()) {
            result.ExitCode = GameRunResult::EndedInDialog;
            break;
        }
        // Compared with >= because a screenshot can run many frames within one pass: a limit of
        // 100 may be met at 99 and next seen at 130.
        if (options.MaxFrames > 0 && session.Frames() >= options.MaxFrames) {
            result.ExitCode = options.UntilScene.empty() ? GameRunResult::Reached : GameRunResult::TimedOut;
            break;
        }
        if (options.TimeoutSeconds > 0 && SecondsSince(started) > options.TimeoutSeconds) {
            result.ExitCode = GameRunResult::TimedOut;
            break;
        }
    }
    // A save under way finishes before the run ends, so that the next run finds the profile.
    session.DrainSaves(DrainSeconds);
    // Failed here means the loop ended through a quit, since each break sets another code. A quit
    // that arrives during the drain leaves a code already set untouched.
    if (session.Application().QuitRequested() && result.ExitCode == GameRunResult::Failed)
        result.ExitCode = options.UntilScene.empty() ? GameRunResult::Reached : GameRunResult::Quit;
    result.Frames = session.Frames();
    result.FinalDialog = manager.FinalDialog();
    result.ShownScene = session.ShownScene();
    result.Uid = manager.PlayerUid();
    result.LoginRequests = manager.AuthenticationManager ? manager.AuthenticationManager->LoginRequests() : 0;
    return result;
}

}  // namespace game
