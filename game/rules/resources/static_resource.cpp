/*
 * Counters that change only when written, with no part played by the clock. Each write goes to the
 * save node before the events are raised, so a handler that serializes sees the new value.
 */
#include "game/rules/resources/static_resource.h"

#include <algorithm>

#include "engine/base/random.h"

namespace game {

StaticResource::StaticResource(std::string id, const RawNodePtr& description, const RawNodePtr& init)
    : Resource(std::move(id), description), _amountValue(GetDouble(init, "amount", 0.0)) {
    // A per-player random identity, drawn once and kept through the save.
    if (GetBool(description, "init", false) && _amountValue < 1)
        _amountValue = engine::Random::Range(1, 1073741823);
    // Saving after the draw stores the drawn number, so the next load finds at least 1 and does
    // not draw again.
    RawData()->Set("amount", _amountValue);
}

void StaticResource::SetAmount(double value) {
    const double old = _amountValue;
    _amountValue = value;
    RawData()->Set("amount", _amountValue);
    RaiseAmountChanged(old, _amountValue);
}

LimitedResource::LimitedResource(std::string id, const RawNodePtr& description, const RawNodePtr& init)
    : Resource(std::move(id), description),
      _maxAmount(GetDouble(description, "max_amount", 0.0)),
      _amountValue(GetDouble(init, "amount", 0.0)),
      _boostValue(GetDouble(init, "boost", 0.0)) {
    // A loaded amount is taken as it is; the cap applies from the next write.
    RawData()->Set("amount", _amountValue);
    RawData()->Set("boost", _boostValue);
}

void LimitedResource::SetAmount(double value) {
    const double old = _amountValue;
    // With _maxAmount 100 and a boost of 20, writing 150 stores 120. If the boost then falls to 0,
    // the 120 stays until the next write.
    _amountValue = std::min(value, Maximum());
    RawData()->Set("amount", _amountValue);
    RaiseAmountChanged(old, _amountValue);
}

void LimitedResource::SetBoostAmount(double value) {
    const double old = _boostValue;
    _boostValue = value;
    RawData()->Set("boost", _boostValue);
    if (_boostChanged.HasHandlers()) _boostChanged.Raise(*this, old, _boostValue);
    // The amount has not moved, so Changed is raised without AmountChanged.
    RaiseChanged();
}

}  // namespace game
