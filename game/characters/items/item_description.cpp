/*
 * Builds the descriptions of wearable items from their data nodes, and registers the names under
 * which the factory creates items, equip behaviours and inventory behaviours. An equip item hands
 * the type name in its node to the factory and keeps the behaviour it gets back. A weapon item
 * does that first, through its base class, and then looks up its weapon record in the shared
 * References. Construction therefore leans on earlier setup: the behaviour names must be
 * registered and the weapons table filled before a weapon item is built.
 */
#include "game/characters/items/item_description.h"

#include "engine/base/log.h"
#include "game/characters/heal_action.h"
#include "game/characters/items/equip_behaviours.h"
#include "game/characters/items/item_behaviour.h"
#include "game/characters/items/item_behaviours.h"
#include "game/characters/items/new_item_behaviours.h"
#include "game/core/factory_builder.h"
#include "game/core/keyed_read.h"
#include "game/core/references.h"

namespace game {

EquipItemDescription::EquipItemDescription(std::string id, const RawNodePtr& node)
    : ItemDescription(std::move(id), node) {
    _equipBehaviour = ReadKey("equip_behaviour", [&] {
        const auto behaviour = TryGetNode(node, "equip_behaviour");
        // An item that names no type gets "null", which is registered below as a behaviour of its
        // own.
        const auto type = GetString(behaviour, "type", "null");
        return std::shared_ptr<const IEquipBehaviour>(FactoryManager::Factory().Build<IEquipBehaviour>(type, behaviour));
    });
}

WeaponItemDescription::WeaponItemDescription(std::string id, const RawNodePtr& node)
    : EquipItemDescription(std::move(id), node) {
    // Read outside the try block, so an error in reading the key itself is not absorbed below and
    // ends the construction.
    const auto weaponId = ReadKey("weapon", [&] { return GetString(node, "weapon", ""); });
    const bool hasReferences = References::HasInstance();
    try {
        // Throwing here sends a missing database down the same path as a failed lookup: the error
        // is logged and the record stays null. Only engine::Error is absorbed.
        if (!hasReferences) throw engine::NullReferenceError("no description database");
        _weaponDescription = References::Instance().Weapons().At(weaponId);
    } catch (const engine::Error& error) {
        // The item stays usable as an item; its weapon users find none.
        engine::Log::Error("weapon_description: References.Instance = " + std::string(hasReferences ? "False" : "True") +
                           " descrNode = " + (node ? "False" : "True") + " (" + Id() + ": " + error.what() + ")");
    }
}

void RegisterItemDescriptions(FactoryBuilder& factory) {
    factory.AddVariant<ItemDescription, ResourceItemDescription>("resource");
    factory.AddVariant<ItemDescription, FurnitureItemDescription>("furniture");
    // A weapon is also an EquipItemDescription, so a cast to that type accepts items built under
    // "weapon" as well as "equip".
    factory.AddVariant<ItemDescription, WeaponItemDescription>("weapon");
    factory.AddVariant<ItemDescription, EquipItemDescription>("equip");
    factory.AddVariant<ItemDescription, FoodItemDescription>("food");
}

// These are the values of "type" that the EquipItemDescription constructor passes to Build. "null"
// has to stay among them because it is the fallback there.
void RegisterEquipBehaviours(FactoryBuilder& factory) {
    factory.AddVariant<IEquipBehaviour, CompositeEquipBehaviour>("composite");
    factory.AddVariant<IEquipBehaviour, NullEquipBehaviour>("null");
    factory.AddVariant<IEquipBehaviour, DurabilityEquipBehaviour>("durability");
    factory.AddVariant<IEquipBehaviour, WeaponEquipBehaviour>("weapon");
    // A second name for the class already registered as "durability"; data may use either.
    factory.AddVariant<IEquipBehaviour, DurabilityEquipBehaviour>("use_durability");
    factory.AddVariant<IEquipBehaviour, StatesEquipBehaviour>("states");
    factory.AddVariant<IEquipBehaviour, EffectEquipBehaviour>("effect");
}

void RegisterInventoryItemBehaviours(FactoryBuilder& factory) {
    factory.AddVariant<IInventoryItemBehaviour, NullInventoryItemBehaviour>("null");
    factory.AddVariant<IInventoryItemBehaviour, FoodInventoryItemBehaviour>("food");
    factory.AddVariant<IInventoryItemBehaviour, CompositeInventoryItemBehaviour>("composite");
    factory.AddVariant<IInventoryItemBehaviour, NewItemInventoryItemBehaviour>("new_item");
    factory.AddVariant<IInventoryItemBehaviour, ConsumeInventoryItemBehaviour>("consume");
    factory.AddVariant<IInventoryItemBehaviour, RandomItemInventoryItemBehaviour>("probability_reward");
    factory.AddVariant<IInventoryItemBehaviour, HealInventoryItemBehaviour>("heal");
    factory.AddVariant<IInventoryItemBehaviour, RewardInventoryItemBehaviour>("reward");
    factory.AddVariant<IInventoryItemBehaviour, RequirementElseInventoryItemBehaviour>("requirement_else");
}

}  // namespace game
