/*
 * Keeps keyframes in time order and evaluates a smooth curve through them. The constructors and
 * AddKey end in Sort, because Evaluate needs that order for its end checks and binary search.
 */
#include "engine/base/animation_curve.h"

#include <algorithm>

namespace engine {

AnimationCurve::AnimationCurve(std::initializer_list<Key> keys) : _keys(keys) { Sort(); }

AnimationCurve::AnimationCurve(std::vector<Key> keys) : _keys(std::move(keys)) { Sort(); }

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    const float span = timeEnd - timeStart;
    const float slope = span == 0.0f ? 0.0f : (valueEnd - valueStart) / span;
    return AnimationCurve{{timeStart, valueStart, 0.0f, slope}, {timeEnd, valueEnd, slope, 0.0f}};
}

void AnimationCurve::AddKey(Key key) {
    _keys.push_back(key);
    Sort();
}

void AnimationCurve::Sort() {
    // Stability keeps keys of equal time in the order they were added, so at an inner shared time
    // Evaluate starts from the last one added.
    std::stable_sort(_keys.begin(), _keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0.0f;
    if (time <= _keys.front().time) return _keys.front().value;
    if (time >= _keys.back().time) return _keys.back().value;
    // The checks above leave time strictly between the end keys, so next is a real key and has one
    // before it.
    const auto next = std::upper_bound(_keys.begin(), _keys.end(), time,
                                       [](float t, const Key& key) { return t < key.time; });
    const Key& k1 = *next;
    const Key& k0 = *(next - 1);
    const float span = k1.time - k0.time;
    if (span <= 0.0f) return k1.value;
    const float s = (time - k0.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time, so span rescales them to s. Linear(0, 0, 2, 10) has
    // slope 5, and time 1 gives 0 + 1.25 + 5 - 1.25 = 5.
    return h00 * k0.value + h10 * span * k0.outTangent + h01 * k1.value + h11 * span * k1.inTangent;
}

}  // namespace engine
