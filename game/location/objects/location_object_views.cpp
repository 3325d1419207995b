/*
 * Reads the view records of loot, bushes and resources. The helpers split fields into required
 * number lists, which fail when too short, and strings, flags and single numbers, which have
 * defaults.
 */
#include "game/location/objects/location_object_views.h"

#include "engine/base/errors.h"
#include "game/location/location_content.h"

namespace game {
namespace {

using location_content::Need;

// Hands back the same reference, so the null check can sit inside a base initialiser and run
// before any field is read.
const RawNodePtr& Record(const RawNodePtr& node, const std::string& id) {
    if (!node) throw engine::NullReferenceError("the view record \"" + id + "\" is not a node");
    return node;
}

// A required (minimum, maximum) pair.
engine::Vector2 Pair(const RawNodePtr& node, std::string_view key) {
    // [0.8, 1.2] becomes (0.8, 1.2); a single number is not taken as both ends.
    const auto v = Need(GetFloatList(node, key), 2, "\"" + std::string(key) + "\"");
    return {v[0], v[1]};
}

engine::Vector3 Triple(const RawNodePtr& node, std::string_view key) {
    const auto v = Need(GetFloatList(node, key), 3, "\"" + std::string(key) + "\"");
    return {v[0], v[1], v[2]};
}

}  // namespace

// The id is passed on without a move because Record reads it in the same call, and arguments have
// no fixed order of evaluation. The turn range and the bar offset are required.
LootObjectView::LootObjectView(std::string id, const RawNodePtr& node)
    : Description(id, Record(node, id)),
      _name(GetString(node, "title_name", "")),
      _lootTitleSprite(GetString(node, "title_icon", "")),
      _prefabs(GetStringList(node, "prefabs")),
      _lootSounds(GetStringList(node, "loot_sounds")),
      _unlockSounds(GetStringList(node, "unlock_sounds")),
      _rotationRandom(Pair(node, "rotation_random")),
      _translateRandom(GetFloat(node, "translate_random", 0.0f)),
      _lootProgressBarScale(GetFloat(node, "loot_progress_bar_scale", 0.0f)),
      _lootProgressBarOffset(Triple(node, "loot_progress_bar_offset")) {}

// Scale, rotation and translate are required, even for a bush that should not vary.
BushObjectView::BushObjectView(std::string id, const RawNodePtr& node)
    : Description(id, Record(node, id)),
      _prefabs(GetStringList(node, "prefabs")),
      _scale(Pair(node, "scale")),
      _rotation(Pair(node, "rotation")),
      _translate(Pair(node, "translate")),
      _setZoneA(GetBool(node, "set_zone_a", false)) {}

// Requires the same three ranges as a bush; a missing tool, sound or icon becomes an empty string.
ResourceObjectView::ResourceObjectView(std::string id, const RawNodePtr& node)
    : Description(id, Record(node, id)),
      _prefabs(GetStringList(node, "prefabs")),
      _tool(GetString(node, "tool", "")),
      _scale(Pair(node, "scale")),
      _rotation(Pair(node, "rotation")),
      _translate(Pair(node, "translate")),
      _setZoneA(GetBool(node, "set_zone_a", false)),
      _disolveSound(GetString(node, "disolve_sound", "")),
      _useIcon(GetString(node, "use_icon", "")) {}

}  // namespace game
