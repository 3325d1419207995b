/*
 * Turns the view model's cell events and clicks on the use and take-all buttons into moves of
 * stacks between the loot and the player's equipment. Handlers look up a cell's view with ViewOf
 * and take the inventories and indices for the move from that view. The constructor subscribes the
 * handlers and sets the first button states and arrows, and Dispose cuts the subscriptions before
 * it lets go of the screen. Button state and arrows are not tracked step by step but recomputed
 * from the cells. The comparison that sets the arrows also returns the picks that CallTakeAll puts
 * on first.
 */
#include "game/ui/inventory/inventory_buttons_handler.h"

#include <algorithm>

#include "engine/localization/localization.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "game/characters/inventory/inventory_cells.h"
#include "game/characters/items/equip_behaviours.h"
#include "game/characters/items/item_behaviour.h"
#include "game/characters/items/item_description.h"
#include "game/core/references.h"
#include "game/ui/inventory/inventory_cells_controller.h"
#include "game/ui/inventory/loot_screen_host.h"
#include "game/ui/kit/ui_extensions.h"
#include "game/ui/ui_game_manager.h"

namespace game {

namespace {

// Gives null for an unknown id, for goods that are not equipment and for equipment with another
// kind of behaviour; EquipComparison then goes straight to durability. The item table comes from
// References::Instance because the caller is static and has no host to ask.
const StatesEquipBehaviour* StatesBehaviourOf(const IInventoryStack& stack) {
    const auto& items = References::Instance().Items();
    const auto* entry = items.Find(stack.Id());
    const auto* equip = entry ? dynamic_cast<const EquipItemDescription*>(entry->get()) : nullptr;
    return equip ? dynamic_cast<const StatesEquipBehaviour*>(&equip->EquipBehaviour()) : nullptr;
}

}  // namespace

InventoryButtonsHandler::InventoryButtonsHandler(ILootScreenHost& host, InventoryUiContainer& container,
                                                 InventoryViewModel& viewModel,
                                                 std::shared_ptr<IInventories> lootInventories)
    : _host(&host),
      _inventoryUiContainer(&container),
      _inventoryViewModel(&viewModel),
      _lootInventories(std::move(lootInventories)) {
    // Both buttons are optional in the container. The lambdas hold a bare this, so the connections
    // have to be cut before the object goes; the destructor sees to that through Dispose.
    if (container.UseButton) _connections.Add(container.UseButton->OnClick.Subscribe([this] { CallUse(); }));
    if (container.TakeAllButton) _connections.Add(container.TakeAllButton->OnClick.Subscribe([this] { CallTakeAll(); }));
    using Cells = Selection<InventoryCellPtr>;
    // This is the one subscription that passes on the old cell, because OnSelected has to give the
    // previous view its normal background back.
    _connections.Add(viewModel.CurrentSelected.Selected.Subscribe(
        [this](Cells&, const InventoryCellPtr& o, const InventoryCellPtr& n) { OnSelected(o, n); }));
    _connections.Add(viewModel.CurrentDragBegin.Selected.Subscribe(
        [this](Cells&, const InventoryCellPtr&, const InventoryCellPtr& n) { OnDragBegin(n); }));
    _connections.Add(viewModel.CurrentDragEnd.Selected.Subscribe(
        [this](Cells&, const InventoryCellPtr&, const InventoryCellPtr& n) { OnDragEnd(n); }));
    _connections.Add(viewModel.CurrentDrag.Selected.Subscribe(
        [this](Selection<engine::PointerEventData>&, const engine::PointerEventData&,
               const engine::PointerEventData& data) { OnDrag(data); }));
    _connections.Add(viewModel.CurrentDrop.Selected.Subscribe(
        [this](Cells&, const InventoryCellPtr&, const InventoryCellPtr& n) { OnDrop(n); }));
    _connections.Add(viewModel.CurrentDoubleClick.Selected.Subscribe(
        [this](Cells&, const InventoryCellPtr&, const InventoryCellPtr& n) { OnDoubleClick(n); }));
    // The first button state asks just whether the selected cell holds goods; the fuller test in
    // CheckUseButtonActive follows with selection changes. That method is virtual, and a call from
    // this constructor would not reach a derived override.
    const auto& selected = viewModel.CurrentSelected.Item();
    if (container.UseButton) container.UseButton->SetInteractable(selected && !selected->IsEmpty());
    UpdateTakeAllButton();
    UpdateLootCompare();
}

InventoryButtonsHandler::~InventoryButtonsHandler() { Dispose(); }

// These tags bound the comparison: loot with none of them gets no arrow and no pick, and
// CallTakeAll handles it in its second pass.
const std::vector<std::string>& InventoryButtonsHandler::ComparerTags() {
    static const std::vector<std::string> tags{"boots", "head", "chest", "legs"};
    return tags;
}

void InventoryButtonsHandler::Dispose() {
    // The view model pointer doubles as the "still alive" mark, so the destructor can run after an
    // explicit Dispose without touching the container again.
    if (!_inventoryViewModel) return;
    // Disconnecting comes first so that the two SetItem(nullptr) calls below do not run this
    // object's own OnDragBegin and OnSelected while it is being taken down.
    _connections.DisconnectAll();
    // A hide in the middle of a drag leaves no icon behind and no drag to finish.
    if (auto* drag = _inventoryUiContainer->DragAndDropCellController) drag->SetActive(false);
    _inventoryViewModel->CurrentDragBegin.SetItem(nullptr);
    _inventoryViewModel->CurrentSelected.SetItem(nullptr);
    _inventoryViewModel = nullptr;
    _inventoryUiContainer = nullptr;
}

void InventoryButtonsHandler::PlaySound(const std::string& id) const {
    if (auto* sound = _host->UiManager().Sound()) sound->PlaySound(id);
}

// FindEquipInventoryCell and CallTakeAll dereference the cast to TagInventoryCell without a check,
// which holds because this filter lets no other cell through. The order matters too: where two
// cells share a tag, the earlier one is chosen.
std::vector<std::shared_ptr<IInventoryCell>> InventoryButtonsHandler::EquipCells() const {
    std::vector<std::shared_ptr<IInventoryCell>> cells;
    for (const auto& part : _host->PlayerEquip()->InventoryParts())
        for (const auto& cell : part->Cells())
            if (std::dynamic_pointer_cast<TagInventoryCell>(cell)) cells.push_back(cell);
    return cells;
}

// For "use" the stack itself decides. For "equip" there must be a matching equipment cell, a view
// for both cells, and consent from CheckDragItemTo. Any other behaviour leaves the button off.
bool InventoryButtonsHandler::CheckUseButtonActive(const InventoryCellPtr& cell) const {
    if (!cell || cell->IsEmpty()) return false;
    const auto& view = _host->GetReferences().InventoryStackViews().At(cell->Stack()->Id());
    if (view->UseBehaviour() == "use") return cell->Stack()->Useable();
    if (view->UseBehaviour() != "equip") return false;
    // Goods lying in an equipment cell are already worn, so there is nothing left to put on.
    if (std::dynamic_pointer_cast<EquipInventoryCell>(cell)) return false;
    const auto target = FindEquipInventoryCell(*cell->Stack());
    auto* source = _inventoryViewModel->ViewOf(cell);
    auto* targetView = _inventoryViewModel->ViewOf(target);
    if (!target || !source || !targetView) return false;
    return source->Inventories()->CheckDragItemTo(source->InventoryIndex(), source->InventoryCell(),
                                                  *targetView->Inventories(), targetView->InventoryIndex(),
                                                  targetView->InventoryCell());
}

// Two passes, so that merging wins over mere fit: a stack that can join one already worn goes
// there, even if an empty cell with its tag comes earlier. Otherwise the first cell with a
// matching tag is returned, full or empty, so a caller must be ready for an occupied target. Null
// means that no cell fits.
InventoryCellPtr InventoryButtonsHandler::FindEquipInventoryCell(const IInventoryStack& stack) const {
    const auto cells = EquipCells();
    for (const auto& cell : cells)
        if (!cell->IsEmpty() && cell->Stack()->CheckMerge(stack)) return cell;
    for (const auto& cell : cells)
        if (stack.HasTag(std::dynamic_pointer_cast<TagInventoryCell>(cell)->Tag())) return cell;
    return nullptr;
}

void InventoryButtonsHandler::OnSelected(const InventoryCellPtr& oldCell, const InventoryCellPtr& newCell) {
    // When active is true, newCell is known to be set and filled, and the label code below relies
    // on this to read its stack without another check.
    const bool active = CheckUseButtonActive(newCell);
    if (_inventoryUiContainer->UseButton) _inventoryUiContainer->UseButton->SetInteractable(active);
    if (auto* label = _inventoryUiContainer->UseButtonLabel) {
        const auto& localization = _host->UiManager().Localization();
        label->SetText(active ? localization.Translate(_host->GetReferences()
                                                           .InventoryStackViews()
                                                           .At(newCell->Stack()->Id())
                                                           ->UseBehaviourButtonText())
                              : localization.Translate(UseButtonTerm));
    }
    // Either cell may be null, as on a first selection or a deselection, and the code relies on
    // ViewOf giving no view then. The old view is reset before the new one is marked; the other
    // way round, a cell that is both old and new would lose its mark.
    if (auto* view = _inventoryViewModel->ViewOf(oldCell)) view->ResetBackground();
    if (auto* view = _inventoryViewModel->ViewOf(newCell)) view->SetSelect(true);
}

// Needs a filled cell, which both callers check beforehand. The target is looked up afresh here,
// and nothing moves or sounds if the cell, its view or the source view is not found.
void InventoryButtonsHandler::PutOn(const InventoryCellPtr& cell) {
    const auto target = FindEquipInventoryCell(*cell->Stack());
    auto* source = _inventoryViewModel->ViewOf(cell);
    auto* targetView = _inventoryViewModel->ViewOf(target);
    if (!target || !source || !targetView) return;
    source->Inventories()->DragItemTo(source->InventoryIndex(), source->InventoryCell(), *targetView->Inventories(),
                                      targetView->InventoryIndex(), targetView->InventoryCell(), true);
    PlaySound(TakeLootSound);
}

// Both updates start from the present contents of the cells, so this may also run after an action
// that changed nothing. The picks that UpdateLootCompare returns are dropped; here it is called
// for the arrows.
void InventoryButtonsHandler::AfterChange() {
    UpdateTakeAllButton();
    UpdateLootCompare();
}

void InventoryButtonsHandler::CallUse() {
    PlaySound(ClickSound);
    // Cell and stack are held as copies because using or putting on the goods can empty the cell,
    // and the cell's view then clears CurrentSelected in the middle of this method.
    const auto cell = _inventoryViewModel->CurrentSelected.Item();
    if (!cell || cell->IsEmpty()) return;
    const auto stack = cell->Stack();
    const auto& view = _host->GetReferences().InventoryStackViews().At(stack->Id());
    if (view->UseBehaviour() == "use") {
        auto* source = _inventoryViewModel->ViewOf(cell);
        // Asked again at the click, since the button's state dates from the last selection change
        // and the stack may have changed since.
        if (stack->Useable() && source) {
            stack->UseBehaviour().Use(_host->PlayerProfile(), &_host->PlayerCharacter(), source->Inventories());
            PlaySound(view->SoundUse());
        }
    } else if (view->UseBehaviour() == "equip") {
        PutOn(cell);
    }
    AfterChange();
}

// The cell comes in as the argument and not from CurrentSelected, because the view's click handler
// clears the selection before it reports the double click.
void InventoryButtonsHandler::OnDoubleClick(const InventoryCellPtr& cell) {
    if (!cell || cell->IsEmpty()) return;
    PlaySound(ClickSound);
    if (CheckUseButtonActive(cell)) PutOn(cell);
    AfterChange();
}

// Null arrives when a drag starts on an empty cell, and then no icon is shown. The view's arrow is
// cleared for the length of the drag; for a loot cell, UpdateLootCompare in OnDragEnd works it out
// again.
void InventoryButtonsHandler::OnDragBegin(const InventoryCellPtr& cell) {
    if (!cell || cell->IsEmpty()) return;
    auto* view = _inventoryViewModel->ViewOf(cell);
    if (!view) return;
    if (auto* drag = _inventoryUiContainer->DragAndDropCellController) {
        // The sprite is copied from the source view before the drag icon is shown and before that
        // view is switched off below.
        drag->Init(view->Container);
        drag->SetActive(true);
    }
    view->SetArrowState(0);
    view->SetEnabled(false);
}

void InventoryButtonsHandler::OnDrag(const engine::PointerEventData& data) {
    auto* drag = _inventoryUiContainer->DragAndDropCellController;
    if (!drag || !drag->CachedTransform()) return;
    drag->CachedTransform()->SetLocalPosition(
        StringExtensionCanvasExtension::PositionFromMouseToRectTransform(_host->MainCanvas(), data.position));
}

void InventoryButtonsHandler::OnDrop(const InventoryCellPtr& target) {
    // The event names just the cell under the pointer; where the goods come from was kept in
    // CurrentDragBegin since the start of the drag.
    const auto source = _inventoryViewModel->CurrentDragBegin.Item();
    if (!source || source->IsEmpty() || !target) return;
    auto* from = _inventoryViewModel->ViewOf(source);
    auto* to = _inventoryViewModel->ViewOf(target);
    if (!from || !to) return;
    // Asked with the same arguments as the move itself, so a refused drop ends here with goods and
    // selection untouched.
    if (!from->Inventories()->CheckDragItemTo(from->InventoryIndex(), from->InventoryCell(), *to->Inventories(),
                                              to->InventoryIndex(), to->InventoryCell()))
        return;
    from->Inventories()->DragItemTo(from->InventoryIndex(), from->InventoryCell(), *to->Inventories(),
                                    to->InventoryIndex(), to->InventoryCell(), true);
    // The selection follows the goods, so OnSelected judges the use button by their new place: for
    // "equip" goods dropped on an equipment cell it goes off.
    _inventoryViewModel->CurrentSelected.SetItem(target);
    AfterChange();
}

// Undoes what OnDragBegin did to the view and the drag icon, whether or not a drop moved anything.
void InventoryButtonsHandler::OnDragEnd(const InventoryCellPtr& cell) {
    if (auto* view = _inventoryViewModel->ViewOf(cell)) view->SetEnabled(true);
    if (auto* drag = _inventoryUiContainer->DragAndDropCellController) drag->SetActive(false);
    UpdateLootCompare();
}

void InventoryButtonsHandler::UpdateTakeAllButton() {
    if (!_inventoryUiContainer->TakeAllButton) return;
    bool any = false;
    for (const auto& part : _lootInventories->InventoryParts())
        for (const auto& cell : part->Cells()) any = any || !cell->IsEmpty();
    _inventoryUiContainer->TakeAllButton->SetInteractable(any);
}

// Three steps: filled before empty, then stats if both stacks have them, then durability if the
// stats are equal or not comparable. A stack without durability goes ahead of one that has it.
// With durabilities 80 and 50 the result is -1, so the first is better; equal values or two empty
// cells give 0.
int InventoryButtonsHandler::EquipComparison(const IInventoryCell& a, const IInventoryCell& b) {
    if (a.IsEmpty()) return b.IsEmpty() ? 0 : 1;
    if (b.IsEmpty()) return -1;
    const auto* behaviourA = StatesBehaviourOf(*a.Stack());
    const auto* behaviourB = StatesBehaviourOf(*b.Stack());
    if (behaviourA && behaviourB) {
        if (const int byStats = behaviourA->CompareTo(*behaviourB); byStats != 0) return byStats;
    }
    const auto* durabilityA = dynamic_cast<const IDurabilityInventoryStack*>(a.Stack().get());
    const auto* durabilityB = dynamic_cast<const IDurabilityInventoryStack*>(b.Stack().get());
    if (!durabilityA) return durabilityB ? -1 : 0;
    if (!durabilityB) return 1;
    if (durabilityA->Durability() == durabilityB->Durability()) return 0;
    return durabilityA->Durability() > durabilityB->Durability() ? -1 : 1;
}

// Sorts loot and worn cell together for each tag and reads the arrows off the order. With equal
// stats, loot durabilities 90 and 40 and a worn 60, the order is 90, 60, 40: the 90 gets arrow 1
// and becomes the pick, the 40 gets arrow 2. With a worn 95 both get 2 and there is no pick.
std::map<std::string, InventoryCellPtr> InventoryButtonsHandler::UpdateLootCompare() {
    const auto& tags = ComparerTags();
    std::map<std::string, std::vector<InventoryCellPtr>> candidates;
    const auto& items = _host->GetReferences().Items();
    for (const auto& part : _lootInventories->InventoryParts()) {
        for (const auto& cell : part->Cells()) {
            auto* view = _inventoryViewModel->ViewOf(cell);
            // Cleared ahead of the filters below, so that a cell which has been emptied or no
            // longer qualifies loses its old arrow.
            if (view) view->SetArrowState(0);
            if (cell->IsEmpty() || cell->Stack()->Tags().empty()) continue;
            const auto* item = items.Find(cell->Stack()->Id());
            if (!item || !dynamic_cast<const EquipItemDescription*>(item->get())) continue;
            for (const auto& tag : tags)
                if (cell->Stack()->HasTag(tag)) candidates[tag].push_back(cell);
        }
    }
    std::map<std::string, InventoryCellPtr> worn;
    for (const auto& cell : EquipCells()) {
        const auto equip = std::dynamic_pointer_cast<EquipInventoryCell>(cell);
        if (!equip) continue;
        const auto found = candidates.find(equip->Tag());
        // One worn cell stands for a tag, the first in equipment order, and tags without loot
        // candidates are passed over. An empty worn cell is entered as well: it sorts last, which
        // makes the best loot cell the pick for a free slot.
        if (found == candidates.end() || worn.contains(equip->Tag())) continue;
        found->second.push_back(cell);
        worn[equip->Tag()] = cell;
    }
    std::map<std::string, InventoryCellPtr> picks;
    for (auto& [tag, list] : candidates) {
        std::sort(list.begin(), list.end(),
                  [](const InventoryCellPtr& a, const InventoryCellPtr& b) { return EquipComparison(*a, *b) < 0; });
        const auto wornCell = worn.find(tag);
        // With no equipment cell for the tag there is nothing to compare with, so its loot keeps
        // arrow state 0 and yields no pick.
        if (wornCell == worn.end()) continue;
        // Stays true just for the head of the list. If the worn cell stands there, the flag drops
        // without a pick, since no loot is better.
        bool first = true;
        for (const auto& cell : list) {
            if (cell == wornCell->second) {
                first = false;
                continue;
            }
            auto* view = _inventoryViewModel->ViewOf(cell);
            if (first) {
                if (view) view->SetArrowState(1);
                picks[tag] = cell;
                first = false;
            } else if (view) {
                view->SetArrowState(wornCell->second->IsEmpty() ? 0 : 2);
            }
        }
    }
    return picks;
}

// Expects both cells to be filled. The worn stack is taken off first to make room, and the loot is
// not touched until the equipment has accepted the new stack.
void InventoryButtonsHandler::SwapIn(IInventories& equip, const InventoryCellPtr& worn, const InventoryCellPtr& pick,
                                     const InventoryCellController& pickView) {
    const auto wornStack = worn->Stack()->Clone();
    const auto pickStack = pick->Stack();
    worn->Remove();
    // Add does not tell where a stack lands, so the cells that are empty now, the one just vacated
    // among them, are noted. If the swap has to be undone, the first of them found filled is where
    // the new stack is taken off again.
    std::vector<InventoryCellPtr> emptyBefore;
    for (const auto& part : equip.InventoryParts())
        for (const auto& cell : part->Cells())
            if (cell->IsEmpty()) emptyBefore.push_back(cell);
    const auto taken = pickStack->Clone();
    if (!equip.Add(*taken)) {
        worn->Add(*wornStack);
        return;
    }
    // Removing the pick before adding the worn stack frees its cell, so even a full loot inventory
    // can have room for the exchange.
    _lootInventories->RemoveStack(pickView.InventoryIndex(), pickView.InventoryCell());
    if (_lootInventories->Add(*wornStack)) return;
    // The loot refuses the worn stack: the swap is undone, so that nothing is lost.
    for (const auto& landed : emptyBefore)
        if (!landed->IsEmpty()) {
            landed->Remove();
            break;
        }
    // Both stacks go back directly into their own cells and not through the inventories' Add,
    // which would choose a place itself. pickStack has kept the loot stack alive since its
    // removal.
    pick->Add(*pickStack);
    worn->Add(*wornStack);
}

// Works in two passes: the picks of the comparison go on first, by swap or into an empty cell,
// then whatever loot is left is offered to the player's inventories cell by cell. Loot that does
// not fit stays where it is.
void InventoryButtonsHandler::CallTakeAll() {
    const auto picks = UpdateLootCompare();
    const auto equip = _host->PlayerEquip();
    std::vector<std::string> done;
    for (const auto& cell : EquipCells()) {
        const auto tagged = std::dynamic_pointer_cast<TagInventoryCell>(cell);
        const auto pick = picks.find(tagged->Tag());
        if (pick == picks.end() || std::find(done.begin(), done.end(), tagged->Tag()) != done.end()) continue;
        // The tag is marked before the checks below, so a second cell with the same tag is not
        // tried even if this pick is passed over.
        done.push_back(tagged->Tag());
        auto* pickView = _inventoryViewModel->ViewOf(pick->second);
        // A stack with two compared tags can be the pick for both; once it is taken for the first,
        // its cell is empty when the second comes up.
        if (!pickView || pick->second->IsEmpty()) continue;
        if (!cell->IsEmpty()) {
            // A tie can also produce a pick, because std::sort promises no order among equals.
            // Just a strictly better stack is worth a swap, so 0 is turned away along with
            // negative results.
            if (EquipComparison(*cell, *pick->second) <= 0) continue;
            SwapIn(*equip, cell, pick->second, *pickView);
        } else {
            const auto taken = pick->second->Stack()->Clone();
            if (equip->Add(*taken)) _lootInventories->RemoveStack(pickView->InventoryIndex(), pickView->InventoryCell());
        }
    }
    const auto& parts = _lootInventories->InventoryParts();
    // Goes by index and not through ViewOf, so cells that got no view on the screen are emptied
    // too.
    for (std::size_t p = 0; p < parts.size(); ++p) {
        for (std::size_t c = 0; c < parts[p]->Cells().size(); ++c) {
            const auto& cell = parts[p]->Cells()[c];
            if (cell->IsEmpty()) continue;
            const auto stack = cell->Stack()->Clone();
            // Add may take part of a stack and still return false, lowering the amount of the
            // clone it was given. If a clone of 10 comes back with 4, then 4 - 10 = -6 is passed
            // to ChangeAmount, and the loot cell gives up the 6 that were taken.
            const auto before = stack->GetAmount();
            if (equip->Add(*stack)) {
                _lootInventories->RemoveStack(static_cast<std::int32_t>(p), static_cast<std::int32_t>(c));
            } else if (stack->GetAmount() != before) {
                cell->Stack()->ChangeAmount(stack->GetAmount() - before);
            }
        }
    }
    UpdateTakeAllButton();
    UpdateLootCompare();
    PlaySound(ClickSound);
}

}  // namespace game
