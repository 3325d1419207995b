/*
 * Looks up raw stack and layout descriptions by id, builds stacks from them through the factory,
 * and can try out the whole content by building each entry once and discarding the result.
 */
#include "game/characters/inventory/inventory_content.h"

#include "game/characters/inventory/inventory_cells.h"
#include "game/core/factory_manager.h"
#include "game/core/references.h"

namespace game {

RawNodePtr InventoryStackDescription(const std::string& stackId) {
    return GetNode(References::Instance().GetNode("inventory_stacks"), stackId);
}

RawNodePtr InventoryDescription(const std::string& inventoryId) {
    return GetNode(References::Instance().GetNode("inventories"), inventoryId);
}

// A null init is replaced by a fresh empty node, so the stack constructors receive a node either
// way.
InventoryStackPtr BuildInventoryStack(const std::string& stackId, const RawNodePtr& init) {
    const auto description = InventoryStackDescription(stackId);
    return FactoryManager::Factory().Build<IInventoryStack>(GetString(description, "type", ""), stackId, description,
                                                            init ? init : RawNode::Make());
}

void CheckInventoryContent() {
    auto& references = References::Instance();
    // A document may leave a raw section out until something reads it.
    const auto section = [&references](const char* key) -> RawNodePtr {
        // A missing section becomes null, which check skips; other errors still propagate.
        try {
            return references.GetNode(key);
        } catch (const engine::KeyNotFoundError&) {
            return nullptr;
        }
    };
    const auto check = [](const std::string& section, const RawNodePtr& node, const auto& build) {
        if (!node) return;
        for (const auto& [id, value] : *node) {
            try {
                build(id);
            } catch (const ContentError&) {
                // Already names its section and entry, so it passes on unwrapped.
                throw;
            } catch (const engine::Error& e) {
                throw ContentError(section, id, e.what());
            }
        }
    };
    // Stacks go first, so a broken stack is reported under its own section before layouts are
    // tried.
    check("inventory_stacks", section("inventory_stacks"),
          [](const std::string& id) { BuildInventoryStack(id, nullptr); });
    check("inventories", section("inventories"),
          [](const std::string& id) { Inventory(nullptr, id, 0, InventoryDescription(id), RawNode::Make()); });
}

}  // namespace game
