/*
 * Moves characters over the ground plane a step per Update, either after another character or
 * through a fixed list of waypoints. A follow sets its approach in Init, then plans a path to the
 * target, walks to the next corner and completes on arrival or when planning fails. The waypoint
 * walk plans nothing and completes once its list is used up. Both take their speed from the same
 * smooth start.
 */
#include "game/characters/actions/follow_actions.h"

#include <algorithm>

#include "engine/base/errors.h"
#include "game/characters/actions/action_services.h"
#include "game/characters/actions/ground_motion.h"
#include "game/characters/character_model.h"
#include "game/characters/weapons/weapon_description.h"

namespace game {

FollowAbstractAction::FollowAbstractAction(std::string type, CharacterModel& character, CharacterModel* target,
                                           float speedModifier, bool isPlayer)
    : EntityAction(std::move(type), character), IsPlayer(isPlayer), SpeedModifier(speedModifier), _target(target) {
    if (!target) throw engine::ArgumentNullError("a follow action needs its target");
}

// A bot that starts out of reach aims for a point at 0.9 of its weapon's range from the target, so
// the path ends inside the reach: a range of 2 puts the goal 1.8 away. Within reach it aims at the
// target itself. The player's character keeps the zero offset and skips StartFollow.
void FollowAbstractAction::Init() {
    if (IsPlayer) return;
    auto& character = Character();
    const engine::Vector3 offset = _target->Position() - character.Position();
    const float range = WeaponInUse(character)->AttackRange();
    if (glm::length(offset) > range) {
        _angle = DrawApproachAngle();
        DirectionOffset = ApproachOffset(offset, _angle, range * 0.9f);
    } else {
        DirectionOffset = engine::Vector3(0.0f);
    }
    SmoothMovementStarted = false;
    ElapsedTimeFromStart = 0;
    character.StartFollow();
}

void SimpleFollowAction::Init() {
    if (IsPlayer) return;
    DirectionOffset = engine::Vector3(0.0f);
    SmoothMovementStarted = false;
    ElapsedTimeFromStart = 0;
}

std::optional<std::vector<engine::Vector3>> FollowAbstractAction::FindPath(const engine::Vector3& source,
                                                                           const engine::Vector3& target) {
    // The qualifier picks the free function; an unqualified call would find this method and
    // recurse.
    return game::FindPath(source, target);
}

// SpeedModifier caps the ramp instead of scaling it. With a cap of 0.5, a full speed of 4 and a
// start time of 1 s, the speed is 1 after 0.25 s and 2 from 0.5 s on.
float FollowAbstractAction::GetSpeed() {
    auto& character = Character();
    const float factor = SmoothStartFactor(character, ElapsedTimeFromStart, SpeedModifier, SmoothMovementStarted);
    return factor * static_cast<float>(FullMoveSpeed(character));
}

void FollowAbstractAction::Update(double deltaTime) {
    auto& character = Character();
    const engine::Vector3 target = _target->Position();
    const engine::Vector3 start = Ground(character.Position());
    const engine::Vector3 goal = Ground(target) + DirectionOffset;
    ElapsedTime += deltaTime;
    ElapsedTimeFromStart += deltaTime;
    if (ElapsedTime >= PathFindingRate) {
        Path = FindPath(start, goal);
        NextWaypointIndex = 1;
        if (!Path || Path->size() < 2) {
            CallCompleted();
            return;
        }
        ElapsedTime = PlanningRemainder(ElapsedTime);
    }
    // Planning runs on the first step, so a path is always there from here on.
    const auto& corners = *Path;
    const float speed = GetSpeed();
    // An update after arrival finds the index one past the last corner, so it is held to the last
    // one.
    const auto index = std::min(static_cast<std::size_t>(NextWaypointIndex), corners.size() - 1);
    const engine::Vector3 waypoint = Ground(corners[index]);
    const engine::Vector3 next = MoveTowards(start, waypoint, static_cast<float>(deltaTime) * speed);
    float heading = character.Rotation().y;
    if (next != start) heading = Heading(next - start);
    // The virtual is asked first, so a simple follow never reaches WeaponInUse, which throws for a
    // character without a weapon.
    bool arrived = ArrivesWithinReach() && glm::length(next - target) <= WeaponInUse(character)->AttackRange();
    if (!arrived && next == waypoint) {
        ++NextWaypointIndex;
        arrived = NextWaypointIndex == static_cast<std::int32_t>(corners.size());
    }
    character.ChangeSpeed(speed);
    character.Move(next, {0.0f, heading, 0.0f});
    if (arrived) {
        // Set before completion, so that a listener can tell an arrival from a path that was not
        // found.
        Followed = true;
        CallCompleted();
    }
}

void MovePathAction::Update(double deltaTime) {
    if (_isPause) return;
    const auto count = static_cast<std::int32_t>(_waypoints.size());
    if (_nextWaypointIndex < count) {
        auto& character = Character();
        const float factor =
            SmoothStartFactor(character, _elapsedTimeFromStart, _externalSpeedModifier, _smoothMovementStarted);
        const float speed = factor * static_cast<float>(FullMoveSpeed(character));
        const engine::Vector3 waypoint = Ground(_waypoints[static_cast<std::size_t>(_nextWaypointIndex)]);
        const engine::Vector3 next =
            MoveTowards(Ground(character.Position()), waypoint, static_cast<float>(deltaTime) * speed);
        float heading = character.Rotation().y;
        bool done = false;
        if (next == waypoint) {
            ++_nextWaypointIndex;
            if (_nextWaypointIndex < count)
                heading = Heading(_waypoints[static_cast<std::size_t>(_nextWaypointIndex)] - next);
            else
                done = true;
        }
        character.ChangeSpeed(speed);
        character.Move(next, {0.0f, heading, 0.0f});
        // Added after the move, so with a smooth start the first step has a factor of 0 and covers
        // no ground.
        _elapsedTimeFromStart += deltaTime;
        if (!done) return;
    }
    CallCompleted();
}

}  // namespace game
