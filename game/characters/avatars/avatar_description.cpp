/*
 * Turns the raw data node of one character kind into a checked, typed description. The constructor
 * reads the node key by key. Item lists and rewards go through the helpers above it, which decide
 * whether a missing value gets a fallback or raises an error. The default weapon is looked up in
 * the weapon table at this point, so that table has to be filled before any kind is built. An
 * exception from any read leaves no description behind, so a kind exists complete or not at all.
 */
#include "game/characters/avatars/avatar_description.h"

#include "engine/base/errors.h"
#include "game/characters/weapons/weapon_description.h"
#include "game/core/keyed_read.h"
#include "game/core/references.h"

namespace game {
namespace {

// A null list is an error here, while an empty list is valid and gives no items. The entries keep
// the order of the data, which is also the order in which a new character receives them.
std::vector<AvatarInventoryItemDescription> ReadItems(const RawNodePtr& node, std::string_view key) {
    return ReadKey(key, [&] {
        std::vector<AvatarInventoryItemDescription> items;
        const auto list = GetObjectList(node, key);
        if (!list) throw engine::InvalidCastError("not a list of item entries");
        items.reserve(list->Size());
        for (std::size_t i = 0; i < list->Size(); ++i)
            items.push_back(ReadEntry(i, [&] {
                return AvatarInventoryItemDescription(GetArray(list, static_cast<std::ptrdiff_t>(i)));
            }));
        return items;
    });
}

// Absent, null or empty: the reward that does nothing.
std::shared_ptr<const IReward> ReadOptionalReward(const RawNodePtr& node, std::string_view key) {
    // The substitute node is built by the same BuildTyped call as a written reward, so a kind that
    // leaves the key out still holds a reward object that can be awarded.
    return ReadKey(key, [&] {
        auto reward = TryGetNode(node, key);
        if (!reward || reward->Size() == 0) reward = RawNode::Make({{"type", "empty"}});
        return std::shared_ptr<const IReward>(BuildTyped<IReward>(reward));
    });
}

// Unlike the optional variant, a null node stops the load, so the data must spell out even a
// reward that does nothing.
std::shared_ptr<const IReward> ReadRequiredReward(const RawNodePtr& node, std::string_view key) {
    return ReadKey(key, [&] {
        const auto reward = GetNode(node, key);
        if (!reward) throw engine::NullReferenceError("the reward is null");
        return std::shared_ptr<const IReward>(BuildTyped<IReward>(reward));
    });
}

}  // namespace

AvatarInventoryItemDescription::AvatarInventoryItemDescription(const RawListPtr& entry) {
    // Size and item id are tested before anything is read, so the fallbacks passed to the getters
    // below do not stand in for missing elements. For example, ["bandage", [1, 3]] gives the id
    // "bandage", a minimum of 1 and a maximum of 3, while ["bandage", 2, 3] is refused for having
    // three elements.
    if (!entry || entry->Size() != 2 || !entry->At(0).IsString())
        throw engine::InvalidCastError("an item entry is [item id, [min, max]]");
    _itemId = GetString(entry, 0, "");
    const auto range = GetArray(entry, 1);
    if (!range || range->Size() != 2) throw engine::InvalidCastError("an item entry is [item id, [min, max]]");
    _minAmount = GetInt(range, 0, 0);
    _maxAmount = GetInt(range, 1, 0);
}

// Members are assigned in the body rather than in an initialiser list, because each read needs its
// own key and some checks depend on values read earlier.
AvatarDescription::AvatarDescription(std::string id, const RawNodePtr& node) : Description(std::move(id), node) {
    auto readText = [&](std::string_view key) { return ReadKey(key, [&] { return GetString(node, key, ""); }); };
    auto readFloat = [&](std::string_view key, float fallback) {
        return ReadKey(key, [&] { return GetFloat(node, key, fallback); });
    };
    _behaviourDescription = ReadKey("behaviour", [&] {
        const auto behaviour = GetNode(node, "behaviour");
        if (!behaviour) throw engine::NullReferenceError("the behaviour is null");
        return std::shared_ptr<const IBehaviourDescription>(BuildBehaviourDescription(behaviour));
    });
    // An absent text key becomes an empty string. For the default weapon that means fighting
    // without one, so the checks below are skipped.
    _characterId = readText("character");
    _defaultWeapon = readText("default_weapon");
    // A kind without one fights with none; a named one must exist.
    // It is swung with no stack behind it: no charges to count, and a swing needs a hit state.
    if (!_defaultWeapon.empty())
        ReadKey("default_weapon", [&] {
            // Checking during the load makes bad data fail here rather than in the middle of a
            // fight.
            const auto weapon = References::Instance().Weapons().At(_defaultWeapon);
            if (weapon->IsRechargeable())
                throw engine::InvalidOperationError("the default weapon \"" + _defaultWeapon + "\" is rechargeable");
            if (weapon->HitStates().empty())
                throw engine::InvalidOperationError("the default weapon \"" + _defaultWeapon +
                                                    "\" has no \"states_count\"");
        });
    ReadKey("stats", [&] {
        const auto stats = GetNode(node, "stats");
        if (!stats) throw engine::NullReferenceError("the stats are null");
        _stats.Reserve(stats->Size());
        // The nested ReadKey runs under the stat's own name, inside the one for "stats". The names
        // must match stats of the character's body, because CharacterModel::Init throws for one
        // the body lacks.
        for (const auto& [stat, value] : *stats) _stats.Set(stat, ReadKey(stat, [&] { return ToFloat(value); }));
    });
    _inventoryId = readText("inventory");
    _equipId = readText("equip");
    _equipItems = ReadItems(node, "equip_items");
    _inventoryItems = ReadItems(node, "inventory_items");
    _attackReward = ReadOptionalReward(node, "attack_reward");
    _takeDamageReward = ReadOptionalReward(node, "take_damage_reward");
    _killReward = ReadRequiredReward(node, "kill_reward");
    _dieReward = ReadRequiredReward(node, "die_reward");
    _creationReward = ReadRequiredReward(node, "creation_reward");
    // The set drops repeated tags: ["a", "b", "a"] leaves two.
    for (auto& tag : ReadKey("tags", [&] { return GetStringList(node, "tags"); })) _tags.insert(std::move(tag));
    // This flag is on unless the data turns it off.
    _isClampY = ReadKey("is_clamp_y", [&] { return GetBool(node, "is_clamp_y", true); });
    _defConfidence = readFloat("def_confidence", 0);
    _dmgConfidence = readFloat("dmg_confidence", 0);
    _additionDefComparator = readFloat("addition_def_comparator", 0);
    _additionDmgComparator = readFloat("addition_dmg_comparator", 0);
    // The two durations fall back to non-zero values, so leaving the key out differs from writing
    // 0.
    _chasingDuration = readFloat("chasing_duration", 7);
    _impassiveDuration = readFloat("impassive_duration", 3);
}

}  // namespace game
