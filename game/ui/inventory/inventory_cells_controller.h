#pragma once

#include <memory>

#include "engine/base/event.h"
#include "engine/ui/event_handlers.h"
#include "game/characters/inventory/inventory_cells.h"
#include "game/ui/inventory/inventory_view_model.h"
#include "game/ui/kit/controller_base.h"

namespace game {

class ILootScreenHost;
class IStackController;

// The view of one model cell: shows its stack through a stack view and turns pointer gestures into
// the screen's selections.
class InventoryCellController : public ControllerBase,
                                public engine::IPointerClickHandler,
                                public engine::IPointerDownHandler,
                                public engine::IDropHandler,
                                public engine::IDragHandler,
                                public engine::IBeginDragHandler,
                                public engine::IEndDragHandler {
public:
    static constexpr double DoubleClickSeconds = 0.25;
    // Above this many cells in all its parts an inventories object scrolls.
    static constexpr int ScrollCellsCount = 16;
    // A first movement within this many degrees of vertical starts a scroll.
    static constexpr double ScrollAngle = 20.0;
    static constexpr const char* DragSound = "sounds_interfce_drag";
    static constexpr const char* DropSound = "sounds_interfce_drop";
    static constexpr const char* ClickSound = "sounds_interface_main_click";

    InventoryCellContainer Container;

    // A bound view ignores the call.
    void Init(ILootScreenHost& host, InventoryViewModel& viewModel, IInventories& inventories,
              const InventoryCellPtr& cell, int inventoryIndex, int cellIndex);
    void Dispose() override;
    void UpdateCell();
    void SetActive(bool state);
    void SetSelect(bool state);
    void SetEnabled(bool state);
    void SetArrowState(int state);
    void ResetBackground();
    void ResetHithligth();

    const InventoryCellPtr& Cell() const { return _inventoryCell; }
    bool IsInitialized() const { return _isInitialized; }
    IInventories* Inventories() const { return _inventories; }
    int InventoryIndex() const { return _inventoryIndex; }
    int InventoryCell() const { return _inventoryCellIndex; }
    const std::shared_ptr<IStackController>& StackController() const { return _stackController; }
    bool IsHighlighted() const { return _highlighted; }

    // Whether a scroll gesture is running on any cell view.
    static bool Scrolling() { return _scrolling; }
    // Whether a first movement (dx, dy) points within ScrollAngle of straight up or down.
    static bool IsScrollDirection(engine::Vector2 delta);

    void OnPointerClick(engine::PointerEventData& data) override;
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnDrop(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;

private:
    void PlaySound(const char* id) const;
    bool HoldsStack() const { return _inventoryCell && !_inventoryCell->IsEmpty(); }
    void OnDragBeginHighlight(const InventoryCellPtr& cell);

    static bool _scrolling;

    bool _isInitialized = false;
    int _inventoryIndex = 0;
    int _inventoryCellIndex = 0;
    IInventories* _inventories = nullptr;  // non-owning: the slots' inventories
    ILootScreenHost* _host = nullptr;
    InventoryViewModel* _inventoryViewModel = nullptr;
    InventoryCellPtr _inventoryCell;
    InventoryStackPtr _inventoryStack;
    std::shared_ptr<IStackController> _stackController;
    std::shared_ptr<TagInventoryCell> _equipInventoryCell;
    bool _needScroll = false;
    bool _highlighted = false;
    bool _isActive = false;
    double _lastClickTime = -1.0;
    engine::Connections _connections;
};

// Binds the cells of one inventories object to the cell views of its container, in order.
class InventorySlotsController : public ControllerBase {
public:
    InventorySlotsContainer Container;

    void Init(ILootScreenHost& host, const std::shared_ptr<IInventories>& inventories, InventoryViewModel& viewModel);
    void Dispose() override;
    const std::shared_ptr<IInventories>& Inventories() const { return _inventories; }

private:
    void BindPart(const InventoryPtr& part, int partIndex, bool activate);
    void UnbindPart(const InventoryPtr& part);

    ILootScreenHost* _host = nullptr;
    std::shared_ptr<IInventories> _inventories;
    int _lastIndex = 0;
    InventoryViewModel* _inventoryViewModel = nullptr;
    engine::Connections _connections;
};

// The icon that follows the pointer while a stack is dragged.
class DragAndDropCellController : public ControllerBase {
public:
    InventoryCellContainer Container;

    // Takes the source cell's icon.
    void Init(const InventoryCellContainer& source);
    void SetActive(bool state);
    void Dispose() override {}
};

}  // namespace game
