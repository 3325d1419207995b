#pragma once

#include <memory>
#include <string>

#include "game/ai/conditions/own_state_conditions.h"

namespace game {

// ---- descriptions

// One float under a key: how far inside the circle a point must be ("radius").
class CheckZoneBehaviourNodeConditionDescription final : public BehaviourNodeConditionDescription {
public:
    CheckZoneBehaviourNodeConditionDescription(std::string id, const RawNodePtr& node);
    float Radius() const { return _radius; }

private:
    float _radius;
};

class ZoneChangedBehaviourNodeConditionDescription final : public BehaviourNodeConditionDescription {
public:
    using BehaviourNodeConditionDescription::BehaviourNodeConditionDescription;
};

// "target": only "self" is looked at; "offset", the margin inside the white circle.
class CheckWhiteZoneNodeConditionDescription final : public BehaviourNodeConditionDescription {
public:
    CheckWhiteZoneNodeConditionDescription(std::string id, const RawNodePtr& node);
    const std::string& Target() const { return _target; }
    float Offset() const { return _offset; }

private:
    std::string _target;
    float _offset;
};

class CheckFinishZoneNodeConditionDescription final : public BehaviourNodeConditionDescription {
public:
    using BehaviourNodeConditionDescription::BehaviourNodeConditionDescription;
};

// "point_of_interest": the owner's stored point to test.
class TargetLootUsableBehaviourNodeConditionDescription : public BehaviourNodeConditionDescription {
public:
    TargetLootUsableBehaviourNodeConditionDescription(std::string id, const RawNodePtr& node);
    const std::string& PointOfInterest() const { return _pointOfInterest; }

private:
    std::string _pointOfInterest;
};

// The stored point and "radius", the margin inside the blue circle.
class CheckLootTargetZoneBehaviourNodeConditionDescription final
    : public TargetLootUsableBehaviourNodeConditionDescription {
public:
    CheckLootTargetZoneBehaviourNodeConditionDescription(std::string id, const RawNodePtr& node);
    float Radius() const { return _radius; }

private:
    float _radius;
};

class CheckAmbushNodeConditionDescription final : public BehaviourNodeConditionDescription {
public:
    using BehaviourNodeConditionDescription::BehaviourNodeConditionDescription;
};

class LootExistNodeConditionDescription final : public BehaviourNodeConditionDescription {
public:
    using BehaviourNodeConditionDescription::BehaviourNodeConditionDescription;
};

class LootAvailableBehaviourNodeConditionDescription final : public BehaviourNodeConditionDescription {
public:
    using BehaviourNodeConditionDescription::BehaviourNodeConditionDescription;
};

class BuildingChestAvailableBehaviourNodeConditionDescription final : public BehaviourNodeConditionDescription {
public:
    using BehaviourNodeConditionDescription::BehaviourNodeConditionDescription;
};

class CheckCorpseLootNodeConditionDescription final : public BehaviourNodeConditionDescription {
public:
    using BehaviourNodeConditionDescription::BehaviourNodeConditionDescription;
};

class PathToTargetNodeConditionDescription final : public BehaviourNodeConditionDescription {
public:
    using BehaviourNodeConditionDescription::BehaviourNodeConditionDescription;
};

class TargetInWeaponRangeBehaviourNodeConditionDescription final : public BehaviourNodeConditionDescription {
public:
    using BehaviourNodeConditionDescription::BehaviourNodeConditionDescription;
};

class WeaponCheckWallsBehaviourNodeConditionDescription final : public BehaviourNodeConditionDescription {
public:
    using BehaviourNodeConditionDescription::BehaviourNodeConditionDescription;
};

// ---- runtime: zone conditions, all false while no zone match runs

// The owner is outside the blue circle shrunk by "radius".
class CheckZoneBehaviourNodeCondition final : public ReadingCondition<CheckZoneBehaviourNodeConditionDescription> {
public:
    using ReadingCondition::ReadingCondition;
    bool Check(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// A stage is shrinking now.
class ZoneChangedBehaviourNodeCondition final : public ReadingCondition<ZoneChangedBehaviourNodeConditionDescription> {
public:
    using ReadingCondition::ReadingCondition;
    bool Check(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// With "target" "self": the owner is inside the white circle shrunk by "offset".
class CheckWhiteZoneNodeCondition final : public ReadingCondition<CheckWhiteZoneNodeConditionDescription> {
public:
    using ReadingCondition::ReadingCondition;
    bool Check(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// The last stage has ended.
class CheckFinishZoneNodeCondition final : public ReadingCondition<CheckFinishZoneNodeConditionDescription> {
public:
    using ReadingCondition::ReadingCondition;
    bool Check(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// The stored point lies outside the blue circle shrunk by "radius"; false without the point.
class CheckLootTargetZoneBehaviourNodeCondition final
    : public ReadingCondition<CheckLootTargetZoneBehaviourNodeConditionDescription> {
public:
    using ReadingCondition::ReadingCondition;
    bool Check(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// Some bush other than the last ambush lies 3 inside the blue circle.
class CheckAmbushNodeCondition final : public ReadingCondition<CheckAmbushNodeConditionDescription> {
public:
    using ReadingCondition::ReadingCondition;
    bool Check(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// Some unlooted container or chest point lies 1 inside the white circle.
class LootExistNodeCondition final : public ReadingCondition<LootExistNodeConditionDescription> {
public:
    using ReadingCondition::ReadingCondition;
    bool Check(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// ---- runtime: loot

// Fewer containers looted than the location holds.
class LootAvailableBehaviourNodeCondition final
    : public ReadingCondition<LootAvailableBehaviourNodeConditionDescription> {
public:
    using ReadingCondition::ReadingCondition;
    bool Check(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// Fewer chest points looted than the location's description holds.
class BuildingChestAvailableBehaviourNodeCondition final
    : public ReadingCondition<BuildingChestAvailableBehaviourNodeConditionDescription> {
public:
    using ReadingCondition::ReadingCondition;
    bool Check(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// The indexed target, when it is not the player's character, still carries something.
class CheckCorpseLootNodeCondition final : public ReadingCondition<CheckCorpseLootNodeConditionDescription> {
public:
    using ReadingCondition::ReadingCondition;
    bool Check(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// The owner stands less than 0.3 from its stored point; false without the point.
class TargetLootUsableBehaviourNodeCondition final
    : public ReadingCondition<TargetLootUsableBehaviourNodeConditionDescription> {
public:
    using ReadingCondition::ReadingCondition;
    bool Check(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// ---- runtime: reach

// A path leads to within 0.5 of the current target.
class PathToTargetNodeCondition final : public ReadingCondition<PathToTargetNodeConditionDescription> {
public:
    using ReadingCondition::ReadingCondition;
    bool Check(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// The current target is within the weapon's effective range after first contact, its attack
// range before.
class TargetInWeaponRangeBehaviourNodeCondition final
    : public ReadingCondition<TargetInWeaponRangeBehaviourNodeConditionDescription> {
public:
    using ReadingCondition::ReadingCondition;
    bool Check(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// Nothing of the "AttackCollider" layer stands between the owner and its current target within
// weapon range.
class WeaponCheckWallsBehaviourNodeContdition : public ReadingCondition<WeaponCheckWallsBehaviourNodeConditionDescription> {
public:
    using ReadingCondition::ReadingCondition;
    bool Check(Player& player, LocationModel& location, CharacterModel& owner) override;
    // A collider of the layer lies on the ray from source (raised 0.6) towards the target, no
    // farther than the target.
    virtual bool CheckWalls(const CharacterModel& target, engine::Vector3 source, const WeaponDescription& weapon);
};

// The owner stands within a bush that the player's character is in.
class PlayerBushBehaviourNodeCondition final : public ReadingCondition<TrueBehaviourNodeConditionDescription> {
public:
    using ReadingCondition::ReadingCondition;
    bool Check(Player& player, LocationModel& location, CharacterModel& owner) override;
};

}  // namespace game
