/*
 * Runs the engine's frames in a fixed order of phases and optionally sleeps between them to hold a
 * target rate. Run checks for a quit request only between frames, so a frame that has begun always
 * gets to its destroy queue unless something throws.
 */
#include "engine/app/main_loop.h"

#include <thread>

#include "engine/http/http_request.h"
#include "engine/platform/application.h"
#include "engine/scene/world.h"

namespace engine {

MainLoop::MainLoop(World& world, FrameClock& clock, Application& application)
    : _world(world), _clock(clock), _application(application) {
    _sleep = [](double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); };
}

void MainLoop::RunFrame() {
    _world.BeginFrame(_clock.Tick());
    if (_input) _input();
    if (_http) _http->Poll();
    _world.RunUpdate();
    _world.RunRoutines();
    _world.RunLateUpdate();
    _world.RunPhysics();
    if (_physics) _physics();
    if (_render) _render();
    _world.RunEndOfFrame();
    _world.RunDestroyQueue();
}

std::uint64_t MainLoop::Run(std::uint64_t maxFrames) {
    std::uint64_t frames = 0;
    while (!_application.QuitRequested() && (maxFrames == 0 || frames < maxFrames)) {
        const double frameStart = _clock.Now();
        RunFrame();
        ++frames;
        Pace(frameStart);
    }
    return frames;
}

void MainLoop::Pace(double frameStart) {
    const int target = _application.TargetFrameRate();
    if (!_paced || target <= 0) return;
    // Measured from the start of the frame, so work counts towards it: at a target of 50, a frame
    // that took 15 ms sleeps for 5.
    const double remaining = frameStart + 1.0 / target - _clock.Now();
    if (remaining > 0) _sleep(remaining);
}

}  // namespace engine
