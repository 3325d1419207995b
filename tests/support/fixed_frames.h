#pragma once

#include <cstdint>

#include "engine/scene/frame_time.h"
#include "engine/scene/world.h"

namespace test_support {

// A world stepped by hand at a fixed frame time, so that tests measure game time exactly.
struct FixedFrames {
    static constexpr double Dt = 0.1;

    void Frame() {
        ++frame;
        time += Dt;
        engine::FrameTime t;
        t.frameCount = frame;
        t.deltaTime = t.unscaledDeltaTime = Dt;
        t.time = t.unscaledTime = t.realtimeSinceStartup = time;
        world.Step(t);
    }
    void RunFor(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds / Dt + 0.5); i < n; ++i) Frame();
    }

    engine::World world;
    std::uint64_t frame = 0;
    double time = 0;
};

}  // namespace test_support
