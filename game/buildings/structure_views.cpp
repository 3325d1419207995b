/*
 * Reads the display tables for structures from raw nodes. StructureViews walks a table and builds
 * one StructureView per key, whose constructor reads the texts, sounds and numbers and checks the
 * lists that need a minimum length. The first bad entry stops the whole table with an error.
 */
#include "game/buildings/structure_views.h"

#include "engine/base/errors.h"

namespace game {

StructureType StructureTypeNamed(std::string_view text) {
    // Matching is exact and case-sensitive, so "Wall" throws.
    if (text.empty()) return StructureType::None;
    if (text == "all") return StructureType::All;
    if (text == "foundation") return StructureType::Foundation;
    if (text == "wall") return StructureType::Wall;
    if (text == "furniture") return StructureType::Furniture;
    throw engine::KeyNotFoundError("\"" + std::string(text) + "\" names no structure type");
}

StructureView::StructureView(std::string id, const RawNodePtr& node) : _id(std::move(id)) {
    _prefab = GetString(node, "prefab", "");
    _name = GetString(node, "name", "");
    _description = GetString(node, "description", "");
    _sprite = GetString(node, "sprite", "");
    _destructToolIcon = GetString(node, "destruct_tool_icon", "");
    const auto coords = GetIntList(node, "coords");
    // Both numbers are read by index below, so a short list has to fail first; numbers after the
    // second are ignored.
    if (coords.size() < 2) throw engine::ArgumentOutOfRangeError("the \"coords\" need two numbers");
    _coordsX = coords[0];
    _coordsY = coords[1];
    _structureType = StructureTypeNamed(GetString(node, "structure_type", ""));
    _baseStucture = GetString(node, "base_stucture", "");
    _lootTitleSprite = GetString(node, "title_icon", "");
    _lootSound = GetString(node, "loot_sound", "");
    _analyticsTag = GetString(node, "analytics_tag", "");
    _requirementString = GetString(node, "requirement_string", "");
    _maxCountString = GetString(node, "max_count_string", "");
    _buildSound = GetStringList(node, "build_sounds");
    _upgradeSound = GetStringList(node, "upgrade_sounds");
    _destroySound = GetStringList(node, "destroy_sounds");
    _damageTrap = GetInt(node, "damage_trap", 0);
    _health = GetInt(node, "health", 0);
    _unlockSound = GetString(node, "unlock_sound", "");
    _lootProgressBarScale = GetFloat(node, "loot_progress_bar_scale", 0.0f);
    // The offset is optional and stays zero when absent, but once present it needs at least three
    // numbers.
    if (node->Contains("loot_progress_bar_offset")) {
        const auto offset = GetFloatList(node, "loot_progress_bar_offset");
        if (offset.size() < 3)
            throw engine::ArgumentOutOfRangeError("the \"loot_progress_bar_offset\" needs three numbers");
        _lootProgressBarOffset = engine::Vector3(offset[0], offset[1], offset[2]);
    }
}

StructureViews::StructureViews(const RawNodePtr& node) {
    Reserve(node->Size());
    for (const auto& [key, value] : *node) {
        // AsNode needs a node, so this check comes first; its message already names the key.
        if (!value.IsNode()) throw engine::InvalidCastError("the view \"" + key + "\" is not a node");
        try {
            Set(key, StructureView(key, value.AsNode()));
        } catch (const engine::Error& e) {
            // An engine error from a view leaves as FormatError, with the key put in front so that
            // the bad record can be found.
            throw engine::FormatError("the view \"" + key + "\": " + e.what());
        }
    }
}

}  // namespace game
