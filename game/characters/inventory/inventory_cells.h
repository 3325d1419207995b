#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/event.h"
#include "game/characters/inventory/inventory_interfaces.h"

namespace game {

class FactoryBuilder;
class IEquipBehaviour;

// Base of the four cell kinds. A cell holds its own clone of every stack it is given and follows
// that stack's changes.
class InventoryCell : public virtual IInventoryCell {
public:
    // (owning character or null, cell id, part index, cell description, cell init node)
    InventoryCell(IEntity* character, std::string id, std::int32_t inventoryIndex, const RawNodePtr& description,
                  const RawNodePtr& init);
    ~InventoryCell() override;
    InventoryCell(const InventoryCell&) = delete;
    InventoryCell& operator=(const InventoryCell&) = delete;

    engine::Event<IInventoryCell&>& Changed() override { return _changed; }
    engine::Event<IInventoryCell&, const InventoryStackPtr&>& StackAdded() override { return _stackAdded; }
    engine::Event<IInventoryCell&, const InventoryStackPtr&>& StackRemoved() override { return _stackRemoved; }
    const InventoryStackPtr& Stack() const override { return _stack; }
    bool IsReadable() const override { return _isReadable; }
    bool IsWritable() const override { return _isWritable; }
    bool IsEmpty() const override { return !_stack; }
    const std::string& Type() const override { return _type; }
    const std::string& Id() const override { return _id; }
    std::int32_t InventoryIndex() const override { return _inventoryIndex; }

    void Add(const IInventoryStack& stack) override;
    void Remove() override;

protected:
    // The held stack changed.
    virtual void OnStackChanged(IInventoryStack& stack);
    IEntity* Character() const { return _character; }

private:
    void Hold(InventoryStackPtr stack);

    engine::Event<IInventoryCell&> _changed;
    engine::Event<IInventoryCell&, const InventoryStackPtr&> _stackAdded;
    engine::Event<IInventoryCell&, const InventoryStackPtr&> _stackRemoved;
    InventoryStackPtr _stack;
    engine::Connection _stackChanged;
    std::string _id;
    std::string _type;
    std::int32_t _inventoryIndex;
    IEntity* _character;
    bool _isReadable;
    bool _isWritable;
};

// Takes every stack.
class SimpleInventoryCell final : public InventoryCell {
public:
    SimpleInventoryCell(IEntity* character, std::string id, std::int32_t inventoryIndex, RawNodePtr description,
                        RawNodePtr init);
    bool Check(const IInventoryStack&) const override { return true; }
    bool CheckRemove(const IInventoryCell*) const override { return true; }
};

// Takes only stacks of one item id.
class ItemInventoryCell final : public InventoryCell {
public:
    ItemInventoryCell(IEntity* character, std::string id, std::int32_t inventoryIndex, RawNodePtr description,
                      RawNodePtr init);
    bool Check(const IInventoryStack& stack) const override { return stack.Id() == _itemId; }
    bool CheckRemove(const IInventoryCell*) const override { return true; }

private:
    std::string _itemId;
};

// Takes stacks that carry its tag, whatever their kind.
class TagInventoryCell : public InventoryCell {
public:
    TagInventoryCell(IEntity* character, std::string id, std::int32_t inventoryIndex, RawNodePtr description,
                     RawNodePtr init);
    const std::string& Tag() const { return _tag; }
    bool Check(const IInventoryStack& stack) const override { return stack.HasTag(_tag); }
    bool CheckRemove(const IInventoryCell*) const override { return true; }

private:
    std::string _tag;
};

// A worn slot: the worn item's equip behaviour runs when a stack is put on, taken off or changes,
// and decides whether it may be taken off. The held stack's id must be an equippable item.
class EquipInventoryCell final : public TagInventoryCell {
public:
    EquipInventoryCell(IEntity* character, std::string id, std::int32_t inventoryIndex, RawNodePtr description,
                       RawNodePtr init);
    bool CheckRemove(const IInventoryCell* other) const override;
    void Add(const IInventoryStack& stack) override;
    void Remove() override;

protected:
    void OnStackChanged(IInventoryStack& stack) override;

private:
    const IEquipBehaviour& Behaviour(const IInventoryStack& stack) const;
};

// One layout of cells, in the order in which its description lists them.
class Inventory final : public IInventory {
public:
    // (owning character or null, layout id, part index, layout description, part init node)
    Inventory(IEntity* character, std::string id, std::int32_t index, const RawNodePtr& description,
              const RawNodePtr& init);
    ~Inventory() override;
    Inventory(const Inventory&) = delete;
    Inventory& operator=(const Inventory&) = delete;

    engine::Event<IInventory&>& Changed() override { return _changed; }
    std::int32_t Size() const override { return _size; }
    const std::vector<InventoryCellPtr>& Cells() const override { return _cells; }
    const std::string& Id() const override { return _id; }
    std::int32_t Index() const override { return _index; }
    void CallChanged() { _changed.Raise(*this); }

private:
    engine::Event<IInventory&> _changed;
    std::string _id;
    std::int32_t _size = 0;
    std::vector<InventoryCellPtr> _cells;
    std::int32_t _index;
    engine::Connections _cellChanges;
};

void RegisterInventoryCells(FactoryBuilder& factory);

}  // namespace game
