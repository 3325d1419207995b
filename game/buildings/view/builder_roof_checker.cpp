/*
 * Finds enclosed rooms by flooding from outside and keeping what the flood can't reach. Room cells
 * have odd x and z, with a wall slot between neighbours, so the search steps two cells at a time
 * and tests the slot in the middle.
 */
#include "game/buildings/view/builder_roof_checker.h"

#include "game/buildings/view/builder_grids.h"

namespace game {

BuilderRoofChecker::BuilderRoofChecker(std::set<std::int64_t> wallKeys, std::int32_t gridSizeX,
                                       std::int32_t gridSizeZ, const std::vector<std::int64_t>* excludeKeys)
    : _grid(std::move(wallKeys)), _gridSizeX(gridSizeX), _gridSizeZ(gridSizeZ) {
    if (excludeKeys) _excludeKeys.insert(excludeKeys->begin(), excludeKeys->end());
}

// From (1, 1) the slot (2, 1) decides whether (3, 1) is reached. Refusing frontier slots keeps the
// flood inside the grid.
std::vector<BuilderCellCoords> BuilderRoofChecker::GetNeighbors(std::int32_t x, std::int32_t z) const {
    std::vector<BuilderCellCoords> result;
    for (const auto& [dx, dz] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
        const std::int32_t sx = x + dx, sz = z + dz;
        const auto slot = Key(sx, sz);
        const bool open = _excludeKeys.contains(slot) || !_grid.contains(slot);
        if (open && !IsFrontierCell(sx, sz, _gridSizeX, _gridSizeZ)) result.push_back({x + 2 * dx, z + 2 * dz});
    }
    return result;
}

RoofCells BuilderRoofChecker::FindRoof() const {
    // (1, 1) lies in the view's margin, where no wall can stand.
    RoofCells open{{Key(1, 1), {1, 1}}};
    RoofCells closed;
    while (!open.empty()) {
        const auto [key, cell] = *open.begin();
        open.erase(open.begin());
        closed.emplace(key, cell);
        for (const auto& next : GetNeighbors(cell.X, cell.Z)) {
            const auto k = Key(next.X, next.Z);
            if (!closed.contains(k) && !open.contains(k)) open.emplace(k, next);
        }
    }
    // In a 7 by 7 grid with walls at (2, 3), (4, 3), (3, 2) and (3, 4), the flood reaches eight of
    // the nine rooms and leaves (3, 3), key 24.
    RoofCells result;
    for (std::int32_t z = 1; z < _gridSizeZ; z += 2)
        for (std::int32_t x = 1; x < _gridSizeX; x += 2)
            if (const auto k = Key(x, z); !closed.contains(k)) result.emplace(k, BuilderCellCoords{x, z});
    return result;
}

}  // namespace game
