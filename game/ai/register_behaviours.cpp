#include "game/ai/register_behaviours.h"

#include "game/ai/behaviours.h"
#include "game/ai/behaviours/fixed_behaviours.h"
#include "game/ai/conditions/logic_conditions.h"
#include "game/ai/conditions/own_state_conditions.h"
#include "game/ai/selectors/target_selectors.h"
#include "game/ai/structural_tree_nodes.h"

namespace game {

// Within a family the rows keep the order of the full vocabulary; the kinds of the fixed
// behaviours, selectors and the world-reading nodes join in their places as they are built.
void RegisterBehaviours(FactoryBuilder& factory) {
    factory.AddVariant<IBehaviourDescription, BehaviourDescription>("null");
    factory.AddVariant<IBehaviourDescription, DetectPlayerBehaviourDescription>("detect_player");
    factory.AddVariant<IBehaviourDescription, AttackBehaviourDescription>("follow_player");
    factory.AddVariant<IBehaviourDescription, SwitchWeaponFollowBehaviourDescription>("switch_weapon_follow");
    factory.AddVariant<IBehaviourDescription, SwitchWeaponDetectBehaviourDescription>("switch_weapon_detect");
    factory.AddVariant<IBehaviourDescription, SwitchWeaponFollowBehaviourDescription>("switch_weapon_follow_attack");
    factory.AddVariant<IBehaviourDescription, RequirementElseBehaviourDescription>("requirement_else");
    factory.AddVariant<IBehaviourDescription, RunAwayFromAttackBehaviourDescription>("run_away_from_attack");
    factory.AddVariant<IBehaviourDescription, ExternalBehaviourDescription>("external");
    factory.AddVariant<IBehaviourDescription, StateMachineBehaviourDescription>("state_machine");

    RegisterTargetSelectorDescriptions(factory);
    RegisterTargetSelectors(factory);

    factory.AddVariant<IBehaviour, NullBehaviour>("null");
    factory.AddVariant<IBehaviour, DetectPlayerBehaviour>("detect_player");
    factory.AddVariant<IBehaviour, FollowPlayerBehaviour>("follow_player");
    factory.AddVariant<IBehaviour, SwitchWeaponFollowBehaviour>("switch_weapon_follow");
    factory.AddVariant<IBehaviour, SwitchWeaponDetectBehaviour>("switch_weapon_detect");
    factory.AddVariant<IBehaviour, SwitchWeaponFollowAttackBehaviour>("switch_weapon_follow_attack");
    factory.AddVariant<IBehaviour, RequirementElseBehaviour>("requirement_else");
    factory.AddVariant<IBehaviour, RunAwayFromAttackBehaviour>("run_away_from_attack");
    factory.AddVariant<IBehaviour, ExternalBehaviour>("external");
    factory.AddVariant<IBehaviour, StateMachineBehaviour>("state_machine");
}

void RegisterBehaviourNodes(FactoryBuilder& factory) {
    factory.AddVariant<IBehaviourNodeConditionDescription, FalseBehaviourNodeConditionDescription>("false");
    factory.AddVariant<IBehaviourNodeConditionDescription, TrueBehaviourNodeConditionDescription>("true");
    factory.AddVariant<IBehaviourNodeConditionDescription, TimerBehaviourNodeConditionDescription>("timer");
    factory.AddVariant<IBehaviourNodeConditionDescription, NoActionsBehaviourNodeConditionDescription>("no_actions");
    factory.AddVariant<IBehaviourNodeConditionDescription, HaveTargetBehaviourNodeConditionDescription>("have_target");
    factory.AddVariant<IBehaviourNodeConditionDescription, HaveTargetIsPlayerBehaviourNodeConditionDescription>("have_target_is_player");
    factory.AddVariant<IBehaviourNodeConditionDescription, AndBehaviourNodeConditionDescription>("and");
    factory.AddVariant<IBehaviourNodeConditionDescription, OrBehaviourNodeConditionDescription>("or");
    factory.AddVariant<IBehaviourNodeConditionDescription, TargetRequirementBehaviourNodeConditionDescription>("target_requirement");
    factory.AddVariant<IBehaviourNodeConditionDescription, NotBehaviourNodeConditionDescription>("not");
    factory.AddVariant<IBehaviourNodeConditionDescription, ToolConditionDescription>("tool");
    factory.AddVariant<IBehaviourNodeConditionDescription, VarNodeConditionDescription>("var");
    factory.AddVariant<IBehaviourNodeConditionDescription, VarEqualNodeConditionDescription>("var_equal");
    factory.AddVariant<IBehaviourNodeConditionDescription, ProbabilityNodeConditionDescription>("probability");
    factory.AddVariant<IBehaviourNodeConditionDescription, StatNodeConditionDescription>("stat");
    factory.AddVariant<IBehaviourNodeConditionDescription, StatAmountNodeConditionDescription>("stat_amount");
    factory.AddVariant<IBehaviourNodeConditionDescription, ItemNodeConditionDescription>("item");
    factory.AddVariant<IBehaviourNodeConditionDescription, ExternalNodeConditionDescription>("external");
    factory.AddVariant<IBehaviourNodeConditionDescription, TriggerNodeConditionDescription>("trigger");
    factory.AddVariant<IBehaviourNodeConditionDescription, VarPeriodNodeConditionDescription>("var_period");
    factory.AddVariant<IBehaviourNodeConditionDescription, StatMaxNodeConditionDescription>("stat_max");
    factory.AddVariant<IBehaviourNodeConditionDescription, PlayerRequirementBehaviourNodeConditionDescription>("player_requirement");
    factory.AddVariant<IBehaviourNodeConditionDescription, LocationRequirementBehaviourNodeConditionDescription>("location_requirement");
    factory.AddVariant<IBehaviourNodeConditionDescription, AggressionNodeConditionDescription>("aggression");
    factory.AddVariant<IBehaviourNodeConditionDescription, StateNodeConditionDescription>("state");
    factory.AddVariant<IBehaviourNodeConditionDescription, LastHitAvatarNodeConditionDescription>("last_hit_avatar");
    factory.AddVariant<IBehaviourNodeConditionDescription, LastHitAvatarsNodeConditionDescription>("last_hit_avatars");
    factory.AddVariant<IBehaviourNodeConditionDescription, CharacterLiveTimeNodeConditionDescription>("character_live_time");
    factory.AddVariant<IBehaviourNodeConditionDescription, RandomNodeConditionDescription>("random");
    factory.AddVariant<IBehaviourNodeConditionDescription, CheckWeaponNodeConditionDescription>("check_weapon");
    factory.AddVariant<IBehaviourNodeConditionDescription, ConfidenceNodeConditionDescription>("confidence");
    factory.AddVariant<IBehaviourNodeConditionDescription, SelectedLootTypeNodeConditionDescription>("selected_loot_type");
    factory.AddVariant<IBehaviourNodeConditionDescription, FightDecisionNodeConditionDescription>("fight_decision");
    factory.AddVariant<IBehaviourNodeConditionDescription, StopChasingNodeConditionDescription>("stop_chasing");

    factory.AddVariant<IBehaviourNodeCondition, FalseBehaviourNodeCondition>("false");
    factory.AddVariant<IBehaviourNodeCondition, TrueBehaviourNodeCondition>("true");
    factory.AddVariant<IBehaviourNodeCondition, TimerBehaviourNodeCondition>("timer");
    factory.AddVariant<IBehaviourNodeCondition, NoActionsBehaviourNodeCondition>("no_actions");
    factory.AddVariant<IBehaviourNodeCondition, HaveTargetBehaviourNodeCondition>("have_target");
    factory.AddVariant<IBehaviourNodeCondition, HaveTargetIsPlayerBehaviourNodeCondition>("have_target_is_player");
    factory.AddVariant<IBehaviourNodeCondition, AndBehaviourNodeCondition>("and");
    factory.AddVariant<IBehaviourNodeCondition, OrBehaviourNodeCondition>("or");
    factory.AddVariant<IBehaviourNodeCondition, TargetRequirementBehaviourNodeCondition>("target_requirement");
    factory.AddVariant<IBehaviourNodeCondition, NotBehaviourNodeCondition>("not");
    factory.AddVariant<IBehaviourNodeCondition, ToolCondition>("tool");
    factory.AddVariant<IBehaviourNodeCondition, VarNodeCondition>("var");
    factory.AddVariant<IBehaviourNodeCondition, VarEqualNodeCondition>("var_equal");
    factory.AddVariant<IBehaviourNodeCondition, ProbabilityNodeCondition>("probability");
    factory.AddVariant<IBehaviourNodeCondition, StatNodeCondition>("stat");
    factory.AddVariant<IBehaviourNodeCondition, StatAmountNodeCondition>("stat_amount");
    factory.AddVariant<IBehaviourNodeCondition, ItemNodeCondition>("item");
    factory.AddVariant<IBehaviourNodeCondition, ExternalNodeCondition>("external");
    factory.AddVariant<IBehaviourNodeCondition, TriggerNodeCondition>("trigger");
    factory.AddVariant<IBehaviourNodeCondition, VarPeriodNodeCondition>("var_period");
    factory.AddVariant<IBehaviourNodeCondition, StatMaxNodeCondition>("stat_max");
    factory.AddVariant<IBehaviourNodeCondition, PlayerRequirementBehaviourNodeCondition>("player_requirement");
    factory.AddVariant<IBehaviourNodeCondition, LocationRequirementBehaviourNodeCondition>("location_requirement");
    factory.AddVariant<IBehaviourNodeCondition, AggressionNodeCondition>("aggression");
    factory.AddVariant<IBehaviourNodeCondition, StateNodeCondition>("state");
    factory.AddVariant<IBehaviourNodeCondition, LastHitAvatarNodeCondition>("last_hit_avatar");
    factory.AddVariant<IBehaviourNodeCondition, LastHitAvatarsNodeCondition>("last_hit_avatars");
    factory.AddVariant<IBehaviourNodeCondition, CharacterLiveTimeNodeCondition>("character_live_time");
    factory.AddVariant<IBehaviourNodeCondition, RandomNodeCondition>("random");
    factory.AddVariant<IBehaviourNodeCondition, CheckWeaponNodeCondition>("check_weapon");
    factory.AddVariant<IBehaviourNodeCondition, ConfidenceNodeCondition>("confidence");
    factory.AddVariant<IBehaviourNodeCondition, SelectedLootTypeNodeCondition>("selected_loot_type");
    factory.AddVariant<IBehaviourNodeCondition, FightDecisionNodeCondition>("fight_decision");
    factory.AddVariant<IBehaviourNodeCondition, StopChasingNodeCondition>("stop_chasing");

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
