/*
 * Builds an action from its content node and runs it: Check tests requirement and price, while
 * Make pays and awards at once, so a caller that needs the test runs Check first.
 */
#include "game/rules/action_description.h"

namespace game {

ActionDescription::ActionDescription(std::string id, const RawNodePtr& node) : Description(std::move(id), node) {
    // All three nodes are read before anything is built, so a missing one fails first.
    const auto requirement = GetNode(node, "requirement");
    const auto price = GetNode(node, "price");
    const auto reward = GetNode(node, "reward");
    _requirement = BuildTyped<IRequirement>(requirement);
    _price = BuildTyped<IPrice>(price);
    _reward = BuildTyped<IReward>(reward);
}

bool ActionDescription::Check(const IEntity* entity) const {
    return _requirement->Check(entity, nullptr) && _price->Check(entity, nullptr);
}

void ActionDescription::Make(IEntity* entity) const {
    RewardResultPtr ignored;
    Make(entity, ignored);
}

void ActionDescription::Make(IEntity* entity, RewardResultPtr& rewardResult) const {
    // Payment comes first, so an exception from Pay leaves the reward unawarded and Maked
    // unraised.
    _price->Pay(entity, nullptr);
    rewardResult = _reward->Award(entity, nullptr);
    if (_maked.HasHandlers()) _maked.Raise();
}

}  // namespace game
