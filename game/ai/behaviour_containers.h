/*
 * Each container ties a content entry's id to one typed description built from the entry's node.
 * The constructor hands id and node to the Description base, then calls the Build function of its
 * family, so a node that cannot be built fails the entry's construction. Readers go through the
 * interfaces and get a shared pointer to a const record, from which runtime objects are built
 * later.
 */
#pragma once

#include <memory>
#include <string>

#include "game/ai/behaviour.h"
#include "game/ai/behaviour_condition.h"
#include "game/ai/behaviour_tree_node.h"

namespace game {

// The entries of the content tables "behaviours", "behaviour_tree_nodes" and
// "behaviour_tree_conditions": each entry's node is one typed description.

class IBehaviourContainer : public virtual IDescription {
public:
    virtual const std::shared_ptr<const IBehaviourDescription>& Behaviour() const = 0;
};

class IBehaviourTreeNodeDescriptionContainer : public virtual IDescription {
public:
    virtual const std::shared_ptr<const IBehaviourTreeNodeDescription>& BehaviourTreeNodeDescription() const = 0;
};

class IBehaviourNodeConditionDescriptionContainer : public virtual IDescription {
public:
    virtual const std::shared_ptr<const IBehaviourNodeConditionDescription>& BehaviourNodeConditionDescription()
        const = 0;
};

class BehaviourContainer final : public Description, public virtual IBehaviourContainer {
public:
    // The same node feeds both the base and the behaviour builder, so the entry and its behaviour
    // description share one record.
    BehaviourContainer(std::string id, const RawNodePtr& node)
        : Description(std::move(id), node), _behaviour(BuildBehaviourDescription(node)) {}
    // Returned by reference: copy the pointer to keep the description beyond the container's life.
    const std::shared_ptr<const IBehaviourDescription>& Behaviour() const override { return _behaviour; }

private:
    std::shared_ptr<const IBehaviourDescription> _behaviour;
};

class BehaviourTreeNodeDescriptionContainer final : public Description,
                                                    public virtual IBehaviourTreeNodeDescriptionContainer {
public:
    BehaviourTreeNodeDescriptionContainer(std::string id, const RawNodePtr& node)
        : Description(std::move(id), node), _node(BuildTreeNodeDescription(node)) {}
    const std::shared_ptr<const IBehaviourTreeNodeDescription>& BehaviourTreeNodeDescription() const override {
        return _node;
    }

private:
    std::shared_ptr<const IBehaviourTreeNodeDescription> _node;
};

class BehaviourNodeConditionDescriptionContainer final : public Description,
                                                         public virtual IBehaviourNodeConditionDescriptionContainer {
public:
    // The base is initialised before the member and has taken the moved id, so the condition's id
    // must be read back through Description::Id(); the parameter may be empty by then.
    BehaviourNodeConditionDescriptionContainer(std::string id, const RawNodePtr& node)
        : Description(std::move(id), node), _condition(BuildConditionDescription(Description::Id(), node)) {}
    const std::shared_ptr<const IBehaviourNodeConditionDescription>& BehaviourNodeConditionDescription()
        const override {
        return _condition;
    }

private:
    std::shared_ptr<const IBehaviourNodeConditionDescription> _condition;
};

}  // namespace game
