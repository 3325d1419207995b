#pragma once

#include <memory>
#include <set>
#include <string>

#include "game/ai/structural_tree_nodes.h"
#include "game/rules/argument_generator.h"
#include "game/rules/arguments.h"
#include "game/rules/requirement.h"

namespace game {

// A node whose Run is its whole work: nothing of its own to reset.
template <class D>
class StatelessTreeNode : public BehaviourTreeNode<D> {
public:
    using BehaviourTreeNode<D>::BehaviourTreeNode;
    void Init() override {}
};

// ---- descriptions

// "detect_requirement_argument_generator" and "detect_requirement" (both required), the avatar
// filter "inclusive", "avatars", "all_alive".
class DetectTargetTreeNodeDescription final : public BehaviourTreeNodeDescription {
public:
    explicit DetectTargetTreeNodeDescription(const RawNodePtr& node);
    const IArgumentGenerator& ArgumentGenerator() const { return *_argumentGenerator; }
    const IRequirement& DetectRequirement() const { return *_detectRequirement; }
    bool Inclusive() const { return _inclusive; }
    const std::set<std::string>& Avatars() const { return _avatars; }
    bool AllAlive() const { return _allAlive; }

private:
    std::shared_ptr<const IArgumentGenerator> _argumentGenerator;
    std::shared_ptr<const IRequirement> _detectRequirement;
    bool _inclusive;
    std::set<std::string> _avatars;
    bool _allAlive;
};

// "sqr_radius", a squared distance; "detect_requirement", required.
class DetectPlayerRadiusTreeNodeDescription final : public BehaviourTreeNodeDescription {
public:
    explicit DetectPlayerRadiusTreeNodeDescription(const RawNodePtr& node);
    float SqrRadius() const { return _sqrRadius; }
    const IRequirement& DetectRequirement() const { return *_detectRequirement; }

private:
    float _sqrRadius;
    std::shared_ptr<const IRequirement> _detectRequirement;
};

class SetTargetPlayerTreeNodeDescription final : public BehaviourTreeNodeDescription {
public:
    using BehaviourTreeNodeDescription::BehaviourTreeNodeDescription;
};

class SetLastTargetTreeNodeDescription final : public BehaviourTreeNodeDescription {
public:
    using BehaviourTreeNodeDescription::BehaviourTreeNodeDescription;
};

class ClearTargetBehaviourTreeNodeDescription final : public BehaviourTreeNodeDescription {
public:
    using BehaviourTreeNodeDescription::BehaviourTreeNodeDescription;
};

class SharePartyTargetTreeNodeDescription final : public BehaviourTreeNodeDescription {
public:
    using BehaviourTreeNodeDescription::BehaviourTreeNodeDescription;
};

// "party": the party id.
class AddToPartyTreeNodeDescription final : public BehaviourTreeNodeDescription {
public:
    explicit AddToPartyTreeNodeDescription(const RawNodePtr& node);
    const std::string& Party() const { return _party; }

private:
    std::string _party;
};

class StartChasingTreeNodeDescription final : public BehaviourTreeNodeDescription {
public:
    using BehaviourTreeNodeDescription::BehaviourTreeNodeDescription;
};

class StopChasingTreeNodeDescription final : public BehaviourTreeNodeDescription {
public:
    using BehaviourTreeNodeDescription::BehaviourTreeNodeDescription;
};

// "enable": the flag written.
class FirstContactTreeNodeDescription final : public BehaviourTreeNodeDescription {
public:
    explicit FirstContactTreeNodeDescription(const RawNodePtr& node);
    bool Enable() const { return _enable; }

private:
    bool _enable;
};

// ---- nodes

// The nearest character passing the avatar filter and the requirement, location characters in
// collection order and the player last; a tie keeps the earlier one.
class DetectTargetTreeNode final : public StatelessTreeNode<DetectTargetTreeNodeDescription> {
public:
    using StatelessTreeNode::StatelessTreeNode;
    EBehaviourTreeNodeResult Run(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// The living player within the squared radius that passes the requirement.
class DetectPlayerRadiusTreeNode final : public StatelessTreeNode<DetectPlayerRadiusTreeNodeDescription> {
public:
    explicit DetectPlayerRadiusTreeNode(std::shared_ptr<const IBehaviourTreeNodeDescription> description);
    EBehaviourTreeNodeResult Run(Player& player, LocationModel& location, CharacterModel& owner) override;

private:
    // Refilled on every run with where the owner stands and faces.
    std::shared_ptr<Arguments> _arguments;
};

class SetTargetPlayerTreeNode final : public StatelessTreeNode<SetTargetPlayerTreeNodeDescription> {
public:
    using StatelessTreeNode::StatelessTreeNode;
    EBehaviourTreeNodeResult Run(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// Targets whoever hit the owner last, by the player flag or the attacker's key; nobody recorded
// clears the target.
class SetLastTargetTreeNode final : public StatelessTreeNode<SetLastTargetTreeNodeDescription> {
public:
    using StatelessTreeNode::StatelessTreeNode;
    EBehaviourTreeNodeResult Run(Player& player, LocationModel& location, CharacterModel& owner) override;
};

class ClearTargetBehaviourTreeNode final : public StatelessTreeNode<ClearTargetBehaviourTreeNodeDescription> {
public:
    using StatelessTreeNode::StatelessTreeNode;
    EBehaviourTreeNodeResult Run(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// Every other member of the owner's parties takes the owner's target.
class SharePartyTargetTreeNode final : public StatelessTreeNode<SharePartyTargetTreeNodeDescription> {
public:
    using StatelessTreeNode::StatelessTreeNode;
    EBehaviourTreeNodeResult Run(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// Joins again on every run: membership is not tested.
class AddToPartyTreeNode final : public StatelessTreeNode<AddToPartyTreeNodeDescription> {
public:
    using StatelessTreeNode::StatelessTreeNode;
    EBehaviourTreeNodeResult Run(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// Marks the start of a chase unless one is running.
class StartChasingTreeNode final : public StatelessTreeNode<StartChasingTreeNodeDescription> {
public:
    using StatelessTreeNode::StatelessTreeNode;
    EBehaviourTreeNodeResult Run(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// Ends the chase and stamps the chased one (the player or the target key) as let go now.
class StopChasingTreeNode final : public StatelessTreeNode<StopChasingTreeNodeDescription> {
public:
    using StatelessTreeNode::StatelessTreeNode;
    EBehaviourTreeNodeResult Run(Player& player, LocationModel& location, CharacterModel& owner) override;
};

class FirstContactTreeNode final : public StatelessTreeNode<FirstContactTreeNodeDescription> {
public:
    using StatelessTreeNode::StatelessTreeNode;
    EBehaviourTreeNodeResult Run(Player& player, LocationModel& location, CharacterModel& owner) override;
};

}  // namespace game
