#include "game/rules/observers/price_observers.h"

#include "game/core/factory_builder.h"

namespace game {

void StaticResourcePriceObserver::Attach() {
    Detach();
    _subscriptions += _price->GetResource(_player).AmountChanged().Subscribe(
        [this](IResource&, double oldAmount, double newAmount) { OnAmountChanged(oldAmount, newAmount); });
}

void StaticResourcePriceObserver::Detach() { _subscriptions.DisconnectAll(); }

void StaticResourcePriceObserver::OnAmountChanged(double oldAmount, double newAmount) {
    const auto amount = static_cast<double>(_price->Amount());
    if (oldAmount < amount && newAmount >= amount)
        CallCompleted();
    else if (newAmount < amount && oldAmount >= amount)
        CallIncompleted();
}

void RegisterPriceObservers(FactoryBuilder& factory) {
    factory.AddVariant<IPriceObserver, FreePriceObserver>("free");
    factory.AddVariant<IPriceObserver, StaticResourcePriceObserver>("static_resource");
}

}  // namespace game
