#pragma once

#include <memory>
#include <string>

#include "game/ui/inventory/loot_screen_host.h"

namespace game {

class BattleController;
class CharacterModel;
class IUiGameManager;

// The running battle as its loot screen reaches it: the player's character, its goods and the
// HUD's canvas. Both must outlive the screen.
class BattleLootScreenHost final : public ILootScreenHost {
public:
    BattleLootScreenHost(IUiGameManager& manager, BattleController& battle);

    IUiGameManager& UiManager() override { return _manager; }
    const References& GetReferences() const override;
    IEntity& PlayerCharacter() override;
    EntityActions& PlayerActions() override;
    IEntity* PlayerProfile() override;
    std::shared_ptr<IInventories> PlayerEquip() override;
    const WeaponDescription& PlayerWeapon() const override;
    engine::Canvas& MainCanvas() override;
    void ReportError(const std::string& name, const std::string& message) override;

    // The cells the screen lays out for the player's goods: every part of the equipment.
    int EquipCellCount();

private:
    IUiGameManager& _manager;
    BattleController& _battle;
    CharacterModel& _character;  // the battle's, for its whole run
};

}  // namespace game
