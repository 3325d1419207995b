/*
 * Reports when a price becomes payable or stops being so. The static resource kind keeps no state
 * and judges each event by its old and new amounts, while the inventory kind stores the last truth
 * and checks the whole price again. Attach in both starts with Detach, so attaching twice does not
 * double the events.
 */
#include "game/rules/observers/price_observers.h"

#include "game/core/factory_builder.h"

namespace game {

void StaticResourcePriceObserver::Attach() {
    Detach();
    _subscriptions += _price->GetResource(_player).AmountChanged().Subscribe(
        [this](IResource&, double oldAmount, double newAmount) { OnAmountChanged(oldAmount, newAmount); });
}

void StaticResourcePriceObserver::Detach() { _subscriptions.DisconnectAll(); }

// Only a crossing raises. With a price of 100, a change from 90 to 100 completes, 100 to 99
// incompletes, and 120 to 150 does nothing.
void StaticResourcePriceObserver::OnAmountChanged(double oldAmount, double newAmount) {
    const auto amount = static_cast<double>(_price->Amount());
    if (oldAmount < amount && newAmount >= amount)
        CallCompleted();
    else if (newAmount < amount && oldAmount >= amount)
        CallIncompleted();
}

void InventoryStacksPriceObserver::Attach() {
    Detach();
    TakeState();
    const auto carried = InventoryStacksPrice::Carried(_player);
    const auto worn = InventoryStacksPrice::Worn(_player);
    // Raw pointers: the character's goods outlive the observer's subscriptions to them.
    const auto recheck = [this, carried = carried.get(), worn = worn.get()](IInventories&) {
        // A notification that arrives while either set is still changing is skipped, so goods
        // moving between the two are not judged half-way.
        if (carried->IsChanging() || worn->IsChanging()) return;
        Recheck();
    };
    _subscriptions += carried->InventoryChanged().Subscribe(recheck);
    _subscriptions += worn->InventoryChanged().Subscribe(recheck);
}

void InventoryStacksPriceObserver::Detach() { _subscriptions.DisconnectAll(); }

void RegisterPriceObservers(FactoryBuilder& factory) {
    factory.AddVariant<IPriceObserver, FreePriceObserver>("free");
    factory.AddVariant<IPriceObserver, StaticResourcePriceObserver>("static_resource");
    factory.AddVariant<IPriceObserver, InventoryStacksPriceObserver>("inventory_stacks");
}

}  // namespace game
