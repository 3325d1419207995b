#pragma once

namespace engine {

// Holds frames to a target rate when vsync does not. Frames are due at fixed steps from the
// first; a frame that comes late moves the schedule rather than letting later frames rush to
// catch up. Times are seconds on any steady clock.
class FrameRateLimiter {
public:
    explicit FrameRateLimiter(int targetFrameRate = -1) { SetTargetFrameRate(targetFrameRate); }

    // Zero or less: no limit.
    void SetTargetFrameRate(int framesPerSecond);
    int TargetFrameRate() const { return _targetFrameRate; }

    // Seconds to wait at time now before the next frame may start, and books that frame.
    double DelayBeforeNextFrame(double now);
    // Sleeps for DelayBeforeNextFrame on the steady clock.
    void WaitForNextFrame();

private:
    int _targetFrameRate = -1;
    double _interval = 0.0;
    double _nextDue = 0.0;
    bool _started = false;
};

}  // namespace engine
