/*
 * Builds and runs the tree nodes that hold other nodes. Descriptions are built recursively from
 * raw nodes, and runnable nodes are then built from those descriptions, with the factory choosing
 * the class by type at each step. Init passes down through the children to reset their state, and
 * Run then passes down the same way on each tick. The check functions walk the same structure as
 * the builders without creating nodes.
 */
#include "game/ai/structural_tree_nodes.h"

#include "game/ai/behaviour_containers.h"
#include "game/core/references.h"
#include "game/rules/rule_services.h"

namespace game {

std::shared_ptr<IBehaviourTreeNodeDescription> BuildTreeNodeDescription(const RawNodePtr& node) {
    return BuildTyped<IBehaviourTreeNodeDescription>(node);
}

std::shared_ptr<IBehaviourTreeNode> BuildTreeNode(
    const std::shared_ptr<const IBehaviourTreeNodeDescription>& description) {
    return FactoryManager::Factory().Build<IBehaviourTreeNode>(description->Type(), description);
}

void CheckTreeNode(const std::shared_ptr<const IBehaviourTreeNodeDescription>& description) {
    FactoryManager::Factory().Check<IBehaviourTreeNode>(description->Type(), description);
}

CompositeBehaviourTreeNodeDescription::CompositeBehaviourTreeNodeDescription(const RawNodePtr& node)
    : BehaviourTreeNodeDescription(node) {
    const auto* children = GetNodeListView(node, "nodes");
    // A missing "nodes" list is accepted: the composite then has no children and its Run gives
    // SUCCESS.
    if (!children) return;
    _nodes.reserve(children->Size());
    for (const auto& child : *children) _nodes.push_back(BuildTreeNodeDescription(NodeRefOrNull(child)));
}

WrappedBehaviourTreeNodeDescription::WrappedBehaviourTreeNodeDescription(const RawNodePtr& node)
    : BehaviourTreeNodeDescription(node), _node(BuildTreeNodeDescription(GetNodeRef(node, "node"))) {}

// A missing "count" reads as 0, and then the child is not run at all.
CounterBehaviourTreeNodeDescription::CounterBehaviourTreeNodeDescription(const RawNodePtr& node)
    : WrappedBehaviourTreeNodeDescription(node), _count(GetInt(node, "count", 0)) {}

// Here "node" is an id string, not a nested node. It is resolved only when the tree node is built
// or checked, so the entry need not exist yet while descriptions are being read.
ExternalTreeNodeDescription::ExternalTreeNodeDescription(const RawNodePtr& node)
    : BehaviourTreeNodeDescription(node), _behaviourId(GetString(node, "node", "")) {}

CompositeBehaviourTreeNode::CompositeBehaviourTreeNode(std::shared_ptr<const IBehaviourTreeNodeDescription> description)
    : BehaviourTreeNode(std::move(description)) {
    _nodes.reserve(Description().Nodes().size());
    for (const auto& child : Description().Nodes()) _nodes.push_back(BuildTreeNode(child));
}

void CompositeBehaviourTreeNode::CheckBuild(const std::shared_ptr<const IBehaviourTreeNodeDescription>& description) {
    for (const auto& child : DescriptionAs<CompositeBehaviourTreeNodeDescription>(*description).Nodes())
        CheckTreeNode(child);
}

void CompositeBehaviourTreeNode::Init() {
    for (const auto& node : _nodes) node->Init();
}

EBehaviourTreeNodeResult CompositeBehaviourTreeNode::Run(Player& player, LocationModel& location,
                                                         CharacterModel& owner) {
    // Starting at SUCCESS lets an empty composite succeed. For children giving RUNNING, FAIL,
    // RUNNING the result becomes RUNNING, then FAIL, and stays FAIL.
    auto result = EBehaviourTreeNodeResult::SUCCESS;
    for (const auto& node : _nodes) {
        const auto child = node->Run(player, location, owner);
        if (child == EBehaviourTreeNodeResult::FAIL)
            result = EBehaviourTreeNodeResult::FAIL;
        else if (child == EBehaviourTreeNodeResult::RUNNING && result != EBehaviourTreeNodeResult::FAIL)
            result = EBehaviourTreeNodeResult::RUNNING;
    }
    return result;
}

void CounterBehaviourTreeNode::Init() {
    Child().Init();
    _counted = 0;
}

EBehaviourTreeNodeResult CounterBehaviourTreeNode::Run(Player& player, LocationModel& location,
                                                       CharacterModel& owner) {
    // Ticks are counted whatever the child returns. With a count of 2, two ticks give the child's
    // result and the third gives SUCCESS, even if the child was still RUNNING.
    if (_counted >= Description().Count()) return EBehaviourTreeNodeResult::SUCCESS;
    ++_counted;
    return Child().Run(player, location, owner);
}

ExternalTreeNode::ExternalTreeNode(std::shared_ptr<const IBehaviourTreeNodeDescription> description)
    : BehaviourTreeNode(std::move(description)) {
    const auto& id = Description().BehaviourId();
    // The guard must stay in scope during the nested build, because an external node inside the
    // entry opens its own guard meanwhile. An entry leading back to itself would otherwise recurse
    // without end.
    ExternalChainGuard guard("behaviour_tree_nodes", id);
    _node = BuildTreeNode(References::Instance().BehaviourTreeNodes().At(id)->BehaviourTreeNodeDescription());
}

void ExternalTreeNode::CheckBuild(const std::shared_ptr<const IBehaviourTreeNodeDescription>& description) {
    const auto& id = DescriptionAs<ExternalTreeNodeDescription>(*description).BehaviourId();
    // Held across the nested check for the same reason as in the constructor.
    ExternalChainGuard guard("behaviour_tree_nodes", id);
    CheckTreeNode(References::Instance().BehaviourTreeNodes().At(id)->BehaviourTreeNodeDescription());
}

}  // namespace game
