#pragma once

#include <initializer_list>
#include <vector>

namespace engine {

// Gain against distance as a smooth curve through its keys. Distances are whatever the caller
// measures in; a source's roll-off uses fractions of its maximum distance. Between keys the curve
// is a monotone cubic: it passes through every key and never overshoots the neighbouring gains,
// so a falling curve never swells back up. Before the first key it holds the first gain, after
// the last the last gain; a curve without keys is 1 everywhere.
class RollOffCurve {
public:
    struct Key {
        float distance = 0;
        float gain = 0;
    };

    RollOffCurve() = default;
    // Distances must rise strictly and every value be finite (ArgumentOutOfRangeError).
    explicit RollOffCurve(std::vector<Key> keys);
    RollOffCurve(std::initializer_list<Key> keys) : RollOffCurve(std::vector<Key>(keys)) {}

    const std::vector<Key>& Keys() const { return _keys; }
    bool Empty() const { return _keys.empty(); }
    float Evaluate(float distance) const;

private:
    std::vector<Key> _keys;
    std::vector<double> _tangents;
};

}  // namespace engine
