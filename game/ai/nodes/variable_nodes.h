/*
 * Declares the settings and the nodes that change a bot's variables, stats, states and animation,
 * set location triggers, hand out rewards, or guard a child node. Each node class is tied by its
 * template argument to a description class, which parses the raw node in its constructor and
 * afterwards offers only const access. Nodes that act once derive from StatelessTreeNode and keep
 * nothing between runs. The guards derive from the wrapped base instead, because they own a
 * decision about a child and return that child's result when the condition holds.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/ai/nodes/targeting_nodes.h"
#include "game/rules/amount.h"
#include "game/rules/reward.h"

namespace game {

// ---- descriptions

// "key": the variable; "value" (required): an amount generated for the owner.
class SetVarTreeNodeDescription : public BehaviourTreeNodeDescription {
public:
    explicit SetVarTreeNodeDescription(const RawNodePtr& node);
    const std::string& Key() const { return _key; }
    // Dereferences without a null test, relying on "value" having been built in the constructor.
    // The reference is good only as long as the description lives.
    const IAmount& Value() const { return *_value; }

private:
    std::string _key;
    // Points to const, so a node can generate from the amount but cannot alter the shared
    // settings.
    std::shared_ptr<const IAmount> _value;
};

// Reads the same "key" and "value" as its base; here the generated value is added to the variable
// instead of replacing it.
class AddVarTreeNodeDescription final : public SetVarTreeNodeDescription {
public:
    using SetVarTreeNodeDescription::SetVarTreeNodeDescription;
};

// "key"; "range": [minimum, maximum], refused with fewer than two numbers.
class SetVarRandomTreeNodeDescription final : public BehaviourTreeNodeDescription {
public:
    // Throws engine::FormatError for a short "range", so a bad record is refused at load and not
    // during a run.
    explicit SetVarRandomTreeNodeDescription(const RawNodePtr& node);
    const std::string& Key() const { return _key; }
    float Minimum() const { return _minimum; }
    float Maximum() const { return _maximum; }

private:
    std::string _key;
    // Neither bound has an initial value here. Both are assigned in the constructor after the
    // length check, and a failed check throws, so no finished object holds unset bounds.
    float _minimum;
    float _maximum;
};

// A guard: "node" runs only while the variable "key" equals "value".
class CheckVarEqualTreeNodeDescription final : public WrappedBehaviourTreeNodeDescription {
public:
    explicit CheckVarEqualTreeNodeDescription(const RawNodePtr& node);
    const std::string& Key() const { return _key; }
    // 0 when the record gives no "value".
    double Value() const { return _value; }

private:
    std::string _key;
    double _value;
};

// "stat" and a fixed "amount".
class SetStatTreeNodeDescription : public BehaviourTreeNodeDescription {
public:
    // Left non-final so that the adding description can inherit the same two settings.
    explicit SetStatTreeNodeDescription(const RawNodePtr& node);
    const std::string& Stat() const { return _stat; }
    // The same number on every run, in contrast to the generated amount of
    // StatAmountTreeNodeDescription.
    double Amount() const { return _amount; }

private:
    std::string _stat;
    double _amount;
};

// "amount" is here a change to apply and may be negative: -3 lowers the stat by 3.
class AddStatTreeNodeDescription final : public SetStatTreeNodeDescription {
public:
    using SetStatTreeNodeDescription::SetStatTreeNodeDescription;
};

// "stat" and a generated "amount" (required).
class StatAmountTreeNodeDescription : public BehaviourTreeNodeDescription {
public:
    explicit StatAmountTreeNodeDescription(const RawNodePtr& node);
    const std::string& Stat() const { return _stat; }
    // Returns the generator, not a number; the node calls Generate with its owner, so one
    // description can yield different amounts for different characters.
    const IAmount& Amount() const { return *_amount; }

private:
    std::string _stat;
    std::shared_ptr<const IAmount> _amount;
};

// The generated amount replaces the stat's current one.
class SetStatAmountTreeNodeDescription final : public StatAmountTreeNodeDescription {
public:
    using StatAmountTreeNodeDescription::StatAmountTreeNodeDescription;
};

// The generated amount is added to the stat's current one.
class AddStatAmountTreeNodeDescription final : public StatAmountTreeNodeDescription {
public:
    using StatAmountTreeNodeDescription::StatAmountTreeNodeDescription;
};

// "state": a state id of the character.
class StateTreeNodeDescription final : public BehaviourTreeNodeDescription {
public:
    // Serves both the activating and the deactivating node. The record does not say which way to
    // switch; the node class decides that.
    explicit StateTreeNodeDescription(const RawNodePtr& node);
    const std::string& State() const { return _state; }

private:
    std::string _state;
};

// A guard: "node" runs only while "requirement" holds for the location.
class RequirementTreeNodeDescription final : public WrappedBehaviourTreeNodeDescription {
public:
    explicit RequirementTreeNodeDescription(const RawNodePtr& node);
    // Checked against the location, so the configured requirement has to be one that can judge a
    // location and needs no arguments.
    const IRequirement& Requirement() const { return *_requirement; }

private:
    std::shared_ptr<const IRequirement> _requirement;
};

// "reward" (required).
class RewardTreeNodeDescription : public BehaviourTreeNodeDescription {
public:
    // Common to both reward nodes, which differ only in who receives the award.
    explicit RewardTreeNodeDescription(const RawNodePtr& node);
    const IReward& Reward() const { return *_reward; }

private:
    std::shared_ptr<const IReward> _reward;
};

// Adds no settings; the recipient is the player given to Run.
class PlayerRewardTreeNodeDescription final : public RewardTreeNodeDescription {
public:
    using RewardTreeNodeDescription::RewardTreeNodeDescription;
};

// Adds no settings; the recipient is the character that owns the tree.
class CharacterRewardTreeNodeDescription final : public RewardTreeNodeDescription {
public:
    using RewardTreeNodeDescription::RewardTreeNodeDescription;
};

// "animation": a parameter name; "index".
class SetAnimationTreeNodeDescription final : public BehaviourTreeNodeDescription {
public:
    explicit SetAnimationTreeNodeDescription(const RawNodePtr& node);
    // Kept as text; the node hashes it when it calls the animation.
    const std::string& Animation() const { return _animation; }
    std::int32_t Index() const { return _index; }

private:
    std::string _animation;
    // 0 when the record leaves it out.
    std::int32_t _index;
};

// "trigger" and its "value".
class SetLocationTriggerTreeNodeDescription final : public BehaviourTreeNodeDescription {
public:
    explicit SetLocationTriggerTreeNodeDescription(const RawNodePtr& node);
    const std::string& Trigger() const { return _trigger; }
    // False when "value" is missing, so a record that names only the trigger switches it off.
    bool Value() const { return _value; }

private:
    std::string _trigger;
    bool _value;
};

// ---- nodes: one step each, SUCCESS on every run

class SetVarTreeNode final : public StatelessTreeNode<SetVarTreeNodeDescription> {
public:
    using StatelessTreeNode::StatelessTreeNode;
    EBehaviourTreeNodeResult Run(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// Logs the key and the value the variable holds afterwards.
class AddVarTreeNode final : public StatelessTreeNode<AddVarTreeNodeDescription> {
public:
    using StatelessTreeNode::StatelessTreeNode;
    EBehaviourTreeNodeResult Run(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// Draws between the two bounds again on each run and does not log the result.
class SetVarRandomTreeNode final : public StatelessTreeNode<SetVarRandomTreeNodeDescription> {
public:
    using StatelessTreeNode::StatelessTreeNode;
    EBehaviourTreeNodeResult Run(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// Both stat nodes log "<stat> = <amount the stat holds afterwards>".
class SetStatTreeNode final : public StatelessTreeNode<SetStatTreeNodeDescription> {
public:
    using StatelessTreeNode::StatelessTreeNode;
    EBehaviourTreeNodeResult Run(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// Adds through a read and a write of the stat, then logs, so the logged number is the total and
// not the change.
class AddStatTreeNode final : public StatelessTreeNode<AddStatTreeNodeDescription> {
public:
    using StatelessTreeNode::StatelessTreeNode;
    EBehaviourTreeNodeResult Run(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// Unlike the fixed-amount nodes above, this one and the adding node after it write no log line.
class SetStatAmountTreeNode final : public StatelessTreeNode<SetStatAmountTreeNodeDescription> {
public:
    using StatelessTreeNode::StatelessTreeNode;
    EBehaviourTreeNodeResult Run(Player& player, LocationModel& location, CharacterModel& owner) override;
};

class AddStatAmountTreeNode final : public StatelessTreeNode<AddStatAmountTreeNodeDescription> {
public:
    using StatelessTreeNode::StatelessTreeNode;
    EBehaviourTreeNodeResult Run(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// Raises the state's activated flag. Running it again sets the same flag to true once more,
// without testing whether it was already up.
class ActivateStateTreeNode final : public StatelessTreeNode<StateTreeNodeDescription> {
public:
    using StatelessTreeNode::StatelessTreeNode;
    EBehaviourTreeNodeResult Run(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// The counterpart that lowers the flag, using the same description type.
class DeactivateStateTreeNode final : public StatelessTreeNode<StateTreeNodeDescription> {
public:
    using StatelessTreeNode::StatelessTreeNode;
    EBehaviourTreeNodeResult Run(Player& player, LocationModel& location, CharacterModel& owner) override;
};

class PlayerRewardTreeNode final : public StatelessTreeNode<PlayerRewardTreeNodeDescription> {
public:
    using StatelessTreeNode::StatelessTreeNode;
    EBehaviourTreeNodeResult Run(Player& player, LocationModel& location, CharacterModel& owner) override;
};

class CharacterRewardTreeNode final : public StatelessTreeNode<CharacterRewardTreeNodeDescription> {
public:
    using StatelessTreeNode::StatelessTreeNode;
    EBehaviourTreeNodeResult Run(Player& player, LocationModel& location, CharacterModel& owner) override;
};

class SetAnimationTreeNode final : public StatelessTreeNode<SetAnimationTreeNodeDescription> {
public:
    using StatelessTreeNode::StatelessTreeNode;
    EBehaviourTreeNodeResult Run(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// Acts on the location passed to Run and ignores the owner, so bots in the same location write the
// same trigger.
class SetLocationTriggerTreeNode final : public StatelessTreeNode<SetLocationTriggerTreeNodeDescription> {
public:
    using StatelessTreeNode::StatelessTreeNode;
    EBehaviourTreeNodeResult Run(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// ---- guards

class CheckVarEqualTreeNode final : public WrappedBehaviourTreeNode<CheckVarEqualTreeNodeDescription> {
public:
    using WrappedBehaviourTreeNode::WrappedBehaviourTreeNode;
    // FAIL when the variable differs; otherwise the child's own result, which may itself be FAIL,
    // so a caller cannot tell the two apart.
    EBehaviourTreeNodeResult Run(Player& player, LocationModel& location, CharacterModel& owner) override;
};

class LocationRequirementTreeNode final : public WrappedBehaviourTreeNode<RequirementTreeNodeDescription> {
public:
    using WrappedBehaviourTreeNode::WrappedBehaviourTreeNode;
    // Tests before every run of the child, not just the first, and passes the child's result on
    // unchanged.
    EBehaviourTreeNodeResult Run(Player& player, LocationModel& location, CharacterModel& owner) override;
};

}  // namespace game
