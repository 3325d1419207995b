#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "game/buildings/view/builder_cell_coords.h"
#include "game/shell/save/threaded_job.h"

namespace game {

using RoofCells = std::map<std::int64_t, BuilderCellCoords>;

// The roof search on a worker thread: floods the wall grid from its margin through empty wall
// slots; every room cell the flood misses is enclosed. It reads only what it was handed.
class BuilderRoofChecker final : public ThreadedJob {
public:
    // The keys of the wall grid's occupied cells, copied on the calling thread with the grid's
    // sizes and the keys to treat as empty.
    BuilderRoofChecker(std::set<std::int64_t> wallKeys, std::int32_t gridSizeX, std::int32_t gridSizeZ,
                       const std::vector<std::int64_t>* excludeKeys);
    ~BuilderRoofChecker() override { Join(); }

    // Meaningful once the job is done without an error.
    const RoofCells& GetResult() const { return _result; }

    RoofCells FindRoof() const;
    std::vector<BuilderCellCoords> GetNeighbors(std::int32_t x, std::int32_t z) const;

protected:
    void ThreadFunction() override { _result = FindRoof(); }

private:
    std::int64_t Key(std::int32_t x, std::int32_t z) const {
        return static_cast<std::int64_t>(z) + static_cast<std::int64_t>(x) * _gridSizeX;
    }

    std::set<std::int64_t> _grid;
    std::int32_t _gridSizeX;
    std::int32_t _gridSizeZ;
    std::set<std::int64_t> _excludeKeys;
    RoofCells _result;
};

}  // namespace game
