#pragma once

#include <string>

#include "game/ai/nodes/targeting_nodes.h"

namespace game {

// ---- descriptions

// "item": the id of the stack to use.
class UseItemTreeNodeDescription final : public BehaviourTreeNodeDescription {
public:
    explicit UseItemTreeNodeDescription(const RawNodePtr& node);
    const std::string& Item() const { return _item; }

private:
    std::string _item;
};

class CleanOutInventoryTargetTreeNodeDescription final : public BehaviourTreeNodeDescription {
public:
    using BehaviourTreeNodeDescription::BehaviourTreeNodeDescription;
};

class TakeLootTreeNodeDescription final : public BehaviourTreeNodeDescription {
public:
    using BehaviourTreeNodeDescription::BehaviourTreeNodeDescription;
};

class TakeChestLootTreeNodeDescription final : public BehaviourTreeNodeDescription {
public:
    using BehaviourTreeNodeDescription::BehaviourTreeNodeDescription;
};

class ClearLootTargetTreeNodeDescription final : public BehaviourTreeNodeDescription {
public:
    using BehaviourTreeNodeDescription::BehaviourTreeNodeDescription;
};

class ChooseLootTypeTreeNodeDescription final : public BehaviourTreeNodeDescription {
public:
    using BehaviourTreeNodeDescription::BehaviourTreeNodeDescription;
};

class TakeCorpseLootTreeNodeDescription final : public BehaviourTreeNodeDescription {
public:
    using BehaviourTreeNodeDescription::BehaviourTreeNodeDescription;
};

class UnlockLootTreeNodeDescription final : public BehaviourTreeNodeDescription {
public:
    using BehaviourTreeNodeDescription::BehaviourTreeNodeDescription;
};

class UnlockBuildingLootTreeNodeDescription final : public BehaviourTreeNodeDescription {
public:
    using BehaviourTreeNodeDescription::BehaviourTreeNodeDescription;
};

// ---- nodes

// Uses the first stack of the item with an amount, worn goods before carried ones.
class UseItemTreeNode final : public StatelessTreeNode<UseItemTreeNodeDescription> {
public:
    using StatelessTreeNode::StatelessTreeNode;
    EBehaviourTreeNodeResult Run(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// Empties the player's bag and equipment.
class CleanOutInventoryTargetTreeNode final : public StatelessTreeNode<CleanOutInventoryTargetTreeNodeDescription> {
public:
    using StatelessTreeNode::StatelessTreeNode;
    EBehaviourTreeNodeResult Run(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// The three take nodes empty their source into the owner by the taking rules: a better weapon or
// armour piece replaces the worn one, a medic stack goes into the bag, anything else stays.
class TakeLootTreeNode final : public StatelessTreeNode<TakeLootTreeNodeDescription> {
public:
    using StatelessTreeNode::StatelessTreeNode;
    EBehaviourTreeNodeResult Run(Player& player, LocationModel& location, CharacterModel& owner) override;
};

class TakeChestLootTreeNode final : public StatelessTreeNode<TakeChestLootTreeNodeDescription> {
public:
    using StatelessTreeNode::StatelessTreeNode;
    EBehaviourTreeNodeResult Run(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// A corpse is no chest: nothing is recorded as looted, the loot target is cleared.
class TakeCorpseLootTreeNode final : public StatelessTreeNode<TakeCorpseLootTreeNodeDescription> {
public:
    using StatelessTreeNode::StatelessTreeNode;
    EBehaviourTreeNodeResult Run(Player& player, LocationModel& location, CharacterModel& owner) override;
};

class ClearLootTargetTreeNode final : public StatelessTreeNode<ClearLootTargetTreeNodeDescription> {
public:
    using StatelessTreeNode::StatelessTreeNode;
    EBehaviourTreeNodeResult Run(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// The nearer of the nearest unlooted loot object and chest point inside the white zone; a kind
// whose count is used up is not chosen.
class ChooseLootTypeTreeNode final : public StatelessTreeNode<ChooseLootTypeTreeNodeDescription> {
public:
    using StatelessTreeNode::StatelessTreeNode;
    EBehaviourTreeNodeResult Run(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// Queues the timed unlock of the nearest unlooted loot object and reports SUCCESS at once.
class UnlockLootTreeNode final : public StatelessTreeNode<UnlockLootTreeNodeDescription> {
public:
    using StatelessTreeNode::StatelessTreeNode;
    EBehaviourTreeNodeResult Run(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// Queues the timed unlock of the container under the loot target while a chest point is unlooted.
class UnlockBuildingLootTreeNode final : public StatelessTreeNode<UnlockBuildingLootTreeNodeDescription> {
public:
    using StatelessTreeNode::StatelessTreeNode;
    EBehaviourTreeNodeResult Run(Player& player, LocationModel& location, CharacterModel& owner) override;
};

}  // namespace game
