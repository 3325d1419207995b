#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/rules/requirement.h"
#include "game/rules/reward.h"

namespace game {

// Awards its children in list order. A failing child stops the list; the awards made before it
// stay.
class CompositeReward final : public Reward {
public:
    explicit CompositeReward(const RawNodePtr& node);
    RewardResultPtr Award(IEntity* entity, const IArguments* arguments) const override;
    const std::vector<std::shared_ptr<IReward>>& Rewards() const { return _rewards; }

private:
    std::vector<std::shared_ptr<IReward>> _rewards;
};

// The reward when the requirement holds, else nothing.
class RequirementReward final : public Reward {
public:
    explicit RequirementReward(const RawNodePtr& node);
    RewardResultPtr Award(IEntity* entity, const IArguments* arguments) const override;
    const std::shared_ptr<IRequirement>& Requirement() const { return _requirement; }
    const std::shared_ptr<IReward>& Reward() const { return _reward; }

private:
    std::shared_ptr<IRequirement> _requirement;
    std::shared_ptr<IReward> _reward;
};

class RequirementElseReward final : public Reward {
public:
    explicit RequirementElseReward(const RawNodePtr& node);
    RewardResultPtr Award(IEntity* entity, const IArguments* arguments) const override;
    const std::shared_ptr<IRequirement>& Requirement() const { return _requirement; }
    const std::shared_ptr<IReward>& Reward() const { return _reward; }
    const std::shared_ptr<IReward>& ElseReward() const { return _elseReward; }

private:
    std::shared_ptr<IRequirement> _requirement;
    std::shared_ptr<IReward> _reward;
    std::shared_ptr<IReward> _elseReward;
};

// The reward when a global draw in [0, 1] is at most the probability.
class ProbabilityReward final : public Reward {
public:
    explicit ProbabilityReward(const RawNodePtr& node);
    RewardResultPtr Award(IEntity* entity, const IArguments* arguments) const override;
    float Probability() const { return _probability; }
    const std::shared_ptr<IReward>& Reward() const { return _reward; }

private:
    float _probability;
    std::shared_ptr<IReward> _reward;
};

// The reward of the "rewards" table entry with the id, looked up at every award.
class ExternalReward final : public Reward {
public:
    explicit ExternalReward(const RawNodePtr& node);
    RewardResultPtr Award(IEntity* entity, const IArguments* arguments) const override;
    const std::string& RewardId() const { return _rewardId; }

private:
    std::string _rewardId;
};

// Makes the "actions" table entry for the entity (pays, awards, raises its made event) without
// testing it; the arguments are not handed on.
class ActionReward final : public Reward {
public:
    explicit ActionReward(const RawNodePtr& node);
    RewardResultPtr Award(IEntity* entity, const IArguments* arguments) const override;
    const std::string& Action() const { return _action; }

private:
    std::string _action;
};

// Awards the inner reward to the entity's "character" (the profile's battle character).
class PlayerCharacterReward final : public Reward {
public:
    explicit PlayerCharacterReward(const RawNodePtr& node);
    RewardResultPtr Award(IEntity* entity, const IArguments* arguments) const override;
    const std::shared_ptr<IReward>& Reward() const { return _reward; }

private:
    std::shared_ptr<IReward> _reward;
};

class EmptyReward final : public Reward {
public:
    using Reward::Reward;
    RewardResultPtr Award(IEntity* entity, const IArguments* arguments) const override;
};

// Sends an analytics custom event with the four configured values.
class TrackReward final : public Reward {
public:
    explicit TrackReward(const RawNodePtr& node);
    RewardResultPtr Award(IEntity* entity, const IArguments* arguments) const override;
    const std::string& Category() const { return _category; }
    const std::string& Action() const { return _action; }
    const std::string& Label() const { return _label; }
    std::int32_t Value() const { return _value; }

private:
    std::string _category;
    std::string _action;
    std::string _label;
    std::int32_t _value;
};

}  // namespace game
