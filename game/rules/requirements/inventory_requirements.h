#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/characters/inventory/inventory_interfaces.h"
#include "game/rules/requirement.h"

namespace game {

// Whether one more unit of the reward stack would fit in the profile's battle character's
// inventories named by "inventory" ("inventories"): a free accepting cell, a cell that paying the
// price stacks would empty, or a stack of the item with room for it.
class InventoryEmptySlotRequirement : public Requirement {
public:
    explicit InventoryEmptySlotRequirement(const RawNodePtr& node);
    bool Check(const IEntity* entity, const IArguments* arguments) const override;

    const std::string& RewardStack() const { return _rewardStack; }
    const std::vector<std::pair<std::string, std::int32_t>>& PriceStacks() const { return _priceStacks; }

    virtual std::shared_ptr<IInventories> GetInventories(const IEntity* entity) const;
    std::int32_t CalcFreeCellsCount(const IInventories& inventories, const IInventoryStack& stack) const;
    // Faults in the walk are logged and read as false.
    bool CheckPriceFreeCell(const IInventories& inventories, const IInventoryStack& stack) const;
    bool CheckRewardStackMerge(const IInventories& inventories, const IInventoryStack& stack) const;

protected:
    const std::string& InventoriesFieldId() const { return _inventoriesFieldId; }

private:
    std::vector<std::pair<std::string, std::int32_t>> _priceStacks;
    std::string _rewardStack;
    std::string _inventoriesFieldId;
};

// The same for the entity's own inventories.
class EntityInventoryEmptySlotRequirement final : public InventoryEmptySlotRequirement {
public:
    using InventoryEmptySlotRequirement::InventoryEmptySlotRequirement;
    std::shared_ptr<IInventories> GetInventories(const IEntity* entity) const override;
};

// Whether the character under "character" in the bag carries and wears nothing. Until the
// character model lands, any entity with "inventories" and "equip" serves.
class EmptyInventoryAndEquipRequirement final : public Requirement {
public:
    using Requirement::Requirement;
    bool Check(const IEntity* entity, const IArguments* arguments) const override;
};

// Whether the battle character wears or carries a tool of the tag that has not worn out.
class GatheringToolRequirement final : public Requirement {
public:
    explicit GatheringToolRequirement(const RawNodePtr& node);
    bool Check(const IEntity* entity, const IArguments* arguments) const override;

private:
    std::string _toolTag;
};

}  // namespace game
