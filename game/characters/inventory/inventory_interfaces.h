#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/event.h"
#include "game/core/description.h"
#include "game/core/entity.h"
#include "game/core/factory_builder.h"

namespace game {

class IInventoryItemBehaviour;
class IInventoryStack;
class IInventoryCell;
class IInventory;
class IInventories;

using InventoryStackPtr = std::shared_ptr<IInventoryStack>;
using InventoryCellPtr = std::shared_ptr<IInventoryCell>;
using InventoryPtr = std::shared_ptr<IInventory>;

// The unit of goods a cell holds: an item id and the changing state of that kind of goods.
class IInventoryStack : public virtual IIdentified, public virtual ITyped {
public:
    static constexpr std::string_view FamilyName = "IInventoryStack";
    // (item id, stack description node, state node; the state node may be empty)
    using FactoryArgs = FactoryArguments<std::string, RawNodePtr, RawNodePtr>;

    // (stack)
    virtual engine::Event<IInventoryStack&>& Changed() = 0;
    // (stack, old amount, new amount)
    virtual engine::Event<IInventoryStack&, std::int32_t, std::int32_t>& AmountChanged() = 0;
    virtual const std::set<std::string>& Tags() const = 0;
    virtual bool Useable() const = 0;
    virtual IInventoryItemBehaviour& UseBehaviour() const = 0;
    virtual std::int32_t GetAmount() const = 0;
    virtual std::int32_t MaxAmount() const = 0;
    // Adds a signed change, clamped to the stack's range; returns the part not applied.
    virtual std::int32_t ChangeAmount(std::int32_t diff) = 0;
    virtual bool IsEmpty() const = 0;
    // Whether Merge(other) would move goods into this stack.
    virtual bool CheckMerge(const IInventoryStack& other) const = 0;
    virtual void Merge(IInventoryStack& other) = 0;
    // A new, independent stack of the same id, description and state, with no subscribers.
    virtual InventoryStackPtr Clone() const = 0;
    // The stack's own state node (not a copy).
    virtual RawNodePtr Serialize() const = 0;

    bool HasTag(const std::string& tag) const { return Tags().contains(tag); }
};

// The stacks that wear: a durability clamped to [0, MaxDurability].
class IDurabilityInventoryStack : public virtual IInventoryStack {
public:
    // (stack, old durability, new durability)
    virtual engine::Event<IInventoryStack&, std::int32_t, std::int32_t>& DurabilityChanged() = 0;
    virtual std::int32_t Durability() const = 0;
    virtual std::int32_t MaxDurability() const = 0;
    virtual bool Brokeable() const = 0;
    // Returns the part of diff that was not applied.
    virtual std::int32_t ChangeDurability(std::int32_t diff) = 0;
};

// A place for at most one stack.
class IInventoryCell : public virtual ITyped, public virtual IIdentified {
public:
    static constexpr std::string_view FamilyName = "IInventoryCell";
    // (owning character or null, cell id, part index, cell description node, cell init node)
    using FactoryArgs = FactoryArguments<IEntity*, std::string, std::int32_t, RawNodePtr, RawNodePtr>;

    // (cell)
    virtual engine::Event<IInventoryCell&>& Changed() = 0;
    // (cell, the new stack)
    virtual engine::Event<IInventoryCell&, const InventoryStackPtr&>& StackAdded() = 0;
    // (cell, the removed stack)
    virtual engine::Event<IInventoryCell&, const InventoryStackPtr&>& StackRemoved() = 0;
    // The held stack; null when empty.
    virtual const InventoryStackPtr& Stack() const = 0;
    virtual bool IsReadable() const = 0;
    virtual bool IsWritable() const = 0;
    // Whether the cell accepts the stack, whatever it holds now and whatever its flags.
    virtual bool Check(const IInventoryStack& stack) const = 0;
    // Stores a clone of the stack; the given object stays with the caller, unchanged.
    virtual void Add(const IInventoryStack& stack) = 0;
    // Whether the held stack may leave the cell towards the other cell (null for none).
    virtual bool CheckRemove(const IInventoryCell* other) const = 0;
    // Takes the held stack out; does nothing on an empty cell.
    virtual void Remove() = 0;
    virtual bool IsEmpty() const = 0;
    // The index of the part it was built in.
    virtual std::int32_t InventoryIndex() const = 0;
};

// One fixed layout of cells.
class IInventory : public virtual IIdentified {
public:
    // (part), raised for every change of any of its cells
    virtual engine::Event<IInventory&>& Changed() = 0;
    virtual std::int32_t Size() const = 0;
    virtual const std::vector<InventoryCellPtr>& Cells() const = 0;
    // The position it was built for; kept when earlier parts are removed later.
    virtual std::int32_t Index() const = 0;
};

// The goods of one holder: ordered parts, a cell addressed by (part index, cell index). Every
// walk goes through the parts in order and their cells in order. Every mutating operation raises
// InventoryChange first and InventoryChanged last; a change of any part also raises
// InventoryChanged at once.
class IInventories : public virtual IModel {
public:
    // (inventories): before a change
    virtual engine::Event<IInventories&>& InventoryChange() = 0;
    // (inventories): after a change
    virtual engine::Event<IInventories&>& InventoryChanged() = 0;
    virtual engine::Event<IInventories&, const InventoryPtr&>& InventoryAdded() = 0;
    virtual engine::Event<IInventories&, const InventoryPtr&>& InventoryRemoved() = 0;
    virtual const std::vector<InventoryPtr>& InventoryParts() const = 0;

    // The stacks of the non-empty cells that carry the tag, in search order; tag cells whose own
    // tag is ignored are skipped.
    virtual std::vector<InventoryStackPtr> FindStacks(const std::string& itemTag,
                                                      const std::vector<std::string>& ignoreTags) const = 0;
    // FindStacks, keeping the stacks of class T: a tagged stack of another class is passed over,
    // so one odd stack cannot break every caller that asks for its own kind.
    template <class T>
    std::vector<std::shared_ptr<T>> GetStacks(const std::string& itemTag,
                                              const std::vector<std::string>& ignoreTags = {}) const {
        std::vector<std::shared_ptr<T>> found;
        for (const auto& stack : FindStacks(itemTag, ignoreTags))
            if (auto typed = std::dynamic_pointer_cast<T>(stack)) found.push_back(std::move(typed));
        return found;
    }

    virtual bool CheckRemoveInventory(std::int32_t index) const = 0;
    virtual void AddInventory(const InventoryPtr& part) = 0;
    virtual void RemoveInventory(std::int32_t index) = 0;

    // Merges into fitting stacks, then puts the rest into the first empty accepting cell. True
    // when all of it found a place; the caller's stack keeps what did not.
    virtual bool Add(IInventoryStack& stack) = 0;
    virtual InventoryCellPtr GetFreeCell(IInventoryStack& stack) = 0;
    virtual bool CheckMerge(const IInventoryStack& stack) const = 0;

    virtual void RemoveStackAmount(const std::string& stackId, std::int32_t amount) = 0;
    virtual bool CheckRemoveStack(std::int32_t inventoryIndex, std::int32_t cellIndex) const = 0;
    // Empties the cell; an empty cell stays as it is.
    virtual void RemoveStack(std::int32_t inventoryIndex, std::int32_t cellIndex) = 0;
    // Empties the first cell holding this very object; nothing when none does.
    virtual void RemoveStack(const IInventoryStack& stack) = 0;
    virtual void ClearCells() = 0;

    virtual bool CheckSplit(std::int32_t inventoryIndex, std::int32_t cellIndex) const = 0;
    // Halves the cell's stack into the first empty writable accepting cell; nothing when none.
    virtual void Split(std::int32_t inventoryIndex, std::int32_t cellIndex) = 0;

    virtual bool CheckDragItemTo(std::int32_t fromInventoryIndex, std::int32_t fromCellIndex,
                                 IInventories& toInventories, std::int32_t toInventoryIndex,
                                 std::int32_t toCellIndex) const = 0;
    // Moves onto an empty cell, merges onto the same goods, swaps with other goods.
    virtual void DragItemTo(std::int32_t fromInventoryIndex, std::int32_t fromCellIndex, IInventories& toInventories,
                            std::int32_t toInventoryIndex, std::int32_t toCellIndex, bool create) = 0;

    virtual std::int32_t CellsCount() const = 0;
    virtual std::int32_t CellsCount(const IInventoryStack& stack) const = 0;
    virtual std::int32_t OccupiedCellsCount() const = 0;
    virtual std::int32_t OccupiedCellsCount(const IInventoryStack& stack) const = 0;
    virtual std::int32_t OccupiedCellsCount(std::int32_t inventoryIndex) const = 0;
    virtual std::int32_t FreeCellsCount(const IInventoryStack& stack) const = 0;
    virtual bool IsEmpty() const = 0;
    virtual std::int32_t StackAmountFreeSpace(const IInventoryStack& stack) const = 0;
    virtual std::int32_t StackAmount(const std::string& stackId) const = 0;
    virtual bool CheckStackAmount(const std::string& stackId, std::int32_t amount) const = 0;

    virtual void CallInventoriesChange() = 0;
    virtual void CallInventoriesChanged() = 0;
    // Whether an operation has raised InventoryChange and not yet its closing InventoryChanged.
    // Observers that judge the goods as a whole wait for the end instead of judging a half-done
    // move.
    virtual bool IsChanging() const = 0;
};

}  // namespace game
