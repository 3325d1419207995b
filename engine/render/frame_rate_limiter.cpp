/*
 * Computes how long to hold each frame so that frames start on a fixed schedule, and sleeps for
 * that time.
 */
#include "engine/render/frame_rate_limiter.h"

#include <chrono>
#include <thread>

namespace engine {

void FrameRateLimiter::SetTargetFrameRate(int framesPerSecond) {
    _targetFrameRate = framesPerSecond > 0 ? framesPerSecond : -1;
    _interval = framesPerSecond > 0 ? 1.0 / framesPerSecond : 0.0;
    // The next frame starts at once and begins a new schedule.
    _started = false;
}

double FrameRateLimiter::DelayBeforeNextFrame(double now) {
    if (_interval <= 0.0)
        return 0.0;
    if (!_started) {
        _started = true;
        _nextDue = now + _interval;
        return 0.0;
    }
    // With a step of 0.1 and a frame due at 1.0, arriving at 1.04 makes the next due at 1.1, but
    // arriving at 1.25 makes it 1.35.
    if (now >= _nextDue) {
        // Late by a whole frame or more: start the schedule again from now.
        _nextDue = now - _nextDue >= _interval ? now + _interval : _nextDue + _interval;
        return 0.0;
    }
    const double delay = _nextDue - now;
    _nextDue += _interval;
    return delay;
}

void FrameRateLimiter::WaitForNextFrame() {
    using Clock = std::chrono::steady_clock;
    const double now = std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
    const double delay = DelayBeforeNextFrame(now);
    if (delay > 0.0)
        std::this_thread::sleep_for(std::chrono::duration<double>(delay));
}

}  // namespace engine
