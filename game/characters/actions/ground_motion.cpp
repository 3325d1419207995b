/*
 * Holds the arithmetic that the walking and attacking actions share: planning time, headings,
 * steps, approach offsets and speed factors. The functions keep no state of their own;
 * SmoothStartFactor records the end of the ramp in its caller's flag. The stat helpers read the
 * character's amounts again at each call.
 */
#include "game/characters/actions/ground_motion.h"

#include <algorithm>
#include <cmath>

#include "engine/base/errors.h"
#include "engine/base/random.h"
#include "game/characters/character_model.h"
#include "game/rules/resources/resource_collection.h"

namespace game {

// An elapsed time of 0.25 holds two whole periods, so 0.05 remains.
double PlanningRemainder(double elapsed) {
    return elapsed +
           static_cast<float>(static_cast<std::int64_t>(elapsed / PathFindingPeriod)) * -PathFindingPeriod;
}

float Heading(const engine::Vector3& direction) {
    float heading = std::atan2(direction.x, direction.z) * 57.29578f;
    // atan2 gives a negative angle for a negative x: straight along -x is -90, returned as 270.
    if (direction.x < 0) heading += 360.0f;
    return heading;
}

engine::Vector3 MoveTowards(const engine::Vector3& current, const engine::Vector3& target, float maxDistanceDelta) {
    const engine::Vector3 delta = target - current;
    const float squared = delta.x * delta.x + delta.y * delta.y + delta.z * delta.z;
    // The zero test keeps the division below defined. A step of 1 from the origin towards (3, 0,
    // 4) ends at (0.6, 0, 0.8).
    if (squared == 0.0f || (maxDistanceDelta >= 0.0f && squared <= maxDistanceDelta * maxDistanceDelta)) return target;
    const float distance = std::sqrt(squared);
    return current + delta / distance * maxDistanceDelta;
}

std::int32_t DrawApproachAngle() { return 5 * engine::Random::Range(11, 60); }

engine::Vector3 ApproachOffset(engine::Vector3 offset, std::int32_t angle, float distance) {
    offset.y = 0;
    const float length = glm::length(offset);
    if (length > 0) offset /= length;
    const float radians = static_cast<float>(angle) * 0.017453292f;
    const float sine = std::sin(radians);
    const float cosine = std::cos(radians);
    // An offset along +z, an angle of 90 and a distance of 2 give a point 2 along +x.
    return engine::Vector3(offset.x * cosine + offset.z * sine, 0.0f, offset.z * cosine - offset.x * sine) * distance;
}

double Stat(const CharacterModel& character, const char* id) { return (*character.Stats())[id].Amount(); }

double FullMoveSpeed(const CharacterModel& character) {
    return character.Stat(CharacterModel::FrameStat::MoveSpeed).Amount() *
           character.Stat(CharacterModel::FrameStat::MoveSpeedModifier).Amount();
}

float SmoothStartFactor(const CharacterModel& character, double elapsedFromStart, float cap, bool& started) {
    if (started) return cap;
    const auto time = static_cast<float>(character.Stat(CharacterModel::FrameStat::SmoothStartMovementTime).Amount());
    // A start time of 0 does not get here, so the division is defined.
    if (elapsedFromStart < time) return std::min(cap, static_cast<float>(elapsedFromStart / time));
    started = true;
    return cap;
}

std::shared_ptr<const WeaponDescription> WeaponInUse(const CharacterModel& character) {
    auto weapon = character.Weapon();
    if (!weapon) throw engine::InvalidOperationError("the character \"" + character.Id() + "\" has no weapon");
    return weapon;
}

}  // namespace game
