/*
 * Lets the building view work with a generated location through the IBuilderLocation interface.
 * Sizes and entrances are computed from the shared description, while grass, blocked cells and
 * object creation are passed on to the generator and to ProceduralHelper. It keeps the description
 * and the building model alive but only refers to the generator.
 */
#include "game/location/views/builder_location.h"

#include "engine/base/errors.h"
#include "game/buildings/builder_model.h"
#include "game/location/location_controller.h"
#include "game/location/location_description.h"
#include "game/location/procedural_helper.h"

namespace game {

LocationBuilderAccess::LocationBuilderAccess(LocationController& generator,
                                             std::shared_ptr<const LocationDescription> description,
                                             std::shared_ptr<BuilderModel> builder)
    : _generator(generator), _description(std::move(description)), _builder(std::move(builder)) {
    // The members are tested, not the parameters, because the moves above have already emptied the
    // parameters.
    if (!_description || !_builder) throw engine::ArgumentNullError("the building view needs the location's description and model");
}

// The border is taken off both ends, in chunks, before scaling: 10 chunks with a border of 1 and a
// scale of 8 give (10 - 2) * 8 = 64.
float LocationBuilderAccess::PlayableSizeX() const {
    const auto& d = *_description;
    return (static_cast<float>(d.ChunksCountX()) - 2.0f * static_cast<float>(d.ChunkBorder())) * d.ChunkScale();
}

float LocationBuilderAccess::PlayableSizeZ() const {
    const auto& d = *_description;
    return (static_cast<float>(d.ChunksCountZ()) - 2.0f * static_cast<float>(d.ChunkBorder())) * d.ChunkScale();
}

// An unknown key is an error, not an empty entrance, so callers must ask for keys the description
// holds.
BuilderEntrance LocationBuilderAccess::Entrance(const std::string& key) const {
    const auto* entrance = _description->Entrances().Find(key);
    if (!entrance) throw engine::KeyNotFoundError("the location \"" + _description->Id() + "\" has no entrance \"" + key + "\"");
    return {(*entrance)->Direction(), (*entrance)->Redline()};
}

void LocationBuilderAccess::FlexGrass(const engine::Rect& zone, bool flex, float heightFactor) {
    _generator.FlexGrass(zone, flex, heightFactor);
}

void LocationBuilderAccess::InitBuilderBlockedSlots(std::int32_t cellSize, std::int32_t gridSizeX,
                                                    std::int32_t gridSizeZ) {
    _generator.InitBuilderBlockedSlots(cellSize, gridSizeX, gridSizeZ);
}

engine::GameObject& LocationBuilderAccess::CreateEmptyObject(engine::World& world, std::string_view name,
                                                             std::string_view layer) {
    // Objects made through this interface start with shadow casting off; callers choose only the
    // name and the layer.
    return ProceduralHelper::CreateEmptyObject(world, engine::ShadowCastingMode::Off, false, nullptr, name, layer);
}

void LocationBuilderAccess::CombineMesh(engine::GameObject& object) { ProceduralHelper::CombineMesh(object, false); }

}  // namespace game
