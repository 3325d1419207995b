/*
 * Lays out a battle location's foundations, walls and furniture as structure views on centred cell
 * grids. A derived grid's Init stores the collaborators, then calls Setup, which fixes the sizes
 * and creates the chunk objects. AddStructure then turns a cell into a position, has Place create
 * the view, rotates it and registers it under the cell's key. Wall slots are derived from
 * foundation cells, so the wall grid listens to the foundation grid's OnChange and rebuilds its
 * lists of usable and border slots. Adding a structure does not merge meshes; RecombineGridMesh
 * does that separately.
 */
#include "game/buildings/view/builder_grids.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/errors.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "game/buildings/builder_model.h"
#include "game/buildings/buildings.h"
#include "game/buildings/structure_views.h"
#include "game/buildings/view/builder_controller.h"
#include "game/buildings/view/builder_hatch_controller.h"
#include "game/buildings/view/builder_location.h"

namespace game {
namespace {

// A cell index far outside any grid stays finite instead of overflowing.
std::int32_t CellIndex(float value) {
    // The limit lies below the largest 32-bit integer, about 2.147e9, so the cast after rounding
    // cannot overflow for a huge position.
    constexpr float limit = 1.0e9f;
    return static_cast<std::int32_t>(std::clamp(std::nearbyint(value), -limit, limit));
}

// Turns a playable size into a whole number of cells, dropping the partial one: 30.7 gives 30. The
// negated comparison also catches NaN, which would pass a plain `value < 0` test, and the cap
// keeps the cast in range.
std::int32_t FloorSize(float value) {
    if (!(value >= 0.0f)) return 0;
    return static_cast<std::int32_t>(std::min(std::floor(value), 1.0e6f));
}

// Gives the lowest cell index of the chunk holding `value`: 17 with chunks of 10 gives 10.
// Flooring in floating point sends -3 to -10, where integer division would round toward zero and
// put it in chunk 0.
std::int32_t ChunkOrigin(std::int32_t value, std::int32_t chunkSize) {
    return static_cast<std::int32_t>(std::floor(static_cast<double>(value) / chunkSize)) * chunkSize;
}

}  // namespace

// Lets go of the merged mesh before destroying the object. Each handle is tested on its own, so a
// chunk whose object has already gone is passed over.
void BuilderChunk::Destroy() {
    if (auto* filter = MeshFilter.Get()) filter->SetSharedMesh(nullptr);
    if (auto* object = Obj.Get()) object->GetWorld().Destroy(*object);
}

// The grid is centred on the origin, and the half cell moves the result from a cell's corner to
// its middle. With 4 cells of size 2, X = 0 gives (0 - 2 + 0.5) * 2 = -3 and X = 3 gives 3.
engine::Vector3 GridCellCentre(BuilderCellCoords cell, std::int32_t sizeX, std::int32_t sizeZ, std::int32_t cellSize) {
    const auto size = static_cast<float>(cellSize);
    return {(static_cast<float>(cell.X) - static_cast<float>(sizeX) * 0.5f + 0.5f) * size, 0.0f,
            (static_cast<float>(cell.Z) - static_cast<float>(sizeZ) * 0.5f + 0.5f) * size};
}

// The inverse of GridCellCentre: with 4 cells of size 2, x = -2.1 gives -1.05 + 2 - 0.5 = 0.45,
// which rounds to cell 0. The result is not limited to the grid, so a position outside yields a
// negative or too large index.
BuilderCellCoords GridCellOf(const engine::Vector3& position, std::int32_t sizeX, std::int32_t sizeZ,
                             std::int32_t cellSize) {
    const auto size = static_cast<float>(cellSize);
    return {CellIndex(position.x / size + static_cast<float>(sizeX) * 0.5f - 0.5f),
            CellIndex(position.z / size + static_cast<float>(sizeZ) * 0.5f - 0.5f)};
}

// Cells beyond the edge count as frontier too. In a grid of 10 by 10, only indices 1 to 8 on both
// axes are interior.
bool IsFrontierCell(std::int32_t x, std::int32_t z, std::int32_t sizeX, std::int32_t sizeZ) {
    return x <= 0 || z <= 0 || x >= sizeX - 1 || z >= sizeZ - 1;
}

// --- the common grid

void BuilderGrid::Init(BuilderController& builderController, IBuilderLocation& location, BuilderGrid* parentGrid) {
    // These pointers are borrowed and must be set before Setup, because InitChunks creates its
    // objects through the controller's world and the location.
    _builderController = &builderController;
    _location = &location;
    _parentGrid = parentGrid;
}

// Order matters here: InitChunks reads the sizes and the parent transform, and the closing
// Selectable call needs the materials, the chunks and the combine flag to be in place. Clearing
// `_grid` only forgets the handles; disposing the structures is left to Dispose.
void BuilderGrid::Setup(const Settings& settings) {
    _cellSize = settings.CellSize;
    _gridSizeX = settings.GridSizeX;
    _gridSizeZ = settings.GridSizeZ;
    _grid.clear();
    _hasGrid = true;
    _useCombine = settings.UseCombine;
    _parentTransform = settings.ParentTransform;
    _parentDefaultMaterial = settings.DefaultMaterial;
    _parentDisabledMaterial = settings.DisabledMaterial;
    _chunkSize = settings.ChunkSize;
    InitChunks(settings.Layer);
    Selectable(true);
}

BuilderCellCoords BuilderGrid::GetGridCellCoords(const engine::Vector3& groundPosition) const {
    return GridCellOf(groundPosition, _gridSizeX, _gridSizeZ, _cellSize);
}

engine::Vector3 BuilderGrid::GetGridCellPosition(BuilderCellCoords cellCoords) const {
    return GridCellCentre(cellCoords, _gridSizeX, _gridSizeZ, _cellSize);
}

// Splits a key into X as the quotient and Z as the remainder by the grid's X size: with 30 cells
// along X, key 95 is X = 3, Z = 5. The size test prevents a division by zero on a grid that is not
// set up or is empty.
BuilderCellCoords BuilderGrid::KeyCoords(std::int64_t key) const {
    if (_gridSizeX <= 0) throw engine::InvalidOperationError("the grid has no cells");
    return {static_cast<std::int32_t>(key / _gridSizeX), static_cast<std::int32_t>(key % _gridSizeX)};
}

// Chunks are stored under the key of their lowest cell, so the cell is first rounded down to that
// origin. The reference points into `_chunks` and must not be kept past Dispose or another Setup.
const BuilderChunk& BuilderGrid::GetBuilderChunk(BuilderCellCoords cell) const {
    const auto key = Key(ChunkOrigin(cell.X, _chunkSize), ChunkOrigin(cell.Z, _chunkSize));
    const auto found = _chunks.find(key);
    // Finding a chunk is not enough, since the last one can reach past the grid. With 24 cells and
    // chunks of 10, cell 27 shares origin 20 with the valid cell 23 and is refused only by the
    // bounds test.
    if (cell.X < 0 || cell.Z < 0 || cell.X >= _gridSizeX || cell.Z >= _gridSizeZ || found == _chunks.end())
        throw engine::KeyNotFoundError("the cell (" + cell.ToString() + ") lies outside every chunk");
    return found->second;
}

// Emplacing never replaces an existing entry, so a second structure on one cell raises an error
// instead of silently losing the first. The AddStructure methods test the cell beforehand and
// return quietly.
void BuilderGrid::GridAddElement(BuilderCellCoords cell, BuilderStructureControllerBase& controller) {
    if (!_grid.emplace(Key(cell), controller).second)
        throw engine::InvalidOperationError("the cell (" + cell.ToString() + ") already holds a structure");
}

void BuilderGrid::InitChunks(std::string_view layer) {
    _chunks.clear();
    // A step of zero or less would keep the loops below from ever ending.
    if (_chunkSize <= 0) return;
    auto& world = _builderController->GetWorld();
    // Every cell gets a chunk even when the size is no multiple of the chunk size: 24 cells in
    // chunks of 10 start at 0, 10 and 20, the last covering four cells. An empty grid gets none.
    for (std::int32_t x0 = 0; x0 < _gridSizeX; x0 += _chunkSize)
        for (std::int32_t z0 = 0; z0 < _gridSizeZ; z0 += _chunkSize) {
            auto& object = _location->CreateEmptyObject(
                world, "BuilderChunk(" + std::to_string(x0) + "," + std::to_string(z0) + ")", layer);
            object.GetTransform().SetParent(_parentTransform, true);
            _chunks[Key(x0, z0)] = {object, object.GetComponent<engine::MeshRenderer>(),
                                    object.GetComponent<engine::MeshFilter>()};
        }
}

void BuilderGrid::SwitchSelector(BuilderStructureContainer& container, bool enabled) {
    if (auto* selector = container.SelectorCollider.Get()) selector->SetEnabled(enabled);
}

// Switches the whole grid between its normal and its disabled look, and enables or disables the
// selection triggers with it.
void BuilderGrid::Selectable(bool selectable) {
    for (const auto& [key, handle] : _grid) {
        auto* controller = handle.Get();
        auto* container = controller ? controller->Container.Get() : nullptr;
        if (!container) continue;
        // A structure with a scheme object swaps itself for the scheme while it is not selectable;
        // one without keeps its renderers and only changes material.
        if (auto* scheme = container->SchemeObject.Get()) {
            scheme->SetActive(!selectable);
            controller->SetActiveRenderers(selectable);
        } else {
            controller->SetSelectMaterial(selectable);
        }
        if (auto* selector = container->SelectorCollider.Get())
            if (auto* trigger = selector->TriggerCollider.Get()) trigger->SetEnabled(selectable);
    }
    for (const auto& [key, chunk] : _chunks)
        if (auto* renderer = chunk.MeshRenderer.Get())
            renderer->SetSharedMaterial(selectable ? _parentDefaultMaterial : _parentDisabledMaterial);
    // A null cell means every chunk, as the material has just changed on all of them.
    RecombineGridMesh(nullptr);
}

// Merges one cell's chunk, or all chunks when `cell` is null. A cell outside the grid throws
// through GetBuilderChunk, but only on a grid that combines at all.
void BuilderGrid::RecombineGridMesh(const BuilderCellCoords* cell) {
    if (!_useCombine) return;
    if (cell) {
        if (auto* object = GetBuilderChunk(*cell).Obj.Get()) _location->CombineMesh(*object);
        return;
    }
    for (const auto& [key, chunk] : _chunks)
        if (auto* object = chunk.Obj.Get()) _location->CombineMesh(*object);
}

// Chunks are removed whether or not Setup has completed, while `_hasGrid` limits the structures'
// disposal to once per Setup. A repeated call therefore does nothing.
void BuilderGrid::Dispose() {
    for (auto& [key, chunk] : _chunks) chunk.Destroy();
    _chunks.clear();
    if (!_hasGrid) return;
    for (const auto& [key, handle] : _grid)
        if (auto* controller = handle.Get()) controller->Dispose();
    _grid.clear();
    _hasGrid = false;
}

// Creates the view and binds it to its model, but does not register it. The caller still has to
// set the rotation and call GridAddElement, or the cell goes on counting as free.
BuilderStructureControllerBase& BuilderGrid::Place(const std::shared_ptr<IBuilding>& model,
                                                   const StructureView& structureView, engine::Transform* parent,
                                                   const engine::Vector3& position) {
    auto& controller = _builderController->InstantiateStructure(structureView, parent);
    controller.Attach(model);
    controller.Container->Root().SetPosition(position);
    return controller;
}

// --- foundations

void BuilderGridFoundation::Init(BuilderController& builderController, IBuilderLocation& location,
                                 BuilderGrid* parentGrid) {
    BuilderGrid::Init(builderController, location, parentGrid);
    const auto& container = builderController.RequiredContainer();
    // Cells are 2 units wide, hence the halved sizes: a playable width of 60 gives 30 cells. A
    // chunk of 5 cells spans 10 units, the same as a wall chunk of 10 slots.
    Setup({2, FloorSize(location.PlayableSizeX() / 2.0f), FloorSize(location.PlayableSizeZ() / 2.0f), true,
           container.FoundationsTransform ? &container.FoundationsTransform->GetTransform() : nullptr,
           container.FoundationsDefaultMaterial, container.FoundationsDisabledMaterial, 5, "ShadowReciever"});
}

void BuilderGridFoundation::AddStructure(const std::shared_ptr<IBuilding>& model, const StructureView& structureView,
                                         BuilderCellCoords cell, std::int32_t) {
    if (GridContainsElement(cell)) return;
    // The view is parented to its chunk so that merging that chunk takes it in. A cell outside the
    // grid throws here, before anything is created.
    auto& chunk = GetBuilderChunk(cell);
    auto& controller = Place(model, structureView, &chunk.Transform(), GetGridCellPosition(cell));
    auto& container = *controller.Container;
    // A chessboard of 0° and 90°, whatever the rotation index.
    const auto yaw = static_cast<float>(((cell.X + cell.Z) % 2 + 2) % 2 * 90);
    if (auto* rotator = container.RotatorController.Get()) rotator->SetRotation(yaw, true, 0);
    SwitchSelector(container, false);
    // Registration has to precede OnChange, because the wall grid's handler reads this grid's
    // contents to work out its slots.
    GridAddElement(cell, controller);
    if (OnChange) OnChange();
}

// --- walls

void BuilderGridWall::Init(BuilderController& builderController, IBuilderLocation& location, BuilderGrid* parentGrid) {
    BuilderGrid::Init(builderController, location, parentGrid);
    const auto& container = builderController.RequiredContainer();
    // The foundation grid's changes are this grid's to follow, and only this grid's.
    if (parentGrid) parentGrid->OnChange = [this] { UpdateParentGridInfo(); };
    // Slots are 1 unit apart, with one extra to close the far edge. For a playable width of 60
    // there are 61 slots, and the last foundation, X = 29, has its far wall at 2 * 29 + 2 = 60,
    // the last valid index.
    Setup({1, FloorSize(location.PlayableSizeX() + 1.0f), FloorSize(location.PlayableSizeZ() + 1.0f), true,
           container.WallsTransform ? &container.WallsTransform->GetTransform() : nullptr,
           container.WallsDefaultMaterial, container.WallsDisabledMaterial, 10, "ShadowCasterDynamic"});
}

// An even Z gives 0 degrees and an odd Z gives 90, which matches GetWallCoords: sides 0 and 2 have
// an even Z, sides 1 and 3 an odd one. Adding 2 before the second remainder keeps negative Z
// correct.
float BuilderGridWall::GetGridCellRotation(BuilderCellCoords cell) const {
    return static_cast<float>((1 - ((cell.Z + 1) % 2 + 2) % 2) * 90);
}

// Sides run +Z, +X, -Z, -X. Foundation (3, 4) has the slots (7, 10), (8, 9), (7, 8) and (6, 9).
// Neighbours share a slot: side 1 of (3, 4) and side 3 of (4, 4) are both (8, 9).
BuilderCellCoords BuilderGridWall::GetWallCoords(BuilderCellCoords f, std::int32_t side) {
    switch (side) {
        case 0: return {2 * f.X + 1, 2 * f.Z + 2};
        case 1: return {2 * f.X + 2, 2 * f.Z + 1};
        case 2: return {2 * f.X + 1, 2 * f.Z};
        case 3: return {2 * f.X, 2 * f.Z + 1};
        default: throw engine::ArgumentOutOfRangeError("a foundation cell has no side " + std::to_string(side));
    }
}

// The foundation cell across the given side. The numbering must stay in step with GetWallCoords,
// since UpdateParentGridInfo uses one side number for both.
BuilderCellCoords BuilderGridWall::GetNearParentCoords(BuilderCellCoords f, std::int32_t side) {
    switch (side) {
        case 0: return {f.X, f.Z + 1};
        case 1: return {f.X + 1, f.Z};
        case 2: return {f.X, f.Z - 1};
        case 3: return {f.X - 1, f.Z};
        default: throw engine::ArgumentOutOfRangeError("a foundation cell has no side " + std::to_string(side));
    }
}

// Plain rounding could land on a slot that is a foundation's centre or corner, so the search is
// restricted to the four sides of the foundation cell under the point. That cell need not hold a
// foundation.
BuilderCellCoords BuilderGridWall::GetGridCellCoords(const engine::Vector3& groundPosition) const {
    if (!_parentGrid) throw engine::InvalidOperationError("the wall grid has no foundation grid");
    const auto foundation = _parentGrid->GetGridCellCoords(groundPosition);
    BuilderCellCoords best = GetWallCoords(foundation, 0);
    float bestDistance = std::numeric_limits<float>::infinity();
    for (std::int32_t side = 0; side < 4; ++side) {
        const auto slot = GetWallCoords(foundation, side);
        const float distance = glm::distance(GetGridCellPosition(slot), groundPosition);
        // The strict comparison lets the lowest side win a tie, so a point at the exact centre of
        // a cell gives side 0.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = slot;
        }
    }
    return best;
}

bool BuilderGridWall::CheckCellFrontier(std::int32_t x, std::int32_t z) const {
    return IsFrontierCell(x, z, GridSizeX(), GridSizeZ());
}

// Rebuilds both lists from the foundations now placed. Two adjacent foundations give 4 + 4 - 1 = 7
// available slots, the shared one counted once, and 6 of them are borders because the shared slot
// has a foundation on both sides.
void BuilderGridWall::UpdateParentGridInfo() {
    _availableFromParent.clear();
    _bordersFromParent.clear();
    if (!_parentGrid) return;
    const auto addOnce = [](std::vector<std::int64_t>& list, std::int64_t key) {
        if (std::find(list.begin(), list.end(), key) == list.end()) list.push_back(key);
    };
    for (const auto& [key, controller] : _parentGrid->Grid()) {
        const auto foundation = _parentGrid->KeyCoords(key);
        for (std::int32_t side = 0; side < 4; ++side) {
            const auto w = Key(GetWallCoords(foundation, side));
            addOnce(_availableFromParent, w);
            if (!_parentGrid->GridContainsElement(GetNearParentCoords(foundation, side))) addOnce(_bordersFromParent, w);
        }
    }
}

// Both handlers are attached by BindHatch: completion hides the roof, and the clear-roof callback
// shows it again.
void BuilderGridWall::HatchCompleteHandler() { _builderController->ShowRoof(false); }
void BuilderGridWall::HatchClearRoofHandler() { _builderController->ShowRoof(true); }

void BuilderGridWall::AddStructure(const std::shared_ptr<IBuilding>& model, const StructureView& structureView,
                                   BuilderCellCoords cell, std::int32_t) {
    if (GridContainsElement(cell)) return;
    // The test below works on the scene position, not the cell, and its casts drop the fraction
    // toward zero. A wall skipped there is not registered and does not trigger OnChange, so its
    // slot still counts as free.
    const auto centre = GetGridCellPosition(cell);
    // That one slot of the prebuilt base is never drawn.
    if (static_cast<std::int32_t>(centre.x) == -39 && static_cast<std::int32_t>(centre.z) == 24) return;
    auto& chunk = GetBuilderChunk(cell);
    auto& controller = Place(model, structureView, &chunk.Transform(), centre);
    auto& container = *controller.Container;
    if (auto* rotator = container.RotatorController.Get()) rotator->SetRotation(GetGridCellRotation(cell), true, 0);
    SwitchSelector(container, false);
    GridAddElement(cell, controller);
    if (auto* hatch = container.HatchController.Get()) BindHatch(*hatch, model);
    if (OnChange) OnChange();
}

// Connects a door's hatch to its entrance, the sounds and the roof, then leaves it unlocked with
// its obstacle off. The handlers capture this grid, so it must outlive any call to them.
void BuilderGridWall::BindHatch(BuilderHatchController& hatch, const std::shared_ptr<IBuilding>& model) {
    if (!hatch.Inited()) {
        // The entrance is named by the wall's index in the location, so index 12 looks up entrance
        // "12". The relation is keyed by pointer to const, hence the cast, and the model must be
        // the same object the location holds.
        const auto& relation = _location->Builder().WallLocationRelation();
        const auto found = relation.find(std::const_pointer_cast<const IBuilding>(model));
        if (found == relation.end())
            throw engine::KeyNotFoundError("the door's wall has no index in the location's wall list");
        hatch.Init(_location->Entrance(std::to_string(found->second)));
    }
    hatch.SetSounds(_builderController->Sounds());
    hatch.AppendCompleteHandler([this] { HatchCompleteHandler(); });
    hatch.AppendClearRoofHandler([this] { HatchClearRoofHandler(); });
    hatch.Locked = false;
    if (auto* obstacle = hatch.Container ? hatch.Container->HatchObstacle.Get() : nullptr) obstacle->SetEnabled(false);
}

// --- furniture

void BuilderGridFurniture::Init(BuilderController& builderController, IBuilderLocation& location,
                                BuilderGrid* parentGrid) {
    BuilderGrid::Init(builderController, location, parentGrid);
    const auto& container = builderController.RequiredContainer();
    // Uses the foundations' cell size and dimensions, so one cell coordinate means the same place
    // in both grids. Furniture is not combined, and RecombineGridMesh returns at once for it.
    Setup({2, FloorSize(location.PlayableSizeX() / 2.0f), FloorSize(location.PlayableSizeZ() / 2.0f), false,
           container.FurnitureTransform ? &container.FurnitureTransform->GetTransform() : nullptr,
           container.FurnitureDefaultMaterial, container.FurnitureDisabledMaterial, 5, "ShadowCasterDynamic"});
}

// Raises furniture to 0.2 where the parent grid holds a structure on the same cell. AddStructure
// reads this height once, so a structure added to the parent grid later does not lift furniture
// already placed.
engine::Vector3 BuilderGridFurniture::GetGridCellPosition(BuilderCellCoords cell) const {
    auto position = BuilderGrid::GetGridCellPosition(cell);
    if (_parentGrid && _parentGrid->Grid().contains(_parentGrid->Key(cell))) position.y = 0.2f;
    return position;
}

void BuilderGridFurniture::AddStructure(const std::shared_ptr<IBuilding>& model, const StructureView& structureView,
                                        BuilderCellCoords cell, std::int32_t rotationIndex) {
    if (GridContainsElement(cell)) return;
    const auto& container = _builderController->RequiredContainer();
    // Furniture hangs directly under the shared transform instead of a chunk, as its meshes stay
    // separate. No chunk lookup takes place, so a cell outside the grid is not refused here as it
    // is for foundations and walls.
    auto* parent = container.FurnitureTransform ? &container.FurnitureTransform->GetTransform() : nullptr;
    auto& controller = Place(model, structureView, parent, GetGridCellPosition(cell));
    auto& structure = *controller.Container;
    // Kept on the container as well as applied, since the angle alone would not tell which index
    // was chosen.
    structure.RotationIndex = rotationIndex;
    if (auto* rotator = structure.RotatorController.Get())
        rotator->SetRotation(BuilderController::GetStructureRotation(structure, rotationIndex), true, 0);
    SwitchSelector(structure, false);
    controller.TryInstantiateDefaultMaterial();
    GridAddElement(cell, controller);
    if (OnChange) OnChange();
}

}  // namespace game
