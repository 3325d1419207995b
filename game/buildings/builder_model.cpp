/*
 * Applies the rules for building, upgrading, moving and removing structures on the grids of one
 * location. A structure lives in two places: the object sits in a collection under a key, and its
 * grid cells hold an IndexedItem carrying that key, so additions, moves and removals have to keep
 * the two in step. Lookups go from grid cell to key to object. Callers run the Check method first,
 * since the operations repeat few of its tests. Foundations and furniture share cell coordinates,
 * while walls sit on a finer grid, and two conversion functions join them. Changes raised by the
 * collections and grids are passed on through one event.
 */
#include "game/buildings/builder_model.h"

#include <string>

#include "game/core/factory_manager.h"
#include "game/core/references.h"
#include "game/location/furniture_placement.h"

namespace game {
namespace {

// Building is priced and checked by the first grade. An empty list throws here, because front() on
// an empty container is undefined behaviour.
const std::shared_ptr<const IGradeDescription>& FirstGrade(const IGradeableBuildingDescription& description) {
    const auto& grades = description.Grades();
    if (grades.empty()) throw engine::ArgumentOutOfRangeError("the structure \"" + description.Id() + "\" has no grades");
    return grades.front();
}

}  // namespace

BuilderModel::BuilderModel(std::int32_t sizeX, std::int32_t sizeY, const References& references,
                           std::shared_ptr<const ITsNow> tsNow, const RawNodePtr& initNode) {
    // The parameter is auto& because the collections and grids raise their events with different
    // argument types; the lambda ignores the argument and passes on this model instead. It
    // captures this, so the model has to stay at one address while the subscriptions live.
    const auto forward = [this](auto&) { _changed.Raise(*this); };
    _foundaments = std::make_unique<GradeableBuildings>(references.BuilderFoundaments(), TryGetNode(initNode, "foundaments"));
    // Each part is subscribed to only after it is built, so whatever it loads from its node in the
    // constructor is not forwarded.
    _connections += _foundaments->Changed().Subscribe(forward);
    _walls = std::make_unique<GradeableBuildings>(references.BuilderWalls(), TryGetNode(initNode, "walls"));
    _connections += _walls->Changed().Subscribe(forward);
    _furnitures = std::make_unique<FurnitureBuildings>(references.BuilderFurnitures(), std::move(tsNow),
                                                       TryGetNode(initNode, "furnitures"));
    _connections += _furnitures->Changed().Subscribe(forward);
    _foundamentGrid = std::make_unique<BuilderGridModel>(sizeX, sizeY, TryGetNode(initNode, "foundation_grid"));
    _connections += _foundamentGrid->Changed().Subscribe(forward);
    // Cells share their sides, so n cells in a row need 2n + 1 points. With sizeX 10 the points
    // run from 0 to 20: cell 0 has its sides at 0 and 2, cell 9 at 18 and 20, and the outer edges
    // of the location can carry walls too.
    _wallGrid = std::make_unique<BuilderGridModel>(2 * sizeX + 1, 2 * sizeY + 1, TryGetNode(initNode, "wall_grid"));
    _connections += _wallGrid->Changed().Subscribe(forward);
    _furnitureGrid = std::make_unique<BuilderGridModel>(sizeX, sizeY, TryGetNode(initNode, "furniture_grid"));
    _connections += _furnitureGrid->Changed().Subscribe(forward);
}

// Returns a reference into the grid cell itself. The operations that go on to clear the cell copy
// the item first, as they still need its key afterwards. A point outside the grid gives
// ArgumentOutOfRangeError from Cell, an empty cell KeyNotFoundError.
const IndexedItem& BuilderModel::OccupiedItem(const IBuilderGridModel& grid, std::int32_t x, std::int32_t y) {
    const auto& item = grid.Cell(x, y).Item();
    if (!item)
        throw engine::KeyNotFoundError("nothing stands on (" + std::to_string(x) + ", " + std::to_string(y) + ")");
    return *item;
}

// --- coordinates

GridPoint BuilderModel::FoundamentToWallCoords(std::int32_t x, std::int32_t y, std::int32_t index) {
    // Cell (1, 2) has its centre on (3, 5), so sides 0 to 3 are (3, 4), (2, 5), (3, 6) and (4, 5).
    // For a cell inside the location all four lie inside the wall grid.
    switch (index) {
        case 0: return {2 * x + 1, 2 * y};
        case 1: return {2 * x, 2 * y + 1};
        case 2: return {2 * x + 1, 2 * y + 2};
        case 3: return {2 * x + 2, 2 * y + 1};
        default: throw engine::ArgumentOutOfRangeError("a cell has sides 0 to 3, not " + std::to_string(index));
    }
}

// Inverse of FoundamentToWallCoords: gives the two cells that share a side. The result is not
// checked against the grid; on the low edge, point (3, 0) has neighbours (1, 0) and (1, -1), so
// callers test PointInsideGrid before they read a cell.
GridPoint BuilderModel::WallToFoundamentCoords(std::int32_t x, std::int32_t y, std::int32_t index) {
    if (index != 0 && index != 1)
        throw engine::ArgumentOutOfRangeError("a wall point has neighbours 0 and 1, not " + std::to_string(index));
    // Equal parity means a cell centre (both odd) or a corner (both even), and neither lies
    // between exactly two cells.
    if (x % 2 == y % 2)
        throw engine::ArgumentOutOfRangeError("(" + std::to_string(x) + ", " + std::to_string(y) + ") is not a side point");
    // Along X (odd x) the neighbours lie below and above; along Z, right and left.
    if (x % 2 != 0) return {(x - 1) / 2, y / 2 - index};
    // Point (2, 5) gives cell (1, 2) for index 0 and cell (0, 2) for index 1.
    return {x / 2 - index, (y - 1) / 2};
}

// The shift by one keeps a bare cell apart from a foundation at its first grade: grade index 0 is
// level 1, grade index 1 is level 2. Wall requirements are compared with this level, not with the
// grade index.
std::int32_t BuilderModel::FoundamentLevel(std::int32_t x, std::int32_t y) const {
    const auto foundation = GetFoundamentModel(x, y);
    return foundation ? foundation->GradeIndex() + 1 : 0;
}

// --- lookups

std::shared_ptr<IGradeableBuilding> BuilderModel::GetFoundamentModel(std::int32_t x, std::int32_t y) const {
    // An empty cell gives a null pointer, which callers have to test, while coordinates outside
    // the grid throw from Cell. The other two lookups follow the same pattern.
    const auto& item = _foundamentGrid->Cell(x, y).Item();
    return item ? (*_foundaments)[item->Index()] : nullptr;
}

std::shared_ptr<IGradeableBuilding> BuilderModel::GetWallModel(std::int32_t x, std::int32_t y) const {
    const auto& item = _wallGrid->Cell(x, y).Item();
    return item ? (*_walls)[item->Index()] : nullptr;
}

std::shared_ptr<IFurnitureBuilding> BuilderModel::GetFurnitureModel(std::int32_t x, std::int32_t y) const {
    const auto& item = _furnitureGrid->Cell(x, y).Item();
    return item ? (*_furnitures)[item->Index()] : nullptr;
}

// --- foundations

ECheckBuilding BuilderModel::CheckBuildFoundament(
    IEntity* player, std::int32_t x, std::int32_t y,
    const std::shared_ptr<const IGradeableBuildingDescription>& description) const {
    const auto& grade = FirstGrade(*description);
    if (_foundamentGrid->Cell(x, y).Item()) return ECheckBuilding::ERROR_REQUIREMENT;
    // Furniture must stand wholly on foundations or wholly on bare cells. Founding one cell under
    // a piece of two would leave it half founded, so an occupied cell is refused.
    if (_furnitureGrid->Cell(x, y).Item()) return ECheckBuilding::ERROR_REQUIREMENT;
    return grade->Price()->Check(player, nullptr) ? ECheckBuilding::OK : ECheckBuilding::ERROR_PRICE;
}

// Shared by the paid and the prebuilt paths, so it neither checks rules nor takes payment. The
// collection comes first because it issues the key, and the grid last, so that the cell never
// names a key that has yet to be added.
std::shared_ptr<IGradeableBuilding> BuilderModel::PlaceGradeable(
    GradeableBuildings& collection, IBuilderGridModel& grid, std::int32_t x, std::int32_t y,
    const std::shared_ptr<const IGradeableBuildingDescription>& description) {
    grid.Cell(x, y);  // outside the grid fails before anything is added
    const auto key = collection.AddItem(description);
    const auto& building = collection[key];
    building->SetPosition(x, y);
    grid.SetItem(x, y, IndexedItem(description->Id(), key));
    return building;
}

void BuilderModel::BuildFoundament(IEntity* player, std::int32_t x, std::int32_t y,
                                   const std::shared_ptr<const IGradeableBuildingDescription>& description) {
    // FirstGrade throws for a structure without grades before anything is paid, and payment comes
    // before placing, so an exception from either leaves the collection and the grid untouched.
    FirstGrade(*description)->Price()->Pay(player, nullptr);
    PlaceGradeable(*_foundaments, *_foundamentGrid, x, y, description);
}

ECheckBuilding BuilderModel::CheckRemoveFoundament(std::int32_t x, std::int32_t y) const {
    if (!_foundamentGrid->Cell(x, y).Item()) return ECheckBuilding::ERROR_REQUIREMENT;
    // The counterpart of the furniture test in CheckBuildFoundament: taking one foundation from
    // under a larger piece would break the rule that all or none of its cells are founded.
    if (_furnitureGrid->Cell(x, y).Item()) return ECheckBuilding::ERROR_REQUIREMENT;
    return ECheckBuilding::OK;
}

// Also takes down walls that lose their support. The foundation has to leave the grid before the
// loop, because the support test reads levels from that grid and would otherwise still count it.
void BuilderModel::RemoveFoundament(std::int32_t x, std::int32_t y) {
    const auto item = OccupiedItem(*_foundamentGrid, x, y);
    _foundamentGrid->RemoveItem(x, y);
    _foundaments->RemoveItem(item.Index());
    for (std::int32_t side = 0; side < 4; ++side) {
        const auto [wx, wy] = FoundamentToWallCoords(x, y, side);
        const auto wall = GetWallModel(wx, wy);
        // A wall stays if the cell on its other side still meets the level of the wall's current
        // grade. The requirement may have risen since the wall was built, hence the current grade
        // and not the first.
        if (wall && !CheckWallFoundamentRequirement(wx, wy, *wall->CurrentGradeDescription())) RemoveWall(wx, wy);
    }
}

// --- walls

bool BuilderModel::CheckWallFoundamentRequirement(std::int32_t x, std::int32_t y, const IGradeDescription& grade) const {
    // One sufficient neighbour is enough. With a requirement of 2, levels 0 and 2 pass while 1 and
    // 1 fail. A neighbour beyond the edge is skipped, so an edge wall depends on its single inner
    // cell. A requirement of 0 is met even by a bare cell.
    for (std::int32_t neighbour = 0; neighbour < 2; ++neighbour) {
        const auto [cx, cy] = WallToFoundamentCoords(x, y, neighbour);
        if (_foundamentGrid->PointInsideGrid(cx, cy) && FoundamentLevel(cx, cy) >= grade.FoundationLevelRequirement())
            return true;
    }
    return false;
}

// Stops a wall from cutting through a piece of furniture. If one piece covers cells (0, 0) and (1,
// 0), point (2, 1) lies between them and is refused; two different pieces, or an empty cell on
// either side, allow the wall. An edge point has only one cell inside the grid, so nothing can
// span it.
bool BuilderModel::CheckWallFurnitureRequirement(std::int32_t x, std::int32_t y) const {
    const auto [ax, ay] = WallToFoundamentCoords(x, y, 0);
    const auto [bx, by] = WallToFoundamentCoords(x, y, 1);
    if (!_furnitureGrid->PointInsideGrid(ax, ay) || !_furnitureGrid->PointInsideGrid(bx, by)) return true;
    const auto& a = _furnitureGrid->Cell(ax, ay).Item();
    const auto& b = _furnitureGrid->Cell(bx, by).Item();
    if (!a || !b) return true;
    return !SameItem(*a, *b);
}

ECheckBuilding BuilderModel::CheckBuildWall(IEntity* player, std::int32_t x, std::int32_t y,
                                            const std::shared_ptr<const IGradeableBuildingDescription>& description) const {
    const auto& grade = FirstGrade(*description);
    // Has to come before the two requirement checks, since WallToFoundamentCoords throws for
    // points that are not sides, and here a refusal code is wanted.
    if (x % 2 == y % 2) return ECheckBuilding::ERROR_REQUIREMENT;
    if (_wallGrid->Cell(x, y).Item()) return ECheckBuilding::ERROR_REQUIREMENT;
    if (!CheckWallFoundamentRequirement(x, y, *grade)) return ECheckBuilding::ERROR_REQUIREMENT;
    if (!CheckWallFurnitureRequirement(x, y)) return ECheckBuilding::ERROR_REQUIREMENT;
    // Price is tested last, so ERROR_PRICE tells the caller that the place itself is suitable.
    return grade->Price()->Check(player, nullptr) ? ECheckBuilding::OK : ECheckBuilding::ERROR_PRICE;
}

void BuilderModel::BuildWall(IEntity* player, std::int32_t x, std::int32_t y,
                             const std::shared_ptr<const IGradeableBuildingDescription>& description) {
    FirstGrade(*description)->Price()->Pay(player, nullptr);
    PlaceGradeable(*_walls, *_wallGrid, x, y, description);
}

bool BuilderModel::CheckRemoveWall(std::int32_t x, std::int32_t y) const { return _wallGrid->Cell(x, y).Item().has_value(); }

// Leaves _wallLocationRelation alone, unlike UnsetWall. RemoveFoundament calls this as well for
// walls that lose their support.
void BuilderModel::RemoveWall(std::int32_t x, std::int32_t y) {
    const auto item = OccupiedItem(*_wallGrid, x, y);
    _wallGrid->RemoveItem(x, y);
    _walls->RemoveItem(item.Index());
}

// --- grades

void BuilderModel::GradeableBuildingGrade(IEntity* player, IGradeableBuilding& building) {
    // The price is that of the grade being reached, not of the current one. At the last grade
    // there is no next description, and the error comes before any payment.
    const auto next = building.NextGradeDescription();
    if (!next) throw engine::InvalidOperationError("the structure \"" + building.Id() + "\" is at its last grade");
    next->Price()->Pay(player, nullptr);
    building.Grade();
}

ECheckBuilding BuilderModel::CheckFoundamentGrade(IEntity* player, std::int32_t x, std::int32_t y) const {
    const auto foundation = GetFoundamentModel(x, y);
    if (!foundation) return ECheckBuilding::ERROR;
    const auto next = foundation->NextGradeDescription();
    // A foundation at its last grade is reported with the same code as one the player cannot
    // afford.
    if (!next || !next->Price()->Check(player, nullptr)) return ECheckBuilding::ERROR_PRICE;
    return ECheckBuilding::OK;
}

void BuilderModel::FoundamentGrade(IEntity* player, std::int32_t x, std::int32_t y) {
    const auto foundation = GetFoundamentModel(x, y);
    if (!foundation) throw engine::KeyNotFoundError("no foundation stands on the cell");
    GradeableBuildingGrade(player, *foundation);
}

ECheckBuilding BuilderModel::CheckWallGrade(IEntity* player, std::int32_t x, std::int32_t y) const {
    const auto wall = GetWallModel(x, y);
    if (!wall) return ECheckBuilding::ERROR;
    const auto next = wall->NextGradeDescription();
    if (!next || !next->Price()->Check(player, nullptr)) return ECheckBuilding::ERROR_PRICE;
    // The level is tested against the next grade, which may ask for a higher foundation than the
    // wall has now. WallGrade does not repeat this test. Price is looked at first, so when both
    // fail the caller sees ERROR_PRICE.
    return CheckWallFoundamentRequirement(x, y, *next) ? ECheckBuilding::OK : ECheckBuilding::ERROR_REQUIREMENT;
}

void BuilderModel::WallGrade(IEntity* player, std::int32_t x, std::int32_t y) {
    const auto wall = GetWallModel(x, y);
    if (!wall) throw engine::KeyNotFoundError("no wall stands on the point");
    GradeableBuildingGrade(player, *wall);
}

// --- furniture

bool BuilderModel::CheckFurnitureRectWallsFree(std::int32_t x, std::int32_t y, std::int32_t right,
                                               std::int32_t bottom) const {
    // Covers only points strictly inside the rectangle, so walls along its outline are allowed. A
    // piece on cells (0, 0) and (1, 0) has right 2 and bottom 1, giving x from 1 to 3 and y 1: the
    // two centres and the shared side (2, 1). This is the same rule as
    // CheckWallFurnitureRequirement, seen from the furniture.
    return _wallGrid->IsRectFree(2 * x + 1, 2 * y + 1, 2 * right, 2 * bottom);
}

// Despite the name, grades are not compared; only the presence of a foundation counts. Cell throws
// outside the grid, so callers test RectInsideGrid first.
bool BuilderModel::CheckFurnitureRectFoundamentLevel(std::int32_t x, std::int32_t y, std::int32_t right,
                                                     std::int32_t bottom) const {
    if (bottom <= y || right <= x) return true;
    std::int64_t founded = 0;
    for (auto row = y; row < bottom; ++row)
        for (auto column = x; column < right; ++column)
            if (_foundamentGrid->Cell(column, row).Item()) ++founded;
    // For a 2 × 2 piece a count of 0 or 4 passes and 1 to 3 fails. The cast widens the product to
    // 64 bits before multiplying.
    return founded == 0 || founded == static_cast<std::int64_t>(right - x) * (bottom - y);
}

// Tells whether (x, y) is the origin cell of the piece. A piece two cells wide with its origin at
// (3, 0) passes for (3, 0); asked for (4, 0), the test runs on to (5, 0), which does not hold the
// piece, and fails. Removal and moving rely on this because they clear a rectangle that starts at
// the given cell.
bool BuilderModel::CheckFurnitureRect(std::int32_t x, std::int32_t y, const IFurnitureBuildingDescription& description,
                                      const IndexedItem& item) const {
    const auto right = x + description.SizeX();
    const auto bottom = y + description.SizeZ();
    for (auto row = y; row < bottom; ++row)
        for (auto column = x; column < right; ++column) {
            // A cell that is not the piece's origin can put the rectangle past the edge: not the piece.
            if (!_furnitureGrid->PointInsideGrid(column, row)) return false;
            const auto& cell = _furnitureGrid->Cell(column, row).Item();
            if (!cell || !SameItem(*cell, item)) return false;
        }
    return true;
}

ECheckPlaceFurnitureState BuilderModel::CheckBuildFurniture(
    IEntity* player, std::int32_t x, std::int32_t y,
    const std::shared_ptr<const IFurnitureBuildingDescription>& description) const {
    const auto right = x + description->SizeX();
    const auto bottom = y + description->SizeZ();
    // The first failing test decides the code, so the order of these tests is visible to callers.
    if (!description->BuildRequirement()->Check(player, nullptr)) return ECheckPlaceFurnitureState::ERROR_RRQUIREMENT;
    if (!description->BuildPrice()->Check(player, nullptr)) return ECheckPlaceFurnitureState::ERROR_PRICE;
    // RectInsideGrid takes inclusive last cells, hence the - 1, while the other calls take
    // half-open bounds. It stands first so that short-circuiting keeps the later tests, and the
    // foundation test below, from touching cells outside the grid.
    if (!_furnitureGrid->RectInsideGrid(x, y, right - 1, bottom - 1) || !CheckFurnitureRectWallsFree(x, y, right, bottom) ||
        !_furnitureGrid->IsRectFree(x, y, right, bottom))
        return ECheckPlaceFurnitureState::ERROR_PLACE;
    if (_furnitures->CountFurniture(*description) >= description->MaxAmount()) return ECheckPlaceFurnitureState::ERROR_LIMIT;
    if (!CheckFurnitureRectFoundamentLevel(x, y, right, bottom)) return ECheckPlaceFurnitureState::ERROR_FOUNDAMENT_LEVEL;
    return ECheckPlaceFurnitureState::OK;
}

void BuilderModel::GridAddFurniture(std::int32_t x, std::int32_t y, const IFurnitureBuildingDescription& description,
                                    const IndexedItem& item) {
    // Every covered cell gets the same item, so any of them leads to the piece. SizeZ runs along
    // the grid's y axis.
    _furnitureGrid->SetRectItem(x, y, x + description.SizeX(), y + description.SizeZ(), item);
}

void BuilderModel::GridRemoveFurniture(std::int32_t x, std::int32_t y, const IFurnitureBuildingDescription& description) {
    _furnitureGrid->RemoveRectItem(x, y, x + description.SizeX(), y + description.SizeZ());
}

// Only the collection is changed here; the caller writes the grid with the returned key.
std::string BuilderModel::PlaceFurniture(std::int32_t x, std::int32_t y,
                                         const std::shared_ptr<const IFurnitureBuildingDescription>& description) {
    auto key = _furnitures->AddItem(description);
    const auto& piece = (*_furnitures)[key];
    piece->Init();
    piece->SetPosition(x, y);
    return key;
}

void BuilderModel::BuildFurniture(IEntity* player, std::int32_t x, std::int32_t y,
                                  const std::shared_ptr<const IFurnitureBuildingDescription>& description) {
    const auto key = PlaceFurniture(x, y, description);
    description->BuildPrice()->Pay(player, nullptr);
    // The item needs the key issued by PlaceFurniture, which ties all the covered cells to this
    // one piece.
    GridAddFurniture(x, y, *description, IndexedItem(description->Id(), key));
}

ECheckRemoveFurnitureState BuilderModel::CheckRemoveFurniture(IEntity* player, std::int32_t x, std::int32_t y) const {
    const auto& item = _furnitureGrid->Cell(x, y).Item();
    if (!item) return ECheckRemoveFurnitureState::ERROR_NO_FURNITURE;
    const auto& piece = (*_furnitures)[item->Index()];
    const auto& description = *piece->Description();
    if (description.NotPickable()) return ECheckRemoveFurnitureState::ERROR_NOT_PICKABLE;
    if (!description.RemoveRequirement()->Check(player, nullptr)) return ECheckRemoveFurnitureState::ERROR_NO_INVENTORY_PLACE;
    // Only the origin cell is accepted. Any other cell of a larger piece gives
    // ERROR_WRONG_FURNITURE, which matters because RemoveFurniture clears the rectangle starting
    // at the cell it is given.
    if (!CheckFurnitureRect(x, y, description, *item)) return ECheckRemoveFurnitureState::ERROR_WRONG_FURNITURE;
    if (!piece->CheckRemove()) return ECheckRemoveFurnitureState::ERROR_SOMETHING_INSIDE;
    return ECheckRemoveFurnitureState::OK;
}

void BuilderModel::RemoveFurniture(IEntity* player, std::int32_t x, std::int32_t y) {
    const auto item = OccupiedItem(*_furnitureGrid, x, y);
    // Held in a local of its own because the size and the reward are still needed, the latter
    // after the piece has left the collection.
    const auto description = (*_furnitures)[item.Index()]->Description();
    GridRemoveFurniture(x, y, *description);
    _furnitures->RemoveItem(item.Index());
    description->RemoveReward()->Award(player, nullptr);
}

// Build rules for a piece that is already owned: place, walls and foundations are tested, but not
// price, requirement or limit. The item is passed to IsRectFree so that the piece's own cells do
// not block it; a two-cell piece can move from (0, 0) to (1, 0) although it already covers (1, 0).
bool BuilderModel::CheckTraslateSetFurniture(std::int32_t x, std::int32_t y,
                                             const IFurnitureBuildingDescription& description,
                                             const IndexedItem& item) const {
    const auto right = x + description.SizeX();
    const auto bottom = y + description.SizeZ();
    return _furnitureGrid->RectInsideGrid(x, y, right - 1, bottom - 1) && CheckFurnitureRectWallsFree(x, y, right, bottom) &&
           _furnitureGrid->IsRectFree(x, y, right, bottom, item) && CheckFurnitureRectFoundamentLevel(x, y, right, bottom);
}

// False for an empty cell and for a cell that is not the origin of the piece.
bool BuilderModel::CheckTraslateRemoveFurniture(std::int32_t x, std::int32_t y,
                                                const IFurnitureBuildingDescription& description) const {
    const auto& item = _furnitureGrid->Cell(x, y).Item();
    return item && CheckFurnitureRect(x, y, description, *item);
}

bool BuilderModel::CheckTranslateFurniture(std::int32_t oldX, std::int32_t oldY, std::int32_t newX,
                                           std::int32_t newY) const {
    const auto& item = _furnitureGrid->Cell(oldX, oldY).Item();
    if (!item) return false;
    const auto& description = *(*_furnitures)[item->Index()]->Description();
    return CheckTraslateSetFurniture(newX, newY, description, *item) &&
           CheckTraslateRemoveFurniture(oldX, oldY, description);
}

void BuilderModel::TranslateFurniture(std::int32_t oldX, std::int32_t oldY, std::int32_t newX, std::int32_t newY) {
    // A copy, because clearing the old rectangle empties the cell that the reference points into.
    const auto item = OccupiedItem(*_furnitureGrid, oldX, oldY);
    const auto& piece = (*_furnitures)[item.Index()];
    const auto& description = *piece->Description();
    // The old rectangle is cleared before the new one is written, as they may overlap. Moving a
    // two-cell piece from (0, 0) to (1, 0) in the other order would wipe cell (1, 0) again. The
    // key stays the same, so the collection needs no change.
    GridRemoveFurniture(oldX, oldY, description);
    GridAddFurniture(newX, newY, description, item);
    piece->SetPosition(newX, newY);
}

// --- prebuilt structures

void BuilderModel::SetFoundament(std::int32_t x, std::int32_t y,
                                 const std::shared_ptr<const IGradeableBuildingDescription>& description,
                                 std::int32_t grade) {
    PlaceGradeable(*_foundaments, *_foundamentGrid, x, y, description)->SetGrade(grade);
}

// Unlike RemoveFoundament, this leaves the neighbouring walls standing; they have to be unset on
// their own.
void BuilderModel::UnsetFoundament(std::int32_t x, std::int32_t y) {
    const auto item = OccupiedItem(*_foundamentGrid, x, y);
    _foundamentGrid->RemoveItem(x, y);
    _foundaments->RemoveItem(item.Index());
}

void BuilderModel::SetWall(std::int32_t x, std::int32_t y,
                           const std::shared_ptr<const IGradeableBuildingDescription>& description, std::int32_t grade,
                           std::int32_t locationWallIndex) {
    const auto wall = PlaceGradeable(*_walls, *_wallGrid, x, y, description);
    wall->SetGrade(grade);
    // The map is keyed by the wall object, not by its position, so another wall built later on the
    // same point does not inherit the index.
    _wallLocationRelation[wall] = locationWallIndex;
}

void BuilderModel::UnsetWall(std::int32_t x, std::int32_t y) {
    const auto item = OccupiedItem(*_wallGrid, x, y);
    // Fetched before the removal because the object is the key for the erase below, and the
    // collection can no longer supply it afterwards.
    const auto wall = (*_walls)[item.Index()];
    _wallGrid->RemoveItem(x, y);
    _walls->RemoveItem(item.Index());
    _wallLocationRelation.erase(wall);
}

// The piece has its position and rotation and stands on the grid before the initializer chosen by
// the description's type runs, so the initializer can rely on all of these.
void BuilderModel::SetFurniture(IEntity* location, const std::shared_ptr<const IFurnitureBuildingDescription>& description,
                                const std::shared_ptr<const IBuildingFurnitureLocationDescription>& locationDescription) {
    const auto [x, y] = locationDescription->Position();
    const auto key = PlaceFurniture(x, y, description);
    const auto piece = (*_furnitures)[key];
    piece->SetRotation(locationDescription->Rotation());
    GridAddFurniture(x, y, *description, IndexedItem(description->Id(), key));
    FactoryManager::Factory().Build<IFurnitureInitializer>(description->Type(), location, piece, locationDescription)->Init();
}

// The size comes from the description of the piece found on the cell; the argument is not used.
// The cell has to be the origin, and no reward is given.
void BuilderModel::UnsetFurniture(std::int32_t x, std::int32_t y, const std::shared_ptr<const IFurnitureBuildingDescription>&) {
    const auto item = OccupiedItem(*_furnitureGrid, x, y);
    GridRemoveFurniture(x, y, *(*_furnitures)[item.Index()]->Description());
    _furnitures->RemoveItem(item.Index());
}

void BuilderModel::ClearAll() {
    _foundaments->Clear();
    _walls->Clear();
    _furnitures->Clear();
    _foundamentGrid->Clear();
    _wallGrid->Clear();
    _furnitureGrid->Clear();
    // The map's shared pointers would otherwise keep the cleared walls alive.
    _wallLocationRelation.clear();
}

}  // namespace game
