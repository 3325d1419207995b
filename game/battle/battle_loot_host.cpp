/*
 * Answers the loot screen's questions about the player by forwarding them to the running battle
 * and its player character. The character is taken once at construction, while services and canvas
 * are looked up in the battle on each call.
 */
#include "game/battle/battle_loot_host.h"

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "game/battle/battle_controller.h"
#include "game/characters/character_model.h"
#include "game/characters/entity_actions.h"
#include "game/characters/inventory/inventory_interfaces.h"
#include "game/shell/profile/player.h"

namespace game {

BattleLootScreenHost::BattleLootScreenHost(IUiGameManager& manager, BattleController& battle)
    : _manager(manager), _battle(battle), _character(battle.PlayerCharacter()) {}

const References& BattleLootScreenHost::GetReferences() const {
    // References may be null in a battle's services, and the HUD builds this host even then, so
    // the check waits until they are asked for.
    if (!_battle.Services().References) throw engine::NullReferenceError("the battle has no references");
    return *_battle.Services().References;
}

IEntity& BattleLootScreenHost::PlayerCharacter() { return _character; }

EntityActions& BattleLootScreenHost::PlayerActions() { return *_character.Actions(); }

// Null when the services carry no player; ownership stays with them.
IEntity* BattleLootScreenHost::PlayerProfile() { return _battle.Services().Player.get(); }

std::shared_ptr<IInventories> BattleLootScreenHost::PlayerEquip() { return _character.Equip(); }

const WeaponDescription& BattleLootScreenHost::PlayerWeapon() const {
    // The description lives in the references (or is the character's default weapon).
    const auto weapon = _character.Weapon();
    if (!weapon) throw engine::NullReferenceError("the player's character has no weapon in use");
    return *weapon;
}

engine::Canvas& BattleLootScreenHost::MainCanvas() { return _battle.MainCanvas(); }

void BattleLootScreenHost::ReportError(const std::string& name, const std::string& message) {
    engine::Log::Error(name + ": " + message);
}

int BattleLootScreenHost::EquipCellCount() {
    // Sums cells over all equipment parts, filled or not: parts of 4 and 2 cells give 6. The HUD
    // sizes the loot dialog with it.
    int count = 0;
    for (const auto& part : PlayerEquip()->InventoryParts()) count += static_cast<int>(part->Cells().size());
    return count;
}

}  // namespace game
