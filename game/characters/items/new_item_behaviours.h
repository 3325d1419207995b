#pragma once

#include <string>
#include <vector>

#include "game/characters/items/item_behaviour.h"

namespace game {

// "new_item": a new stack of "item" whose state starts as "data". It goes into the inventories of
// the used cell and, what does not fit there, into the user's carried inventories; goods that fit
// nowhere are logged and lost.
class NewItemInventoryItemBehaviour final : public InventoryItemBehaviour {
public:
    NewItemInventoryItemBehaviour(const RawNodePtr& node, IInventoryStack* stack);
    void Use(IEntity* player, IEntity* character, IInventories* inventories) override;

private:
    std::string _item;
    RawNodePtr _data;
};

// One weighted entry of "probability_reward".
class RandomInventoryItemDescription {
public:
    explicit RandomInventoryItemDescription(const RawNodePtr& node);
    const std::string& ItemId() const { return _itemId; }
    const RawNodePtr& Data() const { return _data; }
    float Weight() const { return _weight; }

private:
    std::string _itemId;
    RawNodePtr _data;
    float _weight;
};

// "probability_reward": draws one entry from the profile's counter "random" (a static resource)
// and gives its item as "new_item" does. The counter rises on every use, so the items that share
// it follow one fixed sequence per profile.
class RandomItemInventoryItemBehaviour final : public InventoryItemBehaviour {
public:
    RandomItemInventoryItemBehaviour(const RawNodePtr& node, IInventoryStack* stack);
    void Use(IEntity* player, IEntity* character, IInventories* inventories) override;

    // The entry that the draw value r in [0, 1) takes; null for an empty list.
    const RandomInventoryItemDescription* Pick(double r) const;

private:
    std::vector<RandomInventoryItemDescription> _itemDescriptions;
    std::string _random;
};

}  // namespace game
