#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/event.h"
#include "game/core/entity.h"
#include "game/core/indexed_item.h"

namespace game {

bool SameItem(const IndexedItem& a, const IndexedItem& b);

// One cell of a building grid: the structure standing on it, if any.
class BuilderGridCellModel : public virtual IModel {
public:
    explicit BuilderGridCellModel(const RawNodePtr& node);

    engine::Event<BuilderGridCellModel&>& Changed() { return _changed; }
    const std::optional<IndexedItem>& Item() const { return _item; }
    void SetItem(IndexedItem item);
    void RemoveItem();

private:
    engine::Event<BuilderGridCellModel&> _changed;
    std::optional<IndexedItem> _item;
};

// A SizeX × SizeY grid of cells indexed [y, x]. Rectangles are half-open [x, right) × [y, bottom),
// except in RectInsideGrid, whose right and bottom are the last cells, inclusive.
class IBuilderGridModel {
public:
    virtual ~IBuilderGridModel() = default;
    virtual engine::Event<IBuilderGridModel&>& Changed() = 0;
    virtual std::int32_t SizeX() const = 0;
    virtual std::int32_t SizeY() const = 0;
    // The cell at (x, y); ArgumentOutOfRangeError outside the grid.
    virtual BuilderGridCellModel& Cell(std::int32_t x, std::int32_t y) const = 0;
    virtual void SetItem(std::int32_t x, std::int32_t y, const IndexedItem& item) = 0;
    virtual void SetRectItem(std::int32_t x, std::int32_t y, std::int32_t right, std::int32_t bottom,
                             const IndexedItem& item) = 0;
    virtual void RemoveItem(std::int32_t x, std::int32_t y) = 0;
    virtual void RemoveRectItem(std::int32_t x, std::int32_t y, std::int32_t right, std::int32_t bottom) = 0;
    virtual bool IsRectFree(std::int32_t x, std::int32_t y, std::int32_t right, std::int32_t bottom) const = 0;
    // Free but for cells that hold the translated item itself.
    virtual bool IsRectFree(std::int32_t x, std::int32_t y, std::int32_t right, std::int32_t bottom,
                            const IndexedItem& translatedItem) const = 0;
    virtual bool PointInsideGrid(std::int32_t x, std::int32_t y) const = 0;
    virtual bool RectInsideGrid(std::int32_t x, std::int32_t y, std::int32_t right, std::int32_t bottom) const = 0;
    virtual void Clear() = 0;
    // The items of the occupied cells, row by row, one entry per cell.
    virtual std::vector<IndexedItem> GetRectItems(std::int32_t x, std::int32_t y, std::int32_t right,
                                                  std::int32_t bottom) const = 0;
};

class BuilderGridModel final : public IBuilderGridModel {
public:
    // The init node maps row y (decimal text) to column x (decimal text) to a cell node.
    BuilderGridModel(std::int32_t sizeX, std::int32_t sizeY, const RawNodePtr& initNode);

    engine::Event<IBuilderGridModel&>& Changed() override { return _changed; }
    std::int32_t SizeX() const override { return _sizeX; }
    std::int32_t SizeY() const override { return _sizeY; }
    BuilderGridCellModel& Cell(std::int32_t x, std::int32_t y) const override;
    void SetItem(std::int32_t x, std::int32_t y, const IndexedItem& item) override;
    void SetRectItem(std::int32_t x, std::int32_t y, std::int32_t right, std::int32_t bottom,
                     const IndexedItem& item) override;
    void RemoveItem(std::int32_t x, std::int32_t y) override;
    void RemoveRectItem(std::int32_t x, std::int32_t y, std::int32_t right, std::int32_t bottom) override;
    bool IsRectFree(std::int32_t x, std::int32_t y, std::int32_t right, std::int32_t bottom) const override;
    bool IsRectFree(std::int32_t x, std::int32_t y, std::int32_t right, std::int32_t bottom,
                    const IndexedItem& translatedItem) const override;
    bool PointInsideGrid(std::int32_t x, std::int32_t y) const override;
    bool RectInsideGrid(std::int32_t x, std::int32_t y, std::int32_t right, std::int32_t bottom) const override;
    void Clear() override;
    std::vector<IndexedItem> GetRectItems(std::int32_t x, std::int32_t y, std::int32_t right,
                                          std::int32_t bottom) const override;

private:
    engine::Event<IBuilderGridModel&> _changed;
    std::int32_t _sizeX;
    std::int32_t _sizeY;
    std::vector<std::unique_ptr<BuilderGridCellModel>> _grid;
    engine::Connections _connections;
};

}  // namespace game
