/*
 * Switches a named state of an entity on or off. Both rewards read the state id from their content
 * node and reach the states through StatesOf, which throws for a missing entity or missing states
 * before anything is switched.
 */
#include "game/rules/rewards/state_rewards.h"

#include "engine/base/errors.h"
#include "game/core/states.h"
#include "game/rules/rewards/reward_results.h"

namespace game {
namespace {

IStates& StatesOf(const IEntity* entity) {
    if (!entity) throw engine::NullReferenceError("a state reward needs an entity");
    const auto states = entity->Get<IStates>("states");
    if (!states) throw engine::NullReferenceError("the entity has no states");
    // The local pointer ends with this call, so the reference is good only while the entity itself
    // keeps its states.
    return *states;
}

}  // namespace

ActivateStateReward::ActivateStateReward(const RawNodePtr& node)
    : game::Reward(node), _state(GetString(node, "state", "")) {}

RewardResultPtr ActivateStateReward::Award(IEntity* entity, const IArguments*) const {
    StatesOf(entity).Activate(_state);
    return MakeEmptyResult(*this);
}

DeactivateStateReward::DeactivateStateReward(const RawNodePtr& node)
    : game::Reward(node), _state(GetString(node, "state", "")) {}

RewardResultPtr DeactivateStateReward::Award(IEntity* entity, const IArguments*) const {
    StatesOf(entity).Deactivate(_state);
    return MakeEmptyResult(*this);
}

}  // namespace game
