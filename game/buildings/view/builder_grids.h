#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/resources/material.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_object.h"
#include "game/buildings/view/builder_cell_coords.h"
#include "game/buildings/view/builder_structure.h"

namespace game {

class BuilderController;
class IBuilderLocation;
class IBuilding;
class StructureView;

// One chunk's scene object with its renderer and filter; the merged mesh lives in the filter.
struct BuilderChunk {
    engine::Handle<engine::GameObject> Obj;
    engine::Handle<engine::MeshRenderer> MeshRenderer;
    engine::Handle<engine::MeshFilter> MeshFilter;

    engine::Transform& Transform() const { return Obj->GetTransform(); }
    // Destroys the merged mesh and the chunk object with what hangs under it.
    void Destroy();
};

// The cell centre of a grid centred on the world origin, on the ground.
engine::Vector3 GridCellCentre(BuilderCellCoords cell, std::int32_t sizeX, std::int32_t sizeZ, std::int32_t cellSize);
// The cell of a ground point; exact halves go to the even index.
BuilderCellCoords GridCellOf(const engine::Vector3& position, std::int32_t sizeX, std::int32_t sizeZ,
                             std::int32_t cellSize);
// The outermost ring of a wall grid, where no room can be closed.
bool IsFrontierCell(std::int32_t x, std::int32_t z, std::int32_t sizeX, std::int32_t sizeZ);

// One of the building view's three scene grids: a structure controller per occupied cell, and
// mesh chunks that merge their structures.
class BuilderGrid {
public:
    using GridMap = std::map<std::int64_t, engine::Handle<BuilderStructureControllerBase>>;

    virtual ~BuilderGrid() = default;

    virtual void Init(BuilderController& builderController, IBuilderLocation& location, BuilderGrid* parentGrid);
    virtual void AddStructure(const std::shared_ptr<IBuilding>& model, const StructureView& structureView,
                              BuilderCellCoords cellCoords, std::int32_t rotationIndex) = 0;
    virtual BuilderCellCoords GetGridCellCoords(const engine::Vector3& groundPosition) const;
    virtual engine::Vector3 GetGridCellPosition(BuilderCellCoords cellCoords) const;

    std::int32_t CellSize() const { return _cellSize; }
    std::int32_t GridSizeX() const { return _gridSizeX; }
    std::int32_t GridSizeZ() const { return _gridSizeZ; }
    std::int32_t ChunkSize() const { return _chunkSize; }
    bool UseCombine() const { return _useCombine; }
    const GridMap& Grid() const { return _grid; }
    const std::map<std::int64_t, BuilderChunk>& Chunks() const { return _chunks; }
    BuilderGrid* ParentGrid() const { return _parentGrid; }
    // Replaced, not added to, by whoever sets it.
    std::function<void()> OnChange;

    std::int64_t Key(BuilderCellCoords cell) const { return Key(cell.X, cell.Z); }
    std::int64_t Key(std::int32_t x, std::int32_t z) const {
        return static_cast<std::int64_t>(z) + static_cast<std::int64_t>(x) * _gridSizeX;
    }
    BuilderCellCoords KeyCoords(std::int64_t key) const;

    // KeyNotFoundError when the cell lies outside every chunk.
    const BuilderChunk& GetBuilderChunk(BuilderCellCoords cell) const;
    // InvalidOperationError when the cell is taken.
    void GridAddElement(BuilderCellCoords cell, BuilderStructureControllerBase& controller);
    bool GridContainsElement(BuilderCellCoords cell) const { return GridContainsElement(cell.X, cell.Z); }
    bool GridContainsElement(std::int32_t x, std::int32_t z) const { return _grid.contains(Key(x, z)); }
    void InitChunks(std::string_view layer);
    void Selectable(bool selectable);
    // Only the cell's chunk, or every chunk; nothing in a grid that does not combine.
    void RecombineGridMesh(const BuilderCellCoords* cell);
    // A second call does nothing more.
    void Dispose();

protected:
    struct Settings {
        std::int32_t CellSize = 0;
        std::int32_t GridSizeX = 0;
        std::int32_t GridSizeZ = 0;
        bool UseCombine = false;
        engine::Transform* ParentTransform = nullptr;
        std::shared_ptr<engine::Material> DefaultMaterial;
        std::shared_ptr<engine::Material> DisabledMaterial;
        std::int32_t ChunkSize = 0;
        std::string_view Layer;
    };
    // What each grid's Init sets up, in order, before the chunks are made.
    void Setup(const Settings& settings);
    // The instance under the parent, attached to the model, at the cell's centre.
    BuilderStructureControllerBase& Place(const std::shared_ptr<IBuilding>& model, const StructureView& structureView,
                                          engine::Transform* parent, const engine::Vector3& position);
    static void SwitchSelector(BuilderStructureContainer& container, bool enabled);

    BuilderController* _builderController = nullptr;  // non-owning: the owner of the grid
    IBuilderLocation* _location = nullptr;             // non-owning: outlives the building view
    BuilderGrid* _parentGrid = nullptr;                // non-owning: a sibling grid of the same owner

private:
    std::int32_t _cellSize = 0;
    std::int32_t _gridSizeX = 0;
    std::int32_t _gridSizeZ = 0;
    GridMap _grid;
    bool _hasGrid = false;
    bool _useCombine = false;
    engine::Transform* _parentTransform = nullptr;  // non-owning: from the scene's container
    std::shared_ptr<engine::Material> _parentDefaultMaterial;
    std::shared_ptr<engine::Material> _parentDisabledMaterial;
    std::int32_t _chunkSize = 0;
    std::map<std::int64_t, BuilderChunk> _chunks;
};

class BuilderGridFoundation final : public BuilderGrid {
public:
    void Init(BuilderController& builderController, IBuilderLocation& location, BuilderGrid* parentGrid) override;
    void AddStructure(const std::shared_ptr<IBuilding>& model, const StructureView& structureView,
                      BuilderCellCoords cellCoords, std::int32_t rotationIndex) override;
};

class BuilderGridWall final : public BuilderGrid {
public:
    void Init(BuilderController& builderController, IBuilderLocation& location, BuilderGrid* parentGrid) override;
    void AddStructure(const std::shared_ptr<IBuilding>& model, const StructureView& structureView,
                      BuilderCellCoords cellCoords, std::int32_t rotationIndex) override;
    // The nearest of the point's foundation cell's four wall slots; the earlier side on a tie.
    BuilderCellCoords GetGridCellCoords(const engine::Vector3& groundPosition) const override;
    virtual float GetGridCellRotation(BuilderCellCoords cellCoords) const;

    // Sides 0 to 3; any other is an ArgumentOutOfRangeError.
    static BuilderCellCoords GetWallCoords(BuilderCellCoords foundation, std::int32_t side);
    static BuilderCellCoords GetNearParentCoords(BuilderCellCoords foundation, std::int32_t side);
    bool CheckCellFrontier(std::int32_t x, std::int32_t z) const;
    void UpdateParentGridInfo();
    void HatchCompleteHandler();
    void HatchClearRoofHandler();

    // The wall slots that touch a foundation, and those on the outer edge of the built area.
    const std::vector<std::int64_t>& AvailableFromParent() const { return _availableFromParent; }
    const std::vector<std::int64_t>& BordersFromParent() const { return _bordersFromParent; }

private:
    void BindHatch(BuilderHatchController& hatch, const std::shared_ptr<IBuilding>& model);

    std::vector<std::int64_t> _availableFromParent;
    std::vector<std::int64_t> _bordersFromParent;
};

class BuilderGridFurniture final : public BuilderGrid {
public:
    void Init(BuilderController& builderController, IBuilderLocation& location, BuilderGrid* parentGrid) override;
    void AddStructure(const std::shared_ptr<IBuilding>& model, const StructureView& structureView,
                      BuilderCellCoords cellCoords, std::int32_t rotationIndex) override;
    // 0.2 up where the foundation grid holds a structure at the same cell.
    engine::Vector3 GetGridCellPosition(BuilderCellCoords cellCoords) const override;
};

}  // namespace game
