#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/ai/behaviour_tree_node.h"

namespace game {

// Base of every tree-node description: a typed record without an id.
class BehaviourTreeNodeDescription : public TypedDescription, public virtual IBehaviourTreeNodeDescription {
public:
    explicit BehaviourTreeNodeDescription(const RawNodePtr& node) : TypedDescription("", node) {}
};

class NullBehaviourTreeNodeDescription final : public BehaviourTreeNodeDescription {
public:
    using BehaviourTreeNodeDescription::BehaviourTreeNodeDescription;
};

// "nodes": children in content order.
class CompositeBehaviourTreeNodeDescription final : public BehaviourTreeNodeDescription {
public:
    explicit CompositeBehaviourTreeNodeDescription(const RawNodePtr& node);
    const std::vector<std::shared_ptr<const IBehaviourTreeNodeDescription>>& Nodes() const { return _nodes; }

private:
    std::vector<std::shared_ptr<const IBehaviourTreeNodeDescription>> _nodes;
};

// Base of the single-child decorators: "node", required.
class WrappedBehaviourTreeNodeDescription : public BehaviourTreeNodeDescription {
public:
    explicit WrappedBehaviourTreeNodeDescription(const RawNodePtr& node);
    const std::shared_ptr<const IBehaviourTreeNodeDescription>& Node() const { return _node; }

private:
    std::shared_ptr<const IBehaviourTreeNodeDescription> _node;
};

class CounterBehaviourTreeNodeDescription final : public WrappedBehaviourTreeNodeDescription {
public:
    explicit CounterBehaviourTreeNodeDescription(const RawNodePtr& node);
    std::int32_t Count() const { return _count; }

private:
    std::int32_t _count;
};

// "node": an id of "behaviour_tree_nodes".
class ExternalTreeNodeDescription final : public BehaviourTreeNodeDescription {
public:
    explicit ExternalTreeNodeDescription(const RawNodePtr& node);
    const std::string& BehaviourId() const { return _behaviourId; }

private:
    std::string _behaviourId;
};

class NullBehaviourTreeNode final : public BehaviourTreeNode<NullBehaviourTreeNodeDescription> {
public:
    using BehaviourTreeNode::BehaviourTreeNode;
    void Init() override {}
    EBehaviourTreeNodeResult Run(Player&, LocationModel&, CharacterModel&) override {
        return EBehaviourTreeNodeResult::SUCCESS;
    }
};

// Runs every child every tick, without stopping early: FAIL outranks RUNNING, which outranks
// SUCCESS.
class CompositeBehaviourTreeNode final : public BehaviourTreeNode<CompositeBehaviourTreeNodeDescription> {
public:
    explicit CompositeBehaviourTreeNode(std::shared_ptr<const IBehaviourTreeNodeDescription> description);
    static void CheckBuild(const std::shared_ptr<const IBehaviourTreeNodeDescription>& description);
    void Init() override;
    EBehaviourTreeNodeResult Run(Player& player, LocationModel& location, CharacterModel& owner) override;

private:
    std::vector<std::shared_ptr<IBehaviourTreeNode>> _nodes;
};

// A decorator that forwards to its one child; subclasses change what they need.
template <class D>
class WrappedBehaviourTreeNode : public BehaviourTreeNode<D> {
public:
    explicit WrappedBehaviourTreeNode(std::shared_ptr<const IBehaviourTreeNodeDescription> description)
        : BehaviourTreeNode<D>(std::move(description)), _node(BuildTreeNode(this->Description().Node())) {}
    static void CheckBuild(const std::shared_ptr<const IBehaviourTreeNodeDescription>& description) {
        CheckTreeNode(DescriptionAs<D>(*description).Node());
    }
    void Init() override { _node->Init(); }
    EBehaviourTreeNodeResult Run(Player& player, LocationModel& location, CharacterModel& owner) override {
        return _node->Run(player, location, owner);
    }

protected:
    IBehaviourTreeNode& Child() { return *_node; }

private:
    std::shared_ptr<IBehaviourTreeNode> _node;
};

// Runs its child on at most "count" ticks after each Init, then gives SUCCESS without it.
class CounterBehaviourTreeNode final : public WrappedBehaviourTreeNode<CounterBehaviourTreeNodeDescription> {
public:
    using WrappedBehaviourTreeNode::WrappedBehaviourTreeNode;
    void Init() override;
    EBehaviourTreeNodeResult Run(Player& player, LocationModel& location, CharacterModel& owner) override;

private:
    std::int32_t _counted = 0;
};

// A fresh node built from an entry of "behaviour_tree_nodes", so no two places share its state.
class ExternalTreeNode final : public BehaviourTreeNode<ExternalTreeNodeDescription> {
public:
    explicit ExternalTreeNode(std::shared_ptr<const IBehaviourTreeNodeDescription> description);
    static void CheckBuild(const std::shared_ptr<const IBehaviourTreeNodeDescription>& description);
    void Init() override { _node->Init(); }
    EBehaviourTreeNodeResult Run(Player& player, LocationModel& location, CharacterModel& owner) override {
        return _node->Run(player, location, owner);
    }

private:
    std::shared_ptr<IBehaviourTreeNode> _node;
};

}  // namespace game
