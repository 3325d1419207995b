/*
 * Gives the furniture kinds a common initializer base that narrows the general piece and placement
 * to the types one kind needs. The narrowing happens in the constructor, so Init can use the typed
 * pointers without casting or testing again. Containers have work to do in Init, while decorations
 * and spawn points gain just the type check.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/base/errors.h"
#include "game/buildings/buildings.h"
#include "game/location/furniture_placement.h"
#include "game/location/location_description.h"

namespace game {

class FactoryBuilder;

// An initializer for one kind of piece and its placement entry; a piece or entry of another kind
// is refused (InvalidCastError) when the initializer is built.
template <class Piece, class Placement>
class FurnitureInitializer : public IFurnitureInitializer {
public:
    // A null piece or placement is refused too, since casting a null pointer gives null and the
    // checks cannot tell it from a wrong kind.
    FurnitureInitializer(IEntity* location, const std::shared_ptr<IFurnitureBuilding>& furnitureModel,
                         const std::shared_ptr<const IBuildingFurnitureLocationDescription>& furnitureLocationDescription)
        : _location(location),
          _furnitureModel(std::dynamic_pointer_cast<Piece>(furnitureModel)),
          _furnitureLocationDescription(std::dynamic_pointer_cast<const Placement>(furnitureLocationDescription)) {
        if (!_furnitureModel) throw engine::InvalidCastError("the furniture piece is of another kind than its initializer");
        if (!_furnitureLocationDescription)
            throw engine::InvalidCastError("the furniture placement is of another kind than its initializer");
    }

protected:
    // A raw pointer that is not owned: the location must outlive the initializer's use of it.
    IEntity* _location;
    std::shared_ptr<Piece> _furnitureModel;
    std::shared_ptr<const Placement> _furnitureLocationDescription;
};

// Draws the placement's stacks into the container and awards its creation reward to it.
class ContainerFurnitureInitializer final
    : public FurnitureInitializer<ContainerFurnitureBuilding, ContainerBuildingFurnitureLocationDescription> {
public:
    ContainerFurnitureInitializer(IEntity* location, const std::shared_ptr<IFurnitureBuilding>& furnitureModel,
                                  const std::shared_ptr<const IBuildingFurnitureLocationDescription>& furnitureLocationDescription);
    // Meant for one call per placed piece: a second would draw the entries again and add further
    // stacks.
    void Init() override;

private:
    // Shares the object held by the base's _furnitureLocationDescription.
    std::shared_ptr<const ContainerBuildingFurnitureLocationDescription> _containerLocationDescription;
};

class DecorationFurnitureInitializer final
    : public FurnitureInitializer<DecorationFurnitureBuilding, DecorationBuildingFurnitureLocationDescription> {
public:
    using FurnitureInitializer::FurnitureInitializer;
    // Nothing to fill, but the override is needed for the class to be built.
    void Init() override {}
};

class SpawnPointFurnitureInitializer final
    : public FurnitureInitializer<SpawnPointFurnitureBuilding, SpawnPointBuildingFurnitureLocationDescription> {
public:
    using FurnitureInitializer::FurnitureInitializer;
    void Init() override {}
};

void RegisterFurnitureInitializers(FactoryBuilder& factory);

}  // namespace game
