/*
 * Builds the bots' combat tree nodes from their content and runs them: drawing a weapon, deciding
 * between fight and retreat, attacking once, striking in combos and spawning avatars. The
 * descriptions hold the content values, while the state between runs sits in the nodes, as a
 * started action or a ComboStrikes. Attacks go into the owner's action queue, and later runs look
 * at that queue to learn whether the attack is still going on. Init must come before a fresh
 * series of runs of the attack and combo nodes, since it forgets the last attack or strike.
 */
#include "game/ai/nodes/combat_nodes.h"

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "game/ai/bot_world.h"
#include "game/characters/character_model.h"
#include "game/characters/inventory/inventory_interfaces.h"
#include "game/characters/weapons/weapon_description.h"
#include "game/core/references.h"
#include "game/location/location_model.h"
#include "game/shell/profile/player.h"

namespace game {

float WornWeaponWorth(const CharacterModel& character, float floor) {
    float worth = floor;
    for (const auto& stack : IBotWorld::Instance().Equip(character).FindStacks("weapon", {})) {
        const float candidate = References::Instance().Weapons().At(stack->Id())->Worth();
        if (candidate > worth) worth = candidate;
    }
    return worth;
}

// The sum is taken from _weapons, so _weapons has to stay declared before _totalWeightSum: members
// are initialised in declaration order.
SwitchWeaponTreeNodeDescription::SwitchWeaponTreeNodeDescription(const RawNodePtr& node)
    : BehaviourTreeNodeDescription(node),
      _weapons(ReadWeightedIds(GetNodeRef(node, "weapons"))),
      _totalWeightSum(TotalWeight(_weapons)) {}

// With both keys left out, bravery needs an enemy health of 0 or less and an own weapon worth of
// at least 0.
FightDecisionTreeNodeDescription::FightDecisionTreeNodeDescription(const RawNodePtr& node)
    : BehaviourTreeNodeDescription(node),
      _enemyHealthCourage(GetFloat(node, "enemy_health_courage", 0.0f)),
      _worthWeaponCourage(GetFloat(node, "worth_weapon_courage", 0.0f)) {}

ComboTreeNodeDescription::ComboTreeNodeDescription(const RawNodePtr& node)
    : BehaviourTreeNodeDescription(node), _strikes(GetStringList(node, "strikes")) {}

// Each number is tested by itself as the chance of its strike, so no total is kept here, unlike
// for the weapon draw.
RandomComboTreeNodeDescription::RandomComboTreeNodeDescription(const RawNodePtr& node)
    : BehaviourTreeNodeDescription(node), _strikeProbabilities(ReadWeightedIds(GetNodeRef(node, "strikes"))) {}

SpawnAvatarTreeNodeDescription::SpawnAvatarTreeNodeDescription(const RawNodePtr& node)
    : BehaviourTreeNodeDescription(node),
      _avatar(GetString(node, "avatar", "")),
      _position(BuildTyped<ILocationSpawnPosition>(GetNodeRef(node, "position"))),
      _rotation(GetFloat(node, "rotation", 0.0f)),
      _parties(GetStringList(node, "parties")),
      _behaviour(GetString(node, "behaviour", "")),
      _amount(GetInt(node, "amount", 1)),
      _setPlayerTarget(GetBool(node, "set_player_target", false)) {
    // A missing or empty "reward" leaves _reward null, which Run tests before awarding.
    const auto reward = node->Contains("reward") ? GetNode(node, "reward") : nullptr;
    if (reward && !reward->Empty()) _reward = BuildTyped<IReward>(reward);
}

EBehaviourTreeNodeResult FakeAttackTreeNode::Run(Player&, LocationModel&, CharacterModel& owner) {
    IBotWorld::Instance().CallFakeAttackAnimation(owner);
    return EBehaviourTreeNodeResult::SUCCESS;
}

EBehaviourTreeNodeResult ClearActionsBehaviourTreeNode::Run(Player&, LocationModel&, CharacterModel& owner) {
    owner.Actions()->Clear();
    return EBehaviourTreeNodeResult::SUCCESS;
}

EBehaviourTreeNodeResult SwitchWeaponTreeNode::Run(Player&, LocationModel&, CharacterModel& owner) {
    // When the draw gives nothing the default weapon stays as it is, and the node still succeeds.
    if (const auto* weapon = DrawWeighted(Description().Weapons(), Description().TotalWeightSum())) {
        IBotWorld::Instance().SwitchDefaultWeapon(owner, *weapon);
        engine::Log::Info("Current weapon " + *weapon);
    }
    return EBehaviourTreeNodeResult::SUCCESS;
}

EBehaviourTreeNodeResult FightDecisionTreeNode::Run(Player& player, LocationModel& location, CharacterModel& owner) {
    auto& world = IBotWorld::Instance();
    if (!world.TargetPlayer(owner) && world.TargetIndex(owner).empty()) return EBehaviourTreeNodeResult::FAIL;
    const auto* target = CurrentTarget(player, location, owner);
    // Having a target set is not enough: the lookup can still come back empty, and then no
    // decision is written.
    if (!target) return EBehaviourTreeNodeResult::FAIL;

    // An unarmed side counts as -1000, so it falls far behind an armed one; when both are unarmed
    // the two values cancel out and the comparator alone decides.
    constexpr float NoWeapon = -1000;
    const double enemyHealth = world.StatAmount(*target, "health");
    const float worth = WornWeaponWorth(owner, NoWeapon);
    const double armour = world.StatAmount(owner, "armor");
    const float enemyWorth = WornWeaponWorth(*target, NoWeapon);
    const double enemyArmour = world.StatAmount(*target, "armor");
    // Both differences must be strictly positive. With worth 50, comparator 5 and enemy worth 52
    // the weapon side gives 3, but armour 20 against 20 with comparator 0 gives 0, so the bot is
    // not stronger.
    const bool stronger = worth + world.AdditionDmgComparator(owner) - enemyWorth > 0 &&
                          armour + world.AdditionDefComparator(owner) - enemyArmour > 0;
    const bool brave = enemyHealth <= Description().EnemyHealthCourage() && worth >= Description().WorthWeaponCourage();
    // Retreat is a result like Fight, not a failure: the choice is stored on the owner and the
    // node succeeds either way.
    world.SetBattleDecision(owner, stronger || brave ? BattleDecision::Fight : BattleDecision::Retreat);
    return EBehaviourTreeNodeResult::SUCCESS;
}

EBehaviourTreeNodeResult AttackTargetBehaviourTreeNode::Run(Player& player, LocationModel& location,
                                                            CharacterModel& owner) {
    auto& queue = *owner.Actions();
    std::shared_ptr<IEntityAction> attack;
    // An attack is prepared just when none is held since Init. Later runs skip this block, so
    // losing the target midway does not fail the node here.
    if (!_action.Action()) {
        if (StartedAction::IsBusy(queue)) return EBehaviourTreeNodeResult::FAIL;
        auto* target = CurrentTarget(player, location, owner);
        if (!target) return EBehaviourTreeNodeResult::FAIL;
        // The owner turns before the action is made, so the attack is built with the owner already
        // facing its target.
        FaceTarget(owner, *target);
        attack = IBotWorld::Instance().MakeAttackAction(owner, player, location, *target);
        if (!attack) return EBehaviourTreeNodeResult::FAIL;
    }
    return _action.RunUntilQueueFree(queue, [&attack] { return attack; });
}

void ComboStrikes::Reset() {
    _currentAction.reset();
    _currentActionIndex = 0;
}

bool ComboStrikes::Striking(const CharacterModel& owner) const {
    // Compares identity, not content. The null test keeps a combo without a strike from counting
    // as in flight, and holding the pointer keeps another action from getting the same address.
    return _currentAction && owner.Actions()->Peek() == _currentAction;
}

void ComboStrikes::Strike(Player& player, LocationModel& location, CharacterModel& owner, CharacterModel& target,
                          const std::string& weaponId) {
    auto& world = IBotWorld::Instance();
    const auto weapon = References::Instance().Weapons().At(weaponId);
    // The switch comes before the action is made, so the owner already has the strike's weapon as
    // default when its attack is built.
    world.SwitchDefaultWeapon(owner, weaponId);
    auto action = world.MakeWeaponAttackAction(owner, player, location, target, *weapon);
    action->Init();
    owner.Actions()->Add(action);
    _currentAction = std::move(action);
    // Advances on queueing, not on landing, so Index() names the next strike while this one is
    // still in flight.
    ++_currentActionIndex;
}

EBehaviourTreeNodeResult ComboTreeNode::Run(Player& player, LocationModel& location, CharacterModel& owner) {
    const auto& strikes = Description().Strikes();
    // Tested before the strike in flight, so the last strike is not waited for. With two strikes
    // the index goes 0, 1, 2, and the next run succeeds even if the second still heads the queue.
    // An empty list succeeds at once.
    if (_strikes.Index() >= strikes.size()) return EBehaviourTreeNodeResult::SUCCESS;
    if (_strikes.Striking(owner)) return EBehaviourTreeNodeResult::RUNNING;
    // Looked up anew for each strike, so a combo follows a change of target between strikes.
    auto* target = CurrentTarget(player, location, owner);
    if (!target) return EBehaviourTreeNodeResult::FAIL;
    FaceTarget(owner, *target);
    _strikes.Strike(player, location, owner, *target, strikes[_strikes.Index()]);
    return EBehaviourTreeNodeResult::RUNNING;
}

void RandomComboTreeNode::Init() {
    _strikes.Reset();
    _quit = false;
}

EBehaviourTreeNodeResult RandomComboTreeNode::Run(Player& player, LocationModel& location, CharacterModel& owner) {
    const auto& strikes = Description().StrikeProbabilities();
    if (_strikes.Index() >= strikes.size() || _quit) return EBehaviourTreeNodeResult::SUCCESS;
    if (_strikes.Striking(owner)) return EBehaviourTreeNodeResult::RUNNING;
    auto* target = CurrentTarget(player, location, owner);
    if (!target) return EBehaviourTreeNodeResult::FAIL;
    const auto& [weaponId, probability] = strikes[_strikes.Index()];
    // Rolled once per strike, after the previous one has left the head of the queue and a target
    // is found. With a chance of 0.3 a roll of 0.45 ends the combo and 0.2 strikes.
    if (engine::Random::Value() > probability) {
        // Remembered so that further runs keep succeeding without another roll until Init.
        _quit = true;
        return EBehaviourTreeNodeResult::SUCCESS;
    }
    FaceTarget(owner, *target);
    engine::Log::Info("Attack combo with " + weaponId);
    _strikes.Strike(player, location, owner, *target, weaponId);
    return EBehaviourTreeNodeResult::RUNNING;
}

EBehaviourTreeNodeResult SpawnAvatarTreeNode::Run(Player& player, LocationModel& location, CharacterModel&) {
    auto& world = IBotWorld::Instance();
    const auto& d = Description();
    // An amount of 0 or less spawns nothing and still succeeds.
    for (std::int32_t i = 0; i < d.Amount(); ++i) {
        // Generated inside the loop, so each avatar asks for its own position.
        const auto position = d.Position().Generate(&player, &location);
        auto& spawned = world.CreateAvatar(player, location, d.Avatar(), position, d.Rotation());
        for (const auto& party : d.Parties()) world.AddToParty(location, party, spawned);
        if (d.Reward()) d.Reward()->Award(&spawned, nullptr);
        // An empty behaviour makes no call, leaving the avatar with whatever it was created with.
        if (!d.Behaviour().empty()) world.SetBehaviour(spawned, d.Behaviour());
        spawned.InitPosition();
        if (d.SetPlayerTarget()) world.SetPlayerTarget(spawned);
    }
    return EBehaviourTreeNodeResult::SUCCESS;
}

}  // namespace game
