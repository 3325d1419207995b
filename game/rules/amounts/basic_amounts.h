#pragma once

#include <cstdint>
#include <string>

#include "game/rules/amount.h"

namespace game {

class SingleAmount final : public Amount {
public:
    explicit SingleAmount(const RawNodePtr& node);
    double Generate(const IEntity* entity, const IArguments* arguments) const override;
    double Amount() const { return _amount; }

private:
    double _amount;
};

// A uniform whole number from min to max, both included, from the global generator.
class RangeAmount final : public game::Amount {
public:
    explicit RangeAmount(const RawNodePtr& node);
    double Generate(const IEntity* entity, const IArguments* arguments) const override;
    std::int32_t Min() const { return _min; }
    std::int32_t Max() const { return _max; }

private:
    std::int32_t _min;
    std::int32_t _max;
};

// A uniform float from min to max, both included, from the global generator.
class FloatRangeAmount final : public game::Amount {
public:
    explicit FloatRangeAmount(const RawNodePtr& node);
    double Generate(const IEntity* entity, const IArguments* arguments) const override;
    float Min() const { return _min; }
    float Max() const { return _max; }

private:
    float _min;
    float _max;
};

// The bag's double under the key; it needs a bag.
class ArgumentAmount final : public game::Amount {
public:
    explicit ArgumentAmount(const RawNodePtr& node);
    double Generate(const IEntity* entity, const IArguments* arguments) const override;

private:
    std::string _argument;
};

// The game clock's now in seconds.
class TsNowAmount final : public game::Amount {
public:
    using game::Amount::Amount;
    double Generate(const IEntity* entity, const IArguments* arguments) const override;
};

// The profile's first-launch time itself (not the time since): content subtracts it from
// "ts_now" where it needs the elapsed time.
class FirstEnterElapsedTimeAmount final : public game::Amount {
public:
    using game::Amount::Amount;
    double Generate(const IEntity* entity, const IArguments* arguments) const override;
};

}  // namespace game
