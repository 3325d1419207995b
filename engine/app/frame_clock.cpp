/*
 * Advances the frame times by either a fixed step or the measured time since the previous tick,
 * keeping scaled and unscaled totals side by side.
 */
#include "engine/app/frame_clock.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "engine/base/errors.h"

namespace engine {
namespace {

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

FrameClock::FrameClock() { SetTimeSource(&SteadySeconds); }

FrameClock::FrameClock(double fixedFrameTime) : _fixed(fixedFrameTime) {
    // Written as a negation so that NaN is rejected too.
    if (!(fixedFrameTime > 0)) throw ArgumentOutOfRangeError("fixed frame time " + std::to_string(fixedFrameTime));
    SetTimeSource(&SteadySeconds);
}

void FrameClock::SetTimeSource(TimeSource source) {
    _source = std::move(source);
    // Restarts both reference points, so the next delta never mixes readings of two sources.
    _start = _last = _source();
}

void FrameClock::SetTimeScale(double scale) {
    if (scale < 0) throw ArgumentOutOfRangeError("time scale " + std::to_string(scale));
    _current.timeScale = scale;
}

const FrameTime& FrameClock::Tick() {
    double delta;
    if (IsFixed()) {
        delta = _fixed;
        _current.realtimeSinceStartup += _fixed;
    } else {
        const double now = _source();
        // The cap applies to the delta only: after a 2 second stall the default cap yields a step
        // of 1/3 second, while realtimeSinceStartup still advances by 2.
        delta = std::clamp(now - _last, 0.0, _maximumDelta);
        _last = now;
        _current.realtimeSinceStartup = now - _start;
    }
    ++_current.frameCount;
    _current.unscaledDeltaTime = delta;
    _current.unscaledTime += delta;
    _current.deltaTime = delta * _current.timeScale;
    _current.time += _current.deltaTime;
    return _current;
}

}  // namespace engine
