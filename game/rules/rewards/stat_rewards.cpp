/*
 * Changes an entity's stats, or computes a number from a tick count, when a reward is awarded.
 * Amounts mostly come from IAmount generators that are built once from the content node and run at
 * each award with the caller's entity and arguments. The two tick kinds also read the tick count
 * from the arguments, so they check for those first. CalculateAmountByTimeReward leaves the stats
 * alone and puts its number in the result instead.
 */
#include "game/rules/rewards/stat_rewards.h"

#include <algorithm>

#include "engine/base/errors.h"
#include "game/rules/resources/resource_collection.h"
#include "game/rules/resources/static_resource.h"
#include "game/rules/rewards/reward_results.h"

namespace game {
namespace {

IResource& StatOf(const IEntity* entity, const std::string& id) { return GetResourceCollection(entity, StatsKey)[id]; }

// Turns a missing bag into a named error before it is dereferenced; called first, so no stat has
// changed when it throws.
void RequireArguments(const IArguments* arguments) {
    if (!arguments) throw engine::ArgumentNullError("arguments");
}

}  // namespace

StatReward::StatReward(const RawNodePtr& node)
    : game::Reward(node),
      _stat(GetString(node, "resource", "")),
      _amount(BuildTypedDescription<IAmount>(node, "amount")) {}

RewardResultPtr StatReward::Award(IEntity* entity, const IArguments* arguments) const {
    auto& stat = StatOf(entity, _stat);
    const double current = stat.Amount();
    // The clamp applies to the sum, not to the generated amount: 5 held and -8 generated gives -3,
    // stored as 0, while 5 and -2 gives 3.
    stat.SetAmount(std::max(current + _amount->Generate(entity, arguments), 0.0));
    return MakeEmptyResult(*this);
}

SetStatReward::SetStatReward(const RawNodePtr& node)
    : game::Reward(node),
      _stat(GetString(node, "resource", "")),
      _amount(BuildTypedDescription<IAmount>(node, "amount")) {}

RewardResultPtr SetStatReward::Award(IEntity* entity, const IArguments* arguments) const {
    auto& stat = StatOf(entity, _stat);
    // The old amount plays no part; a generated -2 is stored as 0.
    stat.SetAmount(std::max(_amount->Generate(entity, arguments), 0.0));
    return MakeEmptyResult(*this);
}

StatByTimeReward::StatByTimeReward(const RawNodePtr& node)
    : game::Reward(node),
      _stat(GetString(node, "resource", "")),
      _perTickAmount(BuildTypedDescription<IAmount>(node, "per_tick_amount")),
      _tickLeftKey(GetString(node, "tick_left_key", "")) {}

RewardResultPtr StatByTimeReward::Award(IEntity* entity, const IArguments* arguments) const {
    RequireArguments(arguments);
    const double ticks = arguments->GetDouble(_tickLeftKey);
    auto& stat = StatOf(entity, _stat);
    const double current = stat.Amount();
    // Generate runs once and its value is multiplied, so a random per-tick amount is not drawn
    // again for each tick. Without the clamp of StatReward, 4 held with 3 ticks at -2 gives -2.
    stat.SetAmount(current + ticks * _perTickAmount->Generate(entity, arguments));
    return MakeEmptyResult(*this);
}

CalculateAmountByTimeReward::CalculateAmountByTimeReward(const RawNodePtr& node)
    : game::Reward(node),
      _perTickAmount(BuildTypedDescription<IAmount>(node, "per_tick_amount")),
      _tickLeftKey(GetString(node, "tick_left_key", "")) {}

RewardResultPtr CalculateAmountByTimeReward::Award(IEntity* entity, const IArguments* arguments) const {
    RequireArguments(arguments);
    const double ticks = arguments->GetDouble(_tickLeftKey);
    // The entity is only passed on to the generator here; 2.5 ticks at 4 each are reported as 10.
    return std::make_shared<AmountRewardResult>(Type(), ticks * _perTickAmount->Generate(entity, arguments));
}

RewardResultPtr FullHealthReward::Award(IEntity* entity, const IArguments*) const {
    if (!entity) throw engine::NullReferenceError("\"full_health\" needs an entity");
    // The health belongs to the nested character, not to the entity passed in. The local pointer
    // holds the character while its health is being changed.
    const auto character = entity->Get<IEntity>("character");
    auto& health = GetResourceCollection(character.get(), StatsKey).Get<LimitedResource>("health");
    health.SetAmount(health.Maximum());
    return MakeEmptyResult(*this);
}

}  // namespace game
