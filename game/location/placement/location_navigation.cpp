#include "game/location/placement/location_navigation.h"

#include "engine/physics/collider.h"
#include "engine/scene/world.h"
#include "game/location/location_container.h"
#include "game/location/location_controller.h"

namespace game {

engine::NavMeshBuildSettings LocationNavMeshSettings() {
    engine::NavMeshBuildSettings settings;
    // Half-unit cells keep a whole arena to some hundred tiles; the narrowest gap between two
    // objects that matters is wider than that.
    settings.cellSize = 0.5f;
    settings.cellHeight = 0.2f;
    settings.tileSize = 48;
    return settings;
}

namespace {

void CreateGroundCollider(LocationController& location) {
    constexpr float thickness = 1.0f;
    auto& ground = location.GetGameObject().GetWorld().CreateGameObject(
        "ground_collider", &location.Container->LocationTransform());
    auto& box = ground.AddComponent<engine::BoxCollider>();
    box.SetSize({location.LocationSize(), thickness, location.LocationSize()});
    box.SetCenter({0.0f, -thickness * 0.5f, 0.0f});
}

}  // namespace

engine::NavMeshGeometry CollectLocationGeometry(engine::World& world, const engine::NavMeshBuildSettings& settings) {
    return engine::Navigation::Of(world).CollectGeometry(settings, [](const engine::Collider& collider) {
        return collider.GetGameObject().GetComponentInParent<LocationResourceController>() == nullptr;
    });
}

void BuildLocationNavMesh(LocationController& location) {
    CreateGroundCollider(location);
    auto& world = location.GetGameObject().GetWorld();
    const auto settings = LocationNavMeshSettings();
    engine::Navigation::Of(world).SetData(engine::NavMeshData::Build(CollectLocationGeometry(world, settings), settings));
}

}  // namespace game
