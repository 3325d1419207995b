#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/resources/material.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "game/buildings/view/target_controllers.h"
#include "game/location/placement/placement_model.h"

namespace game {

class IBushCharacter;
class IChestViewModel;
class LocationController;
struct LocationChunk;

// The views of the objects the generator puts into the world. Each reads its model through the
// placement interfaces and, where the model offers them, the view-model interfaces.

// A loot container's view: the use button's "loot" target, its lid, and the boxes that keep other
// objects and building cells off it.
class LocationChestController final : public engine::Component, public IUseTargetController {
public:
    // Opens the lid at once when the container needs no unlocking.
    void Init(std::shared_ptr<IPlacementLoot> container, std::int32_t templateIndex);
    const std::shared_ptr<IPlacementLoot>& Container() const { return _container; }
    std::int32_t TemplateIndex() const { return _templateIndex; }

    void SetOpen();
    void SetPosition(const engine::Vector3& position, const engine::Quaternion& rotation, const engine::Vector3& scale);
    bool ResourceCheckerContainsPoint(const engine::Vector3& point) const;

    const DestroyHandler& OnDestroyObject() const override { return _onDestroyObject; }
    void SetOnDestroyObject(DestroyHandler handler) override { _onDestroyObject = std::move(handler); }
    bool CheckUse() override { return _container != nullptr; }
    float Radius() const override;
    const std::string& ControllerTag() const override { return _controllerTag; }
    engine::Transform& Transform() const override;
    engine::Collider& Collider() const override;
    engine::NavMeshObstacle& Obstacle() const override;

    // Keeps object slots and building cells off the chest; absent on chests without one.
    engine::Handle<engine::BoxCollider> ResourceChecker;
    engine::Handle<engine::Collider> Body;
    engine::Handle<engine::GameObject> UseTransform;
    engine::Handle<engine::SphereCollider> UseCollider;
    engine::Handle<engine::NavMeshObstacle> ObstacleRef;
    // Optional: the lid, turned to ChestLidOpenRotation (Euler degrees) when open.
    engine::Handle<engine::GameObject> ChestLidTransform;
    engine::Vector3 ChestLidOpenRotation{-100.0f, 0.0f, 0.0f};

private:
    std::shared_ptr<IPlacementLoot> _container;
    std::int32_t _templateIndex = 0;
    std::string _controllerTag;
    DestroyHandler _onDestroyObject;
};

// A decoration's view: it only keeps other objects off its boxes.
class LocationDecorController final : public engine::Component {
public:
    void SetPosition(const engine::Vector3& position, const engine::Quaternion& rotation, const engine::Vector3& scale);
    // False for a decoration without boxes.
    bool ResourceCheckerContainsPoint(const engine::Vector3& point) const;

    std::vector<engine::Handle<engine::BoxCollider>> ResourceCheckers;
    // Optional minimap icons, placed by the generator.
    engine::Handle<engine::GameObject> MiniMapIconLive;
    engine::Handle<engine::GameObject> MiniMapIconLoot;
};

// A gatherable object's view. When its amount reaches 0 it leaves the chunk's merged batch, tumbles
// and dissolves on its own, stops blocking and frees its building cells; one that starts the battle
// destroyed is hidden at once.
class LocationResourceController final : public engine::Component, public IUseTargetController {
public:
    // The generator frees the object's building cells once it is gathered; null: nobody does.
    void Init(LocationChunk& chunk, std::shared_ptr<IPlacementResource> model,
              LocationController* location = nullptr);
    const std::shared_ptr<IPlacementResource>& Model() const { return _model; }
    const LocationChunk* Chunk() const { return _chunk; }

    bool IsGathered() const { return _gathered; }
    bool IsDissolving() const { return _dissolved; }
    float DissolveValue() const;
    // Immediately: without the dissolve, as for an object that starts the battle destroyed.
    void SetGathered(bool gathered, bool immediately);
    void OnAmountChanged(std::int32_t oldAmount, std::int32_t newAmount);
    void SetDissolved(bool dissolved);
    void SetPosition(const engine::Vector3& position, const engine::Quaternion& rotation, const engine::Vector3& scale);
    void Dispose();

    engine::Event<LocationResourceController&> OnGathered;

    const DestroyHandler& OnDestroyObject() const override { return _onDestroyObject; }
    void SetOnDestroyObject(DestroyHandler handler) override { _onDestroyObject = std::move(handler); }
    bool CheckUse() override { return false; }
    float Radius() const override;
    const std::string& ControllerTag() const override { return _controllerTag; }
    engine::Transform& Transform() const override { return GetTransform(); }
    engine::Collider& Collider() const override;
    engine::NavMeshObstacle& Obstacle() const override;

    // Solid; tagged "BuilderObstacle" when the object blocks building cells.
    engine::Handle<engine::Collider> ColliderRef;
    engine::Handle<engine::Collider> ColliderDistance;
    engine::Handle<engine::SphereCollider> UseCollider;
    engine::Handle<engine::NavMeshObstacle> ObstacleRef;
    // What is drawn; inactive once hidden, so that the chunk's merged batch leaves it out.
    engine::Handle<engine::GameObject> Body;
    // The object turned and scaled in place of the root, so that its colliders keep their shape.
    engine::Handle<engine::GameObject> MeshTransform;
    engine::Handle<engine::Rigidbody> ResourceRigidbody;
    engine::Handle<engine::GameObject> FractureObject;
    engine::Handle<engine::GameObject> MiniMapIconLive;
    engine::Handle<engine::GameObject> MiniMapIconLoot;
    float DissolveSpeed = 1;

protected:
    void Update() override;

private:
    void CallOnGathered();
    void ShowBody(bool shown);

    LocationChunk* _chunk = nullptr;  // non-owning: the generator's chunk outlives its views
    LocationController* _location = nullptr;  // non-owning, as the chunk
    std::shared_ptr<IPlacementResource> _model;
    engine::Connection _amountChanged;
    std::string _controllerTag;
    DestroyHandler _onDestroyObject;
    bool _gathered = false;
    bool _isDisolve = false;
    bool _dissolved = false;
    float _dissolveTimer = 0;
    std::shared_ptr<engine::Material> _resourceMaterial;
};

// The items a bush shows, under `Items`, and its optional minimap icons, placed by the generator.
class LocationBushContainer final : public engine::Component {
public:
    engine::Handle<engine::GameObject> Items;
    engine::Handle<engine::GameObject> MeshTransform;
    engine::Handle<engine::GameObject> MiniMapIconLive;
    engine::Handle<engine::GameObject> MiniMapIconLoot;
};

// A bush's view: the living characters inside are slowed by its factor, sneak and feel stress
// until they stand in no bush at all.
class LocationBushController final : public engine::Component, public engine::ITriggerHandler {
public:
    void Init(std::shared_ptr<IPlacementBush> model, const LocationChunk& chunk, std::string tag);
    const std::shared_ptr<IPlacementBush>& Model() const { return _model; }
    const LocationChunk* Chunk() const { return _chunk; }
    const std::string& Tag() const { return _tag; }
    bool Ready() const { return _ready; }
    std::size_t InBushCount() const { return _inBush.size(); }

    void SetPosition(const engine::Vector3& position, const engine::Quaternion& rotation, const engine::Vector3& scale);
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    // The characters inside leave the bush; their speed and sneak mode stay as they are.
    void Dispose();

private:
    // The living bush character on the collider, or null.
    std::shared_ptr<IBushCharacter> Character(engine::Collider& other) const;
    // The factor, or none (logged once) when the model gives none that can be divided out again.
    bool Reduce(float& factor);

    std::shared_ptr<IPlacementBush> _model;
    const LocationChunk* _chunk = nullptr;  // non-owning, as for resources
    std::string _tag;
    bool _ready = false;
    bool _reportedReduce = false;
    std::set<std::shared_ptr<IBushCharacter>> _inBush;
};

}  // namespace game
