/*
 * Turns content nodes into weapon records: a weapon's rules, its damage brackets, its kind of
 * attack, and a separate record for looks and sounds. A WeaponDescription makes its brackets
 * straight from list elements, but gets its attack from BuildTyped, which picks the class by the
 * nested node's "type" among the variants registered at the end. Bad data throws out of the
 * constructors, so a half-read record never reaches a caller.
 */
#include "game/characters/weapons/weapon_description.h"

#include "engine/base/errors.h"
#include "game/core/factory_builder.h"
#include "game/core/keyed_read.h"

namespace game {

FollowWeaponAttackActionDescription::FollowWeaponAttackActionDescription(const RawNodePtr& node)
    : WeaponAttackActionDescription(node),
      _followDistance(ReadKey("follow_distance", [&] { return GetFloat(node, "follow_distance", 0.0f); })) {}

RadiusWeaponAttackActionDescription::RadiusWeaponAttackActionDescription(const RawNodePtr& node)
    : WeaponAttackActionDescription(node), _radius(ReadKey("radius", [&] { return GetFloat(node, "radius", 0.0f); })) {}

// The range is read as an integer and widened, while damage and miss stay floats: [3, [10, 0.25]]
// gives range 3, damage 10 and miss 0.25.
DamageNodeDescription::DamageNodeDescription(const RawListPtr& element)
    : _range(static_cast<float>(GetInt(element, 0, 0))) {
    const auto values = GetFloatList(element, 1);
    // Guards the two index reads below; values after the second are ignored.
    if (values.size() < 2)
        throw engine::ArgumentOutOfRangeError("a damage bracket needs [range, [damage, miss]]");
    _damage = values[0];
    _miss = values[1];
}

// The fields are assigned in the body, so order counts: the attack range must be read before the
// effective range falls back to it, and the speed modifier before its check.
WeaponDescription::WeaponDescription(std::string id, const RawNodePtr& node) : Description(std::move(id), node) {
    auto readFloat = [&](std::string_view key) { return ReadKey(key, [&] { return GetFloat(node, key, 0.0f); }); };
    auto readInt = [&](std::string_view key) { return ReadKey(key, [&] { return GetInt(node, key, 0); }); };
    _attackDamageTime = readFloat("attack_damage_time");
    _attackEndingTime = readFloat("attack_ending_time");
    _rechargingTime = readFloat("recharging_time");
    _damage = readInt("damage");
    _rechargeCount = readInt("recharge_count");
    _isRechargeable = ReadKey("is_rechargeable", [&] { return GetBool(node, "is_rechargeable", false); });
    _attackRange = readFloat("attack_range");
    _durabilityPrice = readInt("durability_price");
    _speedModifier = readFloat("speed_modifier");
    _hitStates = ReadKey("states_count", [&] { return GetIntList(node, "states_count"); });
    // The factory must already know the nested node's "type" when a weapon is built.
    _attackActionDescription = ReadKey("attack_action", [&] {
        return std::shared_ptr<const WeaponAttackActionDescription>(
            BuildTyped<WeaponAttackActionDescription>(GetNode(node, "attack_action")));
    });
    _worth = readFloat("worth");
    // A missing or null tree leaves the list empty. Brackets keep the order of the content and are
    // not sorted here.
    ReadKey("damage_tree", [&] {
        if (!node->Contains("damage_tree")) return;
        const auto tree = GetArray(node, "damage_tree");
        if (!tree) return;
        for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(tree->Size()); ++i)
            _damageTree.emplace_back(GetArray(tree, i));
    });
    // Absent means "as far as it reaches"; a 0 given on purpose stays 0.
    _effectiveRange = node->Contains("effective_range") ? readFloat("effective_range") : _attackRange;
    // Every timing of a swing is divided by it: without a positive one a swing never ends.
    ReadKey("speed_modifier", [&] {
        // The negated test refuses NaN as well as 0 and below. The fallback for the key is 0, so a
        // weapon that leaves it out is refused too.
        if (!(_speedModifier > 0)) throw engine::ArgumentOutOfRangeError("the speed modifier must be positive");
    });
}

WeaponView::WeaponView(std::string id, const RawNodePtr& node)
    : _id(std::move(id)),
      _prefab(ReadKey("prefab", [&] { return GetString(node, "prefab", ""); })),
      _animationId(ReadKey("animation_id", [&] { return GetString(node, "animation_id", ""); })),
      _hitSounds(ReadKey("hit_sounds", [&] { return GetStringList(node, "hit_sounds"); })),
      _hitEmptySounds(ReadKey("hit_empty_sounds", [&] { return GetStringList(node, "hit_empty_sounds"); })),
      _isSteelarm(ReadKey("is_steelarm", [&] { return GetBool(node, "is_steelarm", false); })),
      _countRefill(ReadKey("count_refill", [&] { return GetInt(node, "count_refill", 0); })),
      _rechargeableSoundId(
          ReadKey("rechargeable_sound_id", [&] { return GetString(node, "rechargeable_sound_id", ""); })),
      _visionRange(ReadKey("vision_range", [&] { return GetFloat(node, "vision_range", 5.0f); })) {}

WeaponViews::WeaponViews(const RawNodePtr& node) {
    // The first value that is not a node ends the build by throwing; each key also becomes the id
    // of its view.
    for (const auto& [key, value] : *node) {
        if (!value.IsNode()) throw engine::InvalidCastError("the weapon view \"" + key + "\" is not a node");
        Set(key, WeaponView(key, value.AsNode()));
    }
}

// These texts are what an attack node's "type" is matched with, so renaming one breaks the content
// that uses it.
void RegisterWeaponAttackActionDescriptions(FactoryBuilder& factory) {
    factory.AddVariant<WeaponAttackActionDescription, FollowWeaponAttackActionDescription>("follow_attack");
    factory.AddVariant<WeaponAttackActionDescription, SimpleWeaponAttackActionDescription>("simple");
    factory.AddVariant<WeaponAttackActionDescription, RadiusWeaponAttackActionDescription>("radius");
}

}  // namespace game
