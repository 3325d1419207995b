/*
 * Two counters that fall back to 0 with time, without any timer: each read compares the saved time
 * of the last write with the clock and resets through SetAmount when it is out of date. One
 * compares the numbers of fixed periods, the other measures a span from the last write. A read can
 * therefore write the save node and raise events.
 */
#include "game/rules/resources/expiring_resource.h"

#include <limits>

#include "game/rules/rule_services.h"

namespace game {
namespace {

// Saturating, so that extreme saved or described values cannot overflow the arithmetic.
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t result = 0;
    // The builtin returns true when the sum does not fit.
    if (!__builtin_add_overflow(a, b, &result)) return result;
    // A sum overflows only when both operands have the same sign, so the sign of b tells the
    // direction.
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

std::int64_t SaturatingSub(std::int64_t a, std::int64_t b) {
    std::int64_t result = 0;
    if (!__builtin_sub_overflow(a, b, &result)) return result;
    // Here the sign is reversed: subtracting a negative b can only overflow upwards.
    return b < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

void WriteSave(const RawNodePtr& data, std::int64_t ts, double amount) {
    data->Set("ts", ts);
    data->Set("amount", amount);
}

}  // namespace

ExpiringResource::ExpiringResource(std::string id, const RawNodePtr& description, const RawNodePtr& init)
    : Resource(std::move(id), description),
      _begin(GetLong(description, "begin", 0)),
      _period(GetLong(description, "period", 0)),
      _ts(GetLong(init, "ts", 0)),
      _amountValue(GetDouble(init, "amount", 0.0)) {
    // PeriodIndex divides by the period, so zero must not get through.
    RequirePositive("period", static_cast<double>(_period));
    WriteSave(RawData(), _ts, _amountValue);
}

std::int64_t ExpiringResource::PeriodIndex(std::int64_t time) const {
    // With _begin 100 and _period 60, time 219 is in period 1 and time 220 in period 2.
    return SaturatingSub(time, _begin) / _period;
}

double ExpiringResource::Amount() {
    if (PeriodIndex(RuleServices::NowSeconds()) != PeriodIndex(_ts)) SetAmount(0);
    return _amountValue;
}

void ExpiringResource::SetAmount(double value) {
    const std::int64_t now = RuleServices::NowSeconds();
    const double old = _amountValue;
    _amountValue = value;
    // The stamp is set before the event, so a handler that reads Amount finds the current period
    // and does not start another reset.
    _ts = now;
    WriteSave(RawData(), _ts, _amountValue);
    RaiseAmountChanged(old, _amountValue);
}

ExpiringResourceForTime::ExpiringResourceForTime(std::string id, const RawNodePtr& description,
                                                 const RawNodePtr& init)
    : Resource(std::move(id), description),
      _period(GetLong(description, "period", 0)),
      _ts(GetLong(init, "ts", 0)),
      _amountValue(GetDouble(init, "amount", 0.0)) {
    // The period is only added here, never a divisor, so it is not required to be positive. With
    // 0, every read resets.
    WriteSave(RawData(), _ts, _amountValue);
}

std::int64_t ExpiringResourceForTime::TimeForEnd() const {
    // Written at 1000 with a period of 60, the resource has 15 seconds left at 1045.
    return SaturatingSub(SaturatingAdd(_ts, _period), RuleServices::NowSeconds());
}

double ExpiringResourceForTime::Amount() {
    // The reset is itself a write and starts a new period, so an untouched resource resets and
    // raises again on a read one period later.
    if (TimeForEnd() <= 0) SetAmount(0);
    return _amountValue;
}

void ExpiringResourceForTime::SetAmount(double value) {
    const std::int64_t now = RuleServices::NowSeconds();
    const double old = _amountValue;
    _amountValue = value;
    _ts = now;
    WriteSave(RawData(), _ts, _amountValue);
    RaiseAmountChanged(old, _amountValue);
}

}  // namespace game
