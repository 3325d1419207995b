#pragma once

#include <memory>
#include <vector>

#include "game/characters/items/item_behaviour.h"
#include "game/rules/requirement.h"
#include "game/rules/reward.h"

namespace game {

// "food": adds "health" to the user's stat "health"; the stack is not consumed by it.
class FoodInventoryItemBehaviour final : public InventoryItemBehaviour {
public:
    FoodInventoryItemBehaviour(const RawNodePtr& node, IInventoryStack* stack);
    void Use(IEntity* player, IEntity* character, IInventories* inventories) override;

private:
    std::int32_t _healthAmount;
};

// "composite": every inner behaviour in order. An inner node needs its own "type".
class CompositeInventoryItemBehaviour final : public InventoryItemBehaviour {
public:
    CompositeInventoryItemBehaviour(const RawNodePtr& node, IInventoryStack* stack);
    void Use(IEntity* player, IEntity* character, IInventories* inventories) override;

private:
    std::vector<std::shared_ptr<IInventoryItemBehaviour>> _behaviours;
};

// "consume": one unit less; the last unit takes the stack out of its cell. When the inventories
// do not hold the stack nothing happens at all.
class ConsumeInventoryItemBehaviour final : public InventoryItemBehaviour {
public:
    ConsumeInventoryItemBehaviour(const RawNodePtr&, IInventoryStack* stack) : InventoryItemBehaviour(stack) {}
    void Use(IEntity* player, IEntity* character, IInventories* inventories) override;
};

// "reward": awards "reward" (required) to the user.
class RewardInventoryItemBehaviour final : public InventoryItemBehaviour {
public:
    RewardInventoryItemBehaviour(const RawNodePtr& node, IInventoryStack* stack);
    void Use(IEntity* player, IEntity* character, IInventories* inventories) override;

private:
    std::shared_ptr<IReward> _reward;
};

// "requirement_else": "behaviour" when "requirement" holds for the user, else "else_behaviour".
class RequirementElseInventoryItemBehaviour final : public InventoryItemBehaviour {
public:
    RequirementElseInventoryItemBehaviour(const RawNodePtr& node, IInventoryStack* stack);
    void Use(IEntity* player, IEntity* character, IInventories* inventories) override;

private:
    std::shared_ptr<IRequirement> _requirement;
    std::shared_ptr<IInventoryItemBehaviour> _behaviour;
    std::shared_ptr<IInventoryItemBehaviour> _elseBehaviour;
};

}  // namespace game
