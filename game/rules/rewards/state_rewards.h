#pragma once

#include <string>

#include "game/rules/reward.h"

namespace game {

// Ask the entity's "states" to switch a state; the state's own test decides.
class ActivateStateReward final : public Reward {
public:
    explicit ActivateStateReward(const RawNodePtr& node);
    RewardResultPtr Award(IEntity* entity, const IArguments* arguments) const override;

private:
    std::string _state;
};

class DeactivateStateReward final : public Reward {
public:
    explicit DeactivateStateReward(const RawNodePtr& node);
    RewardResultPtr Award(IEntity* entity, const IArguments* arguments) const override;

private:
    std::string _state;
};

}  // namespace game
