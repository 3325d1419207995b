#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/scene_object.h"
#include "game/shell/scenes/battle_scene_controller.h"

namespace engine {
class Camera;
class World;
}  // namespace engine

namespace game {

class BuilderController;
class BuilderModel;
class LocationBuilderAccess;
class IEntity;
class ITsNow;
class LocationController;
class LocationDescription;
class LocationModel;
class References;
struct PlacementLooks;
struct TemplateLooks;
class ILocationPlacementModel;

// Stands in for the battle until it exists: generates the location, builds its buildings' and
// objects' views and shows the whole of it from a fixed camera above.
class LocationOverviewController final : public BattleSceneController {
public:
    // The location's seed when its description leaves it open (-1); the clock's otherwise.
    void SetSeed(std::optional<std::int32_t> seed) { _seed = seed; }

    void Init(GameManager* manager, const std::string& locationId) override;
    void DetachBattleSystems() override {}
    void Dispose() override;

    LocationController* Generator() const;
    BuilderController* Builder() const;
    engine::Camera* OverviewCamera() const;
    std::int32_t Seed() const { return _usedSeed; }

private:
    std::optional<std::int32_t> _seed;
    std::int32_t _usedSeed = 0;
    std::shared_ptr<LocationModel> _location;
    std::shared_ptr<BuilderModel> _builderModel;
    std::unique_ptr<LocationBuilderAccess> _builderAccess;
    engine::Handle<LocationController> _generator;
    engine::Handle<BuilderController> _builder;
    engine::Handle<engine::Camera> _camera;
};

// The building model of a location's prebuilt structures; fails on an unknown kind.
std::shared_ptr<BuilderModel> BuildPrebuiltStructures(const References& references, const LocationDescription& location,
                                                      std::shared_ptr<const ITsNow> clock, IEntity* owner);

// The objects the overview populates the location with until the location model provides them,
// and their looks.
std::shared_ptr<ILocationPlacementModel> OverviewObjects(std::int32_t seed);
std::shared_ptr<const PlacementLooks> OverviewLooks();

// The "Vorx" engine scene: "BattleController" with the overview controller.
void BuildLocationOverviewScene(engine::World& world, std::optional<std::int32_t> seed);

}  // namespace game
