/*
 * Puts the saved foundations, walls and furniture into three scene grids and keeps the roof in
 * step with the walls. Init wires the grids first, because later steps read their sizes, then
 * loads the saved pieces and creates the roof chunks. Pieces are placed through CompleteBuilding;
 * a wall also leaves a roof request, which Update turns into a background search. GenerateRoof
 * applies the result as added and removed pieces, and RecombineRoof combines the chunks. Dispose
 * stops the routines before it releases what they use.
 */
#include "game/buildings/view/builder_controller.h"

#include <cmath>

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "game/buildings/builder_model.h"
#include "game/buildings/buildings.h"
#include "game/buildings/view/builder_location.h"
#include "game/core/references.h"

namespace game {
namespace {

constexpr float GrassPressScale = 1.75f;
constexpr float GrassHeightFactor = 0.15f;

}  // namespace

// For steps that cannot go on without the container; DraftsTransform answers null in the same
// case.
const BuilderContainer& BuilderController::RequiredContainer() const {
    if (const auto* container = Container.Get()) return *container;
    throw engine::NullReferenceError("the building view has no scene container");
}

engine::Transform* BuilderController::DraftsTransform() const {
    const auto* container = Container.Get();
    return container && container->DraftsTransform ? &container->DraftsTransform->GetTransform() : nullptr;
}

BuilderGrid& BuilderController::GridOf(StructureType type) {
    // Init registers Foundation, Wall and Furniture only, so All and None end in the error.
    const auto found = _grids.find(type);
    if (found == _grids.end())
        throw engine::KeyNotFoundError("no building grid draws structures of type " +
                                       std::to_string(static_cast<std::int32_t>(type)));
    return *found->second;
}

void BuilderController::Init(const References& references, IBuilderLocation& location, SoundManager* sounds) {
    _references = &references;
    _location = &location;
    _sounds = sounds;
    _disposed = false;
    _roofSearches = 0;
    // The foundation grid comes first because the wall and furniture grids are given a pointer to
    // it.
    _builderGridFoundation.Init(*this, location, nullptr);
    _grids[StructureType::Foundation] = &_builderGridFoundation;
    _builderGridWall.Init(*this, location, &_builderGridFoundation);
    _grids[StructureType::Wall] = &_builderGridWall;
    _builderGridFurniture.Init(*this, location, &_builderGridFoundation);
    _grids[StructureType::Furniture] = &_builderGridFurniture;

    if (auto* plane = FoundationGridRenderer.Get()) {
        plane->SetEnabled(false);
        // The plane covers the grid less two cells on each axis. With 12 cells of size 4 it is 40
        // long, and the texture repeats 10 times, once per cell.
        const float cells = static_cast<float>(_builderGridFoundation.CellSize());
        _gridScale = {cells * static_cast<float>(_builderGridFoundation.GridSizeX() - 2),
                      static_cast<float>(_builderGridFoundation.GridSizeZ() - 2) * cells};
        if (auto* transform = FoundationGridTransform.Get())
            transform->GetTransform().SetLocalScale({_gridScale.x, _gridScale.y, 1.0f});
        if (const auto material = plane->SharedMaterial())
            material->SetTextureScale("_MainTex", {static_cast<float>(_builderGridFoundation.GridSizeX() - 2),
                                                   static_cast<float>(_builderGridFoundation.GridSizeZ() - 2)});
    }
    LoadBuilderSetup();
    location.InitBuilderBlockedSlots(_builderGridFoundation.CellSize(), _builderGridFoundation.GridSizeX(),
                                     _builderGridFoundation.GridSizeZ());
    // Needs the wall grid's size. The walls loaded above have only left a request, so the chunks
    // exist before Update starts the first search.
    InitRoofChunks("ShadowCasterDynamic");
}

const StructureView& BuilderController::GradeView(const IGradeableBuilding& building) const {
    const auto& grade = building.CurrentGradeDescription();
    if (!grade) throw engine::KeyNotFoundError("the building \"" + building.Id() + "\" has no grade");
    // The key is the grade's id, not the building's, so the view changes with the grade.
    return _references->GradesViews().At(grade->Id());
}

void BuilderController::LoadBuilderSetup() {
    auto& model = _location->Builder();
    for (const auto& [key, foundation] : model.Foundaments()) {
        // Model cells are shifted into grid cells: a foundation or furniture piece at (0, 0) goes
        // to (1, 1), a wall at (0, 0) to (2, 2).
        _selectCoords = {foundation->X() + 1, foundation->Y() + 1};
        CompleteBuilding(foundation, GradeView(*foundation), 0, false);
    }
    // The pieces above are placed with recombine off, so the grid is recombined once rather than
    // once per piece.
    StartRoutine(RecombineGrid(&_builderGridFoundation, std::nullopt));
    for (const auto& [key, wall] : model.Walls()) {
        _selectCoords = {wall->X() + 2, wall->Y() + 2};
        CompleteBuilding(wall, GradeView(*wall), 0, false);
    }
    StartRoutine(RecombineGrid(&_builderGridWall, std::nullopt));
    for (const auto& [key, piece] : model.Furnitures()) {
        _selectCoords = {piece->X() + 1, piece->Y() + 1};
        CompleteBuilding(piece, _references->FurnitureViews().At(piece->Description()->Id()), piece->Rotation(), false);
    }
    StartRoutine(RecombineGrid(&_builderGridFurniture, std::nullopt));
}

void BuilderController::LoadBuilding(const std::shared_ptr<IBuilding>& model, const StructureView& structureView,
                                     BuilderCellCoords coords, std::int32_t rotationIndex) {
    _selectCoords = coords;
    // Starts no mesh recombination; a caller that needs one has to see to it.
    CompleteBuilding(model, structureView, rotationIndex, false);
}

void BuilderController::CompleteBuilding(const std::shared_ptr<IBuilding>& model, const StructureView& structureView,
                                         std::int32_t rotationIndex, bool recombine) {
    // Looked up first, so a type without a grid throws before the draft or the grass is touched.
    auto& grid = GridOf(structureView.Type());
    grid.AddStructure(model, structureView, _selectCoords, rotationIndex);
    DestroyDraft();
    FlexGrass(structureView, _selectCoords, true);
    if (recombine) StartRoutine(RecombineGrid(&grid, _selectCoords));
    if (structureView.Type() == StructureType::Wall) {
        // A new wall drops the keys left by an earlier UpdateRoof, so the next search excludes
        // nothing. The search itself waits for Update, so many walls placed together share one.
        _roofExcludeKeys.reset();
        _updateRoofRequest = true;
    }
}

void BuilderController::DestroyDraft() {
    auto* draft = _draftStructureController.Get();
    if (!draft) return;
    if (auto* container = draft->Container.Get())
        if (auto* selector = container->SelectorObject.Get()) selector->SetActive(false);
    draft->DestroyObject(false);
    // With the reference cleared, a second call returns at once.
    _draftStructureController.Reset();
}

void BuilderController::FlexGrass(const StructureView& structureView, BuilderCellCoords coords, bool flex) {
    const auto press = [&](BuilderCellCoords cell) {
        const auto centre = _builderGridFoundation.GetGridCellPosition(cell);
        // The pressed square is wider than the cell and centred on it: a cell size of 4 gives a
        // side of 7, starting 3.5 before the centre.
        const float w = static_cast<float>(_builderGridFoundation.CellSize()) * GrassPressScale;
        _location->FlexGrass({centre.x - w / 2, centre.z - w / 2, w, w}, flex, GrassHeightFactor);
    };
    switch (structureView.Type()) {
        case StructureType::Foundation: press(coords); break;
        case StructureType::Furniture: {
            // The footprint ends at the given cell and extends towards lower coordinates. With
            // SizeX 1, SizeZ 2, cell (5, 5) and zero view coords it covers (4, 5) and (5, 5).
            const auto& d = *_references->BuilderFurnitures().At(structureView.BaseStucture());
            // The footprint spans SizeZ cells along X and SizeX along Z, whatever the rotation.
            for (std::int32_t i = 0; i < d.SizeX(); ++i)
                for (std::int32_t j = 0; j < d.SizeZ(); ++j)
                    press({coords.X + 1 + j - d.SizeZ() + structureView.CoordsX(),
                           coords.Z + 1 + i - d.SizeX() + structureView.CoordsY()});
            break;
        }
        // Walls leave the grass as it is.
        default: break;
    }
}

// The cell is taken by value because the routine resumes after its caller has returned; the
// pointer passed on refers to the routine's own copy. The grid must outlive the wait.
engine::Routine BuilderController::RecombineGrid(BuilderGrid* grid, std::optional<BuilderCellCoords> cell) {
    co_await engine::EndOfFrame();
    grid->RecombineGridMesh(cell ? &*cell : nullptr);
}

BuilderStructureControllerBase& BuilderController::InstantiateStructure(const StructureView& structureView,
                                                                        engine::Transform* parent) {
    auto& instance = GetWorld().Instantiate(structureView.Prefab(), parent);
    auto* controller = instance.GetComponent<BuilderStructureControllerBase>();
    // Both the controller and its container are needed below, so a template lacking either is
    // logged by view id and refused.
    if (!controller || !controller->Container) {
        engine::Log::Error("null ref -> " + structureView.Id());
        throw engine::NullReferenceError("the template of \"" + structureView.Id() + "\" has no structure controller");
    }
    controller->Init(structureView, this);
    if (auto* building = dynamic_cast<BuildingStructureController*>(controller))
        building->SetGradesViews(&_references->GradesViews());
    if (auto* selector = controller->Container->SelectorObject.Get()) selector->SetActive(false);
    return *controller;
}

float BuilderController::GetStructureRotation(const BuilderStructureContainer& structureContainer,
                                              std::int32_t rotationIndex) {
    const auto& rotations = structureContainer.Rotations;
    // An index outside the list means no turn: with rotations {0, 90}, index 1 gives 90 and index
    // 2 gives 0.
    if (rotationIndex < 0 || static_cast<std::size_t>(rotationIndex) >= rotations.size()) return 0.0f;
    return static_cast<float>(rotations[static_cast<std::size_t>(rotationIndex)]);
}

// --- roof

void BuilderController::InitRoofChunks(std::string_view layer) {
    ShowRoof(true);
    _roofCellSize = 1;
    _roofGridSizeX = _builderGridWall.GridSizeX();
    _roofGridSizeZ = _builderGridWall.GridSizeZ();
    _roofChunkSize = RoofChunkSize;
    _roofChunks.clear();
    const auto& container = RequiredContainer();
    auto* parent = container.RoofTransform ? &container.RoofTransform->GetTransform() : nullptr;
    // Steps through chunk origins: a 25-cell side with chunks of 10 gives 0, 10 and 20, the last
    // chunk being only partly filled.
    for (std::int32_t x0 = 0; x0 < _roofGridSizeX; x0 += _roofChunkSize)
        for (std::int32_t z0 = 0; z0 < _roofGridSizeZ; z0 += _roofChunkSize) {
            auto& object = _location->CreateEmptyObject(
                GetWorld(), "BuilderChunk(" + std::to_string(x0) + "," + std::to_string(z0) + ")", layer);
            object.GetTransform().SetParent(parent, true);
            auto* renderer = object.GetComponent<engine::MeshRenderer>();
            if (renderer) renderer->SetSharedMaterial(container.RoofDefaultMaterial);
            // GetRoofChunk computes the same key from a cell, so the two formulas must change
            // together.
            _roofChunks[z0 + static_cast<std::int64_t>(x0) * _roofGridSizeX] = {
                object, renderer, object.GetComponent<engine::MeshFilter>()};
        }
}

std::int64_t BuilderController::GetRoofChunk(BuilderCellCoords cell) const {
    const auto origin = [this](std::int32_t v) {
        // Rounds down to the chunk's origin. With chunks of 10, 13 gives 10 and -3 gives -10,
        // where plain integer division would give 0.
        return static_cast<std::int32_t>(std::floor(static_cast<double>(v) / _roofChunkSize)) * _roofChunkSize;
    };
    return origin(cell.Z) + static_cast<std::int64_t>(origin(cell.X)) * _roofGridSizeX;
}

void BuilderController::UpdateRoof(std::vector<std::int64_t> excludeKeys) {
    // The keys stay in force for later searches until another call replaces them or a placed wall
    // clears them.
    _roofExcludeKeys = std::move(excludeKeys);
    _updateRoofRequest = true;
}

void BuilderController::ShowRoof(bool show) {
    // Remembered so that RecombineRoof can apply it again after combining.
    _showRoof = show;
    for (const auto& [key, chunk] : _roofChunks)
        if (auto* renderer = chunk.MeshRenderer.Get()) renderer->SetEnabled(show);
}

void BuilderController::Update() {
    // Only one search runs at a time. A request made during a search stays set and starts the next
    // one once that search has ended.
    if (_disposed || !_updateRoofRequest || _updateRoofProcess) return;
    _updateRoofRequest = false;
    StartRoutine(UpdateRoofProcess(_roofExcludeKeys));
}

engine::Routine BuilderController::UpdateRoofProcess(std::optional<std::vector<std::int64_t>> excludeKeys) {
    _updateRoofProcess = true;
    ++_roofSearches;
    // The worker reads a copy of the wall keys taken here, never the grid itself.
    std::set<std::int64_t> walls;
    for (const auto& [key, controller] : _builderGridWall.Grid()) walls.insert(key);
    // The exclusion pointer refers to this routine's own parameter, which lives on across the
    // wait. Replacing the old job is possible because Update starts no second search while one
    // runs.
    _roofJob = std::make_unique<BuilderRoofChecker>(std::move(walls), _builderGridWall.GridSizeX(),
                                                    _builderGridWall.GridSizeZ(),
                                                    excludeKeys ? &*excludeKeys : nullptr);
    _roofJob->Start();
    co_await _roofJob->WaitFor();
    // Lowered before the error check, so a failed search does not block later ones.
    _updateRoofProcess = false;
    if (const auto error = _roofJob->GetError(); !error.empty()) {
        // The roof that stands stays; the next request searches again.
        engine::Log::Error("the roof search failed: " + error);
        co_return;
    }
    _roof = _roofJob->GetResult();
    GenerateRoof();
}

void BuilderController::GenerateRoof() {
    bool changed = false;
    for (const auto& [key, cell] : _lastRoof) {
        // Cells in both the old and the new roof keep their pieces; only those that dropped out
        // are destroyed.
        if (_roof.contains(key)) continue;
        const auto found = _roofContainers.find(key);
        if (found == _roofContainers.end()) continue;
        if (auto* piece = found->second.Get()) GetWorld().Destroy(piece->GetGameObject());
        _roofContainers.erase(found);
        changed = true;
    }
    _lastRoof = _roof;
    const auto& container = RequiredContainer();
    for (const auto& [key, cell] : _lastRoof) {
        // Existing pieces are left alone. A cell without a usable chunk gets no entry here, so the
        // next result tries it again.
        if (_roofContainers.contains(key)) continue;
        const auto chunk = _roofChunks.find(GetRoofChunk(cell));
        if (chunk == _roofChunks.end() || !chunk->second.Obj) continue;
        auto& instance = GetWorld().Instantiate(container.RoofPiece);
        auto* piece = instance.GetComponent<BuilderStructureContainer>();
        if (!piece) throw engine::NullReferenceError("the roof piece template has no structure container");
        auto& root = piece->Root();
        root.SetParent(&chunk->second.Transform(), true);
        root.SetPosition(_builderGridWall.GetGridCellPosition(cell));
        // Turns the pieces in a checkerboard: cell (2, 4) gets 0 degrees and cell (3, 4) gets 90.
        root.SetRotation(StructureYaw(static_cast<float>((cell.X + cell.Z) % 2 * 90)));
        // The single pieces are not drawn themselves; ShowRoof switches the chunk renderers
        // instead.
        for (const auto& renderer : piece->Renderers)
            if (auto* r = renderer.Get()) r->SetEnabled(false);
        _roofContainers[key] = *piece;
        changed = true;
    }
    // An unchanged roof skips the recombination.
    if (changed) StartRoutine(RecombineRoof());
}

engine::Routine BuilderController::RecombineRoof() {
    co_await engine::EndOfFrame();
    for (const auto& [key, chunk] : _roofChunks)
        if (auto* object = chunk.Obj.Get()) _location->CombineMesh(*object);
    // Puts back the visibility last asked for, even if ShowRoof was called while this routine
    // waited.
    ShowRoof(_showRoof);
}

void BuilderController::DisposeRoof() {
    _roofContainers.clear();
    _roof.clear();
    _lastRoof.clear();
    // The chunk entries remain in the map until InitRoofChunks clears it.
    for (auto& [key, chunk] : _roofChunks) chunk.Destroy();
}

void BuilderController::Dispose() {
    // Comes first so that no routine resumes on a grid, chunk or roof job released below.
    StopAllRoutines();
    // A stopped search can no longer lower this flag itself; left set, it would block Update after
    // a later Init.
    _updateRoofProcess = false;
    _updateRoofRequest = false;
    // Makes Update do nothing until Init clears it.
    _disposed = true;
    // Joined here: the search reads only its own copies, so waiting for it is all that is left.
    _roofJob.reset();
    for (auto& [type, grid] : _grids) grid->Dispose();
    DisposeRoof();
    for (auto& [type, grid] : _grids) grid->Dispose();
}

}  // namespace game
