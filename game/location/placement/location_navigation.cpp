#include "game/location/placement/location_navigation.h"

#include "engine/physics/collider.h"
#include "engine/scene/world.h"
#include "game/location/location_container.h"
#include "game/location/location_controller.h"

namespace game {

engine::NavMeshBuildSettings LocationNavMeshSettings() {
    engine::NavMeshBuildSettings settings;
    // Cells of 0.4 keep a whole arena to some hundred tiles. The narrowest gap that matters is the
    // base's doorway (1.4): a quarter-unit margin from the walls leaves a way through it that the
    // cells still see, and the capsules slide along what they brush.
    settings.cellSize = 0.4f;
    settings.cellHeight = 0.2f;
    settings.tileSize = 48;
    settings.agentRadius = 0.25f;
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
    return engine::Navigation::Of(world).CollectGeometry(settings, [&settings](const engine::Collider& collider) {
        // A body hanging above every head (a door's lintel) bars no walk under it.
        if (collider.GetBounds().Min().y >= settings.agentHeight) return false;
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
