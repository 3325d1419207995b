/*
 * Ties each furniture "type" text to a description class and a piece class, so that
 * FurnitureBuildings::Build can choose the piece by its description's type.
 */
#include "game/buildings/register_buildings.h"

#include "game/buildings/builder_descriptions.h"
#include "game/buildings/buildings.h"
#include "game/core/factory_builder.h"

namespace game {

void RegisterBuildings(FactoryBuilder& factory) {
    factory.AddVariant<IFurnitureBuildingDescription, ContainerFurnitureBuildingDescription>("container");
    factory.AddVariant<IFurnitureBuildingDescription, DecorationFurnitureBuildingDescription>("decoration");
    factory.AddVariant<IFurnitureBuildingDescription, SpawnPointFurnitureBuildingDescription>("spawn_point");

    // Keys must pair up with those above: a piece throws InvalidCastError when given another
    // kind's description.
    factory.AddVariant<IFurnitureBuilding, ContainerFurnitureBuilding>("container");
    factory.AddVariant<IFurnitureBuilding, DecorationFurnitureBuilding>("decoration");
    factory.AddVariant<IFurnitureBuilding, SpawnPointFurnitureBuilding>("spawn_point");
}

}  // namespace game
