#pragma once

#include <cstdint>
#include <string>

#include "game/characters/inventory/inventory_interfaces.h"
#include "game/core/entity.h"

namespace game {

// What the rule kinds on goods share: reaching a holder's inventories and building new stacks.

// The entity's sub-model under the name as inventories: NullReferenceError for no entity or a
// null model, KeyNotFoundError when absent.
std::shared_ptr<IInventories> InventoriesOf(const IEntity* entity, const std::string& name);

// The entity's "character" (the profile's battle character).
std::shared_ptr<IEntity> CharacterOf(const IEntity* entity);

// A new stack of the item with an empty state, of the kind registered under the key, built from
// the item's entry of the content's "inventory_stacks" (KeyNotFoundError when absent).
InventoryStackPtr BuildStackOfKind(const std::string& kind, const std::string& stackId);
// The same under the kind that the item's own entry names.
InventoryStackPtr BuildStack(const std::string& stackId);

// A generated number truncated toward zero to 32 bits (OverflowError outside).
std::int32_t TruncateToInt(double value);

}  // namespace game
