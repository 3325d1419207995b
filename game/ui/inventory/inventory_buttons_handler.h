#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/event.h"
#include "game/characters/inventory/inventory_interfaces.h"
#include "game/ui/inventory/inventory_view_model.h"

namespace game {

class ILootScreenHost;
class InventoryCellController;

// The inventory screen's logic: it reacts to the cell views' selections and to the use and take-all
// buttons, and it is the only part of the screen that changes the goods.
class InventoryButtonsHandler {
public:
    static constexpr const char* ClickSound = "sounds_interface_main_click";
    static constexpr const char* TakeLootSound = "sounds_other_take_loot";
    static constexpr const char* UseButtonTerm = "ui_inventory_use_button";

    InventoryButtonsHandler(ILootScreenHost& host, InventoryUiContainer& container, InventoryViewModel& viewModel,
                            std::shared_ptr<IInventories> lootInventories);
    ~InventoryButtonsHandler();
    InventoryButtonsHandler(const InventoryButtonsHandler&) = delete;
    InventoryButtonsHandler& operator=(const InventoryButtonsHandler&) = delete;

    void Dispose();

    virtual bool CheckUseButtonActive(const InventoryCellPtr& cell) const;
    void UpdateTakeAllButton();
    // The best loot cell for each compared tag.
    std::map<std::string, InventoryCellPtr> UpdateLootCompare();
    void CallUse();
    void CallTakeAll();
    InventoryCellPtr FindEquipInventoryCell(const IInventoryStack& stack) const;
    // Negative when a is the better cell; empty cells go last.
    static int EquipComparison(const IInventoryCell& a, const IInventoryCell& b);

    // The compared armour tags, in order.
    static const std::vector<std::string>& ComparerTags();

private:
    // The worn cells of the player, in equipment order.
    std::vector<std::shared_ptr<IInventoryCell>> EquipCells() const;
    void OnSelected(const InventoryCellPtr& oldCell, const InventoryCellPtr& newCell);
    void OnDragBegin(const InventoryCellPtr& cell);
    void OnDragEnd(const InventoryCellPtr& cell);
    void OnDrag(const engine::PointerEventData& data);
    void OnDrop(const InventoryCellPtr& target);
    void OnDoubleClick(const InventoryCellPtr& cell);
    void PutOn(const InventoryCellPtr& cell);
    // Takes off the worn stack and puts the better loot stack on; the worn one goes to the loot.
    void SwapIn(IInventories& equip, const InventoryCellPtr& worn, const InventoryCellPtr& pick,
                const InventoryCellController& pickView);
    void PlaySound(const std::string& id) const;
    void AfterChange();

    ILootScreenHost* _host;
    InventoryUiContainer* _inventoryUiContainer;
    InventoryViewModel* _inventoryViewModel;
    std::shared_ptr<IInventories> _lootInventories;
    engine::Connections _connections;
};

}  // namespace game
