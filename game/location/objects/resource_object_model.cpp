/*
 * Builds the gatherable objects of a location from their records and reports every amount change
 * upward. ResourceObjects builds one ResourceObjectModel per init node. SetAmount raises the
 * model's Changed, which the handler set in AttachItem turns into the collection's CallChanged
 * until DetachItem drops it.
 */
#include "game/location/objects/resource_object_model.h"

namespace game {

namespace {

// A rule node of the record; an absent one reads as an empty node, whose empty type the registry
// refuses.
template <FactoryFamily T>
std::shared_ptr<T> RuleOf(const RawNodePtr& record, std::string_view key) {
    const auto node = TryGetNode(record, key);
    if (!node) throw engine::NullReferenceError("the \"" + std::string(key) + "\" of a resource object is null");
    return BuildTyped<T>(node);
}

}  // namespace

// The amount falls back to _health, which is declared before _amount and so already set: health 5
// with no "amount" starts at 5, while a stored 0 stays 0.
ResourceObjectModel::ResourceObjectModel(std::string id, const RawNodePtr& descrNode, const RawNodePtr& initNode)
    : _health(GetInt(descrNode, "health", 0)),
      _characterGatheringReward(RuleOf<IReward>(descrNode, "character_gathering_reward")),
      _gatheringReward(RuleOf<IReward>(descrNode, "gathering_reward")),
      _id(std::move(id)),
      _radius(GetFloat(descrNode, "radius", 0.0f)),
      _amount(GetInt(initNode, "amount", _health)) {
    _inventoryRequirement = BuildTyped<IRequirement>(GetNode(descrNode, "inventory_requirement"));
}

// The field is written before either event, so a handler that reads Amount() sees the new value.
void ResourceObjectModel::SetAmount(std::int32_t amount) {
    const auto old = _amount;
    _amount = amount;
    _onAmountChanged.Raise(old, amount);
    _changed.Raise(*this);
}

ResourceObjects::ResourceObjects(std::shared_ptr<const ITsNow> tsNow, const RawNodePtr& descriptions,
                                 const RawNodePtr& initNode)
    : IndexedCollection(std::move(tsNow), ResourceObjectContext("resource_objects", descriptions)) {
    // Loading waits for this body because virtual calls made in the base constructor would not
    // reach the overrides below.
    Load(initNode);
}

ResourceObjects::ItemPtr ResourceObjects::BuildItem(const std::string& descriptionId, const RawNodePtr& rawData) {
    return std::make_shared<ResourceObjectModel>(descriptionId, _context.Record(descriptionId), rawData);
}

void ResourceObjects::AttachItem(const ItemPtr& item) {
    _subscriptions.Follow(item.get(), item->Changed().Subscribe([this](ResourceObjectModel&) { CallChanged(); }));
}

void ResourceObjects::DetachItem(const ItemPtr& item) { _subscriptions.Unfollow(item.get()); }

}  // namespace game
