#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/math.h"

namespace game {

// A turn about the vertical axis, clockwise seen from above for positive degrees: (0, 0, 1) turned
// by 90 is (1, 0, 0).
engine::Vector3 TurnAboutVertical(engine::Vector3 v, float degrees);

// Where Euler angles in degrees (applied z, then x, then y) point the forward axis (0, 0, 1).
engine::Vector3 FacingDirection(engine::Vector3 eulerDegrees);

// The unsigned angle in degrees between two directions; 0 when either has no length.
float AngleBetween(engine::Vector3 from, engine::Vector3 to);

// The id is one of a content list of ids.
inline bool ContainsId(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace game
