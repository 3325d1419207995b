/*
 * Holds the immutable data shared by the characters of one kind: behaviour, body, default weapon,
 * starting stats and items, rewards and tags. The constructor does the reading and checking, and
 * afterwards only const getters remain. CharacterModel takes the values from here when it sets up
 * a new character, first the stats, then the inventories with their items, then the behaviour, and
 * the creation reward last.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/base/ordered_map.h"
#include "game/ai/behaviour.h"
#include "game/core/description.h"
#include "game/rules/reward.h"

namespace game {

// A stack a new character of a kind starts with: [item id, [min, max]], the amount drawn in
// [min, max] at creation.
class AvatarInventoryItemDescription {
public:
    // Throws InvalidCastError when the entry is null or does not have the two-part shape.
    explicit AvatarInventoryItemDescription(const RawListPtr& entry);
    const std::string& ItemId() const { return _itemId; }
    std::int32_t MinAmount() const { return _minAmount; }
    // Inclusive: the draw in CharacterModel::InitInventory adds 1 to it, so [2, 2] gives exactly
    // 2.
    std::int32_t MaxAmount() const { return _maxAmount; }

private:
    std::string _itemId;
    std::int32_t _minAmount;
    std::int32_t _maxAmount;
};

// One kind of character (an entry of "avatars"), the player's own kind "player" included. Built
// after "weapons", whose entry for the default weapon must exist.
class AvatarDescription : public Description {
public:
    // Throws when a required section is null, when an item entry is malformed, or when the default
    // weapon is rechargeable or has no hit states.
    AvatarDescription(std::string id, const RawNodePtr& node);

    const std::shared_ptr<const IBehaviourDescription>& BehaviourDescription() const { return _behaviourDescription; }
    const std::string& CharacterId() const { return _characterId; }
    // Empty when the kind has no default weapon, so test it before looking it up.
    const std::string& DefaultWeapon() const { return _defaultWeapon; }
    // Starting amounts by stat name, written over the body's own amounts when a character is set
    // up.
    const engine::OrderedMap<float>& Stats() const { return _stats; }
    const std::string& InventoryId() const { return _inventoryId; }
    const std::string& EquipId() const { return _equipId; }
    // Items for the equipment, kept apart from the carried ones because each list fills a
    // different inventory.
    const std::vector<AvatarInventoryItemDescription>& EquipItems() const { return _equipItems; }
    const std::vector<AvatarInventoryItemDescription>& InventoryItems() const { return _inventoryItems; }
    // This reward and the next may be left out of the data, in which case they do nothing. The
    // three after them are mandatory.
    const std::shared_ptr<const IReward>& AttackReward() const { return _attackReward; }
    const std::shared_ptr<const IReward>& TakeDamageReward() const { return _takeDamageReward; }
    const std::shared_ptr<const IReward>& KillReward() const { return _killReward; }
    const std::shared_ptr<const IReward>& DieReward() const { return _dieReward; }
    const std::shared_ptr<const IReward>& CreationReward() const { return _creationReward; }
    // A sorted set without duplicates, so the order of the tags in the data is lost.
    const std::set<std::string>& Tags() const { return _tags; }
    bool IsClampY() const { return _isClampY; }
    float DefConfidence() const { return _defConfidence; }
    float DmgConfidence() const { return _dmgConfidence; }
    float AdditionDefComparator() const { return _additionDefComparator; }
    float AdditionDmgComparator() const { return _additionDmgComparator; }
    float ChasingDuration() const { return _chasingDuration; }
    float ImpassiveDuration() const { return _impassiveDuration; }

private:
    // Shared and const: characters of a kind build their own behaviour from this description and
    // do not change it.
    std::shared_ptr<const IBehaviourDescription> _behaviourDescription;
    std::string _characterId;
    std::string _defaultWeapon;
    engine::OrderedMap<float> _stats;
    std::string _inventoryId;
    std::string _equipId;
    std::vector<AvatarInventoryItemDescription> _equipItems;
    std::vector<AvatarInventoryItemDescription> _inventoryItems;
    std::shared_ptr<const IReward> _attackReward;
    std::shared_ptr<const IReward> _takeDamageReward;
    std::shared_ptr<const IReward> _killReward;
    std::shared_ptr<const IReward> _dieReward;
    std::shared_ptr<const IReward> _creationReward;
    std::set<std::string> _tags;
    // The flag and the floats below have no initialisers and rely on the constructor to assign
    // each of them. A new plain member needs its own read there, or it holds an indeterminate
    // value.
    bool _isClampY;
    float _defConfidence;
    float _dmgConfidence;
    float _additionDefComparator;
    float _additionDmgComparator;
    float _chasingDuration;
    float _impassiveDuration;
};

}  // namespace game
