#pragma once

#include <initializer_list>
#include <vector>

namespace engine {

// An easing curve through keys with a tangent on each side: cubic Hermite between neighbouring keys.
// Before the first key it holds the first value, after the last the last value; a curve without keys
// is 0 everywhere. Keys are kept sorted by time.
class AnimationCurve {
public:
    struct Key {
        float time = 0;
        float value = 0;
        float inTangent = 0;
        float outTangent = 0;
    };

    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Key> keys);
    explicit AnimationCurve(std::vector<Key> keys);

    // The straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);

    const std::vector<Key>& Keys() const { return _keys; }
    void AddKey(Key key);
    float Evaluate(float time) const;

private:
    void Sort();

    std::vector<Key> _keys;
};

}  // namespace engine
