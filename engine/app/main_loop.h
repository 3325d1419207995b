#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "engine/app/frame_clock.h"

namespace engine {

class Application;
class IHttpClient;
class World;

// The frame: input (and the HTTP poll), updates, routines, late updates, physics, render,
// end-of-frame routines, the destroy queue. The world's modules run in the physics slot, followed
// by the physics hook; the hooks are for tests and the render backend, and headless they stay empty.
class MainLoop {
public:
    using Hook = std::function<void()>;
    using Sleeper = std::function<void(double seconds)>;

    MainLoop(World& world, FrameClock& clock, Application& application);

    void SetHttpClient(IHttpClient* client) { _http = client; }
    void SetInputHook(Hook hook) { _input = std::move(hook); }
    void SetPhysicsHook(Hook hook) { _physics = std::move(hook); }
    void SetRenderHook(Hook hook) { _render = std::move(hook); }

    // Paced: each frame lasts at least 1 / the application's target frame rate (when one is set).
    // Unpaced: frames follow each other as fast as the CPU allows.
    void SetPaced(bool paced) { _paced = paced; }
    bool IsPaced() const { return _paced; }
    // How the paced loop waits; the thread's sleep unless replaced.
    void SetSleeper(Sleeper sleeper) { _sleep = std::move(sleeper); }

    void RunFrame();
    // Frames until the application is asked to quit, or until maxFrames frames (0: no limit).
    // Returns the frames run.
    std::uint64_t Run(std::uint64_t maxFrames = 0);

private:
    void Pace(double frameStart);

    World& _world;
    FrameClock& _clock;
    Application& _application;
    IHttpClient* _http = nullptr;  // non-owning, optional
    Hook _input, _physics, _render;
    bool _paced = false;
    Sleeper _sleep;
};

}  // namespace engine
