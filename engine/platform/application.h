#pragma once

#include <string>
#include <string_view>

#include "engine/base/event.h"

namespace engine {

// The application as the platform sees it: pause and resume notifications, quit, URL opening,
// and the frame-rate and screen settings that the shell sets and the frame loop reads.
class Application {
public:
    Application() = default;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The process-wide application, as the shell reaches it.
    static Application& Main();

    // Raised with true when the application goes to the background, false when it comes back.
    Event<bool> Paused;
    // Raised once when a quit has been asked for, before the loop ends.
    Event<> Quitting;

    // Called by the windowing layer (or a test).
    void NotifyPause(bool paused);
    bool IsPaused() const { return _paused; }

    // The loop ends after the current frame.
    void Quit();
    bool QuitRequested() const { return _quitRequested; }

    // Headless runs log the URL; with a window it is handed to xdg-open (without a shell). Only
    // http and https addresses are opened; anything else is refused and logged.
    void OpenUrl(std::string_view url);
    void SetHeadless(bool headless) { _headless = headless; }
    bool IsHeadless() const { return _headless; }

    // Frames a second the paced loop aims at; 0 or less: as fast as it can.
    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int frames) { _targetFrameRate = frames; }
    // The screen is kept awake (no screensaver) while set.
    bool NeverSleep() const { return _neverSleep; }
    void SetNeverSleep(bool neverSleep) { _neverSleep = neverSleep; }
    bool MultiTouch() const { return _multiTouch; }
    void SetMultiTouch(bool multiTouch) { _multiTouch = multiTouch; }

private:
    bool _paused = false;
    bool _quitRequested = false;
    bool _headless = true;
    int _targetFrameRate = -1;
    bool _neverSleep = false;
    bool _multiTouch = false;
};

}  // namespace engine
