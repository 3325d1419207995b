#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/core/description.h"
#include "game/rules/requirement.h"
#include "game/rules/reward.h"

namespace game {

// One weighted entry of "weight" and "pandora_box_random".
class IWeightReward : public virtual IDescription {
public:
    virtual const std::shared_ptr<IRequirement>& Requirement() const = 0;
    virtual const std::shared_ptr<IReward>& Reward() const = 0;
    virtual float Weight() const = 0;
};

class WeightReward final : public Description, public virtual IWeightReward {
public:
    explicit WeightReward(const RawNodePtr& node);
    const std::shared_ptr<IRequirement>& Requirement() const override { return _requirement; }
    const std::shared_ptr<IReward>& Reward() const override { return _reward; }
    float Weight() const override { return _weight; }

private:
    std::shared_ptr<IRequirement> _requirement;
    std::shared_ptr<IReward> _reward;
    float _weight;
};

using WeightRewards = std::vector<std::shared_ptr<const IWeightReward>>;

// The weighted choice: every requirement is checked first, then r is drawn (also when nothing is
// eligible, which then fails), and the first eligible entry whose running weight share reaches r
// is awarded; the last eligible entry takes whatever the earlier ones left. Sums in single
// precision.
RewardResultPtr AwardWeightedChoice(const WeightRewards& entries, IEntity* entity, const IArguments* arguments,
                                    const std::function<float()>& draw);

// The weighted choice drawn from the global generator.
class RandomWeightReward final : public Reward {
public:
    explicit RandomWeightReward(const RawNodePtr& node);
    RewardResultPtr Award(IEntity* entity, const IArguments* arguments) const override;
    const WeightRewards& Rewards() const { return _rewards; }

private:
    WeightRewards _rewards;
};

// The weighted choice drawn from the entity's random model "random" (its property "randoms"), so
// the same saved seed gives the same choice.
class PandoraBoxRandomReward final : public Reward {
public:
    explicit PandoraBoxRandomReward(const RawNodePtr& node);
    RewardResultPtr Award(IEntity* entity, const IArguments* arguments) const override;
    const std::string& Random() const { return _random; }
    const WeightRewards& Rewards() const { return _rewards; }

private:
    std::string _random;
    WeightRewards _rewards;
};

}  // namespace game
