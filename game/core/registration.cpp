/*
 * Fills one FactoryBuilder with the game's families by passing it through a fixed chain of
 * registration functions. Nothing is returned or kept here, so the builder is where the result
 * lies. No exception is caught: a call that throws ends the chain, and the families after it stay
 * unregistered. Content picks a kind by its type string, as States does when it builds an IState,
 * so registration has to come before such builds.
 */
#include "game/core/registration.h"

#include "game/ai/register_behaviours.h"
#include "game/battle/action_views.h"
#include "game/buildings/register_buildings.h"
#include "game/characters/actions/weapon_attack_action.h"
#include "game/characters/effects.h"
#include "game/characters/inventory/inventory_cells.h"
#include "game/characters/inventory/inventory_stacks.h"
#include "game/characters/items/equip_behaviour.h"
#include "game/characters/items/item_behaviour.h"
#include "game/characters/items/item_description.h"
#include "game/characters/weapons/weapon_description.h"
#include "game/core/state.h"
#include "game/core/text.h"
#include "game/location/events/location_event_actions.h"
#include "game/location/events/location_event_descriptions.h"
#include "game/location/events/location_events.h"
#include "game/location/location_description.h"
#include "game/location/objects/furniture_initializers.h"
#include "game/location/spawns/location_spawn_position.h"
#include "game/rules/amounts/register_amounts.h"
#include "game/rules/argument_generator.h"
#include "game/rules/comprasion.h"
#include "game/rules/observers/amount_observers.h"
#include "game/rules/observers/price_observers.h"
#include "game/rules/observers/requirement_observers.h"
#include "game/rules/prices/prices.h"
#include "game/rules/randoms/random_model.h"
#include "game/rules/requirements/register_requirements.h"
#include "game/rules/resources/resource_collection.h"
#include "game/rules/rewards/register_rewards.h"
#include "game/shell/scenes/game_scene_model_base.h"
#include "game/ui/inventory/stack_controllers.h"

namespace game {

// The families in registration order. Each family's function lives beside its kinds; families
// whose subsystem is not built yet join this list in their place when it lands.
void RegisterAllFamilies(FactoryBuilder& factory) {
    RegisterSceneModels(factory);
    RegisterResources(factory);
    RegisterActionViews(factory);
    RegisterInventoryItemBehaviours(factory);
    RegisterInventoryStacks(factory);
    RegisterTooltipFormatters(factory);
    RegisterInventoryCells(factory);
    RegisterStackControllers(factory);
    RegisterItemDescriptions(factory);
    RegisterEquipBehaviours(factory);
    RegisterBehaviours(factory);
    RegisterRewards(factory);
    RegisterRequirements(factory);
    RegisterPrices(factory);
    RegisterRequirementObservers(factory);
    RegisterPriceObservers(factory);
    RegisterAmounts(factory);
    RegisterBuildings(factory);
    RegisterComprasions(factory);
    RegisterBuildingFurnitureLocationDescriptions(factory);
    RegisterFurnitureInitializers(factory);
    RegisterAmountObservers(factory);
    // The action call comes before its description call here, while location events below go the
    // other way round. Don't assume a rule of descriptions first when placing a new family; its
    // place in the list is what counts.
    RegisterWeaponAttackActions(factory);
    RegisterWeaponAttackActionDescriptions(factory);
    RegisterEffects(factory);
    // One call covers two families, IStateDescription and IState, under the same type strings.
    // "simple", for example, is added once for the description and once for the running state, so
    // a new kind of state needs both entries in RegisterStates and no new line here.
    RegisterStates(factory);
    RegisterLocationEventDescriptions(factory);
    RegisterLocationEvents(factory);
    RegisterLocationEventActionDescriptions(factory);
    RegisterLocationSpawnPositions(factory);
    RegisterArgumentGenerators(factory);
    RegisterBehaviourNodes(factory);
    RegisterLocationCharacterDescriptions(factory);
    RegisterRandomModels(factory);
    RegisterTexts(factory);
}

}  // namespace game
