#pragma once

namespace game {

class FactoryBuilder;

// The behaviour and target-selector families, in their place among the families.
void RegisterBehaviours(FactoryBuilder& factory);
// The condition, tree-node and point-of-interest families, registered together later.
void RegisterBehaviourNodes(FactoryBuilder& factory);

}  // namespace game
