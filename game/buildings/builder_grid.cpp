/*
 * Tracks which item occupies each cell of a rectangular building grid and tells listeners about
 * changes. The grid owns its cells in one row-by-row array and forwards each cell's change event
 * as its own. Its editing methods then raise that event again, so listeners must expect several
 * notifications for a single edit. The loops over a rectangle leave out the right and bottom edges
 * and reach cells through Cell, which throws outside the grid.
 */
#include "game/buildings/builder_grid.h"

#include <string>

#include "engine/base/errors.h"

namespace game {

// The id alone is not enough: two pieces of the same kind differ by their index.
bool SameItem(const IndexedItem& a, const IndexedItem& b) { return a.Id() == b.Id() && a.Index() == b.Index(); }

// A null node or one without "item" leaves the cell empty, so the initial data may be sparse.
BuilderGridCellModel::BuilderGridCellModel(const RawNodePtr& node) {
    if (node && node->Contains("item")) _item.emplace(TryGetNode(node, "item"));
}

void BuilderGridCellModel::SetItem(IndexedItem item) {
    _item.emplace(std::move(item));
    _changed.Raise(*this);
}

// The event is raised even if the cell was already empty.
void BuilderGridCellModel::RemoveItem() {
    _item.reset();
    _changed.Raise(*this);
}

BuilderGridModel::BuilderGridModel(std::int32_t sizeX, std::int32_t sizeY, const RawNodePtr& initNode)
    : _sizeX(sizeX), _sizeY(sizeY) {
    // Must come before the reserve, where a negative size cast to size_t would turn into a huge
    // one. Zero is allowed and gives a grid without cells.
    if (sizeX < 0 || sizeY < 0) throw engine::ArgumentOutOfRangeError("a building grid cannot have a negative size");
    _grid.reserve(static_cast<std::size_t>(sizeX) * static_cast<std::size_t>(sizeY));
    for (std::int32_t y = 0; y < sizeY; ++y) {
        // The initial data is keyed by row first, then by column: the cell x = 5, y = 2 is read
        // from "2", then "5".
        const auto row = TryGetNode(initNode, std::to_string(y));
        for (std::int32_t x = 0; x < sizeX; ++x) {
            auto cell = std::make_unique<BuilderGridCellModel>(TryGetNode(row, std::to_string(x)));
            // The handler captures this grid's address, so the grid must stay in place while the
            // connections live.
            _connections += cell->Changed().Subscribe([this](BuilderGridCellModel&) { _changed.Raise(*this); });
            _grid.push_back(std::move(cell));
        }
    }
}

BuilderGridCellModel& BuilderGridModel::Cell(std::int32_t x, std::int32_t y) const {
    if (!PointInsideGrid(x, y))
        throw engine::ArgumentOutOfRangeError("the cell (" + std::to_string(x) + ", " + std::to_string(y) +
                                              ") is outside the " + std::to_string(_sizeX) + " x " +
                                              std::to_string(_sizeY) + " grid");
    // In a grid 4 wide, the cell (1, 2) is at 2 * 4 + 1 = 9.
    return *_grid[static_cast<std::size_t>(y) * static_cast<std::size_t>(_sizeX) + static_cast<std::size_t>(x)];
}

void BuilderGridModel::SetItem(std::int32_t x, std::int32_t y, const IndexedItem& item) {
    Cell(x, y).SetItem(item);
    _changed.Raise(*this);
}

// Listeners run between cells and can see a partly filled rectangle. From (0, 0) to right 2,
// bottom 3 there are 6 cells, each raising the grid's event twice, plus the final one: 13 in all.
void BuilderGridModel::SetRectItem(std::int32_t x, std::int32_t y, std::int32_t right, std::int32_t bottom,
                                   const IndexedItem& item) {
    for (auto row = y; row < bottom; ++row)
        for (auto column = x; column < right; ++column) SetItem(column, row, item);
    _changed.Raise(*this);
}

void BuilderGridModel::RemoveItem(std::int32_t x, std::int32_t y) {
    Cell(x, y).RemoveItem();
    _changed.Raise(*this);
}

void BuilderGridModel::RemoveRectItem(std::int32_t x, std::int32_t y, std::int32_t right, std::int32_t bottom) {
    for (auto row = y; row < bottom; ++row)
        for (auto column = x; column < right; ++column) RemoveItem(column, row);
    _changed.Raise(*this);
}

// Stops at the first occupied cell. A rectangle without cells, such as one with right equal to x,
// counts as free.
bool BuilderGridModel::IsRectFree(std::int32_t x, std::int32_t y, std::int32_t right, std::int32_t bottom) const {
    for (auto row = y; row < bottom; ++row)
        for (auto column = x; column < right; ++column)
            if (Cell(column, row).Item()) return false;
    return true;
}

// Cells held by the given item count as free, so a piece can be tested against a new place that
// overlaps its present one.
bool BuilderGridModel::IsRectFree(std::int32_t x, std::int32_t y, std::int32_t right, std::int32_t bottom,
                                  const IndexedItem& translatedItem) const {
    for (auto row = y; row < bottom; ++row)
        for (auto column = x; column < right; ++column) {
            const auto& item = Cell(column, row).Item();
            if (item && !SameItem(*item, translatedItem)) return false;
        }
    return true;
}

bool BuilderGridModel::PointInsideGrid(std::int32_t x, std::int32_t y) const {
    return x >= 0 && y >= 0 && x < _sizeX && y < _sizeY;
}

bool BuilderGridModel::RectInsideGrid(std::int32_t x, std::int32_t y, std::int32_t right, std::int32_t bottom) const {
    return x >= 0 && y >= 0 && right < _sizeX && bottom < _sizeY;
}

void BuilderGridModel::Clear() {
    for (const auto& cell : _grid) cell->RemoveItem();
    _changed.Raise(*this);
}

// An item is listed once for each cell it covers, so a 2 x 2 piece fully inside the rectangle
// appears four times.
std::vector<IndexedItem> BuilderGridModel::GetRectItems(std::int32_t x, std::int32_t y, std::int32_t right,
                                                        std::int32_t bottom) const {
    std::vector<IndexedItem> items;
    for (auto row = y; row < bottom; ++row)
        for (auto column = x; column < right; ++column)
            if (const auto& item = Cell(column, row).Item()) items.push_back(*item);
    return items;
}

}  // namespace game
