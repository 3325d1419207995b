#pragma once

#include <memory>
#include <string>

#include "engine/scene/component.h"
#include "game/ui/hud/use_button.h"

namespace engine {
class World;
}  // namespace engine

namespace game {

class LocationChestController;
class LootObjectModel;
class References;

// A location's loot container as the use button opens it: beside the chest's own view, which the
// use target checker finds, it gives the walk the chest's box, the unlock its lock and the loot
// screen the goods; the look comes from the container kind's "loot_object_views" entry.
class LocationChestUseSite final : public engine::Component, public IUseContainerTarget {
public:
    // NullReferenceError for a chest whose container is not a loot object.
    void Init(LocationChestController& chest, std::shared_ptr<IEntity> location, const References& references);

    const DestroyHandler& OnDestroyObject() const override;
    void SetOnDestroyObject(DestroyHandler handler) override;
    bool CheckUse() override;
    float Radius() const override;
    const std::string& ControllerTag() const override;
    engine::Transform& Transform() const override;
    engine::Collider& Collider() const override;
    engine::NavMeshObstacle& Obstacle() const override;
    engine::Vector3 BoundsSize() const override;
    std::shared_ptr<IEntity> Entity() override;
    std::shared_ptr<IEntity> LootEntity() override { return _location; }
    std::shared_ptr<IInventories> Inventories() override;
    // ArgumentOutOfRangeError when the kind's sounds have no entry for the chest's template.
    UseContainerLook Look() override;
    void SetOpen() override;

private:
    LocationChestController& Chest() const;

    LocationChestController* _chest = nullptr;  // non-owning: a component of the same object
    std::shared_ptr<LootObjectModel> _loot;
    std::shared_ptr<IEntity> _location;
    const References* _references = nullptr;
};

// Gives every loot container of the world its use site; containers that have one keep it.
void AddChestUseSites(engine::World& world, std::shared_ptr<IEntity> location, const References& references);

}  // namespace game
