/*
 * Binds the type names used in content to the reward classes that implement them. Each line
 * registers one class as a variant of IReward under one name. Rewards that hold other rewards
 * build them as IReward too, so nested nodes rely on the same names. The function only fills the
 * factory it is given and awards nothing, so it has to run before content with rewards is built.
 */
#include "game/rules/rewards/register_rewards.h"

#include "game/core/factory_builder.h"
#include "game/location/rules/location_rewards.h"
#include "game/rules/rewards/character_rewards.h"
#include "game/rules/rewards/effect_rewards.h"
#include "game/rules/rewards/flow_rewards.h"
#include "game/rules/rewards/inventory_rewards.h"
#include "game/rules/rewards/resource_rewards.h"
#include "game/rules/rewards/stat_rewards.h"
#include "game/rules/rewards/state_rewards.h"
#include "game/rules/rewards/weight_rewards.h"

namespace game {

// A new reward class needs its header included above and a line here. Names are unique in this
// list, though one class may appear under several. Renaming one breaks the content that uses it.
void RegisterRewards(FactoryBuilder& factory) {
    factory.AddVariant<IReward, EffectReward>("effect");
    // This name stands for a template instance that reads its own "inventory" field, unlike the
    // plain kind on the next line, which uses the character's "inventories".
    factory.AddVariant<IReward, EntityTimeLimitedInventoryStackReward>("entity_time_limited_inventory_stack");
    factory.AddVariant<IReward, TimeLimitedInventoryStackReward>("time_limited_inventory_stack");
    factory.AddVariant<IReward, CalculateAmountTimeEffectsReward>("calc_effects_amount_by_time");
    factory.AddVariant<IReward, CalculateAmountByTimeReward>("calc_by_time");
    factory.AddVariant<IReward, StatByTimeReward>("stat_by_time");
    factory.AddVariant<IReward, DetachEffectsReward>("detach_effects");
    factory.AddVariant<IReward, SetStatReward>("set_stat");
    factory.AddVariant<IReward, EmptyReward>("empty");
    factory.AddVariant<IReward, ExperienceReward>("experience");
    factory.AddVariant<IReward, FullHealthReward>("full_health");
    factory.AddVariant<IReward, StaticResourceReward>("static_resource");
    // The same class as the line above under a second name; a change to StaticResourceReward
    // affects both, and "expiring_resource" further down as well.
    factory.AddVariant<IReward, StaticResourceReward>("resource");
    factory.AddVariant<IReward, StaticResourceAmountReward>("static_resource_amount");
    factory.AddVariant<IReward, StaticResourceSetReward>("resource_set");
    factory.AddVariant<IReward, CompositeReward>("composite");
    factory.AddVariant<IReward, DurabilityInventoryStackReward>("durability_inventory_stack");
    // The weapon kind shares its award with the durability kind and differs in the stack kind its
    // constructor passes on.
    factory.AddVariant<IReward, WeaponInventoryStackReward>("weapon_inventory_stack");
    factory.AddVariant<IReward, EntityDurabilityInventoryStackReward>("entity_durability_inventory_stack");
    factory.AddVariant<IReward, EntityWeaponInventoryStackReward>("entity_weapon_inventory_stack");
    factory.AddVariant<IReward, SingleInventoryStackReward>("single_inventory_stack");
    factory.AddVariant<IReward, EntitySingleInventoryStackReward>("entity_single_inventory_stack");
    // The shared counted base isn't registered, as its constructor also needs a stack kind; the
    // derived classes supply that and can be built from a node alone.
    factory.AddVariant<IReward, LimitedInventoryStackReward>("limited_inventory_stack");
    factory.AddVariant<IReward, EntityLimitedInventoryStackReward>("entity_limited_inventory_stack");
    factory.AddVariant<IReward, FullEnergyReward>("full_energy");
    factory.AddVariant<IReward, StaticResourceReward>("expiring_resource");
    factory.AddVariant<IReward, RequirementReward>("requirement");
    factory.AddVariant<IReward, RandomWeightReward>("weight");
    factory.AddVariant<IReward, StatReward>("stat");
    factory.AddVariant<IReward, CooldownStaticResourceReward>("cooldown_static_resource");
    factory.AddVariant<IReward, DamageReward>("damage");
    factory.AddVariant<IReward, ExternalReward>("external");
    factory.AddVariant<IReward, ActivateStateReward>("activate_state");
    factory.AddVariant<IReward, DeactivateStateReward>("deactivate_state");
    // Kept apart from "requirement", which has no second branch and gives an empty result when the
    // check fails.
    factory.AddVariant<IReward, RequirementElseReward>("requirement_else");
    factory.AddVariant<IReward, PlayerCharacterReward>("player_character");
    factory.AddVariant<IReward, ClearCounterStaticResourceReward>("clear_counter_static_resource");
    factory.AddVariant<IReward, BuilderContainerRaidTargetReward>("builder_container_raid_target");
    factory.AddVariant<IReward, LocationDeadAvatarReward>("location_dead_avatar");
    factory.AddVariant<IReward, LocationAllCharactersReward>("location_all_characters");
    factory.AddVariant<IReward, ProbabilityReward>("probability");
    factory.AddVariant<IReward, LocationClearAvatarsReward>("location_clear_avatars");
    factory.AddVariant<IReward, ActionReward>("action");
    factory.AddVariant<IReward, PandoraBoxRandomReward>("pandora_box_random");
    factory.AddVariant<IReward, InboxStackTakeReward>("inbox_stack_take");
    factory.AddVariant<IReward, CleanOutInventoryReward>("clean_out_inventory");
    factory.AddVariant<IReward, TrackReward>("track");
    // The class repeats this name in its own error texts, as "damage" and "player_character" do,
    // so a rename has to cover both places.
    factory.AddVariant<IReward, LastHitAvatarTrackReward>("last_hit_avatar_track");
}

}  // namespace game
