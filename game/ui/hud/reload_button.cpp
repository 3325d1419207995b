/*
 * Shows whether the weapon cell is filled and, when the pointer is released, replaces the
 * character's queued actions with a weapon attack action set up for reloading. Init subscribes to
 * the cell and draws its present state; later changes redraw it until Dispose.
 */
#include "game/ui/hud/reload_button.h"

#include "engine/scene/game_object.h"
#include "game/characters/actions/weapon_attack_action.h"
#include "game/characters/character_model.h"
#include "game/characters/character_model_view.h"
#include "game/characters/entity_actions.h"
#include "game/characters/inventory/inventory_cells.h"
#include "game/characters/inventory/inventory_stacks.h"
#include "game/characters/weapons/weapon_description.h"

namespace game {

void ReloadButtonController::Init(const ActionButtonsContext& context) {
    _connections.DisconnectAll();
    _context = context;
    _equipInventoryCell = context.ModelView->GetEquipCell("weapon");
    _connections += _equipInventoryCell->StackAdded().Subscribe([this](IInventoryCell&, const InventoryStackPtr&) { Redraw(); });
    _connections += _equipInventoryCell->StackRemoved().Subscribe([this](IInventoryCell&, const InventoryStackPtr&) { Redraw(); });
    Redraw();
}

// The look depends only on the cell being filled, so a weapon that cannot be recharged still shows
// as active although releasing the button does nothing.
void ReloadButtonController::Redraw() {
    const bool filled = _equipInventoryCell && _equipInventoryCell->Stack();
    if (Container.ActiveGo) Container.ActiveGo->SetActive(filled);
    if (Container.InactiveGo) Container.InactiveGo->SetActive(!filled);
}

void ReloadButtonController::OnPointerDown() { PressScale(Container.RootTransform, true); }

void ReloadButtonController::OnPointerUp() {
    PressScale(Container.RootTransform, false);
    // The cast fails for an empty cell and for a stack that is not a weapon, so one test covers
    // both.
    if (!_equipInventoryCell || !std::dynamic_pointer_cast<WeaponInventoryStack>(_equipInventoryCell->Stack())) return;
    CharacterModel& character = *_context.Character;
    const auto weapon = character.Weapon();
    if (!weapon || !weapon->IsRechargeable()) return;
    // Cleared first, so the reload does not wait behind actions queued earlier.
    character.Actions()->Clear();
    character.Actions()->Add(MakeWeaponAttack(character, _context.Player, _context.Location.get(), nullptr, true));
}

void ReloadButtonController::Dispose() {
    _connections.DisconnectAll();
    _equipInventoryCell = nullptr;
}

}  // namespace game
