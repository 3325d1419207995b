/*
 * Turns the keys into cubic Hermite segments. The constructor checks the keys and works out one
 * slope for each, stored at the same index in _tangents; Evaluate finds the segment around a
 * distance and blends its two gains and slopes.
 */
#include "engine/audio/roll_off_curve.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/errors.h"

namespace engine {

RollOffCurve::RollOffCurve(std::vector<Key> keys) : _keys(std::move(keys)) {
    for (std::size_t i = 0; i < _keys.size(); ++i) {
        if (!std::isfinite(_keys[i].distance) || !std::isfinite(_keys[i].gain))
            throw ArgumentOutOfRangeError("roll-off key " + std::to_string(i) + " is not finite");
        // Equal distances are refused too, since the secants and Evaluate divide by the gap
        // between neighbours.
        if (i > 0 && !(_keys[i].distance > _keys[i - 1].distance))
            throw ArgumentOutOfRangeError("roll-off key " + std::to_string(i) + " does not lie past the one before");
    }
    const std::size_t n = _keys.size();
    _tangents.assign(n, 0.0);
    // A lone key needs no slope: Evaluate returns its gain on both sides.
    if (n < 2) return;

    // Fritsch-Carlson: start from averaged secants, flatten at local extrema, then limit the
    // tangents of each segment so that it stays monotone.
    std::vector<double> secants(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i)
        secants[i] = (static_cast<double>(_keys[i + 1].gain) - _keys[i].gain) /
                     (static_cast<double>(_keys[i + 1].distance) - _keys[i].distance);
    _tangents[0] = secants[0];
    _tangents[n - 1] = secants[n - 2];
    // Secants of -2 and -1 give -1.5; -2 and 1 change sign, so the key is a valley and gets 0.
    for (std::size_t i = 1; i + 1 < n; ++i)
        _tangents[i] = secants[i - 1] * secants[i] <= 0 ? 0.0 : (secants[i - 1] + secants[i]) / 2;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // A flat segment needs level ends, and its zero secant must not reach the divisions below.
        if (secants[i] == 0) {
            _tangents[i] = _tangents[i + 1] = 0;
            continue;
        }
        const double a = _tangents[i] / secants[i];
        const double b = _tangents[i + 1] / secants[i];
        const double length = a * a + b * b;
        // With a = 4 and b = 3 the sum is 25 and the scale 0.6, giving 2.4 and 1.8, whose squares
        // sum to 9. Slopes only shrink here, so the segment before stays within its limit.
        if (length > 9) {
            const double scale = 3 / std::sqrt(length);
            _tangents[i] = scale * a * secants[i];
            _tangents[i + 1] = scale * b * secants[i];
        }
    }
}

float RollOffCurve::Evaluate(float distance) const {
    if (_keys.empty()) return 1.0f;
    // NaN would slip past both end tests, so it is caught here and gets the first gain.
    if (std::isnan(distance) || distance <= _keys.front().distance) return _keys.front().gain;
    if (distance >= _keys.back().distance) return _keys.back().gain;

    // Finds the first key beyond the distance. The end tests above guarantee that it exists and
    // has a key before it.
    const auto next = std::upper_bound(_keys.begin(), _keys.end(), distance,
                                       [](float d, const Key& key) { return d < key.distance; });
    const std::size_t i = static_cast<std::size_t>(next - _keys.begin()) - 1;
    const Key& k0 = _keys[i];
    const Key& k1 = _keys[i + 1];
    const double h = static_cast<double>(k1.distance) - k0.distance;
    const double t = (distance - static_cast<double>(k0.distance)) / h;
    const double t2 = t * t;
    const double t3 = t2 * t;
    // The factor h converts slopes per unit of distance into slopes per unit of t.
    const double value = (2 * t3 - 3 * t2 + 1) * k0.gain + (t3 - 2 * t2 + t) * h * _tangents[i] +
                         (-2 * t3 + 3 * t2) * k1.gain + (t3 - t2) * h * _tangents[i + 1];
    // Rounding can leave the cubic a hair outside its segment's range.
    const double lo = std::min(k0.gain, k1.gain);
    const double hi = std::max(k0.gain, k1.gain);
    return static_cast<float>(std::clamp(value, lo, hi));
}

}  // namespace engine
