#pragma once

#include "engine/scene/world.h"

// Steps a World frame by frame at a fixed frame time, the way the headless loop does.
class WorldDriver {
public:
    explicit WorldDriver(engine::World& world, double frameTime = 1.0 / 30.0) : _world(world), _dt(frameTime) {}

    void Frame() {
        ++_time.frameCount;
        _time.deltaTime = _dt * _time.timeScale;
        _time.unscaledDeltaTime = _dt;
        _time.time += _time.deltaTime;
        _time.unscaledTime += _dt;
        _time.realtimeSinceStartup += _dt;
        _world.Step(_time);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    void SetTimeScale(double scale) { _time.timeScale = scale; }
    std::uint64_t FrameCount() const { return _time.frameCount; }

private:
    engine::World& _world;
    double _dt;
    engine::FrameTime _time;
};
