#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/event.h"
#include "game/characters/inventory/inventory_interfaces.h"

namespace game {

// The goods of one holder (a character's carried goods or equipment, a loot container, a corpse,
// a container furniture). Nothing of it is saved: holders rebuild it for every battle.
class Inventories final : public IInventories {
public:
    // (owning character or null, init node: entries of {"id": layout id, "inventory": part init})
    Inventories(IEntity* character, const RawNodePtr& init);
    ~Inventories() override;
    Inventories(const Inventories&) = delete;
    Inventories& operator=(const Inventories&) = delete;

    // A part of the layout built for the position it would take next.
    static InventoryPtr BuildInventory(IEntity* character, const std::string& layoutId, std::int32_t index,
                                       const RawNodePtr& init);

    engine::Event<IInventories&>& InventoryChange() override { return _inventoryChange; }
    engine::Event<IInventories&>& InventoryChanged() override { return _inventoryChanged; }
    engine::Event<IInventories&, const InventoryPtr&>& InventoryAdded() override { return _inventoryAdded; }
    engine::Event<IInventories&, const InventoryPtr&>& InventoryRemoved() override { return _inventoryRemoved; }
    const std::vector<InventoryPtr>& InventoryParts() const override { return _parts; }

    std::vector<InventoryStackPtr> FindStacks(const std::string& itemTag,
                                              const std::vector<std::string>& ignoreTags) const override;

    bool CheckRemoveInventory(std::int32_t index) const override;
    void AddInventory(const InventoryPtr& part) override;
    void RemoveInventory(std::int32_t index) override;

    bool Add(IInventoryStack& stack) override;
    InventoryCellPtr GetFreeCell(IInventoryStack& stack) override;
    bool CheckMerge(const IInventoryStack& stack) const override;

    void RemoveStackAmount(const std::string& stackId, std::int32_t amount) override;
    bool CheckRemoveStack(std::int32_t inventoryIndex, std::int32_t cellIndex) const override;
    void RemoveStack(std::int32_t inventoryIndex, std::int32_t cellIndex) override;
    void RemoveStack(const IInventoryStack& stack) override;
    void ClearCells() override;

    bool CheckSplit(std::int32_t inventoryIndex, std::int32_t cellIndex) const override;
    void Split(std::int32_t inventoryIndex, std::int32_t cellIndex) override;

    bool CheckDragItemTo(std::int32_t fromInventoryIndex, std::int32_t fromCellIndex, IInventories& toInventories,
                         std::int32_t toInventoryIndex, std::int32_t toCellIndex) const override;
    void DragItemTo(std::int32_t fromInventoryIndex, std::int32_t fromCellIndex, IInventories& toInventories,
                    std::int32_t toInventoryIndex, std::int32_t toCellIndex, bool create) override;

    std::int32_t CellsCount() const override;
    std::int32_t CellsCount(const IInventoryStack& stack) const override;
    std::int32_t OccupiedCellsCount() const override;
    std::int32_t OccupiedCellsCount(const IInventoryStack& stack) const override;
    std::int32_t OccupiedCellsCount(std::int32_t inventoryIndex) const override;
    std::int32_t FreeCellsCount(const IInventoryStack& stack) const override;
    bool IsEmpty() const override;
    std::int32_t StackAmountFreeSpace(const IInventoryStack& stack) const override;
    std::int32_t StackAmount(const std::string& stackId) const override;
    bool CheckStackAmount(const std::string& stackId, std::int32_t amount) const override;

    void CallInventoriesChange() override;
    void CallInventoriesChanged() override;
    bool IsChanging() const override { return _depth > 0; }

private:
    // One mutating operation: the before-change event now, the after-change event at End. An
    // operation that fails before its end is no longer counted as running.
    class Operation {
    public:
        explicit Operation(Inventories& owner);
        ~Operation();
        Operation(const Operation&) = delete;
        Operation& operator=(const Operation&) = delete;
        void End();

    private:
        Inventories& _owner;
        bool _ended = false;
    };

    // The cell at (part index, cell index): ArgumentOutOfRangeError outside the parts.
    static const InventoryCellPtr& CellOf(const IInventories& inventories, std::int32_t inventoryIndex,
                                          std::int32_t cellIndex);
    const InventoryCellPtr& Cell(std::int32_t inventoryIndex, std::int32_t cellIndex) const {
        return CellOf(*this, inventoryIndex, cellIndex);
    }
    void Attach(const InventoryPtr& part);
    // The merge pass of Add: moves goods of the stack into fitting stacks until it is empty.
    void MergeInto(IInventoryStack& stack);
    InventoryCellPtr FirstEmptyCell(const IInventoryStack& stack, bool writableOnly) const;

    engine::Event<IInventories&> _inventoryChange;
    engine::Event<IInventories&> _inventoryChanged;
    engine::Event<IInventories&, const InventoryPtr&> _inventoryAdded;
    engine::Event<IInventories&, const InventoryPtr&> _inventoryRemoved;
    std::vector<InventoryPtr> _parts;
    // One subscription per part, in the parts' order.
    std::vector<engine::Connection> _partChanges;
    // Operations begun and not yet ended (a drag begins one on the other holder too).
    std::int32_t _depth = 0;
};

}  // namespace game
