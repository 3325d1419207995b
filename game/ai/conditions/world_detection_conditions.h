#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/ai/conditions/own_state_conditions.h"

namespace game {

// ---- descriptions

class DetectResourceBehaviourNodeConditionDescription final : public IdListNodeConditionDescription {
public:
    DetectResourceBehaviourNodeConditionDescription(std::string id, const RawNodePtr& node)
        : IdListNodeConditionDescription(std::move(id), node, "resources") {}
    const std::vector<std::string>& Resources() const { return Ids(); }
};

// "enemies", avatar ids, and "radius".
class DetectEnemyRadiusConditionDescription : public BehaviourNodeConditionDescription {
public:
    DetectEnemyRadiusConditionDescription(std::string id, const RawNodePtr& node);
    const std::vector<std::string>& Enemies() const { return _enemies; }
    float Radius() const { return _radius; }

private:
    std::vector<std::string> _enemies;
    float _radius;
};

// Plus "angle", the full angle of the view cone in degrees.
class DetectEnemyConeConditionDescription final : public DetectEnemyRadiusConditionDescription {
public:
    DetectEnemyConeConditionDescription(std::string id, const RawNodePtr& node);
    float Angle() const { return _angle; }

private:
    float _angle;
};

class DetectTargetRadiusConditionDescription final : public BehaviourNodeConditionDescription {
public:
    DetectTargetRadiusConditionDescription(std::string id, const RawNodePtr& node);
    float Radius() const { return _radius; }

private:
    float _radius;
};

// Who counts as seen: "detect_requirement" on the candidate with the bag that
// "detect_requirement_argument_generator" makes of the owner (both required), and the avatar
// filter: with "inclusive" the kinds in "avatars", without it every other kind.
class DetectNewTargetNodeConditionDescription : public BehaviourNodeConditionDescription {
public:
    DetectNewTargetNodeConditionDescription(std::string id, const RawNodePtr& node);
    const IArgumentGenerator& DetectRequirementArgumentGenerator() const { return *_argumentGenerator; }
    const IRequirement& DetectRequirement() const { return *_requirement; }
    bool Inclusive() const { return _inclusive; }
    const std::set<std::string, std::less<>>& Avatars() const { return _avatars; }

private:
    std::shared_ptr<const IArgumentGenerator> _argumentGenerator;
    std::shared_ptr<const IRequirement> _requirement;
    bool _inclusive;
    std::set<std::string, std::less<>> _avatars;
};

// Plus "all_alive" (every kind passes the filter) and "except_current_target".
class DetectTargetNodeConditionDescription final : public DetectNewTargetNodeConditionDescription {
public:
    DetectTargetNodeConditionDescription(std::string id, const RawNodePtr& node);
    bool AllAlive() const { return _allAlive; }
    bool ExceptCurrentTarget() const { return _exceptCurrentTarget; }

private:
    bool _allAlive;
    bool _exceptCurrentTarget;
};

// ---- runtime

// Some gatherable object of the kinds has something left.
class DetectResourceBehaviourNodeCondition final
    : public ReadingCondition<DetectResourceBehaviourNodeConditionDescription> {
public:
    using ReadingCondition::ReadingCondition;
    bool Check(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// Some other character of the "enemies" kinds is within "radius", the player's first.
class DetectEnemyRadiusCondition final : public ReadingCondition<DetectEnemyRadiusConditionDescription> {
public:
    using ReadingCondition::ReadingCondition;
    bool Check(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// As the radius test, inside the owner's view cone as well.
class DetectEnemyConeCondition final : public ReadingCondition<DetectEnemyConeConditionDescription> {
public:
    using ReadingCondition::ReadingCondition;
    bool Check(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// The current target is within "radius".
class DetectTargetRadiusCondition final : public ReadingCondition<DetectTargetRadiusConditionDescription> {
public:
    using ReadingCondition::ReadingCondition;
    bool Check(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// A bot that has a target sees a nearer candidate than it.
class DetectNewTargetNodeCondition final : public ReadingCondition<DetectNewTargetNodeConditionDescription> {
public:
    using ReadingCondition::ReadingCondition;
    bool Check(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// Some candidate the owner does not ignore is seen.
class DetectTargetNodeCondition final : public ReadingCondition<DetectTargetNodeConditionDescription> {
public:
    using ReadingCondition::ReadingCondition;
    bool Check(Player& player, LocationModel& location, CharacterModel& owner) override;
};

}  // namespace game
