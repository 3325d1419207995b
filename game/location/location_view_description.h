/*
 * Holds the parsed view record of a location. The constructor does the reading and the public
 * interface has no setters, so the values stay as loaded. Strings, lists and maps are returned by
 * reference and last as long as the record does; vectors of two or three numbers and plain scalars
 * are returned by value.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/base/ordered_map.h"
#include "game/core/description.h"

namespace game {

// How many decorations of a kind a location gets and their fixed places ([x, heading, z]).
struct LocationDecorPlaceView {
    // The wanted count, read independently of Places; code using both must cope with either being
    // the larger.
    std::int32_t Amount = 0;
    // The y component carries a heading, not a height, so these cannot be used directly as world
    // positions.
    std::vector<engine::Vector3> Places;
};

// One record of "locations_view": how a location looks and sounds. Zone rectangles are
// [first column, first row, last column, last row] of chunks; places and slots [x, heading, z].
class LocationViewDescription final : public Description {
public:
    // Throws when a scale is missing or a listed vector is too short, so a record that exists has
    // those values complete.
    LocationViewDescription(std::string id, const RawNodePtr& node);

    // 0 when the record does not give it, so test it before dividing by it.
    std::int32_t ObjectsGridResolution() const { return _objectsGridResolution; }
    const std::string& Layer0TexPath() const { return _layer0TexPath; }
    // Unlike the texture path beside it, a scale has no default; it comes from the record for each
    // layer.
    engine::Vector2 Layer0Scale() const { return _layer0Scale; }
    const std::string& Layer1TexPath() const { return _layer1TexPath; }
    engine::Vector2 Layer1Scale() const { return _layer1Scale; }
    const std::string& Layer2TexPath() const { return _layer2TexPath; }
    engine::Vector2 Layer2Scale() const { return _layer2Scale; }
    // Empty when the ground has no wet layer.
    const std::string& LayerWetTexPath() const { return _layerWetTexPath; }
    engine::Vector2 LayerWetScale() const { return _layerWetScale; }
    const std::string& LayerMixTexPath() const { return _layerMixTexPath; }
    engine::Vector2 LayerMixScale() const { return _layerMixScale; }
    const std::string& GrassTexPath() const { return _grassTexPath; }
    const std::string& GrassAlphaPath() const { return _grassAlphaPath; }
    // Kept as listed, with no check of its length in the constructor; look at the size before
    // indexing.
    const std::vector<std::int32_t>& GrassAtlasTiling() const { return _grassAtlasTiling; }
    float GrassDensity() const { return _grassDensity; }
    // Also 0 when absent, as is the density above.
    std::int32_t GrassGridResolution() const { return _grassGridResolution; }
    engine::Vector2 GrassScale() const { return _grassScale; }
    float GrassTranslate() const { return _grassTranslate; }
    // The packing is x, y, z, w for first column, first row, last column, last row. A zone of (2,
    // 3, 5, 6) runs from column 2 to column 5 and from row 3 to row 6. The other zone lists are
    // packed alike.
    const std::vector<engine::Vector4>& EmptyZones() const { return _emptyZones; }
    const std::vector<engine::Vector4>& LootZones() const { return _lootZones; }
    // A key leads to a list of points, which may be empty; y is the heading.
    const engine::OrderedMap<std::vector<engine::Vector3>>& LootObjectsPlaces() const { return _lootObjectsPlaces; }
    const std::vector<engine::Vector4>& AvatarsZones() const { return _avatarsZones; }
    // Avatar id to its preferred ground point (x, z).
    const engine::OrderedMap<engine::Vector2>& AvatarsSpawn() const { return _avatarsSpawn; }
    // Slots keep their heading in y, whereas AvatarsSpawn has dropped it and its y is the ground
    // z.
    const engine::OrderedMap<engine::Vector3>& EntranceSlots() const { return _entranceSlots; }
    const std::vector<engine::Vector4>& DecorZones() const { return _decorZones; }
    const engine::OrderedMap<LocationDecorPlaceView>& DecorObjects() const { return _decorObjects; }
    const std::vector<engine::Vector4>& GrasslessZones() const { return _grasslessZones; }
    const std::vector<std::string>& AmbientSounds() const { return _ambientSounds; }
    // Zero may mean that the record gave zero or that its list was absent or too short; the two
    // cannot be told apart here.
    engine::Vector3 FoundamentTutorialStartPosition() const { return _foundamentTutorialStartPosition; }
    engine::Vector3 FoundamentTutorialStartRotation() const { return _foundamentTutorialStartRotation; }
    const std::vector<std::string>& MusicTheme() const { return _musicTheme; }
    std::int32_t Difficulty() const { return _difficulty; }
    const std::string& Scene() const { return _scene; }
    // True unless the record says otherwise.
    bool CanArrive() const { return _canArrive; }

private:
    // Members from here to _ambientSounds are set in the constructor's initialiser list, which
    // runs in this declaration order. Keep both in step when adding one.
    std::int32_t _objectsGridResolution;
    std::string _layer0TexPath;
    engine::Vector2 _layer0Scale;
    std::string _layer1TexPath;
    engine::Vector2 _layer1Scale;
    std::string _layer2TexPath;
    engine::Vector2 _layer2Scale;
    std::string _layerWetTexPath;
    engine::Vector2 _layerWetScale;
    std::string _layerMixTexPath;
    engine::Vector2 _layerMixScale;
    std::string _grassTexPath;
    std::string _grassAlphaPath;
    std::vector<std::int32_t> _grassAtlasTiling;
    float _grassDensity;
    std::int32_t _grassGridResolution;
    engine::Vector2 _grassScale;
    float _grassTranslate;
    // An empty list is valid and means that the record names no such zones.
    std::vector<engine::Vector4> _emptyZones;
    std::vector<engine::Vector4> _lootZones;
    engine::OrderedMap<std::vector<engine::Vector3>> _lootObjectsPlaces;
    std::vector<engine::Vector4> _avatarsZones;
    engine::OrderedMap<engine::Vector2> _avatarsSpawn;
    engine::OrderedMap<engine::Vector3> _entranceSlots;
    std::vector<engine::Vector4> _decorZones;
    engine::OrderedMap<LocationDecorPlaceView> _decorObjects;
    std::vector<engine::Vector4> _grasslessZones;
    std::vector<std::string> _ambientSounds;
    // The remaining members are assigned in the constructor body, after the initialiser list, so
    // the numbers, vectors and flag among them carry starting values here.
    engine::Vector3 _foundamentTutorialStartPosition{0.0f};
    engine::Vector3 _foundamentTutorialStartRotation{0.0f};
    std::vector<std::string> _musicTheme;
    std::int32_t _difficulty = 0;
    std::string _scene;
    bool _canArrive = true;
};

}  // namespace game
