/*
 * Fills a newly placed container and registers the furniture initializers by kind. Init turns the
 * placement's random entries into concrete stacks, adds them to the container's inventories, then
 * awards the creation reward.
 */
#include "game/location/objects/furniture_initializers.h"

#include "engine/base/random.h"
#include "game/characters/inventory/inventory_content.h"
#include "game/core/factory_builder.h"
#include "game/rules/amount.h"

namespace game {

// The base has already cast and checked the placement, so this copies a pointer that is not null.
ContainerFurnitureInitializer::ContainerFurnitureInitializer(
    IEntity* location, const std::shared_ptr<IFurnitureBuilding>& furnitureModel,
    const std::shared_ptr<const IBuildingFurnitureLocationDescription>& furnitureLocationDescription)
    : FurnitureInitializer(location, furnitureModel, furnitureLocationDescription),
      _containerLocationDescription(_furnitureLocationDescription) {}

void ContainerFurnitureInitializer::Init() {
    // Entries are drawn independently: with probability 0.3, a draw of 0.25 adds the stack and 0.4
    // skips it. A missing probability counts as 1.
    for (const auto& entry : _containerLocationDescription->Stacks()) {
        // Only a draw above the probability skips, so probability 0 still keeps a draw of 0.
        if (engine::Random::Value() > GetFloat(entry, "probability", 1.0f)) continue;
        const auto stackId = GetString(entry, "stack_id", "");
        const auto record = InventoryStackDescription(stackId);
        const auto amounts = GetNode(entry, "stack");
        if (!amounts) throw engine::NullReferenceError("the \"stack\" of a placed container's entry is null");
        auto init = RawNode::Make();
        // Amounts are rolled now, against the location, so the stack is built from results and not
        // from the amount rules.
        for (const auto& [key, value] : *amounts)
            init->Set(key, BuildTyped<IAmount>(GetNode(amounts, key))->Generate(_location, nullptr));
        // The record's "type" picks the stack class.
        const auto stack = FactoryManager::Factory().Build<IInventoryStack>(GetString(record, "type", ""), stackId, record, init);
        _furnitureModel->Inventories()->Add(*stack);
    }
    // The reward is optional and comes after the stacks.
    if (const auto& reward = _containerLocationDescription->CreationReward()) reward->Award(_furnitureModel.get(), nullptr);
}

// These names are the keys by which the factory picks an initializer class.
void RegisterFurnitureInitializers(FactoryBuilder& factory) {
    factory.AddVariant<IFurnitureInitializer, ContainerFurnitureInitializer>("container");
    factory.AddVariant<IFurnitureInitializer, DecorationFurnitureInitializer>("decoration");
    factory.AddVariant<IFurnitureInitializer, SpawnPointFurnitureInitializer>("spawn_point");
}

}  // namespace game
