#pragma once

#include "engine/navigation/navigation.h"

namespace game {

class LocationController;

// The settings of a generated location's navigation mesh.
engine::NavMeshBuildSettings LocationNavMeshSettings();

// Collects the generated world (ground, chests, decorations, the exit wall) on the main thread.
// Gatherable objects stay out of the bake: their path obstacles cut them out while they stand, so
// a gathered one frees its ground.
engine::NavMeshGeometry CollectLocationGeometry(engine::World& world, const engine::NavMeshBuildSettings& settings);

// Lays a solid floor under the whole chunk grid (its top at height 0, under the location's root:
// the chunks are drawn, not collided with) and builds the navigation mesh of the generated world
// at once; the battle's path queries use it.
void BuildLocationNavMesh(LocationController& location);

}  // namespace game
