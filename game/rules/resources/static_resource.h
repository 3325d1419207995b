#pragma once

#include "game/rules/resources/resource.h"

namespace game {

// An unbounded counter; every write raises, even one that keeps the value.
class StaticResource : public Resource {
public:
    StaticResource(std::string id, const RawNodePtr& description, const RawNodePtr& init);

    double Amount() override { return _amountValue; }
    void SetAmount(double value) override;

private:
    double _amountValue;
};

// A counter capped at max_amount + boost on write (no lower bound).
class LimitedResource : public Resource {
public:
    LimitedResource(std::string id, const RawNodePtr& description, const RawNodePtr& init);

    // (resource, old boost, new boost)
    engine::Event<IResource&, double, double>& BoostChanged() { return _boostChanged; }

    double Amount() override { return _amountValue; }
    void SetAmount(double value) override;
    double MaxAmount() const { return _maxAmount; }
    double Maximum() const { return _maxAmount + _boostValue; }
    double BoostAmount() const { return _boostValue; }
    // The amount is not re-bounded when the boost falls.
    void SetBoostAmount(double value);

private:
    engine::Event<IResource&, double, double> _boostChanged;
    double _maxAmount;
    double _amountValue;
    double _boostValue;
};

}  // namespace game
