/*
 * Declares the read-only records of weapon content, which constructors fill from nodes and const
 * getters then expose. A WeaponDescription owns its damage brackets and shares one attack
 * description, whose concrete class carries the settings of that attack kind. WeaponView holds the
 * presentation side under its own id and has no pointer to the rules. Getters that return
 * references are valid only while the record lives.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/ordered_map.h"
#include "game/core/description.h"

namespace game {

// Declared only, since the header needs no more than a reference to it.
class FactoryBuilder;

// The attack kind of a weapon; its Type picks the attack action class.
class WeaponAttackActionDescription : public TypedDescription {
public:
    // The variants are registered and built under this family with a node as the sole argument, so
    // each one needs a constructor taking a RawNodePtr.
    static constexpr std::string_view FamilyName = "WeaponAttackActionDescription";
    using FactoryArgs = FactoryArguments<RawNodePtr>;

    // A nested record has no key of its own in a table, hence the empty id; the base still takes
    // the type from the node.
    explicit WeaponAttackActionDescription(const RawNodePtr& node) : TypedDescription("", node) {}
};

class FollowWeaponAttackActionDescription final : public WeaponAttackActionDescription {
public:
    explicit FollowWeaponAttackActionDescription(const RawNodePtr& node);
    // 0 when the node gives no distance.
    float FollowDistance() const { return _followDistance; }

private:
    float _followDistance;
};

// Adds no settings, so the inherited constructor is enough; the class exists to be told apart by
// its type.
class SimpleWeaponAttackActionDescription final : public WeaponAttackActionDescription {
public:
    using WeaponAttackActionDescription::WeaponAttackActionDescription;
};

class RadiusWeaponAttackActionDescription final : public WeaponAttackActionDescription {
public:
    explicit RadiusWeaponAttackActionDescription(const RawNodePtr& node);
    float Radius() const { return _radius; }

private:
    float _radius;
};

// One damage bracket: up to Range, the damage and the chance to miss.
class DamageNodeDescription {
public:
    // From an element [range, [damage, miss]].
    explicit DamageNodeDescription(const RawListPtr& element);
    // Whole numbers only, as the constructor reads it as an integer before storing it as a float.
    float Range() const { return _range; }
    float Damage() const { return _damage; }
    float Miss() const { return _miss; }

private:
    float _range;
    float _damage;
    float _miss;
};

// One entry of "weapons".
class WeaponDescription : public Description {
public:
    WeaponDescription(std::string id, const RawNodePtr& node);

    float AttackDamageTime() const { return _attackDamageTime; }
    float AttackEndingTime() const { return _attackEndingTime; }
    float RechargingTime() const { return _rechargingTime; }
    std::int32_t Damage() const { return _damage; }
    std::int32_t RechargeCount() const { return _rechargeCount; }
    bool IsRechargeable() const { return _isRechargeable; }
    float AttackRange() const { return _attackRange; }
    std::int32_t DurabilityPrice() const { return _durabilityPrice; }
    // Above 0 in every weapon that was built, so dividing by it is sound.
    float SpeedModifier() const { return _speedModifier; }
    const std::vector<std::int32_t>& HitStates() const { return _hitStates; }
    // Returned by reference to spare a count change; copy the pointer to keep the attack
    // description beyond the weapon's life.
    const std::shared_ptr<const WeaponAttackActionDescription>& AttackActionDescription() const {
        return _attackActionDescription;
    }
    float Worth() const { return _worth; }
    const std::vector<DamageNodeDescription>& DamageTree() const { return _damageTree; }
    // Equals the attack range unless the content sets its own: with attack range 2 and no key it
    // is 2, with an explicit 0 it is 0.
    float EffectiveRange() const { return _effectiveRange; }

private:
    // The plain fields have no initial values here, so a newly added one must be assigned in the
    // constructor.
    float _attackDamageTime;
    float _attackEndingTime;
    float _rechargingTime;
    std::int32_t _damage;
    std::int32_t _rechargeCount;
    bool _isRechargeable;
    float _attackRange;
    std::int32_t _durabilityPrice;
    float _speedModifier;
    std::vector<std::int32_t> _hitStates;
    std::shared_ptr<const WeaponAttackActionDescription> _attackActionDescription;
    float _worth;
    std::vector<DamageNodeDescription> _damageTree;
    float _effectiveRange;
};

// How a weapon looks and sounds; read by the presentation only.
class WeaponView {
public:
    WeaponView(std::string id, const RawNodePtr& node);

    const std::string& Id() const { return _id; }
    const std::string& Prefab() const { return _prefab; }
    const std::string& AnimationId() const { return _animationId; }
    const std::vector<std::string>& HitSounds() const { return _hitSounds; }
    const std::vector<std::string>& HitEmptySounds() const { return _hitEmptySounds; }
    bool IsSteelarm() const { return _isSteelarm; }
    std::int32_t CountRefill() const { return _countRefill; }
    const std::string& RechargeableSoundId() const { return _rechargeableSoundId; }
    // Falls back to 5 when the content leaves it out, unlike the other numbers of these records,
    // which fall back to 0.
    float VisionRange() const { return _visionRange; }

private:
    // Initialized in the order declared here, whatever the order of the constructor's list; keep
    // the two alike.
    std::string _id;
    std::string _prefab;
    std::string _animationId;
    std::vector<std::string> _hitSounds;
    std::vector<std::string> _hitEmptySounds;
    bool _isSteelarm;
    std::int32_t _countRefill;
    std::string _rechargeableSoundId;
    float _visionRange;
};

// The "weapon_views" table: one view per key, in document order; every value must be a node.
class WeaponViews : public engine::OrderedMap<WeaponView> {
public:
    explicit WeaponViews(const RawNodePtr& node);
};

// Must run on the builder before weapons are built, as their attacks are looked up by type.
void RegisterWeaponAttackActionDescriptions(FactoryBuilder& factory);

}  // namespace game
