#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/resources/material.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "game/buildings/structure_views.h"
#include "game/buildings/view/builder_grids.h"
#include "game/buildings/view/builder_roof_checker.h"
#include "game/ui/kit/controller_base.h"

namespace game {

class IBuilderLocation;
class References;
class SoundManager;

// The building view's scene references; set in the scene, never changed by code.
class BuilderContainer final : public engine::Component {
public:
    engine::Handle<engine::GameObject> DraftsTransform;
    engine::Handle<engine::GameObject> FoundationsTransform;
    std::shared_ptr<engine::Material> FoundationsDefaultMaterial;
    std::shared_ptr<engine::Material> FoundationsDisabledMaterial;
    engine::Handle<engine::GameObject> WallsTransform;
    std::shared_ptr<engine::Material> WallsDefaultMaterial;
    std::shared_ptr<engine::Material> WallsDisabledMaterial;
    engine::Handle<engine::GameObject> FurnitureTransform;
    std::shared_ptr<engine::Material> FurnitureDefaultMaterial;
    std::shared_ptr<engine::Material> FurnitureDisabledMaterial;
    engine::Handle<engine::GameObject> RoofTransform;
    std::shared_ptr<engine::Material> RoofDefaultMaterial;
    // The object template of one roof piece.
    std::string RoofPiece;
};

// The scene view of a battle location's buildings: three grids of structure views with merged
// mesh chunks, the pressed grass under them, the roof over enclosed rooms and the doors' entrances.
class BuilderController final : public ControllerBase {
public:
    static constexpr std::int32_t RoofChunkSize = 10;

    engine::Handle<BuilderContainer> Container;
    // The plane that can show the foundation grid; switched off at start.
    engine::Handle<engine::MeshRenderer> FoundationGridRenderer;
    engine::Handle<engine::GameObject> FoundationGridTransform;

    // The location outlives the view; the sounds may be null.
    void Init(const References& references, IBuilderLocation& location, SoundManager* sounds);
    void Dispose() override;

    // `coords` in view coordinates; the chunk is merged with the others later.
    void LoadBuilding(const std::shared_ptr<IBuilding>& model, const StructureView& structureView,
                      BuilderCellCoords coords, std::int32_t rotationIndex);
    void CompleteBuilding(const std::shared_ptr<IBuilding>& model, const StructureView& structureView,
                          std::int32_t rotationIndex, bool recombine);
    void SetDraft(BuilderStructureControllerBase* draft) { _draftStructureController = draft; }
    void DestroyDraft();
    void FlexGrass(const StructureView& structureView, BuilderCellCoords coords, bool flex);
    engine::Routine RecombineGrid(BuilderGrid* grid, std::optional<BuilderCellCoords> cell);
    BuilderStructureControllerBase& InstantiateStructure(const StructureView& structureView, engine::Transform* parent);
    static float GetStructureRotation(const BuilderStructureContainer& structureContainer, std::int32_t rotationIndex);

    // --- roof
    void InitRoofChunks(std::string_view layer);
    // The next search treats these wall keys as empty.
    void UpdateRoof(std::vector<std::int64_t> excludeKeys);
    void ShowRoof(bool show);
    void GenerateRoof();
    engine::Routine RecombineRoof();
    engine::Routine UpdateRoofProcess(std::optional<std::vector<std::int64_t>> excludeKeys);
    void DisposeRoof();
    std::int64_t RoofKey(BuilderCellCoords cell) const {
        return static_cast<std::int64_t>(cell.Z) + static_cast<std::int64_t>(cell.X) * _roofGridSizeX;
    }
    std::int64_t GetRoofChunk(BuilderCellCoords cell) const;

    BuilderGridFoundation& FoundationGrid() { return _builderGridFoundation; }
    BuilderGridWall& WallGrid() { return _builderGridWall; }
    BuilderGridFurniture& FurnitureGrid() { return _builderGridFurniture; }
    BuilderGrid& GridOf(StructureType type);
    engine::Transform* DraftsTransform() const;
    const BuilderContainer& RequiredContainer() const;
    const References& GetReferences() const { return *_references; }
    IBuilderLocation& Location() const { return *_location; }
    SoundManager* Sounds() const { return _sounds; }

    const RoofCells& LastRoof() const { return _lastRoof; }
    const std::map<std::int64_t, engine::Handle<BuilderStructureContainer>>& RoofContainers() const {
        return _roofContainers;
    }
    const std::map<std::int64_t, BuilderChunk>& RoofChunks() const { return _roofChunks; }
    bool RoofShown() const { return _showRoof; }
    bool RoofSearchRunning() const { return _updateRoofProcess; }
    // Searches begun since Init.
    int RoofSearches() const { return _roofSearches; }

protected:
    void Update() override;

private:
    void LoadBuilderSetup();
    const StructureView& GradeView(const IGradeableBuilding& building) const;

    const References* _references = nullptr;  // non-owning: the game's description database
    IBuilderLocation* _location = nullptr;    // non-owning: the battle's location
    SoundManager* _sounds = nullptr;          // non-owning, optional
    BuilderGridWall _builderGridWall;
    BuilderGridFurniture _builderGridFurniture;
    BuilderGridFoundation _builderGridFoundation;
    std::map<StructureType, BuilderGrid*> _grids;
    engine::Vector2 _gridScale{0.0f};
    BuilderCellCoords _selectCoords;
    engine::Handle<BuilderStructureControllerBase> _draftStructureController;

    std::map<std::int64_t, BuilderChunk> _roofChunks;
    RoofCells _roof;
    RoofCells _lastRoof;
    std::map<std::int64_t, engine::Handle<BuilderStructureContainer>> _roofContainers;
    bool _updateRoofProcess = false;
    bool _updateRoofRequest = false;
    bool _showRoof = true;
    std::int32_t _roofCellSize = 1;
    std::int32_t _roofGridSizeX = 0;
    std::int32_t _roofGridSizeZ = 0;
    std::int32_t _roofChunkSize = RoofChunkSize;
    std::optional<std::vector<std::int64_t>> _roofExcludeKeys;
    // Owned here, so that a search still running when the view goes is joined, never left behind.
    std::unique_ptr<BuilderRoofChecker> _roofJob;
    int _roofSearches = 0;
    bool _disposed = false;
};

}  // namespace game
