/*
 * Behaviours go from content to runtime objects in two stages: descriptions are parsed and their
 * state names checked first, then BuildBehaviour creates the stateful objects from them. A state
 * machine builds all its states, links their transitions by pointer and enters the start state;
 * each Update then runs the current state and enters whatever state it returns. The CheckBuild
 * functions walk the same descriptions as the constructors without creating runtime objects.
 */
#include "game/ai/behaviours.h"

#include "game/ai/behaviour_containers.h"
#include "game/core/references.h"
#include "game/rules/rule_services.h"

namespace game {

std::shared_ptr<IBehaviourDescription> BuildBehaviourDescription(const RawNodePtr& node) {
    return BuildTyped<IBehaviourDescription>(node);
}

// The description's own type is the key, so it also decides which runtime class receives it. The
// pointer is dereferenced here and must not be null.
std::shared_ptr<IBehaviour> BuildBehaviour(const std::shared_ptr<const IBehaviourDescription>& description) {
    return FactoryManager::Factory().Build<IBehaviour>(description->Type(), description);
}

void CheckBehaviour(const std::shared_ptr<const IBehaviourDescription>& description) {
    FactoryManager::Factory().Check<IBehaviour>(description->Type(), description);
}

// Only the name is stored; the entry is looked up when the behaviour is built or checked, so this
// record can be read before the entry it names.
ExternalBehaviourDescription::ExternalBehaviourDescription(const RawNodePtr& node)
    : BehaviourDescription(node), _behaviourId(GetString(node, "id", "")) {}

BehaviourNodeDescription::BehaviourNodeDescription(std::string name, const RawNodePtr& node)
    : Description(std::move(name), node), _checkBefore(GetBool(node, "check_before", false)) {
    const auto& transitions = GetNodeRef(node, "transitions");
    if (!transitions) throw engine::NullReferenceError("the \"transitions\" of a state are null");
    _transitions.reserve(transitions->Size());
    // The target's name doubles as the guard's id. Content order is kept because it later decides
    // which guard wins.
    for (const auto& [target, value] : *transitions)
        _transitions.emplace_back(target, BuildConditionDescription(target, NodeRefOrNull(value)));
    _behaviourTree = BuildTreeNodeDescription(GetNodeRef(node, "behaviour_tree"));
}

StateMachineBehaviourDescription::StateMachineBehaviourDescription(const RawNodePtr& node)
    : BehaviourDescription(node), _startNode(GetString(node, "start_node", "")) {
    const auto& nodes = GetNodeRef(node, "nodes");
    if (!nodes) throw engine::NullReferenceError("the \"nodes\" of a state machine are null");
    _nodes.Reserve(nodes->Size());
    for (const auto& [name, value] : *nodes)
        _nodes.Set(name, std::make_shared<const BehaviourNodeDescription>(name, NodeRefOrNull(value)));
    // A missing "start_node" reads as an empty name, which is refused here unless a state really
    // has that name.
    if (!_nodes.ContainsKey(_startNode))
        throw engine::KeyNotFoundError("the \"start_node\" \"" + _startNode + "\" is not a state of the machine");
    // This needs a second pass: a transition may name a state that comes later in "nodes", so
    // targets can be judged only once the map is full.
    for (const auto& [name, state] : _nodes)
        for (const auto& [target, condition] : state->Transitions())
            if (!_nodes.ContainsKey(target))
                throw engine::KeyNotFoundError("the state \"" + name + "\" has a transition to \"" + target +
                                               "\", which is not a state of the machine");
}

ExternalBehaviour::ExternalBehaviour(std::shared_ptr<const IBehaviourDescription> description)
    : Behaviour(std::move(description)) {
    const auto& id = Description().BehaviourId();
    // The guard is a local that outlives the nested build below, so an entry leading to another
    // external behaviour creates its own guard while this one still stands.
    ExternalChainGuard guard("behaviours", id);
    _behaviour = BuildBehaviour(References::Instance().Behaviours().At(id)->Behaviour());
}

void ExternalBehaviour::CheckBuild(const std::shared_ptr<const IBehaviourDescription>& description) {
    const auto& id = DescriptionAs<ExternalBehaviourDescription>(*description).BehaviourId();
    ExternalChainGuard guard("behaviours", id);
    CheckBehaviour(References::Instance().Behaviours().At(id)->Behaviour());
}

BehaviourNode::BehaviourNode(std::shared_ptr<const BehaviourNodeDescription> description)
    : _description(std::move(description)) {
    _transitions.reserve(_description->Transitions().size());
    // Targets stay null until Link, since the states they point to may not exist yet.
    for (const auto& [target, condition] : _description->Transitions())
        _transitions.push_back({BuildCondition(condition), nullptr});
    _behaviourTree = BuildTreeNode(_description->BehaviourTree());
}

void BehaviourNode::CheckBuild(const BehaviourNodeDescription& description) {
    for (const auto& [target, condition] : description.Transitions()) CheckCondition(condition);
    CheckTreeNode(description.BehaviourTree());
}

// The description has made sure already that every target is a state of the machine.
void BehaviourNode::Link(const engine::OrderedMap<std::unique_ptr<BehaviourNode>>& states) {
    // The runtime transitions were filled from this same list in the same order, so index i names
    // the same transition in both.
    const auto& targets = _description->Transitions();
    for (std::size_t i = 0; i < _transitions.size(); ++i) _transitions[i].target = states.At(targets[i].first).get();
}

void BehaviourNode::Init() {
    for (const auto& transition : _transitions) transition.condition->Init();
    _behaviourTree->Init();
}

// With "check_before" a step that leaves the state does not run its tree. Otherwise the tree runs
// first, even on the step that leaves, and the guards see what it has done.
BehaviourNode* BehaviourNode::Update(double deltaTime, Player& player, LocationModel& location, CharacterModel& owner) {
    if (_description->CheckBefore()) {
        auto* next = CheckTransitions(deltaTime, player, location, owner);
        if (!next) _behaviourTree->Run(player, location, owner);
        return next;
    }
    _behaviourTree->Run(player, location, owner);
    return CheckTransitions(deltaTime, player, location, owner);
}

BehaviourNode* BehaviourNode::CheckTransitions(double deltaTime, Player& player, LocationModel& location,
                                               CharacterModel& owner) {
    // For three guards and a step of 0.5 where the second holds, all three advance by 0.5, the
    // second's target is returned and the third is never checked.
    for (const auto& transition : _transitions) transition.condition->Update(deltaTime, player, location, owner);
    for (const auto& transition : _transitions)
        if (transition.condition->Check(player, location, owner)) return transition.target;
    return nullptr;
}

StateMachineBehaviour::StateMachineBehaviour(std::shared_ptr<const IBehaviourDescription> description)
    : Behaviour(std::move(description)) {
    _nodes.Reserve(Description().Nodes().Size());
    for (const auto& [name, state] : Description().Nodes()) _nodes.Set(name, std::make_unique<BehaviourNode>(state));
    // Linking waits until the map holds every state. The pointers stay good because each state is
    // a separate heap object owned by the map for the machine's life.
    for (const auto& [name, state] : _nodes) state->Link(_nodes);
    Enter(*_nodes.At(Description().StartNode()));
}

// The description has made sure already that every state it can enter is one of its own.
void StateMachineBehaviour::CheckBuild(const std::shared_ptr<const IBehaviourDescription>& description) {
    for (const auto& [name, state] : DescriptionAs<StateMachineBehaviourDescription>(*description).Nodes())
        BehaviourNode::CheckBuild(*state);
}

void StateMachineBehaviour::Update(double deltaTime, Player& player, LocationModel& location,
                                   CharacterModel& character) {
    // At most one transition is followed per step; null leaves the current state and its progress
    // alone.
    if (auto* next = _current->Update(deltaTime, player, location, character)) Enter(*next);
}

// Only the start state is initialised here; the others are initialised when they are next entered.
void StateMachineBehaviour::Reset() { Enter(*_nodes.At(Description().StartNode())); }

void StateMachineBehaviour::Enter(BehaviourNode& state) {
    _current = &state;
    _current->Init();
}

}  // namespace game
