#pragma once

#include <string>

#include "game/characters/inventory/inventory_interfaces.h"

namespace game {

// The raw content that stacks and layouts are built from, read from the running description
// database on demand: "inventory_stacks" and "inventories" entries by id (KeyNotFoundError when
// absent).
RawNodePtr InventoryStackDescription(const std::string& stackId);
RawNodePtr InventoryDescription(const std::string& inventoryId);

// A stack of the item built through the registry under its description's "type".
InventoryStackPtr BuildInventoryStack(const std::string& stackId, const RawNodePtr& init);

// Builds every stack description and every layout once with empty state, so that a wrong-shaped
// record is refused when the document is checked, not first in a battle. A fault is a
// ContentError naming the section, the entry and the key.
void CheckInventoryContent();

}  // namespace game
