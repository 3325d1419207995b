#pragma once

#include <string_view>

#include "game/core/entity.h"
#include "game/core/factory_builder.h"
#include "game/core/raw_node_extension.h"

namespace game {

class FactoryBuilder;
class IInventoryCell;
class IInventoryStack;

// What wearing an item does to its wearer. Shared by every stack of the item; all its effect
// lives in the wearer. The character may be null (containers have no wearer).
class IEquipBehaviour {
public:
    static constexpr std::string_view FamilyName = "IEquipBehaviour";
    using FactoryArgs = FactoryArguments<RawNodePtr>;

    virtual ~IEquipBehaviour() = default;
    // May the worn stack leave its cell towards the other cell (none for a plain removal)?
    virtual bool CheckRemove(IEntity* character, IInventoryStack* stack, const IInventoryCell* other) const = 0;
    virtual void Weared(IEntity* character, IInventoryStack* stack) const = 0;
    virtual void Removed(IEntity* character, IInventoryStack* stack) const = 0;
    virtual void Changed(IEntity* character, IInventoryStack* stack) const = 0;
};

// Wearing changes nothing and the item may always be taken off.
class NullEquipBehaviour final : public IEquipBehaviour {
public:
    explicit NullEquipBehaviour(const RawNodePtr&) {}
    bool CheckRemove(IEntity*, IInventoryStack*, const IInventoryCell*) const override { return true; }
    void Weared(IEntity*, IInventoryStack*) const override {}
    void Removed(IEntity*, IInventoryStack*) const override {}
    void Changed(IEntity*, IInventoryStack*) const override {}
};

// "null" and the kinds of equip_behaviours.h, in their registration order.
void RegisterEquipBehaviours(FactoryBuilder& factory);

}  // namespace game
