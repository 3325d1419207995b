/*
 * Regains units from the time passed since _ts, the moment from which the next unit is counted.
 * Advance adds the whole units and moves _ts forward by the time they took, so the part of a unit
 * already waited for is kept. The forecasts advance first, then calculate from the same two
 * values.
 */
#include "game/rules/resources/recovery_resource.h"

#include <algorithm>
#include <cmath>

#include "game/rules/rule_services.h"

namespace game {

RecoveryResource::RecoveryResource(std::string id, const RawNodePtr& description, const RawNodePtr& init)
    : Resource(std::move(id), description),
      _amountValue(GetDouble(init, "amount", 0.0)),
      _maxAmount(GetDouble(description, "max_amount", 0.0)),
      _ts(GetDouble(init, "ts", 0.0)),
      _timeRecovery(GetDouble(description, "time_recovery", 0.0)) {
    RequirePositive("time_recovery", _timeRecovery);
    WriteSave();
}

void RecoveryResource::WriteSave() {
    RawData()->Set("amount", _amountValue);
    RawData()->Set("ts", _ts);
}

void RecoveryResource::Advance(double time) {
    // At the maximum _ts is left to age; SetAmount stamps it again when the amount drops below.
    if (_amountValue >= _maxAmount) return;
    const double elapsed = time - _ts;
    // A time earlier than _ts gives a negative count, which is raised to 0 so that no units are
    // lost.
    const double k = std::max(0.0, std::floor(elapsed / _timeRecovery));
    // With _timeRecovery 10, _ts 100 and time 127, k is 2 and _ts becomes 120, which keeps the 7
    // seconds left over.
    _ts = time - std::fmod(elapsed, _timeRecovery);
    const double old = _amountValue;
    _amountValue = _amountValue + k >= _maxAmount ? _maxAmount : _amountValue + k;
    WriteSave();
    if (_amountValue != old) RaiseAmountChanged(old, _amountValue);
}

double RecoveryResource::Amount() {
    Advance(RuleServices::Clock().Now());
    return _amountValue;
}

double RecoveryResource::Ts() {
    Advance(RuleServices::Clock().Now());
    return _ts;
}

void RecoveryResource::SetAmount(double value) {
    const double old = _amountValue;
    // Recovery starts counting at the moment the resource leaves its maximum.
    if (old >= _maxAmount && value < _maxAmount) _ts = RuleServices::Clock().Now();
    _amountValue = value;
    WriteSave();
    if (_amountValue != old) RaiseAmountChanged(old, _amountValue);
}

double RecoveryResource::AmountAfterTime(double dt) {
    const double now = RuleServices::Clock().Now();
    Advance(now);
    if (dt <= 0) return _amountValue;
    if (_amountValue >= _maxAmount) return _maxAmount;
    // Counting from _ts rather than now includes the wait already done: with now 127, _ts 120, dt
    // 5 and 10 seconds a unit, 12 seconds give one unit.
    const double r = std::floor((now + dt - _ts) / _timeRecovery) + _amountValue;
    return r < _maxAmount ? r : _maxAmount;
}

double RecoveryResource::TsAtAmount(double amount) {
    const double now = RuleServices::Clock().Now();
    Advance(now);
    const double m = std::min(amount, _maxAmount);
    // An amount already reached gives now, not the past time at which it was reached.
    if (m <= _amountValue) return now;
    // From amount 4 with _ts 120 and 10 seconds a unit, amount 6 is reached at 140.
    return _ts + _timeRecovery * (m - _amountValue);
}

}  // namespace game
