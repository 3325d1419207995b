#include "game/ai/register_behaviours.h"

#include "game/ai/behaviours.h"
#include "game/ai/logic_conditions.h"
#include "game/ai/structural_tree_nodes.h"

namespace game {

// Within a family the rows keep the order of the full vocabulary; the kinds of the fixed
// behaviours, selectors and the world-reading nodes join in their places as they are built.
void RegisterBehaviours(FactoryBuilder& factory) {
    factory.AddVariant<IBehaviourDescription, BehaviourDescription>("null");
    factory.AddVariant<IBehaviourDescription, ExternalBehaviourDescription>("external");
    factory.AddVariant<IBehaviourDescription, StateMachineBehaviourDescription>("state_machine");

    factory.AddVariant<IBehaviour, NullBehaviour>("null");
    factory.AddVariant<IBehaviour, ExternalBehaviour>("external");
    factory.AddVariant<IBehaviour, StateMachineBehaviour>("state_machine");
}

void RegisterBehaviourNodes(FactoryBuilder& factory) {
    factory.AddVariant<IBehaviourNodeConditionDescription, FalseBehaviourNodeConditionDescription>("false");
    factory.AddVariant<IBehaviourNodeConditionDescription, TrueBehaviourNodeConditionDescription>("true");
    factory.AddVariant<IBehaviourNodeConditionDescription, AndBehaviourNodeConditionDescription>("and");
    factory.AddVariant<IBehaviourNodeConditionDescription, OrBehaviourNodeConditionDescription>("or");
    factory.AddVariant<IBehaviourNodeConditionDescription, NotBehaviourNodeConditionDescription>("not");
    factory.AddVariant<IBehaviourNodeConditionDescription, ExternalNodeConditionDescription>("external");

    factory.AddVariant<IBehaviourNodeCondition, FalseBehaviourNodeCondition>("false");
    factory.AddVariant<IBehaviourNodeCondition, TrueBehaviourNodeCondition>("true");
    factory.AddVariant<IBehaviourNodeCondition, AndBehaviourNodeCondition>("and");
    factory.AddVariant<IBehaviourNodeCondition, OrBehaviourNodeCondition>("or");
    factory.AddVariant<IBehaviourNodeCondition, NotBehaviourNodeCondition>("not");
    factory.AddVariant<IBehaviourNodeCondition, ExternalNodeCondition>("external");

    factory.AddVariant<IBehaviourTreeNodeDescription, NullBehaviourTreeNodeDescription>("null");
    factory.AddVariant<IBehaviourTreeNodeDescription, CompositeBehaviourTreeNodeDescription>("composite");
    factory.AddVariant<IBehaviourTreeNodeDescription, CounterBehaviourTreeNodeDescription>("counter");
    factory.AddVariant<IBehaviourTreeNodeDescription, ExternalTreeNodeDescription>("external");

    factory.AddVariant<IBehaviourTreeNode, NullBehaviourTreeNode>("null");
    factory.AddVariant<IBehaviourTreeNode, CompositeBehaviourTreeNode>("composite");
    factory.AddVariant<IBehaviourTreeNode, CounterBehaviourTreeNode>("counter");
    factory.AddVariant<IBehaviourTreeNode, ExternalTreeNode>("external");
}

}  // namespace game
