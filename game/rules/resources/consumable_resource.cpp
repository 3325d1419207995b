/*
 * Turns running time into units. Advance splits the elapsed seconds into whole periods, which pay
 * out, and a remainder that stays in _ts and is saved for the next call. Amount advances to the
 * clock before it answers, but only while the resource runs.
 */
#include "game/rules/resources/consumable_resource.h"

#include <algorithm>
#include <cmath>

#include "game/rules/rule_services.h"

namespace game {

ConsumableResource::ConsumableResource(std::string id, const RawNodePtr& description, const RawNodePtr& init)
    : Resource(std::move(id), description),
      _period(GetInt(description, "period", 0)),
      _step(GetInt(description, "step", 0)),
      _maximum(GetInt(description, "maximum", 0)),
      _ts(GetDouble(init, "ts", 0.0)),
      _amountValue(GetInt(init, "amount", 0)),
      _startTs(RuleServices::Clock().Now()) {
    // Advance divides by the period, so zero must be refused here.
    RequirePositive("period", _period);
    WriteSave();
}

void ConsumableResource::WriteSave() {
    RawData()->Set("ts", _ts);
    RawData()->Set("amount", _amountValue);
}

void ConsumableResource::Advance(double time) {
    if (!_isRunning) return;
    // With _period 10, _ts 4 and _startTs 100, time 127 gives 31 elapsed: n is 3 and _ts becomes
    // 1.
    const double elapsed = (time - _startTs) + _ts;
    _startTs = time;
    // Whole periods as a double: the count of a long run may exceed any 32-bit integer.
    const double n = std::trunc(elapsed / _period);
    _ts = elapsed - n * _period;
    const double old = _amountValue;
    _amountValue = std::min(_amountValue + n * _step, static_cast<double>(_maximum));
    WriteSave();
    // At the maximum nothing is raised, though the new remainder has already been saved.
    if (_amountValue != old) RaiseAmountChanged(old, _amountValue);
}

double ConsumableResource::Amount() {
    if (_isRunning) Advance(RuleServices::Clock().Now());
    return _amountValue;
}

void ConsumableResource::SetAmount(double value) {
    const double now = RuleServices::Clock().Now();
    const double old = _amountValue;
    _amountValue = std::max(0.0, std::min(value, static_cast<double>(_maximum)));
    _startTs = now;
    WriteSave();
    if (_amountValue != old) RaiseAmountChanged(old, _amountValue);
}

void ConsumableResource::SetIsRunning(bool value) {
    // Without a fresh start time, the time spent stopped would count as running time.
    if (value) _startTs = RuleServices::Clock().Now();
    _isRunning = value;
}

}  // namespace game
