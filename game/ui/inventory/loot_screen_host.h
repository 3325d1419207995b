#pragma once

#include <memory>
#include <string>

#include "game/characters/views/tooltip_formatters.h"

namespace engine {
class Canvas;
}

namespace game {

class EntityActions;
class IUiGameManager;
class References;
class WeaponDescription;

// What the inventory screen reaches of the running battle and of the player's character. The
// battle controller implements it; tests give a small holder of goods.
class ILootScreenHost {
public:
    virtual ~ILootScreenHost() = default;
    virtual IUiGameManager& UiManager() = 0;
    virtual const References& GetReferences() const = 0;
    // The player's battle character: its "stats" and "states" are what wearing an item changes.
    virtual IEntity& PlayerCharacter() = 0;
    virtual EntityActions& PlayerActions() = 0;
    // The profile handed to a use behaviour.
    virtual IEntity* PlayerProfile() = 0;
    // The player's worn goods, shown beside the loot.
    virtual std::shared_ptr<IInventories> PlayerEquip() = 0;
    // The worn weapon while it has durability left, else the character's default weapon.
    virtual const WeaponDescription& PlayerWeapon() const = 0;
    virtual engine::Canvas& MainCanvas() = 0;
    virtual void ReportError(const std::string& name, const std::string& message) = 0;
};

// The tooltip lines' view of the running game, read through the screen's host.
class LootTooltipManager final : public ITooltipManager {
public:
    explicit LootTooltipManager(ILootScreenHost& host) : _host(host) {}
    const References& GetReferences() const override { return _host.GetReferences(); }
    const IEntity& PlayerCharacter() const override { return _host.PlayerCharacter(); }
    const engine::Localization& GetLocalization() const override;

    // The stack's tooltip: one line per formatter its view lists, empty lines left out.
    std::string FormatTooltip(const InventoryStackPtr& stack) const;

private:
    ILootScreenHost& _host;
};

}  // namespace game
