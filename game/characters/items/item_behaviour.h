#pragma once

#include <string_view>

#include "game/core/entity.h"
#include "game/core/factory_builder.h"
#include "game/core/raw_node_extension.h"

namespace game {

class FactoryBuilder;
class IInventories;
class IInventoryStack;

// What using a stack does. Every stack owns its own behaviour, bound to it.
class IInventoryItemBehaviour {
public:
    static constexpr std::string_view FamilyName = "IInventoryItemBehaviour";
    // (behaviour node, owning stack); the stack owns the behaviour and outlives it.
    using FactoryArgs = FactoryArguments<RawNodePtr, IInventoryStack*>;

    virtual ~IInventoryItemBehaviour() = default;
    // The profile, the character that uses the item, and the inventories whose cell holds it.
    virtual void Use(IEntity* player, IEntity* character, IInventories* inventories) = 0;
};

class InventoryItemBehaviour : public IInventoryItemBehaviour {
public:
    explicit InventoryItemBehaviour(IInventoryStack* stack) : _stack(stack) {}
    IInventoryStack* Stack() const { return _stack; }

private:
    IInventoryStack* _stack;
};

class NullInventoryItemBehaviour final : public InventoryItemBehaviour {
public:
    NullInventoryItemBehaviour(const RawNodePtr&, IInventoryStack* stack) : InventoryItemBehaviour(stack) {}
    void Use(IEntity*, IEntity*, IInventories*) override {}
};

// "null" and the kinds of item_behaviours.h, new_item_behaviours.h and heal_action.h in their
// registration order.
void RegisterInventoryItemBehaviours(FactoryBuilder& factory);

}  // namespace game
