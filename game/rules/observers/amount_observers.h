#pragma once

#include <memory>

#include "game/rules/amounts/basic_amounts.h"
#include "game/rules/amounts/composite_amounts.h"
#include "game/rules/observers/observer.h"
#include "game/rules/resources/resource.h"

namespace game {

class FactoryBuilder;

// A fixed amount never changes, so it never raises.
class SingleAmountObserver final : public AmountObserver<SingleAmount> {
public:
    using AmountObserver::AmountObserver;
    void Attach() override {}
    void Detach() override {}
    double Get() const override { return _amount->Generate(_entity, nullptr); }
};

// Follows the resource found at construction; each of its amount changes raises the new amount.
class ResourceAmountObserver final : public AmountObserver<ResourceAmount> {
public:
    ResourceAmountObserver(IEntity* entity, const std::shared_ptr<const IAmount>& amount);
    void Attach() override;
    void Detach() override;
    // NullReferenceError once the resource is gone.
    double Get() const override;

private:
    std::shared_ptr<IResource> Resource() const;

    std::weak_ptr<IResource> _resource;
};

void RegisterAmountObservers(FactoryBuilder& factory);

}  // namespace game
