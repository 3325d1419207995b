/*
 * Carries out a weapon attack that first walks up to its target. Update plans the path, lets
 * Approach move the attacker for the step, and starts the swing timer on the first step that
 * Approach reports as ready. From then on the swing runs to its end unless planning fails, while
 * Approach goes on moving or turning the attacker. Init must run before Update, since it sets the
 * two speed resources that Approach reads through pointers.
 */
#include "game/characters/actions/follow_attack_action.h"

#include <algorithm>

#include "game/characters/actions/action_services.h"
#include "game/characters/actions/ground_motion.h"
#include "game/characters/character_model.h"
#include "game/rules/resources/resource_collection.h"

namespace game {

FollowAttackAction::FollowAttackAction(CharacterModel& attacker, Player* player, IAttackLocation* location,
                                       CharacterModel* target,
                                       std::shared_ptr<const WeaponAttackActionDescription> description, bool reload)
    : WeaponAttackAction("follow_attack", attacker, player, location, target, description, reload) {}

// The approach offset is drawn once per attack, and only for a bot that starts beyond the follow
// distance. Later steps reuse it, so the goal keeps its place beside the target as the target
// moves.
void FollowAttackAction::Init() {
    WeaponAttackActionBase::Init();
    auto& attacker = Character();
    _smoothMovementStartTime = Stat(attacker, "smooth_start_movement_time");
    _moveResource = &(*attacker.Stats())["move_speed"];
    _moveModifResource = &(*attacker.Stats())["move_speed_modifier"];
    if (IsPlayer() || !Target()) return;
    const engine::Vector3 offset = Target()->Position() - attacker.Position();
    _prevDistance = glm::length(offset);
    const float followDistance = _attackActionDescription->FollowDistance();
    if (_prevDistance > followDistance) {
        _angle = DrawApproachAngle();
        _directionOffset = ApproachOffset(offset, _angle, followDistance);
        _isHasOffset = true;
    }
}

float FollowAttackAction::Reach() const {
    // A kind without a default weapon that broke its worn one keeps the reach of the one it swings.
    const auto current = Character().Weapon();
    return (current ? *current : *Weapon()).AttackRange();
}

void FollowAttackAction::Update(double deltaTime) {
    auto& attacker = Character();
    const engine::Vector3 position = attacker.Position();
    // Without a target the follower stands where it is and swings at nothing.
    const engine::Vector3 target = Target() ? Target()->Position() : position;
    const engine::Vector3 start = Ground(position);
    const float distance = glm::length(target - position);
    const engine::Vector3 goal = distance <= _attackActionDescription->FollowDistance()
                                     ? start
                                     : Ground(target) + (_isHasOffset ? _directionOffset : engine::Vector3(0.0f));
    _elapsedTime += deltaTime;
    // Out of reach it plans on every step; within reach, only when 0.1 s have passed and a path is
    // still held. An attack that begins within reach therefore has no path and strikes from where
    // it stands.
    if (Target() && ((_elapsedTime >= PathFindingRate && _path) || distance > Reach())) {
        _path = FindPath(start, goal);
        _nextWaypointIndex = 1;
        // A single corner is accepted only when the goal is the start; otherwise the action ends
        // here without a further strike.
        if (!_path || (_path->size() < 2 && start != goal)) {
            CallCompleted();
            return;
        }
        _elapsedTime = PlanningRemainder(_elapsedTime);
    }

    const bool ready = Approach(deltaTime, target, goal);
    if (ready && !_isStartAttack) {
        _isStartAttack = true;
        _onStartAttack.Raise();
    }
    if (!_isStartAttack) return;

    _elapsedAttackTime += deltaTime;
    if (_elapsedAttackTime >= _attackDamageSpeed && !_damaged) {
        // The false leaves out the charge and the attack reward that the base swing applies.
        Strike(false);
        _damaged = true;
        _elapsedAttackTime -= _attackDamageSpeed;
    }
    if (_elapsedAttackTime >= _attackEndingSpeed && _damaged) CallCompleted();
}

bool FollowAttackAction::Approach(double deltaTime, const engine::Vector3& target, const engine::Vector3& goal) {
    auto& attacker = Character();
    const engine::Vector3 start = Ground(attacker.Position());
    if (_path && _nextWaypointIndex < static_cast<std::int32_t>(_path->size())) {
        const engine::Vector3 waypoint = Ground((*_path)[static_cast<std::size_t>(_nextWaypointIndex)]);
        const float toGoal = glm::length(goal - start);
        _prevDistance = toGoal;
        const double fullSpeed = _moveModifResource->Amount() * _moveResource->Amount();
        // Brakes within the distance that a stop from full speed takes.
        const bool accelerate = toGoal > _smoothMovementStartTime * fullSpeed * 0.5;
        // With a start time of 0.5 s and a full speed of 4, braking begins at a distance of 1 from
        // the goal, and a step of 0.1 s changes the factor by 0.2. A start time of 0 means no ramp
        // and must not reach the division.
        if (_smoothMovementStartTime == 0) {
            _speedNormilaze = 1;
        } else {
            const double change = deltaTime / _smoothMovementStartTime;
            _speedNormilaze = std::clamp(_speedNormilaze + (accelerate ? change : -change), 0.0, 1.0);
        }
        const auto speed = static_cast<float>(fullSpeed * _speedNormilaze);
        const engine::Vector3 next = MoveTowards(start, waypoint, static_cast<float>(deltaTime) * speed);
        float heading = attacker.Rotation().y;
        if (next != start) heading = Heading(next - start);
        bool ready = glm::length(next - target) <= Reach();
        if (!ready) {
            const engine::Vector3 left = next - waypoint;
            if (glm::dot(left, left) <= 1e-10f) {
                ++_nextWaypointIndex;
                // Using up the last corner also makes the follower ready, even with the target
                // still out of reach.
                ready = _nextWaypointIndex == static_cast<std::int32_t>(_path->size());
            }
        }
        attacker.ChangeSpeed(speed);
        attacker.Move(next, {0.0f, heading, 0.0f});
        return ready;
    }
    // Without a path the timed planning stops until the target is out of reach again, and the next
    // walk ramps up from 0.
    _path.reset();
    _speedNormilaze = 0;
    attacker.ChangeSpeed(0);
    const engine::Vector3 toTarget = target - start;
    if (Target() && glm::length(toTarget) > 0) attacker.SetRotation({0.0f, Heading(toTarget), 0.0f});
    return true;
}

}  // namespace game
