/*
 * Ties the type names used in requirement nodes to the classes that implement them, all under the
 * IRequirement interface. The combining classes build their children through that same interface,
 * so any registered name can be nested inside "and", "or", "not" or "player_character". The
 * classes come from several headers, and this is where they meet the factory.
 */
#include "game/rules/requirements/register_requirements.h"

#include "game/core/factory_builder.h"
#include "game/location/rules/location_requirements.h"
#include "game/rules/requirements/character_requirements.h"
#include "game/rules/requirements/comparison_requirements.h"
#include "game/rules/requirements/detector_requirements.h"
#include "game/rules/requirements/environment_requirements.h"
#include "game/rules/requirements/inventory_requirements.h"
#include "game/rules/requirements/logic_requirements.h"
#include "game/rules/requirements/resource_requirements.h"
#include "game/rules/requirements/state_requirements.h"

namespace game {

// The strings are part of the data format: renaming one breaks the nodes that use it, while a
// class can be renamed freely. A new requirement needs its header above and a line here.
void RegisterRequirements(FactoryBuilder& factory) {
    factory.AddVariant<IRequirement, EmptyInventoryAndEquipRequirement>("empty_inventory_and_equip");
    // The two constants ignore both the entity and the bag.
    factory.AddVariant<IRequirement, TrueRequirement>("true");
    factory.AddVariant<IRequirement, FalseRequirement>("false");
    factory.AddVariant<IRequirement, GatheringToolRequirement>("gathering_tool");
    factory.AddVariant<IRequirement, LevelRequirement>("level");
    // Short-circuits in list order, as "or" does, so cheap members are best listed first.
    factory.AddVariant<IRequirement, AndRequirement>("and");
    factory.AddVariant<IRequirement, InventoryEmptySlotRequirement>("inventory_empty_slot");
    // Shares all logic with "inventory_empty_slot" but asks the entity's own inventories, not
    // those of its battle character.
    factory.AddVariant<IRequirement, EntityInventoryEmptySlotRequirement>("entity_inventory_empty_slot");
    factory.AddVariant<IRequirement, GreaterRequirement>("greater");
    // Measures the room left under a maximum, whereas "resource" measures the amount held.
    factory.AddVariant<IRequirement, ExpiringResourceRequirement>("expiring_resource");
    factory.AddVariant<IRequirement, OperationRequirement>("operation");
    factory.AddVariant<IRequirement, ResourceRequirement>("resource");
    factory.AddVariant<IRequirement, NotRequirement>("not");
    // Reads the resource's amount as a clock time, not as a quantity.
    factory.AddVariant<IRequirement, CooldownResourceRequirement>("cooldown_resource");
    factory.AddVariant<IRequirement, FirstEnterElapsedTimeRequirement>("first_enter_elapsed_time");
    factory.AddVariant<IRequirement, TsIntervalRequirement>("ts_interval");
    factory.AddVariant<IRequirement, StateRequirement>("state");
    factory.AddVariant<IRequirement, ContainStateRequirement>("contain_state");
    // Moves the nested check from the profile to its "character", so stats inside it are the
    // character's.
    factory.AddVariant<IRequirement, PlayerCharacterRequirement>("player_character");
    // Takes the stat id from "stat" and compares with a fixed number. The "stat" requirement below
    // takes the id from "resource" and generates its threshold, so their nodes are not
    // interchangeable.
    factory.AddVariant<IRequirement, CharacaterStatsRequirement>("character_stats");
    factory.AddVariant<IRequirement, RadiusDetectorRequirement>("radius_detector");
    // Needs the keys of "radius_detector" as well, since its class derives from that one.
    factory.AddVariant<IRequirement, ConeDetectorRequirement>("cone_detector");
    factory.AddVariant<IRequirement, OrRequirement>("or");
    // Stores only an id, so a wrong one shows up at the first check and not while building.
    factory.AddVariant<IRequirement, ExternalRequirement>("external");
    factory.AddVariant<IRequirement, NullArgumentRequirement>("null_argument");
    factory.AddVariant<IRequirement, TriggerLocationRequirement>("trigger_location");
    // Its answer is fixed when the node is built.
    factory.AddVariant<IRequirement, PlatformRequirement>("platform");
    factory.AddVariant<IRequirement, AdEnableRequirement>("ad_enable");
    factory.AddVariant<IRequirement, CharacterAvatarContainRequirement>("character_avatar_contain");
    factory.AddVariant<IRequirement, StatMaxRequirement>("stat_max");
    factory.AddVariant<IRequirement, StringArgumentRequirement>("string_argument");
    factory.AddVariant<IRequirement, EntityAndOwnerInBushRequirement>("entity_and_owner_in_bush");
    factory.AddVariant<IRequirement, AvatarRadiusDetectorWithPlayer>("avatar_radius_detector_with_player");
    factory.AddVariant<IRequirement, LootObjectRadiusDetectorWithPlayer>("loot_object_radius_detector_with_player");
    factory.AddVariant<IRequirement, CharacterStateRequirement>("character_state");
    // Draws anew at each check, so its place inside "and" or "or" decides whether a draw is taken
    // at all.
    factory.AddVariant<IRequirement, ProbabilityRequirement>("probability");
    factory.AddVariant<IRequirement, StatRequirement>("stat");
    factory.AddVariant<IRequirement, InBushRequiremenet>("in_bush");
    factory.AddVariant<IRequirement, ArgumentRequirement>("argument");
    factory.AddVariant<IRequirement, PlayerInBushRequirement>("player_in_bush");
    factory.AddVariant<IRequirement, AllCharacterAvatarsDeadRequirement>("all_character_avatars_dead");
    factory.AddVariant<IRequirement, AvatarLootItemRequirement>("avatar_loot_item");
    factory.AddVariant<IRequirement, LastHitAvatarRequirement>("last_hit_avatar");
}

}  // namespace game
