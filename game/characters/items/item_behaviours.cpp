/*
 * Carries out what using an item does: healing, consuming a unit, paying a reward, or running
 * nested behaviours. Each behaviour is bound to one stack, and the nested ones are built with that
 * same stack, so a consume step inside a composite or a branch acts on the item being used. Use
 * passes the player, character and inventories down unchanged.
 */
#include "game/characters/items/item_behaviours.h"

#include <optional>
#include <utility>

#include "game/characters/inventory/inventory_interfaces.h"
#include "game/core/factory_manager.h"
#include "game/rules/resources/resource_collection.h"

namespace game {
namespace {

// A nested behaviour: built under its own "type", which has no default here.
std::shared_ptr<IInventoryItemBehaviour> BuildInner(const RawNodePtr& node, IInventoryStack* stack) {
    return FactoryManager::Factory().Build<IInventoryItemBehaviour>(TypeOf(node), node, stack);
}

}  // namespace

FoodInventoryItemBehaviour::FoodInventoryItemBehaviour(const RawNodePtr& node, IInventoryStack* stack)
    : InventoryItemBehaviour(stack), _healthAmount(GetInt(node, "health", 0)) {}

void FoodInventoryItemBehaviour::Use(IEntity*, IEntity* character, IInventories*) {
    auto& health = GetResourceCollection(character, "stats")["health"];
    // A node without "health" adds 0.
    health.SetAmount(health.Amount() + _healthAmount);
}

CompositeInventoryItemBehaviour::CompositeInventoryItemBehaviour(const RawNodePtr& node, IInventoryStack* stack)
    : InventoryItemBehaviour(stack) {
    for (const auto& inner : GetNodeList(node, "behaviours")) _behaviours.push_back(BuildInner(inner, stack));
}

void CompositeInventoryItemBehaviour::Use(IEntity* player, IEntity* character, IInventories* inventories) {
    // Order matters: a later behaviour sees the stack as the earlier ones left it.
    for (const auto& behaviour : _behaviours) behaviour->Use(player, character, inventories);
}

void ConsumeInventoryItemBehaviour::Use(IEntity*, IEntity*, IInventories* inventories) {
    if (!inventories) return;
    // The cell first: a stack that these inventories do not hold is left untouched.
    std::optional<std::pair<std::int32_t, std::int32_t>> place;
    const auto& parts = inventories->InventoryParts();
    for (std::size_t p = 0; p < parts.size(); ++p) {
        const auto& cells = parts[p]->Cells();
        // Cells are matched by stack identity, not by item id, so another stack of the same item
        // is not picked.
        for (std::size_t c = 0; c < cells.size(); ++c)
            if (cells[c]->Stack().get() == Stack())
                place = {static_cast<std::int32_t>(p), static_cast<std::int32_t>(c)};
    }
    if (!place) return;
    // Read before the change because a single-item stack reports 1 even after ChangeAmount. A
    // limited stack of 3 drops to 2 and stays; an amount of 1 goes on to removal.
    const auto amount = Stack()->GetAmount();
    Stack()->ChangeAmount(-1);
    if (amount >= 2) return;
    // Kept last: the cell may hold the last reference to the stack, which owns this behaviour.
    inventories->RemoveStack(place->first, place->second);
}

RewardInventoryItemBehaviour::RewardInventoryItemBehaviour(const RawNodePtr& node, IInventoryStack* stack)
    : InventoryItemBehaviour(stack), _reward(BuildTyped<IReward>(GetNode(node, "reward"))) {}

void RewardInventoryItemBehaviour::Use(IEntity*, IEntity* character, IInventories*) {
    _reward->Award(character, nullptr);
}

RequirementElseInventoryItemBehaviour::RequirementElseInventoryItemBehaviour(const RawNodePtr& node,
                                                                             IInventoryStack* stack)
    : InventoryItemBehaviour(stack),
      _requirement(BuildTyped<IRequirement>(GetNode(node, "requirement"))),
      _behaviour(BuildInner(GetNode(node, "behaviour"), stack)),
      _elseBehaviour(BuildInner(GetNode(node, "else_behaviour"), stack)) {}

void RequirementElseInventoryItemBehaviour::Use(IEntity* player, IEntity* character, IInventories* inventories) {
    // Checked anew on every use, while both branches were already built with the item.
    const auto& chosen = _requirement->Check(character, nullptr) ? _behaviour : _elseBehaviour;
    chosen->Use(player, character, inventories);
}

}  // namespace game
