#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "game/characters/items/equip_behaviour.h"
#include "game/characters/weapons/weapon_description.h"
#include "game/core/description.h"

namespace game {

class FactoryBuilder;

// What kind of item an id is (the "items" table).
class ItemDescription : public TypedDescription {
public:
    static constexpr std::string_view FamilyName = "ItemDescription";
    using FactoryArgs = FactoryArguments<std::string, RawNodePtr>;

    using TypedDescription::TypedDescription;
};

class ResourceItemDescription final : public ItemDescription {
public:
    using ItemDescription::ItemDescription;
};

class FurnitureItemDescription final : public ItemDescription {
public:
    using ItemDescription::ItemDescription;
};

class FoodItemDescription final : public ItemDescription {
public:
    using ItemDescription::ItemDescription;
};

// An item that can be worn; its behaviour runs when it is put on, taken off or changes.
class EquipItemDescription : public ItemDescription {
public:
    EquipItemDescription(std::string id, const RawNodePtr& node);
    const IEquipBehaviour& EquipBehaviour() const { return *_equipBehaviour; }

private:
    std::shared_ptr<const IEquipBehaviour> _equipBehaviour;
};

// A worn weapon with its weapon record. The record is looked up in "weapons" while the table is
// built; a missing one is reported and leaves the item without a record (null).
class WeaponItemDescription final : public EquipItemDescription {
public:
    WeaponItemDescription(std::string id, const RawNodePtr& node);
    const std::shared_ptr<const game::WeaponDescription>& WeaponDescription() const { return _weaponDescription; }

private:
    std::shared_ptr<const game::WeaponDescription> _weaponDescription;
};

void RegisterItemDescriptions(FactoryBuilder& factory);

}  // namespace game
