#pragma once

#include <cstdint>
#include <memory>

#include "engine/base/math.h"

namespace game {

class CharacterModel;
class WeaponDescription;

// Follow paths are planned again every tenth of a second of game time.
inline constexpr float PathFindingPeriod = 0.1f;

// The planning timer after a planning: the whole periods taken off, the remainder kept.
double PlanningRemainder(double elapsed);

// The heading in degrees of a ground direction: 0 along +z, 90 along +x, never negative.
float Heading(const engine::Vector3& direction);

// From current towards target by at most maxDistanceDelta, landing on the target when it is in reach.
engine::Vector3 MoveTowards(const engine::Vector3& current, const engine::Vector3& target, float maxDistanceDelta);

inline engine::Vector3 Ground(const engine::Vector3& point) { return {point.x, 0.0f, point.z}; }

// A random side to approach from: 55 to 295 degrees from the line of approach, in steps of 5.
std::int32_t DrawApproachAngle();

// The offset flattened, turned about the vertical axis by the angle (a positive angle turns +z towards
// +x) and scaled to the distance.
engine::Vector3 ApproachOffset(engine::Vector3 offset, std::int32_t angle, float distance);

// "move_speed" times "move_speed_modifier", in double.
double FullMoveSpeed(const CharacterModel& character);
double Stat(const CharacterModel& character, const char* id);

// The speed factor of a walk that starts smoothly: the time since the start over the character's
// "smooth_start_movement_time", at most the cap; once that time has passed, `started` is set and the
// factor is the cap.
float SmoothStartFactor(const CharacterModel& character, double elapsedFromStart, float cap, bool& started);

// The character's weapon in use; InvalidOperationError naming the character when it has none.
std::shared_ptr<const WeaponDescription> WeaponInUse(const CharacterModel& character);

}  // namespace game
