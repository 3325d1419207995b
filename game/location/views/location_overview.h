#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/scene_object.h"
#include "game/shell/scenes/battle_scene_controller.h"

namespace engine {
class AssetStore;
class Camera;
class Light;
class Transform;
class World;
}  // namespace engine

namespace game {

class BuilderController;
class BuilderModel;
class LocationBuilderAccess;
class IEntity;
class ITsNow;
class LocationController;
class LocationModel;
class References;
class SoundManager;
struct TemplateLooks;

// One generated location with the views of its buildings and objects, seen from a fixed camera
// above it.
struct LocationOverview {
    std::int32_t Seed = 0;
    std::shared_ptr<LocationModel> Location;
    std::shared_ptr<BuilderModel> Builder;
    std::unique_ptr<LocationBuilderAccess> Access;
    engine::Handle<LocationController> Generator;
    engine::Handle<BuilderController> BuilderView;
    engine::Handle<engine::Camera> Camera;
    engine::Handle<engine::Light> Sun;

    LocationOverview();
    ~LocationOverview();
    LocationOverview(LocationOverview&&) noexcept;
    LocationOverview& operator=(LocationOverview&&) noexcept;
    void Dispose();
};

// Builds the location's model for the player and generates its world under the parent, everything
// drawn from the seed, with models from the asset store (boxes without one). The references and the asset store
// outlive the overview; the sounds may be null.
LocationOverview BuildLocationOverview(engine::Transform& parent, const References& references,
                                       engine::AssetStore* assets, SoundManager* sounds,
                                       std::shared_ptr<const ITsNow> clock, IEntity* player,
                                       const std::string& locationId, std::int32_t seed);

// Stands in for the battle until it exists: shows the battle's location from above.
class LocationOverviewController final : public BattleSceneController {
public:
    // The location's seed when its description leaves it open (-1); the clock's otherwise.
    void SetSeed(std::optional<std::int32_t> seed) { _seed = seed; }

    void Init(GameManager* manager, const std::string& locationId) override;
    void DetachBattleSystems() override {}
    void Dispose() override { _overview.Dispose(); }

    const LocationOverview& Overview() const { return _overview; }

private:
    std::optional<std::int32_t> _seed;
    LocationOverview _overview;
};

// The "Vorx" engine scene: "BattleController" with the overview controller.
void BuildLocationOverviewScene(engine::World& world, std::optional<std::int32_t> seed);

}  // namespace game
