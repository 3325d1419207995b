#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/event.h"
#include "engine/base/math.h"
#include "game/core/indexed_collection.h"
#include "game/location/objects/location_objects_context.h"
#include "game/location/placement/placement_model.h"
#include "game/rules/requirement.h"
#include "game/rules/reward.h"

namespace game {

// A gatherable object of a battle location. Its gathering rules are carried for the views and
// bots; the amount left is 0 once it is gathered.
class ResourceObjectModel final : public virtual IModel, public virtual IIdentified, public virtual IPlacementResource {
public:
    ResourceObjectModel(std::string id, const RawNodePtr& descrNode, const RawNodePtr& initNode);

    // Raised after every amount change.
    engine::Event<ResourceObjectModel&>& Changed() { return _changed; }
    // (old, new), raised before Changed.
    engine::Event<std::int32_t, std::int32_t>& OnAmountChanged() { return _onAmountChanged; }

    const std::string& Id() const override { return _id; }
    const engine::Vector3& Position() const { return _position; }
    void SetPosition(const engine::Vector3& position) override { _position = {position.x, 0.0f, position.z}; }
    std::int32_t Health() const { return _health; }
    const std::shared_ptr<IReward>& CharacterGatheringReward() const { return _characterGatheringReward; }
    const std::shared_ptr<IReward>& GatheringReward() const { return _gatheringReward; }
    const std::shared_ptr<IRequirement>& InventoryRequirement() const { return _inventoryRequirement; }
    float Radius() const { return _radius; }

    std::int32_t Amount() const override { return _amount; }
    // Stores the value as it is and raises both events, also when it did not change.
    void SetAmount(std::int32_t amount) override;

private:
    engine::Event<ResourceObjectModel&> _changed;
    engine::Event<std::int32_t, std::int32_t> _onAmountChanged;
    engine::Vector3 _position{0.0f};
    std::int32_t _health;
    std::shared_ptr<IReward> _characterGatheringReward;
    std::shared_ptr<IReward> _gatheringReward;
    std::shared_ptr<IRequirement> _inventoryRequirement;
    std::string _id;
    float _radius;
    std::int32_t _amount;
};

using ResourceObjectContext = LocationObjectsContext;

// The gatherable objects of a location, keyed by a running counter.
class ResourceObjects final : public IndexedCollection<ResourceObjectModel, ResourceObjectContext> {
public:
    ResourceObjects(std::shared_ptr<const ITsNow> tsNow, const RawNodePtr& descriptions, const RawNodePtr& initNode);

protected:
    ItemPtr BuildItem(const std::string& descriptionId, const RawNodePtr& rawData) override;
    std::string GetItemId(const ResourceObjectModel& item) const override { return item.Id(); }
    void AttachItem(const ItemPtr& item) override;
    void DetachItem(const ItemPtr& item) override;

private:
    ItemSubscriptions<ResourceObjectModel> _subscriptions;
};

}  // namespace game
