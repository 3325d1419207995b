/*
 * Fills a factory with the key-to-class tables from which AI behaviours, their conditions and
 * their tree nodes are built. Behaviours, conditions and tree nodes each have two families, one
 * for descriptions and one for the working objects, and the shared key is the link between them.
 * RegisterBehaviours covers whole behaviours and target selectors; RegisterBehaviourNodes covers
 * conditions, tree nodes and points of interest. Both only add rows to the factory passed in and
 * keep no state of their own.
 */
#include "game/ai/register_behaviours.h"

#include "game/ai/behaviours.h"
#include "game/ai/behaviours/fixed_behaviours.h"
#include "game/ai/conditions/logic_conditions.h"
#include "game/ai/conditions/own_state_conditions.h"
#include "game/ai/conditions/world_conditions.h"
#include "game/ai/conditions/world_detection_conditions.h"
#include "game/ai/nodes/movement_nodes.h"
#include "game/ai/points/points_of_interest.h"
#include "game/ai/selectors/target_selectors.h"
#include "game/ai/structural_tree_nodes.h"

namespace game {

// Within a family the rows keep the order of the full vocabulary; the kinds of the fixed
// behaviours, selectors and the world-reading nodes join in their places as they are built.
void RegisterBehaviours(FactoryBuilder& factory) {
    // The first template argument names the family and the second the class to create. Keys are
    // scoped by family, which is why "null" and "external" can appear again in other lists without
    // clashing. Within one list a key must stay unique.
    factory.AddVariant<IBehaviourDescription, BehaviourDescription>("null");
    factory.AddVariant<IBehaviourDescription, DetectPlayerBehaviourDescription>("detect_player");
    // The class names differ across the pair: this key has AttackBehaviourDescription as its
    // description and FollowPlayerBehaviour as its behaviour. Match rows by key, not by class
    // name.
    factory.AddVariant<IBehaviourDescription, AttackBehaviourDescription>("follow_player");
    factory.AddVariant<IBehaviourDescription, SwitchWeaponFollowBehaviourDescription>("switch_weapon_follow");
    factory.AddVariant<IBehaviourDescription, SwitchWeaponDetectBehaviourDescription>("switch_weapon_detect");
    // Shares its description class with "switch_weapon_follow", so both keys accept the same
    // settings. They part only in the behaviour list, where each has its own class; a field added
    // to the shared description reaches both.
    factory.AddVariant<IBehaviourDescription, SwitchWeaponFollowBehaviourDescription>("switch_weapon_follow_attack");
    factory.AddVariant<IBehaviourDescription, RequirementElseBehaviourDescription>("requirement_else");
    factory.AddVariant<IBehaviourDescription, RunAwayFromAttackBehaviourDescription>("run_away_from_attack");
    factory.AddVariant<IBehaviourDescription, ExternalBehaviourDescription>("external");
    factory.AddVariant<IBehaviourDescription, StateMachineBehaviourDescription>("state_machine");

    // Selectors follow the same split into descriptions and working objects, but their rows are
    // kept with the selectors. Both calls are needed, as each fills one half.
    RegisterTargetSelectorDescriptions(factory);
    RegisterTargetSelectors(factory);

    // Working counterparts of the behaviour descriptions above, with the same ten keys in the same
    // order. A new behaviour needs a row in both lists, under exactly the same spelling.
    factory.AddVariant<IBehaviour, NullBehaviour>("null");
    factory.AddVariant<IBehaviour, DetectPlayerBehaviour>("detect_player");
    factory.AddVariant<IBehaviour, FollowPlayerBehaviour>("follow_player");
    factory.AddVariant<IBehaviour, SwitchWeaponFollowBehaviour>("switch_weapon_follow");
    factory.AddVariant<IBehaviour, SwitchWeaponDetectBehaviour>("switch_weapon_detect");
    // Here the key gets a class of its own, although its description is shared with
    // "switch_weapon_follow". Pointing it at SwitchWeaponFollowBehaviour would make the two keys
    // identical in effect.
    factory.AddVariant<IBehaviour, SwitchWeaponFollowAttackBehaviour>("switch_weapon_follow_attack");
    factory.AddVariant<IBehaviour, RequirementElseBehaviour>("requirement_else");
    factory.AddVariant<IBehaviour, RunAwayFromAttackBehaviour>("run_away_from_attack");
    factory.AddVariant<IBehaviour, ExternalBehaviour>("external");
    factory.AddVariant<IBehaviour, StateMachineBehaviour>("state_machine");
}

void RegisterBehaviourNodes(FactoryBuilder& factory) {
    // Condition descriptions. The list of conditions further down carries the same 55 keys, so a
    // key added, renamed or removed here needs the same change there.
    factory.AddVariant<IBehaviourNodeConditionDescription, FalseBehaviourNodeConditionDescription>("false");
    factory.AddVariant<IBehaviourNodeConditionDescription, TrueBehaviourNodeConditionDescription>("true");
    factory.AddVariant<IBehaviourNodeConditionDescription, WeaponCheckWallsBehaviourNodeConditionDescription>("weapon_check_walls");
    factory.AddVariant<IBehaviourNodeConditionDescription, TimerBehaviourNodeConditionDescription>("timer");
    factory.AddVariant<IBehaviourNodeConditionDescription, NoActionsBehaviourNodeConditionDescription>("no_actions");
    // "have_target" and "have_target_is_player" are separate kinds with separate classes; the
    // second is not an option of the first.
    factory.AddVariant<IBehaviourNodeConditionDescription, HaveTargetBehaviourNodeConditionDescription>("have_target");
    factory.AddVariant<IBehaviourNodeConditionDescription, HaveTargetIsPlayerBehaviourNodeConditionDescription>("have_target_is_player");
    factory.AddVariant<IBehaviourNodeConditionDescription, CheckZoneBehaviourNodeConditionDescription>("check_zone");
    factory.AddVariant<IBehaviourNodeConditionDescription, ZoneChangedBehaviourNodeConditionDescription>("zone_changed");
    factory.AddVariant<IBehaviourNodeConditionDescription, DetectResourceBehaviourNodeConditionDescription>("detect_resource");
    factory.AddVariant<IBehaviourNodeConditionDescription, TargetInWeaponRangeBehaviourNodeConditionDescription>("target_in_weapon_range");
    // "and", "or" and "not" come from the logic conditions. They are ordinary rows, so data names
    // them in the same way as any other condition.
    factory.AddVariant<IBehaviourNodeConditionDescription, AndBehaviourNodeConditionDescription>("and");
    factory.AddVariant<IBehaviourNodeConditionDescription, OrBehaviourNodeConditionDescription>("or");
    factory.AddVariant<IBehaviourNodeConditionDescription, TargetRequirementBehaviourNodeConditionDescription>("target_requirement");
    factory.AddVariant<IBehaviourNodeConditionDescription, NotBehaviourNodeConditionDescription>("not");
    factory.AddVariant<IBehaviourNodeConditionDescription, ToolConditionDescription>("tool");
    factory.AddVariant<IBehaviourNodeConditionDescription, DetectEnemyRadiusConditionDescription>("detect_enemy_radius");
    // Easily confused with "radius_detect_target" further down: the words are swapped, but the key
    // leads to a different class in both the description and the condition list.
    factory.AddVariant<IBehaviourNodeConditionDescription, DetectTargetRadiusConditionDescription>("detect_target_radius");
    factory.AddVariant<IBehaviourNodeConditionDescription, DetectEnemyConeConditionDescription>("detect_enemy_cone");
    // "var", "var_equal" and "var_period" share a prefix only. The whole key is registered for
    // each, so none of them acts as a fallback for another.
    factory.AddVariant<IBehaviourNodeConditionDescription, VarNodeConditionDescription>("var");
    factory.AddVariant<IBehaviourNodeConditionDescription, VarEqualNodeConditionDescription>("var_equal");
    factory.AddVariant<IBehaviourNodeConditionDescription, ProbabilityNodeConditionDescription>("probability");
    // The same holds for "stat", "stat_amount" and "stat_max": three kinds, each with its own
    // description and condition class.
    factory.AddVariant<IBehaviourNodeConditionDescription, StatNodeConditionDescription>("stat");
    factory.AddVariant<IBehaviourNodeConditionDescription, StatAmountNodeConditionDescription>("stat_amount");
    factory.AddVariant<IBehaviourNodeConditionDescription, ItemNodeConditionDescription>("item");
    // One of six "external" rows in these two functions, a description and a working class each
    // for behaviours, conditions and tree nodes. Which one a node gets depends on the family being
    // built, not on the key.
    factory.AddVariant<IBehaviourNodeConditionDescription, ExternalNodeConditionDescription>("external");
    factory.AddVariant<IBehaviourNodeConditionDescription, TriggerNodeConditionDescription>("trigger");
    factory.AddVariant<IBehaviourNodeConditionDescription, VarPeriodNodeConditionDescription>("var_period");
    factory.AddVariant<IBehaviourNodeConditionDescription, StatMaxNodeConditionDescription>("stat_max");
    factory.AddVariant<IBehaviourNodeConditionDescription, PlayerRequirementBehaviourNodeConditionDescription>("player_requirement");
    factory.AddVariant<IBehaviourNodeConditionDescription, LocationRequirementBehaviourNodeConditionDescription>("location_requirement");
    factory.AddVariant<IBehaviourNodeConditionDescription, AggressionNodeConditionDescription>("aggression");
    factory.AddVariant<IBehaviourNodeConditionDescription, StateNodeConditionDescription>("state");
    // Singular and plural are two kinds here. A missing or extra "s" in data still names a
    // registered condition, so such a slip selects the other class instead of an unknown key.
    factory.AddVariant<IBehaviourNodeConditionDescription, LastHitAvatarNodeConditionDescription>("last_hit_avatar");
    factory.AddVariant<IBehaviourNodeConditionDescription, LastHitAvatarsNodeConditionDescription>("last_hit_avatars");
    // Reuses the description class of "true", so this key accepts no settings beyond those of
    // "true". The condition list still gives it a class of its own,
    // PlayerBushBehaviourNodeCondition, so it is not an alias of "true".
    factory.AddVariant<IBehaviourNodeConditionDescription, TrueBehaviourNodeConditionDescription>("player_bush_condition");
    factory.AddVariant<IBehaviourNodeConditionDescription, DetectNewTargetNodeConditionDescription>("radius_detect_new_target");
    factory.AddVariant<IBehaviourNodeConditionDescription, DetectTargetNodeConditionDescription>("radius_detect_target");
    factory.AddVariant<IBehaviourNodeConditionDescription, PathToTargetNodeConditionDescription>("path_to_target");
    factory.AddVariant<IBehaviourNodeConditionDescription, CharacterLiveTimeNodeConditionDescription>("character_live_time");
    // Distinct from "probability" above, which has its own classes in both lists.
    factory.AddVariant<IBehaviourNodeConditionDescription, RandomNodeConditionDescription>("random");
    factory.AddVariant<IBehaviourNodeConditionDescription, CheckLootTargetZoneBehaviourNodeConditionDescription>("check_loot_target_zone");
    factory.AddVariant<IBehaviourNodeConditionDescription, TargetLootUsableBehaviourNodeConditionDescription>("target_loot_usable");
    factory.AddVariant<IBehaviourNodeConditionDescription, BuildingChestAvailableBehaviourNodeConditionDescription>("building_chest_available");
    // "loot_available" and "loot_exist" are also separate kinds, and neither stands in for the
    // other.
    factory.AddVariant<IBehaviourNodeConditionDescription, LootAvailableBehaviourNodeConditionDescription>("loot_available");
    factory.AddVariant<IBehaviourNodeConditionDescription, CheckWeaponNodeConditionDescription>("check_weapon");
    factory.AddVariant<IBehaviourNodeConditionDescription, ConfidenceNodeConditionDescription>("confidence");
    factory.AddVariant<IBehaviourNodeConditionDescription, SelectedLootTypeNodeConditionDescription>("selected_loot_type");
    factory.AddVariant<IBehaviourNodeConditionDescription, CheckAmbushNodeConditionDescription>("check_ambush");
    factory.AddVariant<IBehaviourNodeConditionDescription, FightDecisionNodeConditionDescription>("fight_decision");
    factory.AddVariant<IBehaviourNodeConditionDescription, LootExistNodeConditionDescription>("loot_exist");
    factory.AddVariant<IBehaviourNodeConditionDescription, CheckFinishZoneNodeConditionDescription>("check_finish_zone");
    factory.AddVariant<IBehaviourNodeConditionDescription, CheckCorpseLootNodeConditionDescription>("check_corpse_loot");
    factory.AddVariant<IBehaviourNodeConditionDescription, CheckWhiteZoneNodeConditionDescription>("check_white_zone");
    factory.AddVariant<IBehaviourNodeConditionDescription, StopChasingNodeConditionDescription>("stop_chasing");

    // The working conditions, under the same keys as the descriptions above. When adding one,
    // register both halves: a description row alone leaves its key without a working class in this
    // family.
    factory.AddVariant<IBehaviourNodeCondition, FalseBehaviourNodeCondition>("false");
    factory.AddVariant<IBehaviourNodeCondition, TrueBehaviourNodeCondition>("true");
    // "timer" and "weapon_check_walls" stand in the opposite order to the description list. Rows
    // are tied together by key, so do not compare the two lists by position.
    factory.AddVariant<IBehaviourNodeCondition, TimerBehaviourNodeCondition>("timer");
    // The class name is spelled "Contdition" here, unlike its neighbours, so a search for the
    // usual suffix will not find it. Data depends only on the key, which is spelled normally.
    factory.AddVariant<IBehaviourNodeCondition, WeaponCheckWallsBehaviourNodeContdition>("weapon_check_walls");
    factory.AddVariant<IBehaviourNodeCondition, NoActionsBehaviourNodeCondition>("no_actions");
    factory.AddVariant<IBehaviourNodeCondition, HaveTargetBehaviourNodeCondition>("have_target");
    factory.AddVariant<IBehaviourNodeCondition, HaveTargetIsPlayerBehaviourNodeCondition>("have_target_is_player");
    factory.AddVariant<IBehaviourNodeCondition, CheckZoneBehaviourNodeCondition>("check_zone");
    factory.AddVariant<IBehaviourNodeCondition, ZoneChangedBehaviourNodeCondition>("zone_changed");
    factory.AddVariant<IBehaviourNodeCondition, DetectResourceBehaviourNodeCondition>("detect_resource");
    factory.AddVariant<IBehaviourNodeCondition, TargetInWeaponRangeBehaviourNodeCondition>("target_in_weapon_range");
    factory.AddVariant<IBehaviourNodeCondition, AndBehaviourNodeCondition>("and");
    factory.AddVariant<IBehaviourNodeCondition, OrBehaviourNodeCondition>("or");
    factory.AddVariant<IBehaviourNodeCondition, TargetRequirementBehaviourNodeCondition>("target_requirement");
    factory.AddVariant<IBehaviourNodeCondition, NotBehaviourNodeCondition>("not");
    // From here to "detect_enemy_cone" the class names lack the "NodeCondition" ending used by the
    // other rows. They still belong to the same family, which the first template argument decides.
    factory.AddVariant<IBehaviourNodeCondition, ToolCondition>("tool");
    factory.AddVariant<IBehaviourNodeCondition, DetectEnemyRadiusCondition>("detect_enemy_radius");
    factory.AddVariant<IBehaviourNodeCondition, DetectTargetRadiusCondition>("detect_target_radius");
    factory.AddVariant<IBehaviourNodeCondition, DetectEnemyConeCondition>("detect_enemy_cone");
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
    // The class that sets this key apart from "true", whose description it shares. Registering
    // TrueBehaviourNodeCondition here instead would remove the difference altogether.
    factory.AddVariant<IBehaviourNodeCondition, PlayerBushBehaviourNodeCondition>("player_bush_condition");
    factory.AddVariant<IBehaviourNodeCondition, DetectNewTargetNodeCondition>("radius_detect_new_target");
    // Pairs with DetectTargetNodeConditionDescription. DetectTargetRadiusCondition is the class
    // for "detect_target_radius", so swapping the two would join a condition to the wrong
    // description.
    factory.AddVariant<IBehaviourNodeCondition, DetectTargetNodeCondition>("radius_detect_target");
    factory.AddVariant<IBehaviourNodeCondition, PathToTargetNodeCondition>("path_to_target");
    factory.AddVariant<IBehaviourNodeCondition, CharacterLiveTimeNodeCondition>("character_live_time");
    factory.AddVariant<IBehaviourNodeCondition, RandomNodeCondition>("random");
    factory.AddVariant<IBehaviourNodeCondition, CheckLootTargetZoneBehaviourNodeCondition>("check_loot_target_zone");
    factory.AddVariant<IBehaviourNodeCondition, TargetLootUsableBehaviourNodeCondition>("target_loot_usable");
    factory.AddVariant<IBehaviourNodeCondition, BuildingChestAvailableBehaviourNodeCondition>("building_chest_available");
    factory.AddVariant<IBehaviourNodeCondition, LootAvailableBehaviourNodeCondition>("loot_available");
    factory.AddVariant<IBehaviourNodeCondition, CheckWeaponNodeCondition>("check_weapon");
    factory.AddVariant<IBehaviourNodeCondition, ConfidenceNodeCondition>("confidence");
    factory.AddVariant<IBehaviourNodeCondition, SelectedLootTypeNodeCondition>("selected_loot_type");
    factory.AddVariant<IBehaviourNodeCondition, CheckAmbushNodeCondition>("check_ambush");
    factory.AddVariant<IBehaviourNodeCondition, FightDecisionNodeCondition>("fight_decision");
    factory.AddVariant<IBehaviourNodeCondition, LootExistNodeCondition>("loot_exist");
    factory.AddVariant<IBehaviourNodeCondition, CheckFinishZoneNodeCondition>("check_finish_zone");
    factory.AddVariant<IBehaviourNodeCondition, CheckCorpseLootNodeCondition>("check_corpse_loot");
    factory.AddVariant<IBehaviourNodeCondition, CheckWhiteZoneNodeCondition>("check_white_zone");
    factory.AddVariant<IBehaviourNodeCondition, StopChasingNodeCondition>("stop_chasing");

    // Tree node descriptions. This family is separate from the behaviour descriptions in
    // RegisterBehaviours, so "null" and "external" name node classes here.
    factory.AddVariant<IBehaviourTreeNodeDescription, NullBehaviourTreeNodeDescription>("null");
    factory.AddVariant<IBehaviourTreeNodeDescription, CompositeBehaviourTreeNodeDescription>("composite");
    factory.AddVariant<IBehaviourTreeNodeDescription, RandomRadiusMoveBehaviourTreeNodeDescription>("random_radius_move");
    factory.AddVariant<IBehaviourTreeNodeDescription, FollowTargetBehaviourTreeNodeDescription>("follow_target");
    // Shares the description of "follow_target": both keys are configured alike and differ only in
    // the node class that runs. "straight_follow_target" has its own description.
    factory.AddVariant<IBehaviourTreeNodeDescription, FollowTargetBehaviourTreeNodeDescription>("simple_follow_target");
    factory.AddVariant<IBehaviourTreeNodeDescription, StraightFollowTargetBehaviourTreeNodeDescription>("straight_follow_target");
    factory.AddVariant<IBehaviourTreeNodeDescription, CounterBehaviourTreeNodeDescription>("counter");
    factory.AddVariant<IBehaviourTreeNodeDescription, AddPointOfInterestTreeNodeDescription>("add_point_of_interest");
    factory.AddVariant<IBehaviourTreeNodeDescription, MoveToPointOfInterestTreeNodeDescription>("move_to_point_of_interest");
    factory.AddVariant<IBehaviourTreeNodeDescription, TeleportToPointOfInterestTreeNodeDescription>("teleport_to_point_of_interest");
    // The class name has a lower-case "within", while the node class registered for this key
    // writes "Within". The two are easy to miss in a case-sensitive search.
    factory.AddVariant<IBehaviourTreeNodeDescription, MoveToRandomPointwithinBushOfInterestTreeNodeDescription>("move_to_random_point_within_bush");
    factory.AddVariant<IBehaviourTreeNodeDescription, MoveToRandomPointWithinTargetOfInterestTreeNodeDescription>("move_to_random_point_within_target");
    // Shares its description with "move_to_point_of_interest", so a change to that class affects
    // the settings of both kinds of movement.
    factory.AddVariant<IBehaviourTreeNodeDescription, MoveToPointOfInterestTreeNodeDescription>("direct_move_to_point_of_interest");
    factory.AddVariant<IBehaviourTreeNodeDescription, HarvestTreeNodeDescription>("harvest_resource");
    factory.AddVariant<IBehaviourTreeNodeDescription, LookAtTreeNodeDescription>("look_at_point");
    factory.AddVariant<IBehaviourTreeNodeDescription, ExternalTreeNodeDescription>("external");

    // The working tree nodes, matched to their descriptions by key. Where two keys share a
    // description, this list is the only place that tells them apart.
    factory.AddVariant<IBehaviourTreeNode, NullBehaviourTreeNode>("null");
    factory.AddVariant<IBehaviourTreeNode, CompositeBehaviourTreeNode>("composite");
    factory.AddVariant<IBehaviourTreeNode, RandomRadiusMoveBehaviourTreeNode>("random_radius_move");
    factory.AddVariant<IBehaviourTreeNode, FollowTargetBehaviourTreeNode>("follow_target");
    // Has its own node class although it is configured through the "follow_target" description, so
    // a change to FollowTargetBehaviourTreeNode is not the same as a change to this kind.
    factory.AddVariant<IBehaviourTreeNode, SimpleFollowTargetBehaviourTreeNode>("simple_follow_target");
    factory.AddVariant<IBehaviourTreeNode, StraightFollowTargetBehaviourTreeNode>("straight_follow_target");
    factory.AddVariant<IBehaviourTreeNode, CounterBehaviourTreeNode>("counter");
    factory.AddVariant<IBehaviourTreeNode, AddPointOfInterestTreeNode>("add_point_of_interest");
    factory.AddVariant<IBehaviourTreeNode, MoveToPointOfInterestTreeNode>("move_to_point_of_interest");
    factory.AddVariant<IBehaviourTreeNode, TeleportToPointOfInterestTreeNode>("teleport_to_point_of_interest");
    factory.AddVariant<IBehaviourTreeNode, MoveToRandomPointWithinBushOfInterestTreeNode>("move_to_random_point_within_bush");
    factory.AddVariant<IBehaviourTreeNode, MoveToRandomPointWithinTargetOfInterestTreeNode>("move_to_random_point_within_target");
    // The direct variant is a class of its own here, while its description is the one used by
    // "move_to_point_of_interest".
    factory.AddVariant<IBehaviourTreeNode, DirectMoveToPointOfInterestTreeNode>("direct_move_to_point_of_interest");
    factory.AddVariant<IBehaviourTreeNode, LookAtTreeNode>("look_at_point");
    factory.AddVariant<IBehaviourTreeNode, ExternalTreeNode>("external");

    // Points of interest form a single family without a description half: the object built from
    // data holds its settings and also generates the position. They are registered next to the
    // tree nodes, so one call to this function makes both available.
    RegisterPointsOfInterest(factory);
}

}  // namespace game
