#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class Application;
class SceneRegistry;
class AudioDevice;
class Runtime;
}  // namespace engine

namespace game {

class GameManager;
class WindowFrames;

struct GameRunOptions {
    // The game's server base address, ending in "/".
    std::string ServerUrl;
    // Empty: the XDG data folder.
    std::filesystem::path DataDir;
    // Empty: the repository's content folder.
    std::filesystem::path ContentDir;
    bool Headless = true;
    // Frames follow each other as fast as the machine allows, each a fixed step of game time
    // (tests, match simulations); otherwise a run keeps the frame rate's real-time pace, so that
    // the ping and every timer run at their real rates.
    bool Fast = false;
    // Waits the given real seconds between paced headless frames; the thread's sleep when empty.
    std::function<void(double)> Sleep;
    // The run ends once this scene is shown; empty: it runs until the application quits.
    std::string UntilScene;
    // With UntilScene: a PNG of the first frame drawn once that scene is shown; with ScreenshotWhen
    // instead, of the first frame drawn once that holds (tested after AfterFrame).
    std::filesystem::path Screenshot;
    std::function<bool(GameManager&)> ScreenshotWhen;
    // Real seconds after which a run waiting for UntilScene gives up; 0: never.
    double TimeoutSeconds = 0;
    // Frames after which the run ends; 0: no limit.
    std::uint64_t MaxFrames = 0;
    // Called after every frame (tests and benchmarks look at the game through it).
    std::function<void(GameManager&)> AfterFrame;
    // Replaces the device's wall clock (tests of the long-pause rule).
    std::function<double()> WallClock;
    // The scenes of the layers above the shell, registered after the shell's own; a name given
    // again replaces the shell's scene.
    std::function<void(engine::SceneRegistry&)> RegisterScenes;
};

struct GameRunResult {
    enum Code { Reached = 0, Failed = 1, EndedInDialog = 3, TimedOut = 4, Quit = 5 };

    int ExitCode = Failed;
    // The dialog that ended start-up, when one did.
    std::string FinalDialog;
    // The scene shown when the run ended.
    std::string ShownScene;
    std::string Uid;
    int LoginRequests = 0;
    std::uint64_t Frames = 0;
    std::string Error;
    // What became of the requested screenshot, one line.
    std::string ScreenshotMessage;
    bool ScreenshotWritten = false;
};

// One running game: the engine runtime and the first scene, stepped frame by frame by its owner.
// Only one may exist at a time (the runtime is process-wide).
class GameSession {
public:
    explicit GameSession(const GameRunOptions& options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    GameManager& Manager() { return *_manager; }
    engine::Application& Application() { return *_application; }
    engine::Runtime& Runtime() { return *_runtime; }
    std::uint64_t Frames() const { return _frames; }

    void RunFrame();
    // Null in a headless run.
    WindowFrames* Window() const;
    // Frames until the test holds, the application quits, or either limit passes (0: none).
    // Whether the test held.
    bool RunUntil(const std::function<bool()>& test, std::uint64_t maxFrames, double maxSeconds);
    // The scene shown now; empty while a switch runs or before the first scene.
    std::string ShownScene() const;
    // Whether a loading screen is still drawn over the shown scene (it takes the touches too).
    bool LoadingScreenCovers() const;
    struct Shot {
        bool Written = false;
        // One line for the user.
        std::string Message;
    };
    // A PNG of the first frame drawn once no loading screen covers the scene; frames run until then.
    Shot TakeScreenshot(const std::filesystem::path& file);
    // Runs frames until no save is under way or waiting (at most the given real seconds), also
    // once the application has been asked to quit.
    void DrainSaves(double maxSeconds);

private:
    // In this order: the scene's sound sources still reach the device while the runtime goes.
    std::unique_ptr<engine::Application> _application;
    struct Services;
    std::unique_ptr<Services> _services;
    std::unique_ptr<engine::Runtime> _runtime;
    GameManager* _manager = nullptr;  // non-owning: a component of the runtime's world
    std::uint64_t _frames = 0;
    // Headless and not fast: frames are held to the application's target frame rate.
    bool _pacedHeadless = false;
    std::function<void(double)> _sleep;
};

// Starts the game as on a phone against the given server and runs its frames, paced at the
// target frame rate; headless runs have a fixed frame time and, when Fast, run unpaced.
GameRunResult RunGame(const GameRunOptions& options);

}  // namespace game
