/*
 * Turns the use of a healing item into a queued action that runs a tick effect and then takes one
 * unit from the stack. Use finds the owning stack in the given inventories, builds the action,
 * clears the character's queue and adds the heal to it. The first Update starts the effect and the
 * stack's progress, and each Update adds to the elapsed time until the duration is reached.
 * OnComplete takes the unit, while OnClear removes the effect and cancels the progress without
 * taking anything.
 */
#include "game/characters/heal_action.h"

#include <optional>
#include <utility>

#include "engine/base/errors.h"
#include "game/characters/character_model.h"
#include "game/characters/effects.h"
#include "game/characters/inventory/inventory_interfaces.h"
#include "game/characters/inventory/inventory_stacks.h"
#include "game/core/references.h"

namespace game {
namespace {

// Part index and cell index, in the order RemoveStack takes them.
struct Place {
    std::int32_t part;
    std::int32_t cell;
};

// The cell holding this very stack (the last one, should two); else the first cell holding goods
// of its id, which is where a stack moved during the heal went.
std::optional<Place> FindHealingCell(const IInventories& inventories, const IInventoryStack& stack) {
    std::optional<Place> same;
    std::optional<Place> moved;
    const auto& parts = inventories.InventoryParts();
    for (std::size_t p = 0; p < parts.size(); ++p) {
        const auto& cells = parts[p]->Cells();
        for (std::size_t c = 0; c < cells.size(); ++c) {
            const auto& held = cells[c]->Stack();
            if (!held) continue;
            const Place place{static_cast<std::int32_t>(p), static_cast<std::int32_t>(c)};
            if (held.get() == &stack)
                same = place;
            else if (!moved && held->Id() == stack.Id())
                moved = place;
        }
    }
    return same ? same : moved;
}

}  // namespace

HealAction::HealAction(CharacterModel& character, std::shared_ptr<TimeLimitedInvetoryStack> stack,
                       IInventories* inventories, const std::string& effectId)
    : EntityAction("heal", character),
      _stack(std::move(stack)),
      _inventories(inventories),
      _description(References::Instance().Effects().Get<TickEffectDescription>(effectId)) {
    if (!_stack) throw engine::ArgumentNullError("a heal needs the stack it heals from");
    if (!_inventories) throw engine::ArgumentNullError("a heal needs the inventories that hold its stack");
    if (!_description) throw engine::NullReferenceError("the effect \"" + effectId + "\" is null");
    // A Time of 2 with 5 ticks gives 2 × 5 − 1 = 9 seconds. A product of 1 or less gives a
    // duration of zero or below, so the first Update already completes the heal.
    _duration = _description->Time() * static_cast<float>(_description->Ticks()) - 1.0f;
}

void HealAction::Init() {
    _used = false;
    _elapsedTime = 0;
}

void HealAction::Update(double deltaTime) {
    // The effect starts here and not in the constructor, so a heal that is queued but never
    // updated leaves nothing on the character.
    if (!_used) {
        _used = true;
        _effect = std::make_shared<TickEffect>(&Character(), _description, RawNode::Make());
        Character().Effects()->Add(_effect);
        _stack->Start(_duration);
    }
    _elapsedTime += static_cast<float>(deltaTime);
    // Repeated on each update, so a speed set elsewhere in between does not last while the heal
    // runs.
    Character().ChangeSpeed(0);
    _stack->UpdateProcess(_elapsedTime, _duration);
    if (_duration <= _elapsedTime) {
        _stack->Finish();
        CallCompleted();
    }
}

void HealAction::OnClear() {
    // Without an effect no Update has run, so the stack's progress was not started either and
    // there is nothing to undo.
    if (!_effect) return;
    Character().Effects()->Remove(_effect);
    _stack->Cancel();
}

void HealAction::OnComplete() {
    // The unit is taken from where the goods are now: a stack that left these inventories
    // altogether costs nothing, and never a unit of an object no cell holds.
    const auto place = FindHealingCell(*_inventories, *_stack);
    if (!place) return;
    const auto& held = _inventories->InventoryParts()[static_cast<std::size_t>(place->part)]
                           ->Cells()[static_cast<std::size_t>(place->cell)]
                           ->Stack();
    // Read before the change: 1 here means that the last unit has just been taken and the cell is
    // to be emptied. From 3 units, 2 stay in the cell.
    const auto amount = held->GetAmount();
    held->ChangeAmount(-1);
    if (amount == 1) _inventories->RemoveStack(place->part, place->cell);
}

HealInventoryItemBehaviour::HealInventoryItemBehaviour(const RawNodePtr& node, IInventoryStack* stack)
    : InventoryItemBehaviour(stack), _effectId(GetString(node, "effect_id", "")) {
    // The stack is still being built: its kind is known by its type key only.
    if (!stack || stack->Type() != "time_limited")
        throw engine::InvalidCastError("a \"heal\" use needs a time-limited stack");
}

void HealInventoryItemBehaviour::Use(IEntity*, IEntity* character, IInventories* inventories) {
    // The cast also gives null for a null character, so both cases end in the same error.
    auto* healer = dynamic_cast<CharacterModel*>(character);
    if (!healer) throw engine::InvalidCastError("a \"heal\" use needs a character");
    if (!inventories) throw engine::ArgumentNullError("a \"heal\" use needs the inventories that hold the stack");
    // The behaviour knows its owner only by raw pointer. The scan finds the shared pointer to that
    // same object, which the action needs to keep the stack alive.
    std::shared_ptr<TimeLimitedInvetoryStack> held;
    for (const auto& part : inventories->InventoryParts())
        for (const auto& cell : part->Cells())
            if (cell->Stack().get() == Stack()) held = std::dynamic_pointer_cast<TimeLimitedInvetoryStack>(cell->Stack());
    if (!held) throw engine::InvalidOperationError("the healing stack is not in the given inventories");
    // Built before the queue is cleared: if the constructor throws, the character keeps the
    // actions it had.
    auto heal = std::make_shared<HealAction>(*healer, std::move(held), inventories, _effectId);
    healer->Actions()->Clear();
    heal->Init();
    healer->Actions()->Add(std::move(heal));
}

}  // namespace game
