/*
 * Rewards that steer other rewards instead of paying out themselves, plus an empty one and an
 * analytics event. Child rewards are built with their parent, while table entries are fetched by
 * id at each award. Control passes down through nested Award calls, and the chosen child's result
 * comes back unchanged, except that a composite collects the results of its children. A branch not
 * taken gives an empty result.
 */
#include "game/rules/rewards/flow_rewards.h"

#include "engine/base/errors.h"
#include "engine/base/random.h"
#include "game/rules/action_description.h"
#include "game/rules/containers.h"
#include "game/rules/rewards/reward_results.h"
#include "game/rules/rule_services.h"

namespace game {

CompositeReward::CompositeReward(const RawNodePtr& node) : game::Reward(node) {
    for (const auto& child : GetNodeList(node, "rewards")) _rewards.push_back(BuildTyped<IReward>(child));
}

RewardResultPtr CompositeReward::Award(IEntity* entity, const IArguments* arguments) const {
    std::vector<RewardResultPtr> results;
    results.reserve(_rewards.size());
    // The results keep the order of the children, and each child sees what the earlier ones did to
    // the entity.
    for (const auto& reward : _rewards) results.push_back(reward->Award(entity, arguments));
    return std::make_shared<CompositeRewardResult>(Type(), std::move(results));
}

// The base is written as game::Reward because this class has a method named Reward, which hides
// the base's name inside it.
RequirementReward::RequirementReward(const RawNodePtr& node)
    : game::Reward(node),
      _requirement(BuildTypedDescription<IRequirement>(node, "requirement")),
      _reward(BuildTypedDescription<IReward>(node, "reward")) {}

RewardResultPtr RequirementReward::Award(IEntity* entity, const IArguments* arguments) const {
    if (_requirement->Check(entity, arguments)) return _reward->Award(entity, arguments);
    return MakeEmptyResult(*this);
}

RequirementElseReward::RequirementElseReward(const RawNodePtr& node)
    : game::Reward(node),
      _requirement(BuildTypedDescription<IRequirement>(node, "requirement")),
      _reward(BuildTypedDescription<IReward>(node, "reward")),
      _elseReward(BuildTypedDescription<IReward>(node, "else_reward")) {}

RewardResultPtr RequirementElseReward::Award(IEntity* entity, const IArguments* arguments) const {
    // The requirement is checked once, before either reward runs, so a change made by the chosen
    // reward can't trigger the other one.
    const auto& chosen = _requirement->Check(entity, arguments) ? _reward : _elseReward;
    return chosen->Award(entity, arguments);
}

ProbabilityReward::ProbabilityReward(const RawNodePtr& node)
    : game::Reward(node),
      _probability(GetFloat(node, "probability", 0.0f)),
      _reward(BuildTypedDescription<IReward>(node, "reward")) {}

RewardResultPtr ProbabilityReward::Award(IEntity* entity, const IArguments* arguments) const {
    // The comparison includes equality: a draw of 0.25 passes a probability of 0.25, and a
    // probability of 1 passes every draw in [0, 1].
    if (engine::Random::Value() <= _probability) return _reward->Award(entity, arguments);
    return MakeEmptyResult(*this);
}

ExternalReward::ExternalReward(const RawNodePtr& node) : game::Reward(node), _rewardId(GetString(node, "id", "")) {}

RewardResultPtr ExternalReward::Award(IEntity* entity, const IArguments* arguments) const {
    // The guard has to be a named local so that it lives until the nested award returns; an
    // unnamed temporary would be gone before the lookup.
    ExternalChainGuard guard("rewards", _rewardId);
    return RuleServices::References().Rewards().At(_rewardId)->Reward()->Award(entity, arguments);
}

ActionReward::ActionReward(const RawNodePtr& node) : game::Reward(node), _action(GetString(node, "action", "")) {}

RewardResultPtr ActionReward::Award(IEntity* entity, const IArguments*) const {
    ExternalChainGuard guard("actions", _action);
    RuleServices::References().ActionDescriptions().At(_action)->Make(entity);
    return MakeEmptyResult(*this);
}

PlayerCharacterReward::PlayerCharacterReward(const RawNodePtr& node)
    : game::Reward(node), _reward(BuildTypedDescription<IReward>(node, "reward")) {}

RewardResultPtr PlayerCharacterReward::Award(IEntity* entity, const IArguments* arguments) const {
    if (!entity) throw engine::NullReferenceError("\"player_character\" needs an entity");
    // The local pointer is held during the inner award. A missing character isn't tested here: the
    // inner reward receives null and has to deal with it.
    const auto character = entity->Get<IEntity>("character");
    return _reward->Award(character.get(), arguments);
}

RewardResultPtr EmptyReward::Award(IEntity*, const IArguments*) const { return MakeEmptyResult(*this); }

TrackReward::TrackReward(const RawNodePtr& node)
    : game::Reward(node),
      _category(GetString(node, "category", "")),
      _action(GetString(node, "action", "")),
      _label(GetString(node, "label", "")),
      _value(GetInt(node, "value", 0)) {}

RewardResultPtr TrackReward::Award(IEntity*, const IArguments*) const {
    RuleServices::Analytics().CustomTrack(_category, _action, _label, _value);
    return MakeEmptyResult(*this);
}

}  // namespace game
