/*
 * Implements the amounts that contain no other amount: a constant, random draws, a value from the
 * argument bag and two times. Settings are read once in the constructors, and Generate gives a
 * double whatever type is stored.
 */
#include "game/rules/amounts/basic_amounts.h"

#include <limits>

#include "engine/base/errors.h"
#include "engine/base/random.h"
#include "game/rules/rule_services.h"

namespace game {

SingleAmount::SingleAmount(const RawNodePtr& node) : game::Amount(node), _amount(GetDouble(node, "amount", 0.0)) {}

double SingleAmount::Generate(const IEntity*, const IArguments*) const { return _amount; }

RangeAmount::RangeAmount(const RawNodePtr& node)
    : game::Amount(node), _min(GetInt(node, "min", 0)), _max(GetInt(node, "max", 0)) {}

double RangeAmount::Generate(const IEntity*, const IArguments*) const {
    // The draw excludes its maximum; at the top of the int range the maximum itself stays out.
    const std::int32_t upper = _max == std::numeric_limits<std::int32_t>::max() ? _max : _max + 1;
    // With min 1 and max 3, upper is 4 and the draw gives 1, 2 or 3. Adding 1 to the largest int
    // would be signed overflow, hence the case above.
    return engine::Random::Range(_min, upper);
}

FloatRangeAmount::FloatRangeAmount(const RawNodePtr& node)
    : game::Amount(node), _min(GetFloat(node, "min", 0.0f)), _max(GetFloat(node, "max", 0.0f)) {}

double FloatRangeAmount::Generate(const IEntity*, const IArguments*) const {
    return engine::Random::Range(_min, _max);
}

ArgumentAmount::ArgumentAmount(const RawNodePtr& node)
    : game::Amount(node), _argument(GetString(node, "argument", "")) {}

double ArgumentAmount::Generate(const IEntity*, const IArguments* arguments) const {
    if (!arguments) throw engine::NullReferenceError("the \"argument\" amount needs an argument bag");
    // In an Arguments bag an absent key reads as 0.0, so a missing bag throws but a missing key
    // does not.
    return arguments->GetDouble(_argument);
}

double TsNowAmount::Generate(const IEntity*, const IArguments*) const { return RuleServices::Clock().Now(); }

double FirstEnterElapsedTimeAmount::Generate(const IEntity* entity, const IArguments*) const {
    return RuleProfile(entity, "first_enter_elapsed_time").FirstLaunchTs();
}

}  // namespace game
