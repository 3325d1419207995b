/*
 * Holds the timing side of animation: it samples bone keyframes, maps the time since the start
 * into the clip, and finds and delivers the events a step has passed. Curves and events are
 * checked as they are added, and the sampling and the event search rely on that order and those
 * counts without checking again. EventsPassed only picks the events out; SendAnimationEvents calls
 * the handlers.
 */
#include "engine/animation/animation_clip.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/scene/game_object.h"

namespace engine {

// The negated test also refuses NaN, which a plain length < 0 would let through. Zero is allowed.
// The message reads _name because name has been moved from by then.
AnimationClip::AnimationClip(std::string name, float length, WrapMode wrap)
    : _name(std::move(name)), _length(length), _wrap(wrap) {
    if (!(length >= 0) || std::isinf(length)) throw ArgumentOutOfRangeError("clip \"" + _name + "\" length");
}

void AnimationClip::SetCurve(std::string name, AnimationCurve curve) { _curves[std::move(name)] = std::move(curve); }

namespace {

// The key pair around the time and how far between them it lies; both the same key outside the range.
struct KeySpan {
    std::size_t a = 0, b = 0;
    float t = 0;
};

// Needs at least one time; the callers make sure by returning early on an empty channel. For times
// 0, 1, 3 and time 2 the pair is keys 1 and 2 with t = (2 - 1) / 2 = 0.5.
KeySpan Span(const std::vector<float>& times, float time) {
    if (time <= times.front()) return {0, 0, 0};
    if (time >= times.back()) return {times.size() - 1, times.size() - 1, 0};
    // The first key later than the time, so among keys at the same time the last one counts: with
    // times 0, 1, 1, 2 and time 1, sampling starts at key 2.
    const auto upper = static_cast<std::size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
    const float span = times[upper] - times[upper - 1];
    return {upper - 1, upper, span > 0 ? (time - times[upper - 1]) / span : 0.0f};
}

template <class T>
void CheckChannel(const std::vector<float>& times, const std::vector<T>& keys, const std::string& what) {
    if (times.size() != keys.size())
        throw ArgumentOutOfRangeError(what + ": " + std::to_string(keys.size()) + " keys for " +
                                      std::to_string(times.size()) + " times");
    // Equal neighbouring times pass, which allows a jump in the pose.
    if (!std::is_sorted(times.begin(), times.end()))
        throw ArgumentOutOfRangeError(what + ": key times out of order");
}

}  // namespace

std::optional<Vector3> BoneCurve::Position(float time) const {
    if (positions.empty()) return std::nullopt;
    const auto k = Span(positionTimes, time);
    return glm::mix(positions[k.a], positions[k.b], k.t);
}

std::optional<Quaternion> BoneCurve::Rotation(float time) const {
    if (rotations.empty()) return std::nullopt;
    const auto k = Span(rotationTimes, time);
    // glm's slerp takes the shorter way round when the two quaternions lie in opposite halves.
    return glm::slerp(rotations[k.a], rotations[k.b], k.t);
}

std::optional<Vector3> BoneCurve::Scale(float time) const {
    if (scales.empty()) return std::nullopt;
    const auto k = Span(scaleTimes, time);
    return glm::mix(scales[k.a], scales[k.b], k.t);
}

// Each channel is checked before anything is stored, so a throw leaves the bone's earlier curve as
// it was. A valid curve replaces it.
void AnimationClip::SetBoneCurve(std::string bone, BoneCurve curve) {
    const std::string what = "clip \"" + _name + "\" bone \"" + bone + "\"";
    CheckChannel(curve.positionTimes, curve.positions, what + " positions");
    CheckChannel(curve.rotationTimes, curve.rotations, what + " rotations");
    CheckChannel(curve.scaleTimes, curve.scales, what + " scales");
    _boneCurves[std::move(bone)] = std::move(curve);
}

void AnimationClip::AddEvent(AnimationEvent event) {
    if (!(event.time >= 0) || event.time > _length)
        throw ArgumentOutOfRangeError("event \"" + event.function + "\" outside clip \"" + _name + "\"");
    // Inserting after the events of equal time keeps those in the order they were added.
    const auto at = std::upper_bound(_events.begin(), _events.end(), event.time,
                                     [](float t, const AnimationEvent& e) { return t < e.time; });
    _events.insert(at, std::move(event));
}

// A length of zero returns early, since fmod by zero gives NaN. With length 2, an elapsed 5 gives
// 1 in a loop and 2 in either other mode; negative times count as 0.
float AnimationClip::LocalTime(double elapsed) const {
    if (_length <= 0) return 0;
    if (_wrap == WrapMode::Loop) return static_cast<float>(std::fmod(std::max(elapsed, 0.0), static_cast<double>(_length)));
    return static_cast<float>(std::clamp(elapsed, 0.0, static_cast<double>(_length)));
}

// The pointers lead into _events, so they hold only until an event is added or the clip goes away.
std::vector<const AnimationEvent*> AnimationClip::EventsPassed(double before, double after) const {
    std::vector<const AnimationEvent*> due;
    if (_events.empty() || after < before) return due;
    auto collect = [&](double from, double to) {
        // Open at the start and closed at the end, so an event on the border between two steps is
        // not reported by both.
        for (const auto& e : _events)
            if (e.time > from && e.time <= to) due.push_back(&e);
    };
    if (before < 0) {
        // Event times are never negative, so this takes exactly those at 0.
        collect(-1, 0);
        before = 0;
    }
    if (after <= before) return due;
    if (IsLooping() && _length > 0) {
        // With length 2, a step from 3.5 to 4.5 starts in loop 1 and collects from 1.5 up to 2,
        // then in loop 2 from -0.5 up to 0.5, where the negative start lets in the events at 0.
        auto loop = static_cast<long long>(std::floor(before / _length));
        for (int guard = 0; guard < 2 && static_cast<double>(loop) * _length < after; ++guard, ++loop) {
            const double base = static_cast<double>(loop) * _length;
            collect(before - base, std::min(after - base, static_cast<double>(_length)));
        }
    } else {
        collect(before, std::min(after, static_cast<double>(_length)));
    }
    return due;
}

void SendAnimationEvents(GameObject& object, const std::vector<const AnimationEvent*>& events) {
    for (const AnimationEvent* e : events) {
        const auto components = object.Components();
        for (const auto& c : components) {
            auto* handler = dynamic_cast<IAnimationEventHandler*>(c.get());
            // Tested right before the call, because an earlier handler may have destroyed this
            // component.
            if (!handler || c->IsDestroyed()) continue;
            try {
                handler->OnAnimationEvent(*e);
            } catch (const std::exception& ex) {
                Log::Error("OnAnimationEvent of \"" + object.Name() + "\" failed: " + ex.what());
            }
        }
    }
}

}  // namespace engine
