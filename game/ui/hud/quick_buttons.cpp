/*
 * Keeps one quick slot's picture in step with its equipment cell and acts on the item there when
 * the pointer is released. Init subscribes to the cell, and each stack that arrives or leaves goes
 * through Follow, which moves the amount subscription to it and redraws. Releasing the pointer may
 * first exchange the item with a worn one through Equip, then uses whatever the cell holds.
 * Equip's move can itself change the cell, so the stack is read again after it.
 */
#include "game/ui/hud/quick_buttons.h"

#include "engine/base/errors.h"
#include "engine/scene/game_object.h"
#include "engine/ui/label.h"
#include "game/characters/actions/weapon_attack_action.h"
#include "game/characters/character_model.h"
#include "game/characters/character_model_view.h"
#include "game/characters/entity_actions.h"
#include "game/characters/inventory/inventory_cells.h"
#include "game/characters/items/item_behaviour.h"
#include "game/characters/views/inventory_views.h"
#include "game/core/references.h"
#include "game/shell/profile/player.h"
#include "game/ui/hud/use_button.h"

namespace game {

namespace {

// Throws for a stack whose id has no view, so callers get a reference and need no null check.
const InventoryStackView& StackView(const IInventoryStack& stack) {
    const auto* view = References::Instance().InventoryStackViews().Find(stack.Id());
    if (!view) throw engine::KeyNotFoundError("the inventory stack \"" + stack.Id() + "\" has no inventory stack view");
    return **view;
}

}  // namespace

void QuickButtonController::Init(const ActionButtonsContext& context, IUseFeedback& feedback, const std::string& equipTag) {
    // A second Init would otherwise leave handlers on the previous cell, still calling into this
    // button.
    _connections.DisconnectAll();
    _context = context;
    _feedback = &feedback;
    _equipInventoryCell = context.ModelView->GetEquipCell(equipTag);
    _connections += _equipInventoryCell->StackAdded().Subscribe(
        [this](IInventoryCell&, const InventoryStackPtr& stack) { Follow(stack); });
    _connections += _equipInventoryCell->StackRemoved().Subscribe(
        [this](IInventoryCell&, const InventoryStackPtr&) { Follow(nullptr); });
    // The events report only later changes, so a stack already in the cell is picked up here.
    Follow(_equipInventoryCell->Stack());
}

void QuickButtonController::Follow(const std::shared_ptr<IInventoryStack>& stack) {
    // Dropped before the null test, so a stack that has left the cell no longer triggers redraws,
    // even when nothing replaces it.
    _amountChanged.Disconnect();
    if (stack)
        _amountChanged = stack->AmountChanged().Subscribe([this](IInventoryStack&, std::int32_t, std::int32_t) { Redraw(); });
    Redraw();
}

void QuickButtonController::Redraw() {
    const auto& stack = _equipInventoryCell ? _equipInventoryCell->Stack() : nullptr;
    if (Container.ActiveGo) Container.ActiveGo->SetActive(stack != nullptr);
    if (Container.InactiveGo) Container.InactiveGo->SetActive(stack == nullptr);
    const auto icon = stack ? StackIcon(_context, *stack) : nullptr;
    ShowIcon(Container.Icon, icon ? icon : Container.DefaultIcon);
    if (!Container.CountLabel) return;
    // The count appears only for items that can pile up: 3 of at most 10 shows "3", while an item
    // with a maximum of 1 shows an empty label.
    Container.CountLabel->SetText(stack && stack->MaxAmount() != 1 ? std::to_string(stack->GetAmount()) : "");
}

void QuickButtonController::OnPointerDown() { PressScale(Container.RootTransform, true); }

void QuickButtonController::OnPointerUp() {
    PressScale(Container.RootTransform, false);
    if (!_equipInventoryCell || !_equipInventoryCell->Stack()) return;
    const InventoryStackView& view = StackView(*_equipInventoryCell->Stack());
    if (view.UseBehaviour() == "equip") {
        const auto& head = _context.Character->Actions()->Peek();
        // The cast gives null for an empty queue head as well as for another kind of action, so
        // head is only called when it is a weapon attack. One that reports Unbroken is left to
        // run.
        if (std::dynamic_pointer_cast<IWeaponAttackAction>(head) && !head->Unbroken()) head->Cancel();
        Equip(*_equipInventoryCell->Stack());
    }
    // After an exchange, the stack that came back is the one used.
    if (const auto stack = _equipInventoryCell->Stack()) {
        CharacterModel& character = *_context.Character;
        stack->UseBehaviour().Use(_context.Player, &character, character.Equip().get());
        _feedback->PlaySound(view.SoundUse());
    }
}

// Searches the parts in order, and the cells in order within each, for the first tagged cell whose
// tag the stack carries. If that is the quick cell itself, nothing moves and the caller goes on to
// use the item where it lies.
void QuickButtonController::Equip(const IInventoryStack& stack) {
    IInventories& equipment = *_context.Character->Equip();
    // The cell's id doubles as its index in part 0, the source of the move below: id "4" means
    // cell 4. An id that does not start with a number makes stoi throw.
    const std::int32_t quickCell = std::stoi(_equipInventoryCell->Id());
    const auto& parts = equipment.InventoryParts();
    for (std::size_t part = 0; part < parts.size(); ++part) {
        const auto& cells = parts[part]->Cells();
        for (std::size_t cell = 0; cell < cells.size(); ++cell) {
            const auto* tagCell = dynamic_cast<const TagInventoryCell*>(cells[cell].get());
            if (!tagCell || !stack.HasTag(tagCell->Tag())) continue;
            // The quick cell itself is no place to equip into.
            if (tagCell == _equipInventoryCell.get()) return;
            // The search ends with the move, and the stack reference is not read after it, as the
            // cells' contents may have changed.
            equipment.DragItemTo(0, quickCell, equipment, static_cast<std::int32_t>(part), static_cast<std::int32_t>(cell), true);
            _feedback->PlaySound("sounds_other_take_loot");
            return;
        }
    }
}

// Without a cell, a later release only restores the scale and Redraw would show the slot as empty.
void QuickButtonController::Dispose() {
    _amountChanged.Disconnect();
    _connections.DisconnectAll();
    _equipInventoryCell = nullptr;
}

}  // namespace game
