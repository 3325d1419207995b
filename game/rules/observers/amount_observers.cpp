/*
 * Feeds a resource's amount changes into an observer's Changed event. The resource is looked up
 * once, at construction, and held weakly, so observing does not keep it alive. Attach and Get both
 * reach it through one accessor that locks it or throws.
 */
#include "game/rules/observers/amount_observers.h"

#include "game/core/factory_builder.h"
#include "game/rules/resources/resource_collection.h"

namespace game {

ResourceAmountObserver::ResourceAmountObserver(IEntity* entity, const std::shared_ptr<const IAmount>& amount)
    : AmountObserver(entity, amount),
      _resource(GetResourceCollection(entity, ResourcesKey).Resources().At(_amount->Resource())) {}

std::shared_ptr<IResource> ResourceAmountObserver::Resource() const {
    auto resource = _resource.lock();
    if (!resource) throw engine::NullReferenceError("the observed resource \"" + _amount->Resource() + "\" is gone");
    return resource;
}

// Detaching first keeps a second Attach from raising each change twice. It also means that an
// Attach failing on a vanished resource leaves no subscription.
void ResourceAmountObserver::Attach() {
    Detach();
    _subscriptions += Resource()->AmountChanged().Subscribe(
        [this](IResource&, double, double newAmount) { CallChanged(newAmount); });
}

void ResourceAmountObserver::Detach() { _subscriptions.DisconnectAll(); }

double ResourceAmountObserver::Get() const { return Resource()->Amount(); }

void RegisterAmountObservers(FactoryBuilder& factory) {
    factory.AddVariant<IAmountObserver, SingleAmountObserver>("single");
    factory.AddVariant<IAmountObserver, ResourceAmountObserver>("resource");
}

}  // namespace game
