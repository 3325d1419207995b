/*
 * Mirrors a character's equipment for display: indexes its cells by tag and turns stack and
 * durability events into signals of its own. The constructor subscribes to each cell and follows
 * the stack already in it; from then on a cell's added and removed events start and stop the
 * durability subscription of the stack concerned. A durability change is matched back to its cell
 * and published through EqipmentDurability. The callbacks capture this, so Dispose must cut them
 * before the object goes, and the destructor calls it.
 */
#include "game/characters/character_model_view.h"

#include <utility>

#include "engine/base/errors.h"
#include "game/characters/character_model.h"
#include "game/characters/character_services.h"
#include "game/characters/inventory/inventory_cells.h"

namespace game {

CharacterModelView::CharacterModelView(std::shared_ptr<CharacterModel> character) : _model(std::move(character)) {
    if (!_model) throw engine::ArgumentNullError("a character view model needs its character");
    for (const auto& part : _model->Equip()->InventoryParts())
        for (const auto& cell : part->Cells()) {
            auto tagCell = std::dynamic_pointer_cast<TagInventoryCell>(cell);
            if (!tagCell)
                throw engine::InvalidCastError("the equipment of \"" + _model->Id() + "\" has the cell \"" +
                                               cell->Id() + "\" that is no tag cell");
            // Taken before tagCell is moved into the map below, which leaves the local pointer
            // null; the lambdas need the address afterwards.
            auto* raw = tagCell.get();
            _cells += cell->StackAdded().Subscribe([this, raw](IInventoryCell&, const InventoryStackPtr& stack) {
                Follow(stack);
                _onEqipmentChanged.Raise(*raw);
            });
            _cells += cell->StackRemoved().Subscribe([this, raw](IInventoryCell&, const InventoryStackPtr& stack) {
                Unfollow(stack);
                _onEqipmentChanged.Raise(*raw);
            });
            // An empty cell is fine here: the cast in Follow yields null and nothing is
            // subscribed.
            Follow(cell->Stack());
            _equip[tagCell->Tag()] = std::move(tagCell);
        }
}

CharacterModelView::~CharacterModelView() { Dispose(); }

const std::shared_ptr<TagInventoryCell>& CharacterModelView::GetEquipCell(const std::string& tag) const {
    const auto it = _equip.find(tag);
    if (it == _equip.end()) throw engine::KeyNotFoundError("no equipment cell has the tag \"" + tag + "\"");
    return it->second;
}

std::int32_t CharacterModelView::GetBodypartId(const std::string& tag) const {
    const auto& cell = GetEquipCell(tag);
    if (const auto& stack = cell->Stack()) return CharacterServices::BodypartViews().StackBodypart(stack->Id());
    const auto& parts = _model->Equip()->InventoryParts();
    // A negative index wraps to a huge unsigned value, so -1 fails the range check below just as
    // an index past the end does.
    const auto index = static_cast<std::size_t>(cell->InventoryIndex());
    if (index >= parts.size())
        throw engine::ArgumentOutOfRangeError("the equipment has no part " + std::to_string(index));
    return CharacterServices::BodypartViews().CellBodypart(parts[index]->Id(), cell->Id());
}

// May run more than once, since the second pass finds empty containers. Afterwards GetEquipCell
// throws for any tag, while Model still returns the character.
void CharacterModelView::Dispose() {
    _cells.DisconnectAll();
    for (auto& [stack, connection] : _durability) connection.Disconnect();
    _durability.clear();
    _equip.clear();
}

void CharacterModelView::Follow(const InventoryStackPtr& stack) {
    auto* durability = dynamic_cast<IDurabilityInventoryStack*>(stack.get());
    // Stacks without durability are skipped, and one already followed keeps its single
    // subscription.
    if (!durability || _durability.contains(stack.get())) return;
    _durability[stack.get()] = durability->DurabilityChanged().Subscribe(
        [this](IInventoryStack& changed, std::int32_t oldAmount, std::int32_t newAmount) {
            OnDurabilityChanged(changed, oldAmount, newAmount);
        });
}

void CharacterModelView::Unfollow(const InventoryStackPtr& stack) {
    const auto it = _durability.find(stack.get());
    if (it == _durability.end()) return;
    it->second.Disconnect();
    _durability.erase(it);
}

void CharacterModelView::OnDurabilityChanged(IInventoryStack& stack, std::int32_t oldAmount, std::int32_t newAmount) {
    for (const auto& [tag, cell] : _equip) {
        // Matches by object identity, so an equal stack in another cell is not reported.
        if (cell->Stack().get() != &stack) continue;
        auto worn = std::dynamic_pointer_cast<IDurabilityInventoryStack>(cell->Stack());
        EqipmentDurability.SetItem(std::make_shared<DurabilityParams>(DurabilityParams{tag, worn, oldAmount, newAmount}));
    }
}

}  // namespace game
