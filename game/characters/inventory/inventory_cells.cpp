/*
 * Implements the places that hold goods and the layout that groups them. Changes travel upward by
 * subscription: a held stack notifies its cell, the cell notifies its Inventory, and the Inventory
 * raises its own event. Add and Remove do not consult Check, CheckRemove or the readable and
 * writable flags, so a caller has to ask those first. Inventory builds its cells through the
 * factory by type name, which means the names added in RegisterInventoryCells must be known before
 * a layout is built.
 */
#include "game/characters/inventory/inventory_cells.h"

#include "engine/base/errors.h"
#include "game/characters/inventory/inventory_content.h"
#include "game/characters/items/item_description.h"
#include "game/core/factory_builder.h"
#include "game/core/factory_manager.h"
#include "game/core/keyed_read.h"
#include "game/core/references.h"

namespace game {

// An empty or absent "stack_id" in the init node leaves the cell empty. A stack built here goes
// through the non-virtual Hold, so an equip cell does not run Weared for it.
InventoryCell::InventoryCell(IEntity* character, std::string id, std::int32_t inventoryIndex,
                             const RawNodePtr& description, const RawNodePtr& init)
    : _id(std::move(id)),
      _type(ReadKey("type", [&] { return GetString(description, "type", ""); })),
      _inventoryIndex(inventoryIndex),
      _character(character),
      _isReadable(ReadKey("readable", [&] { return GetBool(description, "readable", true); })),
      _isWritable(ReadKey("writable", [&] { return GetBool(description, "writable", true); })) {
    const auto stackId = ReadKey("stack_id", [&] { return GetString(init, "stack_id", ""); });
    // A stack the cell is built with raises nothing: it was there all along.
    if (!stackId.empty())
        Hold(ReadKey("stack", [&] { return BuildInventoryStack(stackId, TryGetNode(init, "stack")); }));
}

// The subscription captures this, and the stack is shared, so it can outlive the cell in the hands
// of someone who took it from Stack().
InventoryCell::~InventoryCell() { _stackChanged.Disconnect(); }

// The stack must not be null, since it is subscribed to at once. Disconnecting first keeps a
// replaced stack from reporting to this cell. The handler calls the virtual OnStackChanged, which
// is how an equip cell gets its own reaction.
void InventoryCell::Hold(InventoryStackPtr stack) {
    _stackChanged.Disconnect();
    _stack = std::move(stack);
    _stackChanged = _stack->Changed().Subscribe([this](IInventoryStack& changed) { OnStackChanged(changed); });
}

// The clone is checked before anything is replaced, so a failed copy leaves the cell as it was.
// Replacing a held stack raises no StackRemoved for the old one.
void InventoryCell::Add(const IInventoryStack& stack) {
    auto copy = stack.Clone();
    if (!copy) throw engine::InvalidCastError("the stack \"" + stack.Id() + "\" cannot be copied into a cell");
    Hold(std::move(copy));
    // A local owner keeps the stack alive and the reference valid even if a StackAdded subscriber
    // empties the cell.
    const auto held = _stack;
    _stackAdded.Raise(*this, held);
    _changed.Raise(*this);
}

void InventoryCell::Remove() {
    if (!_stack) return;
    _stackChanged.Disconnect();
    // Subscribers see a cell that is already empty, while this local keeps the stack alive until
    // both events have been raised.
    const auto removed = std::move(_stack);
    _stack = nullptr;
    _stackRemoved.Raise(*this, removed);
    _changed.Raise(*this);
}

void InventoryCell::OnStackChanged(IInventoryStack&) { _changed.Raise(*this); }

SimpleInventoryCell::SimpleInventoryCell(IEntity* character, std::string id, std::int32_t inventoryIndex,
                                         RawNodePtr description, RawNodePtr init)
    : InventoryCell(character, std::move(id), inventoryIndex, description, init) {}

ItemInventoryCell::ItemInventoryCell(IEntity* character, std::string id, std::int32_t inventoryIndex,
                                     RawNodePtr description, RawNodePtr init)
    : InventoryCell(character, std::move(id), inventoryIndex, description, init),
      _itemId(ReadKey("item", [&] { return GetString(description, "item", ""); })) {}

TagInventoryCell::TagInventoryCell(IEntity* character, std::string id, std::int32_t inventoryIndex,
                                   RawNodePtr description, RawNodePtr init)
    : InventoryCell(character, std::move(id), inventoryIndex, description, init),
      _tag(ReadKey("tag", [&] { return GetString(description, "tag", ""); })) {}

EquipInventoryCell::EquipInventoryCell(IEntity* character, std::string id, std::int32_t inventoryIndex,
                                       RawNodePtr description, RawNodePtr init)
    : TagInventoryCell(character, std::move(id), inventoryIndex, std::move(description), std::move(init)) {}

// The lookup goes by the stack's id among the item descriptions, not by the stack's type.
const IEquipBehaviour& EquipInventoryCell::Behaviour(const IInventoryStack& stack) const {
    return References::Instance().Items().Get<EquipItemDescription>(stack.Id())->EquipBehaviour();
}

bool EquipInventoryCell::CheckRemove(const IInventoryCell* other) const {
    if (!Stack()) return true;
    return Behaviour(*Stack()).CheckRemove(Character(), Stack().get(), other);
}

// The base runs first because the behaviour must get the clone the cell now holds, not the
// caller's object. StackAdded and Changed are therefore raised before Weared.
void EquipInventoryCell::Add(const IInventoryStack& stack) {
    InventoryCell::Add(stack);
    const auto held = Stack();
    Behaviour(*held).Weared(Character(), held.get());
}

// Reverse order of Add: the behaviour runs while the stack is still held and subscribed, and the
// cell is emptied afterwards.
void EquipInventoryCell::Remove() {
    if (const auto held = Stack()) Behaviour(*held).Removed(Character(), held.get());
    InventoryCell::Remove();
}

void EquipInventoryCell::OnStackChanged(IInventoryStack& stack) {
    InventoryCell::OnStackChanged(stack);
    Behaviour(stack).Changed(Character(), &stack);
}

Inventory::Inventory(IEntity* character, std::string id, std::int32_t index, const RawNodePtr& description,
                     const RawNodePtr& init)
    : _id(std::move(id)), _index(index) {
    const auto cells = ReadKey("cells", [&] { return GetNode(description, "cells"); });
    if (!cells) throw engine::NullReferenceError("key \"cells\": the layout \"" + _id + "\" has no cells");
    const auto cellsInit = TryGetNode(init, "cells");
    // Each entry below either adds one cell or throws, so this equals the number of cells once
    // construction succeeds.
    _size = static_cast<std::int32_t>(cells->Size());
    std::int32_t position = 0;
    for (const auto& [cellId, value] : *cells) {
        auto cell = ReadNamed("cell", cellId, [&, &cellId = cellId, &value = value] {
            const auto cellDescription = NodeOrNull(value);
            const auto type = GetString(cellDescription, "type", "");
            return FactoryManager::Factory().Build<IInventoryCell>(type, character, cellId, _index, cellDescription,
                                                                   TryGetNode(cellsInit, cellId));
        });
        // Quick slots and worn items are addressed by their id read as the cell index, so an
        // equipment layout must number its cells "0", "1", … in order.
        if (dynamic_cast<const EquipInventoryCell*>(cell.get()) && cellId != std::to_string(position))
            throw engine::FormatError("the equipment layout \"" + _id + "\" has the cell \"" + cellId +
                                      "\" where \"" + std::to_string(position) + "\" belongs");
        // The connections are collected because cells are shared and may outlive this object,
        // whose address the handler captures. The destructor cuts them all.
        _cellChanges += cell->Changed().Subscribe([this](IInventoryCell&) { CallChanged(); });
        _cells.push_back(std::move(cell));
        ++position;
    }
}

Inventory::~Inventory() { _cellChanges.DisconnectAll(); }

void RegisterInventoryCells(FactoryBuilder& factory) {
    factory.AddVariant<IInventoryCell, SimpleInventoryCell>("simple");
    factory.AddVariant<IInventoryCell, EquipInventoryCell>("equip");
    factory.AddVariant<IInventoryCell, ItemInventoryCell>("item");
    factory.AddVariant<IInventoryCell, TagInventoryCell>("tag");
}

}  // namespace game
