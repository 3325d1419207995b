#pragma once

#include <memory>
#include <string>

#include "game/rules/amount.h"
#include "game/rules/reward.h"

namespace game {

// The stat kinds act on the entity's "stats"; their stat id is read from the key "resource".

// Adds a generated amount, never going below 0.
class StatReward final : public Reward {
public:
    explicit StatReward(const RawNodePtr& node);
    RewardResultPtr Award(IEntity* entity, const IArguments* arguments) const override;

private:
    std::string _stat;
    std::shared_ptr<IAmount> _amount;
};

// Sets a generated amount, never below 0.
class SetStatReward final : public Reward {
public:
    explicit SetStatReward(const RawNodePtr& node);
    RewardResultPtr Award(IEntity* entity, const IArguments* arguments) const override;

private:
    std::string _stat;
    std::shared_ptr<IAmount> _amount;
};

// Adds the per-tick amount times the ticks named by "tick_left_key" in the bag, with no lower
// bound; needs a bag.
class StatByTimeReward final : public Reward {
public:
    explicit StatByTimeReward(const RawNodePtr& node);
    RewardResultPtr Award(IEntity* entity, const IArguments* arguments) const override;

private:
    std::string _stat;
    std::shared_ptr<IAmount> _perTickAmount;
    std::string _tickLeftKey;
};

// Reports the per-tick amount times the ticks named by "tick_left_key" without changing
// anything; needs a bag.
class CalculateAmountByTimeReward final : public Reward {
public:
    explicit CalculateAmountByTimeReward(const RawNodePtr& node);
    RewardResultPtr Award(IEntity* entity, const IArguments* arguments) const override;

private:
    std::shared_ptr<IAmount> _perTickAmount;
    std::string _tickLeftKey;
};

// Fills the limited stat "health" of the entity's "character" to its maximum.
class FullHealthReward final : public Reward {
public:
    using Reward::Reward;
    RewardResultPtr Award(IEntity* entity, const IArguments* arguments) const override;
};

}  // namespace game
