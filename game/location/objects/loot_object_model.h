#pragma once

#include <memory>
#include <string>

#include "engine/base/event.h"
#include "engine/base/math.h"
#include "game/characters/inventory/inventory_interfaces.h"
#include "game/core/entity.h"
#include "game/core/indexed_collection.h"
#include "game/core/unlock.h"
#include "game/location/objects/location_objects_context.h"
#include "game/location/placement/placement_model.h"
#include "game/rules/reward.h"

namespace game {

// A lootable container of a battle location. Bots, rules and the loot screen reach its goods and
// its lock through the properties "inventories" and "unlock".
class LootObjectModel final : public Entity, public virtual IPlacementLoot {
public:
    // (record id, its "loot_objects" record, init node with "inventories" and "unlocked")
    LootObjectModel(std::string id, const RawNodePtr& descrNode, const RawNodePtr& initNode);
    ~LootObjectModel() override;
    LootObjectModel(const LootObjectModel&) = delete;
    LootObjectModel& operator=(const LootObjectModel&) = delete;

    // Raised when the goods change or the container opens.
    engine::Event<LootObjectModel&>& Changed() { return _changed; }

    const std::string& Id() const override { return Entity::Id(); }
    const engine::Vector3& Position() const { return _position; }
    // Keeps the container on the ground.
    void SetPosition(const engine::Vector3& position) override { _position = {position.x, 0.0f, position.z}; }

    const std::string& InventoryId() const { return _inventoryId; }
    const std::shared_ptr<IInventories>& Inventories() const { return _inventories; }
    const std::shared_ptr<game::UnlockModel>& UnlockModel() const { return _unlockModel; }

    // Empties the container into one fresh part of its layout and lets the creation reward fill it.
    void Init();

private:
    void Attach(std::shared_ptr<IInventories> inventories);

    engine::Event<LootObjectModel&> _changed;
    engine::Vector3 _position{0.0f};
    std::string _inventoryId;
    std::shared_ptr<IInventories> _inventories;
    std::shared_ptr<game::UnlockModel> _unlockModel;
    std::shared_ptr<IReward> _creationReward;
    engine::Connection _inventoriesChanged;
    engine::Connection _unlockChanged;
};

using LootObjectsContext = LocationObjectsContext;

// The loot containers of a location, keyed by a running counter.
class LootObjects final : public IndexedCollection<LootObjectModel, LootObjectsContext> {
public:
    LootObjects(std::shared_ptr<const ITsNow> tsNow, const RawNodePtr& descriptions, const RawNodePtr& initNode);

protected:
    // A container read from the init node is not initialised again.
    ItemPtr BuildItem(const std::string& descriptionId, const RawNodePtr& rawData) override;
    std::string GetItemId(const LootObjectModel& item) const override { return item.Id(); }
    void AttachItem(const ItemPtr& item) override;
    void DetachItem(const ItemPtr& item) override;

private:
    ItemSubscriptions<LootObjectModel> _subscriptions;
};

}  // namespace game
