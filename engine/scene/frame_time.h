#pragma once

#include <cstdint>

namespace engine {

// What the frame clock hands the scene each frame.
struct FrameTime {
    std::uint64_t frameCount = 0;
    // Scaled by the time scale: what gameplay and timed waits see.
    double deltaTime = 0;
    double time = 0;
    double unscaledDeltaTime = 0;
    double unscaledTime = 0;
    // Seconds since start-up of the clock's time source, unaffected by scale and pauses of the loop.
    double realtimeSinceStartup = 0;
    double timeScale = 1;
};

}  // namespace engine
