/*
 * Changes the amounts in an entity's resource collection when a reward is awarded. The
 * constructors read settings from the content node; Award looks the resource up, works out a new
 * amount and stores it through SetAmount. The reward objects never change after construction, so
 * lasting effects land in the entity and one reward can serve many entities. Two kinds report a
 * resource id and amount, the others return an empty result.
 */
#include "game/rules/rewards/resource_rewards.h"

#include <cmath>

#include "game/rules/resources/experience_resource.h"
#include "game/rules/resources/recovery_resource.h"
#include "game/rules/resources/resource_collection.h"
#include "game/rules/rewards/reward_results.h"
#include "game/rules/rule_services.h"

namespace game {
namespace {

// A const entity still yields a writable collection, so the lookups below change the entity's
// resources through this reference.
IResourceCollection& Resources(const IEntity* entity) { return GetResourceCollection(entity, ResourcesKey); }

}  // namespace

StaticResourceReward::StaticResourceReward(const RawNodePtr& node)
    : game::Reward(node), _resource(GetString(node, "resource", "")), _amount(GetInt(node, "amount", 0)) {}

RewardResultPtr StaticResourceReward::Award(IEntity* entity, const IArguments*) const {
    auto& resource = Resources(entity)[_resource];
    resource.SetAmount(resource.Amount() + _amount);
    // Reports the configured amount, not the change that was stored: if the setter caps 95 + 10 at
    // 100, the record still says 10.
    return std::make_shared<StaticResourceRewardResult>(Type(), _resource, _amount);
}

StaticResourceAmountReward::StaticResourceAmountReward(const RawNodePtr& node)
    : game::Reward(node),
      _resource(GetString(node, "resource", "")),
      _amount(BuildTypedDescription<IAmount>(node, "amount")) {}

RewardResultPtr StaticResourceAmountReward::Award(IEntity* entity, const IArguments* arguments) const {
    auto& resource = Resources(entity)[_resource];
    // Read before Generate runs, so a change the generator itself made to this resource would be
    // overwritten by the sum.
    const double current = resource.Amount();
    resource.SetAmount(current + _amount->Generate(entity, arguments));
    return MakeEmptyResult(*this);
}

StaticResourceSetReward::StaticResourceSetReward(const RawNodePtr& node)
    : game::Reward(node), _resource(GetString(node, "resource", "")), _amount(GetInt(node, "amount", 0)) {}

RewardResultPtr StaticResourceSetReward::Award(IEntity* entity, const IArguments*) const {
    Resources(entity)[_resource].SetAmount(_amount);
    return std::make_shared<StaticResourceRewardResult>(Type(), _resource, _amount);
}

CooldownStaticResourceReward::CooldownStaticResourceReward(const RawNodePtr& node)
    : game::Reward(node), _resource(GetString(node, "resource", "")), _period(GetDouble(node, "period", 0.0)) {}

// Finds the same resource that Award stamps, so a caller can read the stored end time.
IResource& CooldownStaticResourceReward::Resource(const IEntity* entity) const { return Resources(entity)[_resource]; }

RewardResultPtr CooldownStaticResourceReward::Award(IEntity* entity, const IArguments*) const {
    auto& resource = Resource(entity);
    // Stores an end time, not a duration: Now at 1000 with a period of 60 gives 1060. A second
    // award at 1030 gives 1090, as periods do not add up.
    resource.SetAmount(RuleServices::Clock().Now() + _period);
    return MakeEmptyResult(*this);
}

ClearCounterStaticResourceReward::ClearCounterStaticResourceReward(const RawNodePtr& node)
    : game::Reward(node), _resource(GetString(node, "resource", "")) {}

RewardResultPtr ClearCounterStaticResourceReward::Award(IEntity* entity, const IArguments*) const {
    Resources(entity)[_resource].SetAmount(0.0);
    return MakeEmptyResult(*this);
}

RewardResultPtr FullEnergyReward::Award(IEntity* entity, const IArguments*) const {
    auto& energy = Resources(entity).Get<RecoveryResource>("energy");
    energy.SetAmount(energy.MaxAmount());
    return MakeEmptyResult(*this);
}

ExperienceReward::ExperienceReward(const RawNodePtr& node) : game::Reward(node), _amount(GetInt(node, "amount", 0)) {}

RewardResultPtr ExperienceReward::Award(IEntity* entity, const IArguments* arguments) const {
    auto& experience = Resources(entity).Get<ExperienceResource>("experience");
    // Taken before the amount changes, because it is compared below with the index counted from
    // the new amount.
    const auto levelIndex = experience.CurrentLevelIndex();
    const double modifier = experience.Modifier()->Generate(entity, arguments);
    // Rounds down after multiplying: 15 with a modifier of 1.5 is 22.5, so 22 is added. The float
    // step holds whole numbers exactly only up to 16777216.
    const auto added = static_cast<float>(std::floor(static_cast<double>(_amount) * modifier));
    experience.SetAmount(experience.Amount() + static_cast<double>(added));
    const auto newLevelIndex = experience.CountLevelIndex();
    // Runs after the new amount is stored, and not at all when the award stays within the same
    // level.
    if (newLevelIndex != levelIndex) experience.LevelUp(entity, newLevelIndex);
    return MakeEmptyResult(*this);
}

}  // namespace game
