#pragma once

#include <functional>

#include "engine/scene/frame_time.h"

namespace engine {

// Turns the passing of time into frames. With a fixed frame time (headless) every frame lasts
// exactly that long, real time included, so a run is the same however fast the CPU is; otherwise
// a frame lasts as long as it took, capped so that a stall does not become one giant step.
class FrameClock {
public:
    // Seconds of a monotonic clock.
    using TimeSource = std::function<double()>;

    // Real time from the steady clock.
    FrameClock();
    explicit FrameClock(double fixedFrameTime);

    bool IsFixed() const { return _fixed > 0; }
    double FixedFrameTime() const { return _fixed; }
    void SetTimeSource(TimeSource source);

    double TimeScale() const { return _current.timeScale; }
    // ArgumentOutOfRangeError below 0.
    void SetTimeScale(double scale);
    double MaximumDeltaTime() const { return _maximumDelta; }
    void SetMaximumDeltaTime(double seconds) { _maximumDelta = seconds; }

    // The next frame's times.
    const FrameTime& Tick();
    const FrameTime& Current() const { return _current; }
    // Seconds of the time source (for pacing).
    double Now() const { return _source(); }

private:
    double _fixed = 0;
    double _maximumDelta = 1.0 / 3.0;
    TimeSource _source;
    double _start = 0;
    double _last = 0;
    FrameTime _current;
};

}  // namespace engine
