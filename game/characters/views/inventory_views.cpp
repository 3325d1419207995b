/*
 * Reads the display data of item stacks and inventory layouts from raw nodes into objects that are
 * then read through const getters. All the reading happens in the constructors. Collections go
 * through ForEachEntry, which passes each named child to a callback that stores it under its id.
 * Missing keys take defaults, while a child that is not a node stops the loading with an error.
 */
#include "game/characters/views/inventory_views.h"

#include "engine/base/errors.h"
#include "game/core/keyed_read.h"

namespace game {
namespace {

// Each entry of a section must be a node; a fault names the entry.
template <class Make>
void ForEachEntry(const RawNodePtr& node, std::string_view what, Make make) {
    for (const auto& [id, value] : *node) {
        if (!value.IsNode()) throw engine::InvalidCastError(std::string(what) + " \"" + id + "\" is not a node");
        ReadNamed(what, id, [&] { make(id, value.AsNode()); });
    }
}

}  // namespace

InventoryStackView::InventoryStackView(std::string id, const RawNodePtr& node) : _id(std::move(id)) {
    // Passing one key to both ReadKey and the getter keeps the name being reported on and the name
    // being looked up the same.
    auto text = [&](std::string_view key, std::string_view fallback) {
        return ReadKey(key, [&] { return GetString(node, key, fallback); });
    };
    auto texts = [&](std::string_view key) { return ReadKey(key, [&] { return GetStringList(node, key); }); };
    _useBehaviourButtonText = text("use_behaviour_button_text", "");
    _sprite = text("sprite", "");
    // Without their keys these three texts hold the literal words given here, while the sprite and
    // the sounds fall back to empty.
    _name = text("name", "Name");
    _description = text("description", "Description");
    _fullDescription = text("full_description", "FullDescription");
    // The default is 0 here but -1 in InventoryCellView, where -1 means no model; keep the two
    // apart.
    _bodypart = ReadKey("bodypart", [&] { return GetInt(node, "bodypart", 0); });
    _isBuilderItem = ReadKey("is_builder_item", [&] { return GetBool(node, "is_builder_item", false); });
    _soundUse = text("sound_use", "");
    _soundCraftComplete = texts("craft_complete_sound");
    // Empty when missing, which is neither "use" nor "equip", so such an item offers no button.
    _useBehaviour = text("use_behaviour", "");
    _tooltipTypes = texts("tooltip_types");
}

InventoryStackViews::InventoryStackViews(const RawNodePtr& node) {
    Reserve(node->Size());
    ForEachEntry(node, "the stack view", [this](const std::string& id, const RawNodePtr& entry) {
        // Held by shared pointer, unlike the layouts below, because the tooltip formatters keep a
        // view of their own.
        Set(id, std::make_shared<const InventoryStackView>(id, entry));
    });
}

InventoryCellView::InventoryCellView(std::string id, const RawNodePtr& node)
    : _id(std::move(id)), _bodypart(ReadKey("bodypart", [&] { return GetInt(node, "bodypart", -1); })) {}

InventoryView::InventoryView(std::string id, const RawNodePtr& node) : _id(std::move(id)) {
    const auto cells = ReadKey("cells", [&] { return TryGetNode(node, "cells"); });
    // A layout without "cells" is valid and stays empty. Returning here also keeps the null node
    // from being dereferenced below.
    if (!cells) return;
    _cells.Reserve(cells->Size());
    ForEachEntry(cells, "the cell", [this](const std::string& cell, const RawNodePtr& entry) {
        _cells.Set(cell, InventoryCellView(cell, entry));
    });
}

InventoryViews::InventoryViews(const RawNodePtr& node) {
    Reserve(node->Size());
    ForEachEntry(node, "the inventory view", [this](const std::string& id, const RawNodePtr& entry) {
        Set(id, InventoryView(id, entry));
    });
}

}  // namespace game
