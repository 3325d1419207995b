#pragma once

#include "game/rules/observers/observer.h"
#include "game/rules/prices/inventory_stacks_price.h"
#include "game/rules/prices/prices.h"

namespace game {

class FactoryBuilder;

// A free price can always be paid, so it never raises.
class FreePriceObserver final : public PriceObserver<FreePrice> {
public:
    using PriceObserver::PriceObserver;
    void Attach() override {}
    void Detach() override {}
};

// Raises when an amount change of the price's resource crosses the price's amount.
class StaticResourcePriceObserver final : public PriceObserver<StaticResourcePrice> {
public:
    using PriceObserver::PriceObserver;
    void Attach() override;
    void Detach() override;

private:
    void OnAmountChanged(double oldAmount, double newAmount);
};

// Follows the battle character's carried goods and, because the price counts them too, its worn
// goods; raises when the price's payability flips.
class InventoryStacksPriceObserver final : public FlipObserver<PriceObserver<InventoryStacksPrice>> {
public:
    using FlipObserver::FlipObserver;
    void Attach() override;
    void Detach() override;
};

void RegisterPriceObservers(FactoryBuilder& factory);

}  // namespace game
