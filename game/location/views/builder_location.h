#pragma once

#include <memory>
#include <string>

#include "game/buildings/view/builder_location.h"

namespace game {

class LocationController;
class LocationDescription;

// The building view's side of a generated location: its description's geometry and entrances,
// its generator's grass and blocked cells, and its building model.
class LocationBuilderAccess final : public IBuilderLocation {
public:
    // The generator outlives the building view that reads it.
    LocationBuilderAccess(LocationController& generator, std::shared_ptr<const LocationDescription> description,
                          std::shared_ptr<BuilderModel> builder);

    BuilderModel& Builder() override { return *_builder; }
    float PlayableSizeX() const override;
    float PlayableSizeZ() const override;
    BuilderEntrance Entrance(const std::string& key) const override;
    void FlexGrass(const engine::Rect& zone, bool flex, float heightFactor) override;
    void InitBuilderBlockedSlots(std::int32_t cellSize, std::int32_t gridSizeX, std::int32_t gridSizeZ) override;
    engine::GameObject& CreateEmptyObject(engine::World& world, std::string_view name, std::string_view layer) override;
    void CombineMesh(engine::GameObject& object) override;

private:
    LocationController& _generator;
    std::shared_ptr<const LocationDescription> _description;
    std::shared_ptr<BuilderModel> _builder;
};

}  // namespace game
