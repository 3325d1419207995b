#pragma once

#include <cstdint>

#include "engine/scene/frame_time.h"
#include "engine/scene/world.h"

// A world stepped at 8 frames a second: the step is exact in binary, so timings add up without drift.
struct KitWorld {
    static constexpr double Dt = 0.125;

    void Frame() {
        ++time.frameCount;
        time.deltaTime = time.unscaledDeltaTime = Dt;
        time.time += Dt;
        time.unscaledTime += Dt;
        time.realtimeSinceStartup += Dt;
        world.Step(time);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }

    engine::World world;
    engine::FrameTime time;
};
