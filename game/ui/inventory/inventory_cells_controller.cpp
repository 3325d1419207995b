/*
 * Binds the scene's cell views to the cells of an inventory, redraws them as stacks come and go,
 * and turns pointer gestures into entries in the view model. It moves no goods itself; subscribers
 * to the view model do that, and the cells' events then lead back to UpdateCell.
 * InventorySlotsController hands out views in order and records them in Slots, and it must unbind
 * them while the inventories and the view model still exist. A gesture is judged once, at its
 * start, as a scroll or a drag of goods, and the views share that verdict.
 */
#include "game/ui/inventory/inventory_cells_controller.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "game/core/factory_manager.h"
#include "game/ui/inventory/loot_screen_host.h"
#include "game/ui/inventory/stack_controllers.h"
#include "game/ui/kit/visual_states.h"
#include "game/ui/ui_game_manager.h"

namespace game {

// Shared by all cell views, because a gesture that starts on one view can be dropped on another,
// and that one must know that it was a scroll.
bool InventoryCellController::_scrolling = false;

// With x passed first, atan2 measures from the upward y axis, so the test accepts movements close
// to vertical, up or down. Were ScrollAngle 30, the accepted ranges would be 0 to 30, 150 to 210
// and 330 to 360. A delta of (5, 0) gives 90 and (-5, 0) gives -90, which becomes 270, both
// sideways. A zero delta gives 0 and counts as scrolling.
bool InventoryCellController::IsScrollDirection(engine::Vector2 delta) {
    double angle = std::atan2(static_cast<double>(delta.x), static_cast<double>(delta.y)) * 180.0 / 3.14159265358979323846;
    if (angle < 0.0) angle += 360.0;
    // A little slack so that a movement of exactly the bound angle counts, whatever its rounding.
    constexpr double eps = 1e-4;
    return angle <= ScrollAngle + eps || (angle >= 180.0 - ScrollAngle - eps && angle <= 180.0 + ScrollAngle + eps) ||
           angle >= 360.0 - ScrollAngle - eps;
}

void InventoryCellController::Init(ILootScreenHost& host, InventoryViewModel& viewModel, IInventories& inventories,
                                   const InventoryCellPtr& cell, int inventoryIndex, int cellIndex) {
    // A bound view ignores another Init; it has to go through Dispose before it can serve a
    // different cell.
    if (_isInitialized) return;
    _host = &host;
    _inventoryViewModel = &viewModel;
    _inventories = &inventories;
    _inventoryCell = cell;
    _inventoryIndex = inventoryIndex;
    _inventoryCellIndex = cellIndex;
    _inventoryStack = cell->Stack();
    _connections.Add(cell->StackAdded().Subscribe([this](IInventoryCell&, const InventoryStackPtr& stack) {
        _inventoryStack = stack;
        UpdateCell();
    }));
    _connections.Add(cell->StackRemoved().Subscribe([this](IInventoryCell&, const InventoryStackPtr&) { UpdateCell(); }));
    // Null for a cell without a tag. Such a view does not subscribe to the drag events, since
    // there is no tag to match the dragged goods against.
    _equipInventoryCell = std::dynamic_pointer_cast<TagInventoryCell>(cell);
    if (_equipInventoryCell) {
        _connections.Add(viewModel.CurrentDragBegin.Selected.Subscribe(
            [this](Selection<InventoryCellPtr>&, const InventoryCellPtr&, const InventoryCellPtr& dragged) {
                OnDragBeginHighlight(dragged);
            }));
        _connections.Add(viewModel.CurrentDragEnd.Selected.Subscribe(
            [this](Selection<InventoryCellPtr>&, const InventoryCellPtr&, const InventoryCellPtr&) { ResetHithligth(); }));
    }
    _isInitialized = true;
    UpdateCell();
    // Taken once from the whole inventories, not from this part alone. A view bound earlier keeps
    // its answer when parts are added later.
    _needScroll = inventories.CellsCount() > ScrollCellsCount;
}

// Rebuilds the view from the cell's present contents, whichever event led here. The old stack
// controller is disposed before a new one is built, as both work on the same Container.
void InventoryCellController::UpdateCell() {
    if (!_inventoryCell) return;
    if (_stackController) {
        _stackController->Dispose();
        _stackController.reset();
    }
    if (_inventoryCell->IsEmpty()) {
        _inventoryStack.reset();
        // An emptied cell must not stay selected, or the use button would go on referring to goods
        // that are gone.
        if (_inventoryViewModel->CurrentSelected.Item() == _inventoryCell) _inventoryViewModel->CurrentSelected.SetItem(nullptr);
    } else {
        _inventoryStack = _inventoryCell->Stack();
        _stackController = FactoryManager::Factory().Build<IStackController>(
            _inventoryStack->Type(), _host, _inventoryViewModel, &Container, _inventoryStack);
        _stackController->Init();
    }
    SetEnabled(!_inventoryCell->IsEmpty());
}

void InventoryCellController::Dispose() {
    // Arrow and highlight are cleared while the cell is still set, because ResetHithligth compares
    // it with the current selection.
    SetArrowState(0);
    ResetHithligth();
    // Unbinding switches the view off first; a highlight of a drag cut short must go all the same.
    if (_highlighted && Container.Highlight) Container.Highlight->SetEnabled(false);
    _highlighted = false;
    // Cut before the cell is let go, so that no late stack or drag event reaches a view that is
    // half unbound. With _isInitialized false at the end, the view is free for another Init.
    _connections.DisconnectAll();
    if (_stackController) {
        _stackController->Dispose();
        _stackController.reset();
    }
    _inventoryCell.reset();
    _inventoryStack.reset();
    _equipInventoryCell.reset();
    _inventories = nullptr;
    _host = nullptr;
    _isInitialized = false;
    // A hide in the middle of a scroll must not leave the next gestures taken for scrolling.
    _scrolling = false;
}

// An inactive view is not hidden: its root stays on in both cases, and the blocked sprite shows
// that the slot is not available.
void InventoryCellController::SetActive(bool state) {
    _isActive = state;
    if (state) {
        ResetBackground();
    } else if (Container.Background) {
        Container.Background->SetSprite(Container.BlockedSprite);
    }
    if (Container.Root) Container.Root->SetActive(true);
}

void InventoryCellController::ResetBackground() {
    if (!Container.Background) return;
    Container.Background->SetSprite(_stackController ? _stackController->BackgroundSprite() : Container.InactiveSprite);
}

void InventoryCellController::SetSelect(bool state) {
    if (!state) {
        ResetBackground();
    } else if (Container.Background) {
        Container.Background->SetSprite(Container.ActiveSprite);
    }
}

// Without a stack controller there is nothing to switch, so an empty cell gets its plain
// background whatever the state.
void InventoryCellController::SetEnabled(bool state) {
    if (_stackController)
        _stackController->SetEnabled(state);
    else
        ResetBackground();
}

void InventoryCellController::SetArrowState(int state) {
    if (Container.ArrowStateGroup) Container.ArrowStateGroup->SetState(state);
}

// Marks the equipment cells whose tag the dragged stack carries. A view without a separate
// Highlight graphic shows the mark through its background, which is why ResetHithligth has two
// ways of removing it.
void InventoryCellController::OnDragBeginHighlight(const InventoryCellPtr& dragged) {
    if (!_isActive || !dragged || dragged->IsEmpty() || !_equipInventoryCell) return;
    if (!dragged->Stack()->HasTag(_equipInventoryCell->Tag())) return;
    _highlighted = true;
    if (Container.Highlight)
        Container.Highlight->SetEnabled(true);
    else if (Container.Background)
        Container.Background->SetSprite(Container.HighlightSprite);
}

void InventoryCellController::ResetHithligth() {
    if (!_isActive || !_highlighted) return;
    _highlighted = false;
    if (Container.Highlight)
        Container.Highlight->SetEnabled(false);
    else if (!_inventoryViewModel || _inventoryViewModel->CurrentSelected.Item() != _inventoryCell)
        ResetBackground();
}

void InventoryCellController::PlaySound(const char* id) const {
    if (!_host) return;
    if (auto* sound = _host->UiManager().Sound()) sound->PlaySound(id);
}

void InventoryCellController::OnBeginDrag(engine::PointerEventData& data) {
    if (!_isActive || !_isInitialized) return;
    // The choice between scrolling and dragging is made here alone, so a scroll that later turns
    // sideways remains a scroll. If all cells fit without scrolling, any direction starts a drag.
    if (_needScroll && IsScrollDirection(data.delta)) {
        _inventoryViewModel->ScrollDragBegin.SetItem(data);
        _scrolling = true;
    }
    if (_scrolling) return;
    if (HoldsStack()) PlaySound(DragSound);
    // An empty cell sets null on purpose; otherwise a drop at the end of this gesture would find
    // the source of an earlier drag and move its goods.
    _inventoryViewModel->CurrentDragBegin.SetItem(HoldsStack() ? _inventoryCell : nullptr);
}

void InventoryCellController::OnDrag(engine::PointerEventData& data) {
    if (!_isActive || !_isInitialized) return;
    if (_scrolling)
        _inventoryViewModel->ScrollDrag.SetItem(data);
    else if (HoldsStack())
        _inventoryViewModel->CurrentDrag.SetItem(data);
}

// This runs on the view under the pointer, not the one where the drag began, so the source is read
// from the view model. The sound depends on that source holding goods, not on the move being
// accepted.
void InventoryCellController::OnDrop(engine::PointerEventData&) {
    if (!_isActive || !_isInitialized) return;
    const auto& source = _inventoryViewModel->CurrentDragBegin.Item();
    if (source && !source->IsEmpty()) PlaySound(DropSound);
    if (!_scrolling) _inventoryViewModel->CurrentDrop.SetItem(_inventoryCell);
}

void InventoryCellController::OnEndDrag(engine::PointerEventData& data) {
    if (!_isActive || !_isInitialized) return;
    // The end is reported on the same path as the beginning: to the drag handlers for goods, to
    // the scroll otherwise. The shared flag is lowered last, leaving the next gesture to be judged
    // anew.
    if (!_scrolling) {
        _inventoryViewModel->CurrentDragEnd.SetItem(_inventoryCell);
        return;
    }
    _inventoryViewModel->ScrollDragEnd.SetItem(data);
    _scrolling = false;
}

void InventoryCellController::OnPointerClick(engine::PointerEventData& data) {
    if (!_isActive || !_isInitialized || _scrolling) return;
    // The time is stored at every click that gets this far, so three quick clicks give two double
    // clicks. A negative value means that there was no click before. Were DoubleClickSeconds 0.3,
    // clicks at 10.0 and 10.2 would make a double click, and those at 10.0 and 10.5 two single
    // ones.
    const double previous = std::exchange(_lastClickTime, data.clickTime);
    auto& model = *_inventoryViewModel;
    if (previous >= 0.0 && data.clickTime - previous < DoubleClickSeconds) {
        if (!HoldsStack()) return;
        // Held as a copy, because the handlers of the two notifications below may move the goods
        // or unbind this view.
        const auto cell = _inventoryCell;
        model.CurrentSelected.SetItem(nullptr);
        model.CurrentDoubleClick.SetItem(cell);
        return;
    }
    if (!HoldsStack()) {
        model.CurrentSelected.SetItem(nullptr);
        return;
    }
    PlaySound(ClickSound);
    // A second, slower click on the selected cell takes the selection off again.
    model.CurrentSelected.SetItem(model.CurrentSelected.Item() == _inventoryCell ? nullptr : _inventoryCell);
}

void InventoryCellController::OnPointerDown(engine::PointerEventData&) {}

// Existing parts are bound without activation because the last loop sets every view at once: bound
// ones become active, and spare ones show as blocked. Parts that arrive later switch on their own
// views.
void InventorySlotsController::Init(ILootScreenHost& host, const std::shared_ptr<IInventories>& inventories,
                                    InventoryViewModel& viewModel) {
    if (!inventories) throw engine::ArgumentNullError("inventories");
    _host = &host;
    _inventories = inventories;
    _inventoryViewModel = &viewModel;
    _lastIndex = 0;
    const auto& parts = inventories->InventoryParts();
    for (std::size_t p = 0; p < parts.size(); ++p) BindPart(parts[p], static_cast<int>(p), false);
    _connections.Add(inventories->InventoryAdded().Subscribe([this](IInventories& owner, const InventoryPtr& part) {
        // The new part is taken to be the last in the list, so this counts on the event being
        // raised after the part was appended.
        BindPart(part, static_cast<int>(owner.InventoryParts().size()) - 1, true);
    }));
    _connections.Add(inventories->InventoryRemoved().Subscribe(
        [this](IInventories&, const InventoryPtr& part) { UnbindPart(part); }));
    for (auto* view : Container.Cells)
        if (view) view->SetActive(view->IsInitialized());
}

void InventorySlotsController::BindPart(const InventoryPtr& part, int partIndex, bool activate) {
    const auto& cells = part->Cells();
    for (std::size_t c = 0; c < cells.size(); ++c) {
        // The scene may provide fewer views than the goods have cells: those cells stay unseen.
        if (_lastIndex >= static_cast<int>(Container.Cells.size()) || !Container.Cells[_lastIndex]) {
            engine::Log::Error("inventory slots: no cell view for cell " + std::to_string(c) + " of part " +
                               std::to_string(partIndex) + " (" + std::to_string(Container.Cells.size()) +
                               " views)");
            continue;
        }
        // _lastIndex is the next free view and moves on just when one is used, so the views fill
        // up without gaps across parts.
        auto* view = Container.Cells[static_cast<std::size_t>(_lastIndex++)];
        view->Init(*_host, *_inventoryViewModel, *_inventories, cells[c], partIndex, static_cast<int>(c));
        // The key is the cell's bare address, which does not keep the cell alive; UnbindPart has
        // to erase the entry before the cell can go.
        _inventoryViewModel->Slots[cells[c].get()] = view;
        if (activate) view->SetActive(true);
    }
}

void InventorySlotsController::UnbindPart(const InventoryPtr& part) {
    for (const auto& cell : part->Cells()) {
        const auto found = _inventoryViewModel->Slots.find(cell.get());
        // Cells that found no view at binding have no entry, and they must not lower the count of
        // views in use.
        if (found == _inventoryViewModel->Slots.end()) continue;
        auto* view = found->second;
        --_lastIndex;
        // The view pointer was copied out above, since erasing makes found invalid. The entry goes
        // first, so the map no longer offers a view that is being taken down.
        _inventoryViewModel->Slots.erase(found);
        view->SetActive(false);
        view->SetArrowState(0);
        view->Dispose();
    }
}

// _inventories marks the bound state, which makes a second call harmless. The parts are unbound
// while it is still held, and the view model must still exist then, as UnbindPart edits its Slots.
void InventorySlotsController::Dispose() {
    if (!_inventories) return;
    for (const auto& part : _inventories->InventoryParts()) UnbindPart(part);
    _connections.DisconnectAll();
    _inventories.reset();
    _host = nullptr;
}

// A source without an icon clears the sprite, so the picture of an earlier drag does not linger.
// The native size is set last, to go by the new sprite.
void DragAndDropCellController::Init(const InventoryCellContainer& source) {
    if (!Container.Icon) return;
    Container.Icon->SetEnabled(true);
    Container.Icon->SetSprite(source.Icon ? source.Icon->GetSprite() : nullptr);
    Container.Icon->SetNativeSize();
}

void DragAndDropCellController::SetActive(bool state) {
    if (Container.Root) Container.Root->SetActive(state);
}

}  // namespace game
