/*
 * Keeps one holder's goods as an ordered list of parts with cells, and adds, merges, splits,
 * removes and drags them. Changes such as Add open an Operation, which counts up _depth and raises
 * the before event, and close it with End, which counts down and raises the after event. Adding
 * goes in two passes: first into stacks with room, then into the first empty cell that accepts the
 * rest. The Check methods and the counts change nothing, so a caller can ask before it acts.
 */
#include "game/characters/inventory/inventories.h"

#include <algorithm>

#include "engine/base/errors.h"
#include "game/characters/inventory/inventory_cells.h"
#include "game/characters/inventory/inventory_content.h"

namespace game {

// A null node gives a holder without parts. Otherwise the parts are numbered from 0 in the node's
// order, as each takes the count of those before it. They are attached directly, so building
// raises no InventoryAdded.
Inventories::Inventories(IEntity* character, const RawNodePtr& init) {
    if (!init) return;
    for (const auto& [key, value] : *init) {
        const auto entry = GetNode(init, key);
        const auto layoutId = GetString(entry, "id", "");
        Attach(BuildInventory(character, layoutId, static_cast<std::int32_t>(_parts.size()),
                              TryGetNode(entry, "inventory")));
    }
}

Inventories::~Inventories() {
    // Parts are shared and may outlive the holder, while their handlers capture this.
    for (auto& connection : _partChanges) connection.Disconnect();
}

Inventories::Operation::Operation(Inventories& owner) : _owner(owner) { _owner.CallInventoriesChange(); }

Inventories::Operation::~Operation() {
    // Reached without End, as when a step throws, this only takes the count back. Raising the
    // after event here could throw out of a destructor.
    if (!_ended && _owner._depth > 0) --_owner._depth;
}

void Inventories::Operation::End() {
    // Set before the call, so that a handler that throws does not make the destructor count down a
    // second time.
    _ended = true;
    _owner.CallInventoriesChanged();
}

void Inventories::CallInventoriesChange() {
    // Counted before the event, so its handlers already see IsChanging() as true.
    ++_depth;
    _inventoryChange.Raise(*this);
}

void Inventories::CallInventoriesChanged() {
    // Counted down before the event, so handlers of the outermost end see IsChanging() as false.
    // Operations nest and each raises its own pair: a drag that calls RemoveStack goes 1, 2, 1, 0
    // and raises this event at both ends.
    if (_depth > 0) --_depth;
    _inventoryChanged.Raise(*this);
}

InventoryPtr Inventories::BuildInventory(IEntity* character, const std::string& layoutId, std::int32_t index,
                                         const RawNodePtr& init) {
    return std::make_shared<Inventory>(character, layoutId, index, InventoryDescription(layoutId), init);
}

// Both lists grow together, so one index finds a part and its subscription. A change inside a part
// is passed on as a change of the holder, without touching _depth.
void Inventories::Attach(const InventoryPtr& part) {
    _parts.push_back(part);
    _partChanges.push_back(part->Changed().Subscribe([this](IInventory&) { _inventoryChanged.Raise(*this); }));
}

// The result is a reference into the part's own cell list. Methods that go on to change the goods
// copy the pointer, so the cell stays alive whatever the handlers do.
const InventoryCellPtr& Inventories::CellOf(const IInventories& inventories, std::int32_t inventoryIndex,
                                            std::int32_t cellIndex) {
    const auto& parts = inventories.InventoryParts();
    if (inventoryIndex < 0 || static_cast<std::size_t>(inventoryIndex) >= parts.size())
        throw engine::ArgumentOutOfRangeError("no inventory part " + std::to_string(inventoryIndex));
    const auto& cells = parts[static_cast<std::size_t>(inventoryIndex)]->Cells();
    if (cellIndex < 0 || static_cast<std::size_t>(cellIndex) >= cells.size())
        throw engine::ArgumentOutOfRangeError("no cell " + std::to_string(cellIndex) + " in inventory part " +
                                              std::to_string(inventoryIndex));
    return cells[static_cast<std::size_t>(cellIndex)];
}

std::vector<InventoryStackPtr> Inventories::FindStacks(const std::string& itemTag,
                                                       const std::vector<std::string>& ignoreTags) const {
    std::vector<InventoryStackPtr> found;
    for (const auto& part : _parts) {
        for (const auto& cell : part->Cells()) {
            if (cell->IsEmpty()) continue;
            if (!ignoreTags.empty()) {
                // Only tag cells can be ignored: for another kind of cell the cast gives null, and
                // its stack is still considered.
                const auto* tagCell = dynamic_cast<const TagInventoryCell*>(cell.get());
                if (tagCell && std::find(ignoreTags.begin(), ignoreTags.end(), tagCell->Tag()) != ignoreTags.end())
                    continue;
            }
            if (cell->Stack()->HasTag(itemTag)) found.push_back(cell->Stack());
        }
    }
    return found;
}

bool Inventories::CheckRemoveInventory(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= _parts.size())
        throw engine::ArgumentOutOfRangeError("no inventory part " + std::to_string(index));
    // With 30 cells in all, 10 of them in this part, and 18 occupied, 20 >= 18 allows the removal.
    // Only numbers are compared, not whether the remaining cells accept the goods.
    return CellsCount() - _parts[static_cast<std::size_t>(index)]->Size() >= OccupiedCellsCount();
}

void Inventories::AddInventory(const InventoryPtr& part) {
    if (!part) throw engine::ArgumentNullError("an inventory part is needed");
    Operation operation(*this);
    Attach(part);
    _inventoryAdded.Raise(*this, part);
    operation.End();
}

void Inventories::RemoveInventory(std::int32_t index) {
    Operation operation(*this);
    if (index < 0 || static_cast<std::size_t>(index) >= _parts.size())
        throw engine::ArgumentOutOfRangeError("no inventory part " + std::to_string(index));
    const auto position = static_cast<std::size_t>(index);
    // Copied, so that the part is still alive for the event after it has left the list.
    const auto part = _parts[position];
    _partChanges[position].Disconnect();
    // Erased at the same position in both lists to keep them matched. Parts behind it move down by
    // one index.
    _partChanges.erase(_partChanges.begin() + index);
    _parts.erase(_parts.begin() + index);
    _inventoryRemoved.Raise(*this, part);
    operation.End();
}

void Inventories::MergeInto(IInventoryStack& stack) {
    for (const auto& part : _parts) {
        for (const auto& cell : part->Cells()) {
            if (stack.IsEmpty()) return;
            if (cell->IsEmpty()) continue;
            // Held by pointer: the merge raises events whose handlers may change the cell.
            const auto held = cell->Stack();
            // The cell must accept such goods and the held stack must be able to merge them. What
            // does not fit stays in the passed stack for the next cell.
            if (cell->Check(stack) && held->CheckMerge(stack)) held->Merge(stack);
        }
    }
}

// Split asks for writable cells only, while Add and GetFreeCell take any empty cell that accepts
// the goods.
InventoryCellPtr Inventories::FirstEmptyCell(const IInventoryStack& stack, bool writableOnly) const {
    for (const auto& part : _parts)
        for (const auto& cell : part->Cells())
            if (cell->IsEmpty() && (!writableOnly || cell->IsWritable()) && cell->Check(stack)) return cell;
    return nullptr;
}

// False means that a rest found no cell. What was merged before that stays merged, and the rest is
// left in the caller's stack.
bool Inventories::Add(IInventoryStack& stack) {
    Operation operation(*this);
    MergeInto(stack);
    bool placed = true;
    if (!stack.IsEmpty()) {
        if (const auto cell = FirstEmptyCell(stack, false))
            cell->Add(stack);
        else
            placed = false;
    }
    operation.End();
    return placed;
}

// More than a query: goods are merged first, so the caller's stack may shrink. Null means either
// that everything was merged or that no cell fits, and the stack being empty tells the two apart.
InventoryCellPtr Inventories::GetFreeCell(IInventoryStack& stack) {
    MergeInto(stack);
    if (stack.IsEmpty()) return nullptr;
    auto cell = FirstEmptyCell(stack, false);
    if (!cell) _inventoryChanged.Raise(*this);
    return cell;
}

bool Inventories::CheckMerge(const IInventoryStack& stack) const {
    for (const auto& part : _parts) {
        for (const auto& cell : part->Cells()) {
            if (cell->IsEmpty() || !cell->Check(stack)) continue;
            const auto& held = *cell->Stack();
            // One held stack must take the whole amount: at 15 of 20 it takes 5 but not 6, even if
            // a second stack has room for the rest.
            if (held.Id() == stack.Id() && held.MaxAmount() - held.GetAmount() >= stack.GetAmount()) return true;
        }
    }
    return false;
}

void Inventories::RemoveStackAmount(const std::string& stackId, std::int32_t amount) {
    Operation operation(*this);
    // Removing a negative amount would add goods through the stack's change.
    amount = std::max(amount, 0);
    for (const auto& part : _parts) {
        for (const auto& cell : part->Cells()) {
            if (cell->IsEmpty() || cell->Stack()->Id() != stackId) continue;
            const auto held = cell->Stack();
            const std::int32_t inCell = held->GetAmount();
            // Taking 7 from cells holding 3 and 5 empties the first, leaves 4 to take and brings
            // the second down to 1. An amount equal to the cell's own removes the stack instead of
            // leaving it at zero. If the holder has less than asked, all goods of the id go and no
            // error is raised.
            if (amount < inCell) {
                held->ChangeAmount(-amount);
                operation.End();
                return;
            }
            cell->Remove();
            amount -= inCell;
        }
    }
    operation.End();
}

bool Inventories::CheckRemoveStack(std::int32_t inventoryIndex, std::int32_t cellIndex) const {
    // Null stands for no target cell; a drag passes the cell the goods would go to.
    return Cell(inventoryIndex, cellIndex)->CheckRemove(nullptr);
}

void Inventories::RemoveStack(std::int32_t inventoryIndex, std::int32_t cellIndex) {
    const auto cell = Cell(inventoryIndex, cellIndex);
    // Tested before the operation begins, so an empty cell raises no events.
    if (cell->IsEmpty()) return;
    Operation operation(*this);
    cell->Remove();
    operation.End();
}

void Inventories::RemoveStack(const IInventoryStack& stack) {
    Operation operation(*this);
    for (const auto& part : _parts) {
        for (const auto& cell : part->Cells()) {
            // Compared by identity, so another stack with the same id is left alone. After the
            // removal the reference may no longer be valid, hence the return without another look
            // at it.
            if (cell->Stack().get() != &stack) continue;
            const auto held = cell;
            held->Remove();
            operation.End();
            return;
        }
    }
}

void Inventories::ClearCells() {
    Operation operation(*this);
    for (const auto& part : _parts)
        for (const auto& cell : part->Cells())
            if (!cell->IsEmpty()) cell->Remove();
    operation.End();
}

bool Inventories::CheckSplit(std::int32_t inventoryIndex, std::int32_t cellIndex) const {
    const auto& cell = Cell(inventoryIndex, cellIndex);
    if (cell->IsEmpty() || !cell->IsReadable() || !cell->IsWritable()) return false;
    // A single unit cannot be halved, and the other half needs a writable empty cell.
    return FirstEmptyCell(*cell->Stack(), true) != nullptr && cell->Stack()->GetAmount() > 1;
}

void Inventories::Split(std::int32_t inventoryIndex, std::int32_t cellIndex) {
    const auto cell = Cell(inventoryIndex, cellIndex);
    if (cell->IsEmpty()) return;
    const auto stack = cell->Stack();
    const auto target = FirstEmptyCell(*stack, true);
    // Nowhere to put the other half: the stack stays whole.
    if (!target) return;
    Operation operation(*this);
    const std::int32_t amount = stack->GetAmount();
    // Cloned before the change, as both halves are counted from the full amount. With 7, the stack
    // loses 7 / 2 = 3 and keeps 4, and the copy changes by 3 − 7 = −4 and keeps 3.
    const auto copy = stack->Clone();
    stack->ChangeAmount(-(amount / 2));
    copy->ChangeAmount(amount / 2 - amount);
    target->Add(*copy);
    operation.End();
}

bool Inventories::CheckDragItemTo(std::int32_t fromInventoryIndex, std::int32_t fromCellIndex,
                                  IInventories& toInventories, std::int32_t toInventoryIndex,
                                  std::int32_t toCellIndex) const {
    const auto& from = Cell(fromInventoryIndex, fromCellIndex);
    const auto& to = CellOf(toInventories, toInventoryIndex, toCellIndex);
    if (from->IsEmpty() || !from->IsReadable() || !to->IsWritable()) return false;
    const auto& fromStack = *from->Stack();
    if (!to->Check(fromStack) || !from->CheckRemove(to.get())) return false;
    if (to->IsEmpty()) return true;
    const auto& toStack = *to->Stack();
    // An occupied target is also checked the other way round, and this holds for a merge as well
    // as for a swap.
    if (!to->CheckRemove(from.get()) || !from->Check(toStack)) return false;
    // A swap also takes the other stack out of its cell and into this one.
    if (!toStack.CheckMerge(fromStack)) return to->IsReadable() && from->IsWritable();
    return true;
}

// Ends as a move into an empty cell, a swap of two stacks or a merge. The create flag matters only
// after a merge between two holders.
void Inventories::DragItemTo(std::int32_t fromInventoryIndex, std::int32_t fromCellIndex, IInventories& toInventories,
                             std::int32_t toInventoryIndex, std::int32_t toCellIndex, bool create) {
    const bool other = &toInventories != this;
    Operation operation(*this);
    // Within one holder the operation above is enough; a second begin would raise its events
    // twice.
    if (other) toInventories.CallInventoriesChange();
    // A failure halfway still ends the other holder's change, so that it is not left changing.
    struct OtherEnd {
        IInventories* to;
        bool ended = false;
        ~OtherEnd() {
            if (!to || ended) return;
            // If this runs while another exception unwinds, a throw leaving the destructor would
            // end the program. On the normal path the call at the end of the method lets handler
            // errors through.
            try {
                to->CallInventoriesChanged();
            } catch (...) {
            }
        }
    } otherEnd{other ? &toInventories : nullptr};
    const auto from = Cell(fromInventoryIndex, fromCellIndex);
    const auto to = CellOf(toInventories, toInventoryIndex, toCellIndex);
    // This pointer keeps the goods alive between leaving one cell and entering the other. An empty
    // source moves nothing, but the change events are still raised.
    const auto fromStack = from->Stack();
    if (fromStack) {
        if (to->IsEmpty() || !to->Stack()->CheckMerge(*fromStack)) {
            // The source is emptied first, then the target, so each Add meets a cell that has just
            // been cleared.
            from->Remove();
            if (const auto toStack = to->Stack()) {
                to->Remove();
                from->Add(*toStack);
            }
            to->Add(*fromStack);
        } else {
            to->Stack()->Merge(*fromStack);
            // If a target at 15 of 20 takes 5 from a source of 8, the remaining 3 stay in the
            // source cell. With create and another holder, they are offered to its other cells,
            // and the source is cleared only if all of them found a place.
            if (fromStack->GetAmount() == 0 || (other && create && toInventories.Add(*fromStack)))
                RemoveStack(fromInventoryIndex, fromCellIndex);
        }
    }
    operation.End();
    if (other) {
        // Set first, so that a throwing handler does not make the destructor raise the event
        // again.
        otherEnd.ended = true;
        toInventories.CallInventoriesChanged();
    }
}

std::int32_t Inventories::CellsCount() const {
    std::int32_t count = 0;
    for (const auto& part : _parts) count += part->Size();
    return count;
}

// Counts cells that accept the goods, whether empty or not.
std::int32_t Inventories::CellsCount(const IInventoryStack& stack) const {
    std::int32_t count = 0;
    for (const auto& part : _parts)
        for (const auto& cell : part->Cells())
            if (cell->Check(stack)) ++count;
    return count;
}

std::int32_t Inventories::OccupiedCellsCount() const {
    std::int32_t count = 0;
    for (const auto& part : _parts)
        for (const auto& cell : part->Cells())
            if (!cell->IsEmpty()) ++count;
    return count;
}

// The cell may hold other goods; it counts as long as it would accept this stack.
std::int32_t Inventories::OccupiedCellsCount(const IInventoryStack& stack) const {
    std::int32_t count = 0;
    for (const auto& part : _parts)
        for (const auto& cell : part->Cells())
            if (!cell->IsEmpty() && cell->Check(stack)) ++count;
    return count;
}

std::int32_t Inventories::OccupiedCellsCount(std::int32_t inventoryIndex) const {
    if (inventoryIndex < 0 || static_cast<std::size_t>(inventoryIndex) >= _parts.size())
        throw engine::ArgumentOutOfRangeError("no inventory part " + std::to_string(inventoryIndex));
    std::int32_t count = 0;
    for (const auto& cell : _parts[static_cast<std::size_t>(inventoryIndex)]->Cells())
        if (!cell->IsEmpty()) ++count;
    return count;
}

std::int32_t Inventories::FreeCellsCount(const IInventoryStack& stack) const {
    // Both counts use the same acceptance test, so the difference is the number of empty cells
    // that would take the stack.
    return CellsCount(stack) - OccupiedCellsCount(stack);
}

bool Inventories::IsEmpty() const { return OccupiedCellsCount() == 0; }

std::int32_t Inventories::StackAmountFreeSpace(const IInventoryStack& stack) const {
    // Three free cells at a maximum of 20 and a held stack at 15 give 60 + 5 = 65. The sum is kept
    // in 64 bits because the product may pass the 32-bit range, and it is capped on return.
    std::int64_t space = std::int64_t{FreeCellsCount(stack)} * stack.MaxAmount();
    for (const auto& part : _parts) {
        for (const auto& cell : part->Cells()) {
            if (cell->IsEmpty() || cell->Stack()->Id() != stack.Id() || !cell->Check(stack)) continue;
            space += cell->Stack()->MaxAmount() - cell->Stack()->GetAmount();
        }
    }
    return static_cast<std::int32_t>(std::min<std::int64_t>(space, INT32_MAX));
}

std::int32_t Inventories::StackAmount(const std::string& stackId) const {
    // Summed in 64 bits and capped on return, so many large stacks do not overflow into a negative
    // amount.
    std::int64_t amount = 0;
    for (const auto& part : _parts)
        for (const auto& cell : part->Cells())
            if (!cell->IsEmpty() && cell->Stack()->Id() == stackId) amount += cell->Stack()->GetAmount();
    return static_cast<std::int32_t>(std::min<std::int64_t>(amount, INT32_MAX));
}

bool Inventories::CheckStackAmount(const std::string& stackId, std::int32_t amount) const {
    // Without such goods the sum is 0, so an amount of zero or less still passes.
    return StackAmount(stackId) >= amount;
}

}  // namespace game
