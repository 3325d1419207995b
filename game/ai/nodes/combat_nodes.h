#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/ai/nodes/targeting_nodes.h"
#include "game/ai/started_action.h"
#include "game/ai/weighted_choice.h"
#include "game/location/spawns/location_spawn_position.h"
#include "game/rules/reward.h"

namespace game {

class WeaponDescription;

// ---- descriptions

class FakeAttackTreeNodeDescription final : public BehaviourTreeNodeDescription {
public:
    using BehaviourTreeNodeDescription::BehaviourTreeNodeDescription;
};

class ClearActionsBehaviourTreeNodeDescription final : public BehaviourTreeNodeDescription {
public:
    using BehaviourTreeNodeDescription::BehaviourTreeNodeDescription;
};

// "weapons" (required): weapon id → weight, in content order.
class SwitchWeaponTreeNodeDescription final : public BehaviourTreeNodeDescription {
public:
    explicit SwitchWeaponTreeNodeDescription(const RawNodePtr& node);
    const WeightedIds& Weapons() const { return _weapons; }
    float TotalWeightSum() const { return _totalWeightSum; }

private:
    WeightedIds _weapons;
    float _totalWeightSum;
};

// "enemy_health_courage", "worth_weapon_courage": when a weaker-armed bot still fights.
class FightDecisionTreeNodeDescription final : public BehaviourTreeNodeDescription {
public:
    explicit FightDecisionTreeNodeDescription(const RawNodePtr& node);
    float EnemyHealthCourage() const { return _enemyHealthCourage; }
    float WorthWeaponCourage() const { return _worthWeaponCourage; }

private:
    float _enemyHealthCourage;
    float _worthWeaponCourage;
};

class AttackTargetBehaviourTreeNodeDescription final : public BehaviourTreeNodeDescription {
public:
    using BehaviourTreeNodeDescription::BehaviourTreeNodeDescription;
};

// "strikes": weapon ids, one attack each, in order.
class ComboTreeNodeDescription final : public BehaviourTreeNodeDescription {
public:
    explicit ComboTreeNodeDescription(const RawNodePtr& node);
    const std::vector<std::string>& Strikes() const { return _strikes; }

private:
    std::vector<std::string> _strikes;
};

// "strikes" (required): weapon id → the chance that strike is made, in content order.
class RandomComboTreeNodeDescription final : public BehaviourTreeNodeDescription {
public:
    explicit RandomComboTreeNodeDescription(const RawNodePtr& node);
    const WeightedIds& StrikeProbabilities() const { return _strikeProbabilities; }

private:
    WeightedIds _strikeProbabilities;
};

// "avatar", "position" (required), "rotation", "parties", "behaviour", "amount", "reward" (built
// when it has an entry), "set_player_target".
class SpawnAvatarTreeNodeDescription final : public BehaviourTreeNodeDescription {
public:
    explicit SpawnAvatarTreeNodeDescription(const RawNodePtr& node);
    const std::string& Avatar() const { return _avatar; }
    const ILocationSpawnPosition& Position() const { return *_position; }
    float Rotation() const { return _rotation; }
    const std::vector<std::string>& Parties() const { return _parties; }
    const std::string& Behaviour() const { return _behaviour; }
    std::int32_t Amount() const { return _amount; }
    // Null when there is none.
    const IReward* Reward() const { return _reward.get(); }
    bool SetPlayerTarget() const { return _setPlayerTarget; }

private:
    std::string _avatar;
    std::shared_ptr<const ILocationSpawnPosition> _position;
    float _rotation;
    std::vector<std::string> _parties;
    std::string _behaviour;
    std::int32_t _amount;
    std::shared_ptr<const IReward> _reward;
    bool _setPlayerTarget;
};

// ---- nodes

// Swings at nothing: the view plays an attack, no hit is made.
class FakeAttackTreeNode final : public StatelessTreeNode<FakeAttackTreeNodeDescription> {
public:
    using StatelessTreeNode::StatelessTreeNode;
    EBehaviourTreeNodeResult Run(Player& player, LocationModel& location, CharacterModel& owner) override;
};

class ClearActionsBehaviourTreeNode final : public StatelessTreeNode<ClearActionsBehaviourTreeNodeDescription> {
public:
    using StatelessTreeNode::StatelessTreeNode;
    EBehaviourTreeNodeResult Run(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// A weighted draw of the default weapon; SUCCESS whatever it drew.
class SwitchWeaponTreeNode final : public StatelessTreeNode<SwitchWeaponTreeNodeDescription> {
public:
    using StatelessTreeNode::StatelessTreeNode;
    EBehaviourTreeNodeResult Run(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// Fight when better armed and armoured, or when the enemy is weak and the own weapon good
// enough; otherwise retreat.
class FightDecisionTreeNode final : public StatelessTreeNode<FightDecisionTreeNodeDescription> {
public:
    using StatelessTreeNode::StatelessTreeNode;
    EBehaviourTreeNodeResult Run(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// One attack on the target with the weapon in use per Init, then RUNNING until the queue is free.
class AttackTargetBehaviourTreeNode final : public BehaviourTreeNode<AttackTargetBehaviourTreeNodeDescription> {
public:
    using BehaviourTreeNode::BehaviourTreeNode;
    void Init() override { _action.Forget(); }
    EBehaviourTreeNodeResult Run(Player& player, LocationModel& location, CharacterModel& owner) override;

private:
    StartedAction _action;
};

// The queue side the two combos share: the strike in flight and the next one to make.
class ComboStrikes {
public:
    void Reset();
    // The last strike queued still heads the queue.
    bool Striking(const CharacterModel& owner) const;
    // Switches the default weapon to the strike's and queues its attack on the target.
    void Strike(Player& player, LocationModel& location, CharacterModel& owner, CharacterModel& target,
                const std::string& weaponId);
    std::size_t Index() const { return _currentActionIndex; }

private:
    std::shared_ptr<IEntityAction> _currentAction;
    std::size_t _currentActionIndex = 0;
};

// The strikes in order, one attack each; SUCCESS on the run after the last is queued.
class ComboTreeNode final : public BehaviourTreeNode<ComboTreeNodeDescription> {
public:
    using BehaviourTreeNode::BehaviourTreeNode;
    void Init() override { _strikes.Reset(); }
    EBehaviourTreeNodeResult Run(Player& player, LocationModel& location, CharacterModel& owner) override;

private:
    ComboStrikes _strikes;
};

// As "combo", but each strike is made only with its chance; the first one missed ends it.
class RandomComboTreeNode final : public BehaviourTreeNode<RandomComboTreeNodeDescription> {
public:
    using BehaviourTreeNode::BehaviourTreeNode;
    void Init() override;
    EBehaviourTreeNodeResult Run(Player& player, LocationModel& location, CharacterModel& owner) override;

private:
    ComboStrikes _strikes;
    bool _quit = false;
};

class SpawnAvatarTreeNode final : public StatelessTreeNode<SpawnAvatarTreeNodeDescription> {
public:
    using StatelessTreeNode::StatelessTreeNode;
    EBehaviourTreeNodeResult Run(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// The greatest worth among the weapons the character wears, starting from the floor; the floor
// when it wears none.
float WornWeaponWorth(const CharacterModel& character, float floor);

}  // namespace game
