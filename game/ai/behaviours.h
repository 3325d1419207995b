#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/ordered_map.h"
#include "game/ai/behaviour.h"
#include "game/ai/behaviour_condition.h"
#include "game/ai/behaviour_tree_node.h"

namespace game {

// Base of every behaviour description (and the "null" behaviour's own): a typed record without
// an id.
class BehaviourDescription : public TypedDescription, public virtual IBehaviourDescription {
public:
    explicit BehaviourDescription(const RawNodePtr& node) : TypedDescription("", node) {}
};

// "id": an entry of "behaviours".
class ExternalBehaviourDescription final : public BehaviourDescription {
public:
    explicit ExternalBehaviourDescription(const RawNodePtr& node);
    const std::string& BehaviourId() const { return _behaviourId; }

private:
    std::string _behaviourId;
};

// One state of a machine: its id is the state's name.
class BehaviourNodeDescription final : public Description {
public:
    using Transition = std::pair<std::string, std::shared_ptr<const IBehaviourNodeConditionDescription>>;

    BehaviourNodeDescription(std::string name, const RawNodePtr& node);
    bool CheckBefore() const { return _checkBefore; }
    // Target state names with their guards, in content order.
    const std::vector<Transition>& Transitions() const { return _transitions; }
    const std::shared_ptr<const IBehaviourTreeNodeDescription>& BehaviourTree() const { return _behaviourTree; }

private:
    bool _checkBefore;
    std::vector<Transition> _transitions;
    std::shared_ptr<const IBehaviourTreeNodeDescription> _behaviourTree;
};

// "start_node" and "nodes". Every state a machine can enter must be one of its own: a start or a
// transition naming another fails the load rather than every later step of the bot.
class StateMachineBehaviourDescription final : public BehaviourDescription {
public:
    explicit StateMachineBehaviourDescription(const RawNodePtr& node);
    const std::string& StartNode() const { return _startNode; }
    const engine::OrderedMap<std::shared_ptr<const BehaviourNodeDescription>>& Nodes() const { return _nodes; }

private:
    std::string _startNode;
    engine::OrderedMap<std::shared_ptr<const BehaviourNodeDescription>> _nodes;
};

// Base of every runtime behaviour: keeps its description as the class it was built for.
template <class D>
class Behaviour : public IBehaviour {
public:
    explicit Behaviour(std::shared_ptr<const IBehaviourDescription> description)
        : _description(DescriptionAs<D>(std::move(description))) {}
    // What the constructor refuses; a subclass that builds more from its description hides it.
    static void CheckBuild(const std::shared_ptr<const IBehaviourDescription>& description) {
        DescriptionAs<D>(*description);
    }
    const D& Description() const override { return *_description; }
    void Reset() override {}

private:
    std::shared_ptr<const D> _description;
};

class NullBehaviour final : public Behaviour<BehaviourDescription> {
public:
    using Behaviour::Behaviour;
    void Update(double, Player&, LocationModel&, CharacterModel&) override {}
};

// A fresh behaviour built from an entry of "behaviours", so no two characters share its state.
class ExternalBehaviour final : public Behaviour<ExternalBehaviourDescription> {
public:
    explicit ExternalBehaviour(std::shared_ptr<const IBehaviourDescription> description);
    static void CheckBuild(const std::shared_ptr<const IBehaviourDescription>& description);
    void Update(double deltaTime, Player& player, LocationModel& location, CharacterModel& character) override {
        _behaviour->Update(deltaTime, player, location, character);
    }
    void Reset() override { _behaviour->Reset(); }

private:
    std::shared_ptr<IBehaviour> _behaviour;
};

// One state at run time: its guards and its tree.
class BehaviourNode final : public IBehaviourNode {
public:
    explicit BehaviourNode(std::shared_ptr<const BehaviourNodeDescription> description);
    static void CheckBuild(const BehaviourNodeDescription& description);
    // Points every transition at its target among the machine's states, once they are all built,
    // so that a step follows a transition without looking its name up.
    void Link(const engine::OrderedMap<std::unique_ptr<BehaviourNode>>& states);
    const std::string& Name() const { return _description->Id(); }
    void Init() override;
    BehaviourNode* Update(double deltaTime, Player& player, LocationModel& location, CharacterModel& owner) override;

private:
    struct Transition {
        std::shared_ptr<IBehaviourNodeCondition> condition;
        BehaviourNode* target = nullptr;  // a state of the same machine, set by Link
    };

    // Every guard's Update first, then the checks in order: the first that holds gives the next
    // state; null when none does.
    BehaviourNode* CheckTransitions(double deltaTime, Player& player, LocationModel& location, CharacterModel& owner);

    std::shared_ptr<const BehaviourNodeDescription> _description;
    std::vector<Transition> _transitions;
    std::shared_ptr<IBehaviourTreeNode> _behaviourTree;
};

// Runs the current state's tree and follows its transitions. Entering a state (also the current
// one again) initialises it at once; its tree first runs on the next step.
class StateMachineBehaviour final : public Behaviour<StateMachineBehaviourDescription> {
public:
    explicit StateMachineBehaviour(std::shared_ptr<const IBehaviourDescription> description);
    static void CheckBuild(const std::shared_ptr<const IBehaviourDescription>& description);
    void Update(double deltaTime, Player& player, LocationModel& location, CharacterModel& character) override;
    void Reset() override;
    const std::string& CurrentNode() const { return _current->Name(); }

private:
    void Enter(BehaviourNode& state);

    engine::OrderedMap<std::unique_ptr<BehaviourNode>> _nodes;
    BehaviourNode* _current = nullptr;
};

}  // namespace game
