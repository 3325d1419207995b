/*
 * Models loot containers and the collection that holds them. A change in a container's inventories
 * or lock raises its own event, which the collection passes on through CallChanged. Construction
 * restores saved state, while Init replaces the inventories with fresh ones and awards the
 * creation reward.
 */
#include "game/location/objects/loot_object_model.h"

#include "game/characters/inventory/inventories.h"

namespace game {

LootObjectModel::LootObjectModel(std::string id, const RawNodePtr& descrNode, const RawNodePtr& initNode)
    : Entity(std::move(id)),
      _inventoryId(GetString(descrNode, "inventory", "")),
      _creationReward(BuildTyped<IReward>(GetNode(descrNode, "creation_reward"))) {
    const auto inventoriesNode = TryGetNode(initNode, "inventories");
    // Saved inventories are required even for an object that Init will refill.
    if (!inventoriesNode) throw engine::NullReferenceError("the saved \"inventories\" of \"" + Id() + "\" is null");
    Attach(AddProperty<IInventories>("inventories", std::make_shared<game::Inventories>(nullptr, inventoriesNode)));
    _unlockModel = AddProperty(
        "unlock", std::make_shared<game::UnlockModel>(std::make_shared<const UnlockDescription>("unlock", descrNode), initNode));
    _unlockChanged = _unlockModel->OnChanged().Subscribe([this](bool) { _changed.Raise(*this); });
}

// The handlers capture this, and the inventories and lock are shared and may live longer, so both
// are cut here.
LootObjectModel::~LootObjectModel() {
    _inventoriesChanged.Disconnect();
    _unlockChanged.Disconnect();
}

void LootObjectModel::Attach(std::shared_ptr<IInventories> inventories) {
    // Drops the old subscription first, so replaced inventories can no longer raise changes for
    // this object.
    _inventoriesChanged.Disconnect();
    _inventories = std::move(inventories);
    _inventoriesChanged = _inventories->InventoryChanged().Subscribe([this](IInventories&) { _changed.Raise(*this); });
}

void LootObjectModel::Init() {
    Attach(ExchangeProperty<IInventories>("inventories", std::make_shared<game::Inventories>(nullptr, RawNode::Make())));
    // The position is the current number of parts: 0 when there are none.
    _inventories->AddInventory(game::Inventories::BuildInventory(
        nullptr, _inventoryId, static_cast<std::int32_t>(_inventories->InventoryParts().size()), RawNode::Make()));
    // Comes last, when the new inventory exists and its changes are already followed.
    _creationReward->Award(this, nullptr);
}

LootObjects::LootObjects(std::shared_ptr<const ITsNow> tsNow, const RawNodePtr& descriptions, const RawNodePtr& initNode)
    : IndexedCollection(std::move(tsNow), LootObjectsContext("loot_objects", descriptions)) {
    // Runs once _subscriptions is constructed, as AttachItem needs it.
    Load(initNode);
}

LootObjects::ItemPtr LootObjects::BuildItem(const std::string& descriptionId, const RawNodePtr& rawData) {
    return std::make_shared<LootObjectModel>(descriptionId, _context.Record(descriptionId), rawData);
}

void LootObjects::AttachItem(const ItemPtr& item) {
    _subscriptions.Follow(item.get(), item->Changed().Subscribe([this](LootObjectModel&) { CallChanged(); }));
}

// Keyed by the item's address, so it must get the same object that AttachItem followed.
void LootObjects::DetachItem(const ItemPtr& item) { _subscriptions.Unfollow(item.get()); }

}  // namespace game
