#pragma once

#include <string>
#include <vector>

#include "game/rules/reward.h"

namespace game {

// The effect kinds act on the entity's "effects" and read the content table "effects".

// "effect": attaches a new effect of the description named by "effect".
class EffectReward final : public Reward {
public:
    explicit EffectReward(const RawNodePtr& node);
    RewardResultPtr Award(IEntity* entity, const IArguments* arguments) const override;

private:
    std::string _effect;
};

// "detach_effects": removes every running effect whose description id is listed.
class DetachEffectsReward final : public Reward {
public:
    explicit DetachEffectsReward(const RawNodePtr& node);
    RewardResultPtr Award(IEntity* entity, const IArguments* arguments) const override;

private:
    std::vector<std::string> _effects;
};

// "calc_effects_amount_by_time": what the remaining ticks of the listed tick effects are worth,
// summed from each description's calculate-amount reward with "tick_left".
class CalculateAmountTimeEffectsReward final : public Reward {
public:
    explicit CalculateAmountTimeEffectsReward(const RawNodePtr& node);
    RewardResultPtr Award(IEntity* entity, const IArguments* arguments) const override;

private:
    std::vector<std::string> _effects;
};

}  // namespace game
