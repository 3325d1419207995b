/*
 * Parses one location view record into typed fields. Small readers turn number lists into vectors,
 * and readers for keyed sections build on them, so a malformed list deep in a section stops the
 * construction of the whole record. Strictness differs by field: scales, zones, places, spawns and
 * slots must have enough numbers, while plain strings, numbers and the tutorial start values fall
 * back to defaults.
 */
#include "game/location/location_view_description.h"

#include "engine/base/errors.h"
#include "game/location/location_content.h"

namespace game {
namespace {

using namespace location_content;

// A scale is required: an absent key reads as an empty list and fails here.
engine::Vector2 GetVector2(const RawNodePtr& node, std::string_view key) {
    const auto v = Need(GetFloatList(node, key), 2, "\"" + std::string(key) + "\"");
    return {v[0], v[1]};
}

// The strict overload: the list must supply three numbers, and the second argument is text naming
// the value for Need. Passing a Vector3 there instead picks the lenient overload below.
engine::Vector3 GetVector3(const std::vector<float>& list, std::string_view what) {
    const auto v = Need(list, 3, what);
    return {v[0], v[1], v[2]};
}

// Lists of two elements or fewer give the default.
engine::Vector3 GetVector3(const std::vector<float>& list, engine::Vector3 defaultValue) {
    // [4, 5] gives the default, while [4, 5, 6, 7] gives (4, 5, 6) and the fourth number is
    // ignored.
    if (list.size() <= 2) return defaultValue;
    return {list[0], list[1], list[2]};
}

// Keeps the first and third numbers and drops the heading between them: [12, 90, 7] becomes (12,
// 7). Three numbers are still required, although one goes unused.
engine::Vector2 GetVector2From3(const std::vector<float>& list, std::string_view what) {
    const auto v = Need(list, 3, what);
    return {v[0], v[2]};
}

// An empty list gives an empty vector; one short entry fails the whole list. The same text
// describes whichever entry fails, so it does not tell the position.
std::vector<engine::Vector3> GetVector3List(const RawListPtr& list, std::string_view what) {
    std::vector<engine::Vector3> vectors;
    for (std::size_t i = 0; i < list->Size(); ++i)
        vectors.push_back(GetVector3(GetFloatList(list, static_cast<std::ptrdiff_t>(i)), what));
    return vectors;
}

// Reads zone rectangles. Four numbers are needed per entry, so [2, 3, 5] fails, while [2, 3, 5, 6]
// becomes (2, 3, 5, 6) in the same order.
std::vector<engine::Vector4> GetVector4List(const RawNodePtr& node, std::string_view key) {
    const auto list = ListOf(node, key);
    std::vector<engine::Vector4> vectors;
    for (std::size_t i = 0; i < list->Size(); ++i) {
        const auto v = Need(GetFloatList(list, static_cast<std::ptrdiff_t>(i)), 4, "a \"" + std::string(key) + "\" entry");
        vectors.emplace_back(v[0], v[1], v[2], v[3]);
    }
    return vectors;
}

engine::OrderedMap<std::vector<engine::Vector3>> GetPlaces(const RawNodePtr& node) {
    engine::OrderedMap<std::vector<engine::Vector3>> places;
    // The loop takes just the key from the node; the value is read again by key through the typed
    // helpers, which do the conversion. The other keyed readers below work the same way.
    for (const auto& [key, value] : *node)
        places.Set(key, GetVector3List(ListOf(node, key), "a \"loot_objects_places\" place"));
    return places;
}

// Spawns lose their heading here, unlike entrance slots, which keep all three numbers.
engine::OrderedMap<engine::Vector2> GetSpawns(const RawNodePtr& node) {
    engine::OrderedMap<engine::Vector2> spawns;
    for (const auto& [key, value] : *node)
        spawns.Set(key, GetVector2From3(GetFloatList(node, key), "an \"avatars_spawn\" entry"));
    return spawns;
}

engine::OrderedMap<engine::Vector3> GetEntranceSlots(const RawNodePtr& node) {
    engine::OrderedMap<engine::Vector3> slots;
    for (const auto& [key, value] : *node) slots.Set(key, GetVector3(GetFloatList(node, key), "an \"entrance_slots\" slot"));
    return slots;
}

engine::OrderedMap<LocationDecorPlaceView> GetDecorObjects(const RawNodePtr& node) {
    engine::OrderedMap<LocationDecorPlaceView> decor;
    for (const auto& [key, value] : *node) {
        const auto entry = GetNode(node, key);
        // Tested before the fields are read, so that the error can name the offending key.
        if (!entry) throw engine::NullReferenceError("the \"decor_objects\" entry \"" + key + "\" is null");
        // A missing "amount" counts as 0. The amount is not compared with the number of places, so
        // the two may differ.
        decor.Set(key, {GetInt(entry, "amount", 0),
                        GetVector3List(ListOf(entry, "places"), "a \"decor_objects\" place")});
    }
    return decor;
}

}  // namespace

// The six scale keys are required even when the matching texture path is absent: a record without
// a wet layer must still give "layer_wet_scale". Missing texture paths become empty strings, and
// missing densities and resolutions become 0. Initialisers run in the order the members are
// declared in the class, whatever order is written here.
LocationViewDescription::LocationViewDescription(std::string id, const RawNodePtr& node)
    : Description(std::move(id), node),
      _objectsGridResolution(GetInt(node, "objects_grid_resolution", 0)),
      _layer0TexPath(GetString(node, "layer_0_tex_path", "")),
      _layer0Scale(GetVector2(node, "layer_0_scale")),
      _layer1TexPath(GetString(node, "layer_1_tex_path", "")),
      _layer1Scale(GetVector2(node, "layer_1_scale")),
      _layer2TexPath(GetString(node, "layer_2_tex_path", "")),
      _layer2Scale(GetVector2(node, "layer_2_scale")),
      _layerWetTexPath(GetString(node, "layer_wet_tex_path", "")),
      _layerWetScale(GetVector2(node, "layer_wet_scale")),
      _layerMixTexPath(GetString(node, "layer_mix_tex_path", "")),
      _layerMixScale(GetVector2(node, "layer_mix_scale")),
      _grassTexPath(GetString(node, "grass_tex_path", "")),
      _grassAlphaPath(GetString(node, "grass_alpha_path", "")),
      _grassAtlasTiling(GetIntList(node, "grass_atlas_tiling")),
      _grassDensity(GetFloat(node, "grass_density", 0)),
      _grassGridResolution(GetInt(node, "grass_grid_resolution", 0)),
      _grassScale(GetVector2(node, "grass_scale")),
      _grassTranslate(GetFloat(node, "grass_translate", 0)),
      _emptyZones(GetVector4List(node, "empty_zones")),
      _lootZones(GetVector4List(node, "loot_zones")),
      _lootObjectsPlaces(GetPlaces(Section(node, "loot_objects_places"))),
      _avatarsZones(GetVector4List(node, "avatars_zones")),
      _avatarsSpawn(GetSpawns(Section(node, "avatars_spawn"))),
      _entranceSlots(GetEntranceSlots(Section(node, "entrance_slots"))),
      _decorZones(GetVector4List(node, "decor_zones")),
      _decorObjects(GetDecorObjects(Section(node, "decor_objects"))),
      _grasslessZones(GetVector4List(node, "grassless_zones")),
      _ambientSounds(GetStringList(node, "ambient_sounds")) {
    // Position and rotation use the lenient reader, so a location without tutorial data still
    // loads, with both at zero.
    _foundamentTutorialStartPosition =
        GetVector3(GetFloatList(node, "foundament_tutorial_start_position"), engine::Vector3(0.0f));
    _foundamentTutorialStartRotation =
        GetVector3(GetFloatList(node, "foundament_tutorial_start_rotation"), engine::Vector3(0.0f));
    _musicTheme = GetStringList(node, "music_theme");
    _difficulty = GetInt(node, "difficulty", 0);
    _scene = GetString(node, "scene", "");
    // Absent means true: a location has to opt out of arrivals explicitly.
    _canArrive = GetBool(node, "can_arrive", true);
}

}  // namespace game
