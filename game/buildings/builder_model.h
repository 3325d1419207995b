#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/base/event.h"
#include "game/buildings/builder_grid.h"
#include "game/buildings/building_collections.h"
#include "game/core/ts_now.h"

namespace game {

class References;
class IBuildingFurnitureLocationDescription;

enum class ECheckBuilding : std::int32_t { OK = 0, ERROR_PRICE = 1, ERROR_REQUIREMENT = 2, ERROR = 3 };

enum class ECheckPlaceFurnitureState : std::int32_t {
    ERROR_LIMIT = 0,
    ERROR_PRICE = 1,
    ERROR_PLACE = 2,
    ERROR_FOUNDAMENT_LEVEL = 3,
    ERROR_RRQUIREMENT = 4,
    OK = 5,
};

enum class ECheckRemoveFurnitureState : std::int32_t {
    ERROR_NO_FURNITURE = 0,
    ERROR_NO_INVENTORY_PLACE = 1,
    ERROR_NOT_PICKABLE = 2,
    ERROR_WRONG_FURNITURE = 3,
    ERROR_SOMETHING_INSIDE = 4,
    OK = 5,
};

using GridPoint = std::pair<std::int32_t, std::int32_t>;

// The building model of one battle location: foundation, wall and furniture grids, the structures
// on them, and the rules for placing, removing, upgrading and moving them.
//
// Foundations and furniture use cells (x, y); walls use the points of a (2·sizeX + 1) ×
// (2·sizeY + 1) grid, cell (x, y) being centred on (2x + 1, 2y + 1) and its sides on the points
// where exactly one coordinate is odd. Each Check* reports a refusal as a code; each operation
// assumes its check passed and fails with an error (leaving the structures as they were) when
// the cell holds nothing to act on.
class BuilderModel : public virtual IModel {
public:
    BuilderModel(std::int32_t sizeX, std::int32_t sizeY, const References& references,
                 std::shared_ptr<const ITsNow> tsNow, const RawNodePtr& initNode);
    BuilderModel(const BuilderModel&) = delete;
    BuilderModel& operator=(const BuilderModel&) = delete;

    engine::Event<BuilderModel&>& Changed() { return _changed; }
    GradeableBuildings& Foundaments() { return *_foundaments; }
    GradeableBuildings& Walls() { return *_walls; }
    FurnitureBuildings& Furnitures() { return *_furnitures; }
    const FurnitureBuildings& Furnitures() const { return *_furnitures; }
    IBuilderGridModel& FoundamentGrid() { return *_foundamentGrid; }
    IBuilderGridModel& WallGrid() { return *_wallGrid; }
    IBuilderGridModel& FurnitureGrid() { return *_furnitureGrid; }
    // For each prebuilt wall, its index in the location's wall list. A removed wall keeps its entry
    // (and the entry keeps the wall), so a later wall can never be taken for it.
    const std::map<std::shared_ptr<const IBuilding>, std::int32_t>& WallLocationRelation() const {
        return _wallLocationRelation;
    }

    ECheckBuilding CheckBuildFoundament(IEntity* player, std::int32_t x, std::int32_t y,
                                        const std::shared_ptr<const IGradeableBuildingDescription>& description) const;
    void BuildFoundament(IEntity* player, std::int32_t x, std::int32_t y,
                         const std::shared_ptr<const IGradeableBuildingDescription>& description);
    ECheckBuilding CheckRemoveFoundament(std::int32_t x, std::int32_t y) const;
    void RemoveFoundament(std::int32_t x, std::int32_t y);

    ECheckBuilding CheckBuildWall(IEntity* player, std::int32_t x, std::int32_t y,
                                  const std::shared_ptr<const IGradeableBuildingDescription>& description) const;
    void BuildWall(IEntity* player, std::int32_t x, std::int32_t y,
                   const std::shared_ptr<const IGradeableBuildingDescription>& description);
    bool CheckRemoveWall(std::int32_t x, std::int32_t y) const;
    void RemoveWall(std::int32_t x, std::int32_t y);

    ECheckBuilding CheckFoundamentGrade(IEntity* player, std::int32_t x, std::int32_t y) const;
    void FoundamentGrade(IEntity* player, std::int32_t x, std::int32_t y);
    ECheckBuilding CheckWallGrade(IEntity* player, std::int32_t x, std::int32_t y) const;
    void WallGrade(IEntity* player, std::int32_t x, std::int32_t y);

    ECheckPlaceFurnitureState CheckBuildFurniture(IEntity* player, std::int32_t x, std::int32_t y,
                                                  const std::shared_ptr<const IFurnitureBuildingDescription>& description) const;
    void BuildFurniture(IEntity* player, std::int32_t x, std::int32_t y,
                        const std::shared_ptr<const IFurnitureBuildingDescription>& description);
    ECheckRemoveFurnitureState CheckRemoveFurniture(IEntity* player, std::int32_t x, std::int32_t y) const;
    void RemoveFurniture(IEntity* player, std::int32_t x, std::int32_t y);
    bool CheckTranslateFurniture(std::int32_t oldX, std::int32_t oldY, std::int32_t newX, std::int32_t newY) const;
    void TranslateFurniture(std::int32_t oldX, std::int32_t oldY, std::int32_t newX, std::int32_t newY);

    std::shared_ptr<IGradeableBuilding> GetFoundamentModel(std::int32_t x, std::int32_t y) const;
    std::shared_ptr<IGradeableBuilding> GetWallModel(std::int32_t x, std::int32_t y) const;
    std::shared_ptr<IFurnitureBuilding> GetFurnitureModel(std::int32_t x, std::int32_t y) const;

    // The wall point of side 0 (low y), 1 (low x), 2 (high y) or 3 (high x) of a cell.
    static GridPoint FoundamentToWallCoords(std::int32_t x, std::int32_t y, std::int32_t index);
    // Neighbour 0 or 1 of a wall point; the point must be a side point.
    static GridPoint WallToFoundamentCoords(std::int32_t x, std::int32_t y, std::int32_t index);

    void ClearAll();

    // Prebuilt structures: no checks, no prices.
    void SetFoundament(std::int32_t x, std::int32_t y, const std::shared_ptr<const IGradeableBuildingDescription>& description,
                       std::int32_t grade);
    void UnsetFoundament(std::int32_t x, std::int32_t y);
    void SetWall(std::int32_t x, std::int32_t y, const std::shared_ptr<const IGradeableBuildingDescription>& description,
                 std::int32_t grade, std::int32_t locationWallIndex);
    void UnsetWall(std::int32_t x, std::int32_t y);
    void SetFurniture(IEntity* location, const std::shared_ptr<const IFurnitureBuildingDescription>& description,
                      const std::shared_ptr<const IBuildingFurnitureLocationDescription>& locationDescription);
    void UnsetFurniture(std::int32_t x, std::int32_t y, const std::shared_ptr<const IFurnitureBuildingDescription>& description);

    // 0 for a bare cell, the foundation's grade index + 1 otherwise.
    std::int32_t FoundamentLevel(std::int32_t x, std::int32_t y) const;

private:
    bool CheckWallFoundamentRequirement(std::int32_t x, std::int32_t y, const IGradeDescription& grade) const;
    bool CheckWallFurnitureRequirement(std::int32_t x, std::int32_t y) const;
    bool CheckFurnitureRectWallsFree(std::int32_t x, std::int32_t y, std::int32_t right, std::int32_t bottom) const;
    bool CheckFurnitureRectFoundamentLevel(std::int32_t x, std::int32_t y, std::int32_t right, std::int32_t bottom) const;
    bool CheckFurnitureRect(std::int32_t x, std::int32_t y, const IFurnitureBuildingDescription& description,
                            const IndexedItem& item) const;
    bool CheckTraslateSetFurniture(std::int32_t x, std::int32_t y, const IFurnitureBuildingDescription& description,
                                   const IndexedItem& item) const;
    bool CheckTraslateRemoveFurniture(std::int32_t x, std::int32_t y, const IFurnitureBuildingDescription& description) const;
    void GridAddFurniture(std::int32_t x, std::int32_t y, const IFurnitureBuildingDescription& description,
                          const IndexedItem& item);
    void GridRemoveFurniture(std::int32_t x, std::int32_t y, const IFurnitureBuildingDescription& description);
    void GradeableBuildingGrade(IEntity* player, IGradeableBuilding& building);
    std::shared_ptr<IGradeableBuilding> PlaceGradeable(GradeableBuildings& collection, IBuilderGridModel& grid,
                                                       std::int32_t x, std::int32_t y,
                                                       const std::shared_ptr<const IGradeableBuildingDescription>& description);
    // Adds and initialises a piece at its origin cell; gives its key.
    std::string PlaceFurniture(std::int32_t x, std::int32_t y,
                               const std::shared_ptr<const IFurnitureBuildingDescription>& description);
    // The item on a cell that an operation acts on; KeyNotFoundError when the cell is empty.
    static const IndexedItem& OccupiedItem(const IBuilderGridModel& grid, std::int32_t x, std::int32_t y);

    engine::Event<BuilderModel&> _changed;
    std::unique_ptr<GradeableBuildings> _foundaments;
    std::unique_ptr<GradeableBuildings> _walls;
    std::unique_ptr<FurnitureBuildings> _furnitures;
    std::unique_ptr<BuilderGridModel> _foundamentGrid;
    std::unique_ptr<BuilderGridModel> _wallGrid;
    std::unique_ptr<BuilderGridModel> _furnitureGrid;
    std::map<std::shared_ptr<const IBuilding>, std::int32_t> _wallLocationRelation;
    engine::Connections _connections;
};

}  // namespace game
