#pragma once

#include <cstdint>
#include <string>

namespace game {

// Integer cell coordinates of the building view's grids and of the generator's blocked cells.
struct BuilderCellCoords {
    std::int32_t X = 0;
    std::int32_t Z = 0;

    std::string ToString() const { return std::to_string(X) + ", " + std::to_string(Z); }
    friend bool operator==(const BuilderCellCoords&, const BuilderCellCoords&) = default;
};

}  // namespace game
