#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/navigation/navigation.h"
#include "engine/physics/collider.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "game/location/placement/placement_model.h"

namespace game {

struct LocationChunk;

// What placement needs of the views of the objects it puts into the world: the model each stands
// for, the boxes that keep other objects off them and the colliders that block building cells.
// Use targets, sounds and the dissolve join these views with the object views' own issue.

// A loot container's view.
class LocationChestController final : public engine::Component {
public:
    void Init(std::shared_ptr<IPlacementLoot> container, std::int32_t templateIndex);
    const std::shared_ptr<IPlacementLoot>& Container() const { return _container; }
    std::int32_t TemplateIndex() const { return _templateIndex; }

    // Keeps object slots and building cells off the chest; absent on chests without one.
    engine::Handle<engine::BoxCollider> ResourceChecker;

private:
    std::shared_ptr<IPlacementLoot> _container;
    std::int32_t _templateIndex = 0;
};

// A decoration's view.
class LocationDecorController final : public engine::Component {
public:
    std::vector<engine::Handle<engine::BoxCollider>> ResourceCheckers;
};

// A gatherable object's view. Gathered, it no longer blocks movement or paths.
class LocationResourceController final : public engine::Component {
public:
    void Init(const LocationChunk& chunk, std::shared_ptr<IPlacementResource> model);
    const std::shared_ptr<IPlacementResource>& Model() const { return _model; }
    const LocationChunk* Chunk() const { return _chunk; }

    bool IsGathered() const { return _gathered; }
    // Immediately: without the dissolve, as for an object that starts the battle destroyed.
    void SetGathered(bool gathered, bool immediately);
    void Dispose();

    // Solid; tagged "BuilderObstacle" when the object blocks building cells.
    engine::Handle<engine::Collider> Collider;
    engine::Handle<engine::NavMeshObstacle> Obstacle;
    // What is drawn; inactive once gathered, so that the chunk's merged mesh leaves it out.
    engine::Handle<engine::GameObject> Body;

private:
    const LocationChunk* _chunk = nullptr;  // non-owning: the generator's chunk outlives its views
    std::shared_ptr<IPlacementResource> _model;
    bool _gathered = false;
};

// The items a bush shows, under `Items`.
class LocationBushContainer final : public engine::Component {
public:
    engine::Handle<engine::GameObject> Items;
};

// A bush's view.
class LocationBushController final : public engine::Component {
public:
    void Init(std::shared_ptr<IPlacementBush> model, const LocationChunk& chunk, std::string tag);
    const std::shared_ptr<IPlacementBush>& Model() const { return _model; }
    const LocationChunk* Chunk() const { return _chunk; }
    const std::string& Tag() const { return _tag; }
    bool Ready() const { return _ready; }

private:
    std::shared_ptr<IPlacementBush> _model;
    const LocationChunk* _chunk = nullptr;  // non-owning, as for resources
    std::string _tag;
    bool _ready = false;
};

}  // namespace game
