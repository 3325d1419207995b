#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/ui/event_handlers.h"
#include "game/characters/inventory/inventory_interfaces.h"
#include "game/ui/kit/selection.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Label;
class RectTransform;
struct Sprite;
}  // namespace engine

namespace game {

class DragAndDropCellController;
class InventoryCellController;
class InventorySlotsController;
class StateElementBase;
class StatLabelComponent;

using SpritePtr = std::shared_ptr<const engine::Sprite>;

// The scene references of one cell view; all non-owning, the optional ones may stay null.
struct InventoryCellContainer {
    engine::GameObject* Root = nullptr;
    engine::RectTransform* Transform = nullptr;
    engine::Image* Icon = nullptr;
    engine::Image* Background = nullptr;
    // The broken mark of a durability stack, or the progress fill of a time-limited one.
    engine::Image* Broken = nullptr;
    engine::Image* Highlight = nullptr;
    SpritePtr IconDefaultSprite;
    engine::Label* DefaultLabel = nullptr;
    SpritePtr ActiveSprite;
    SpritePtr BlockedSprite;
    SpritePtr InactiveSprite;
    SpritePtr InactiveSpecialSprite;
    SpritePtr HighlightSprite;
    engine::Image* DurabilityBar = nullptr;
    engine::GameObject* DurabilityGo = nullptr;
    engine::Label* CountLabel = nullptr;
    // States: 0 no arrow, 1 the best candidate for a worn slot, 2 another candidate.
    StateElementBase* ArrowStateGroup = nullptr;
};

// The cell views the scene provides for one inventories object, in binding order.
struct InventorySlotsContainer {
    engine::GameObject* Root = nullptr;
    std::vector<InventoryCellController*> Cells;
};

struct StatsContainer {
    engine::GameObject* Root = nullptr;
    StatLabelComponent* AttackLabel = nullptr;
    StatLabelComponent* ArmorLabel = nullptr;
    StatLabelComponent* MoveSpeedLabel = nullptr;
    StatLabelComponent* AttackSpeedLabel = nullptr;
};

struct InventoryUiContainer {
    // A press outside it closes the dialog.
    engine::RectTransform* InventoryTransform = nullptr;
    InventorySlotsController* LootSlotsController = nullptr;
    InventorySlotsController* EquipSlotsController = nullptr;
    StatsContainer Stats;
    engine::Button* UseButton = nullptr;
    engine::Label* UseButtonLabel = nullptr;
    engine::Button* TakeAllButton = nullptr;
    game::DragAndDropCellController* DragAndDropCellController = nullptr;
};

// The inventory screen's shared state: which view shows which model cell, and the selections
// through which the cell views publish gestures.
class InventoryViewModel {
public:
    std::map<const IInventoryCell*, InventoryCellController*> Slots;
    Selection<InventoryStackPtr> ResourceChanged;
    Selection<InventoryCellPtr> CurrentSelected;
    Selection<InventoryCellPtr> CurrentDoubleClick;
    Selection<InventoryCellPtr> CurrentDrop;
    Selection<InventoryCellPtr> CurrentDragBegin;
    Selection<InventoryCellPtr> CurrentDragEnd;
    Selection<engine::PointerEventData> CurrentDrag;
    Selection<engine::PointerEventData> ScrollDrag;
    Selection<engine::PointerEventData> ScrollDragBegin;
    Selection<engine::PointerEventData> ScrollDragEnd;

    // The view bound to the cell, or null.
    InventoryCellController* ViewOf(const InventoryCellPtr& cell) const {
        const auto found = cell ? Slots.find(cell.get()) : Slots.end();
        return found == Slots.end() ? nullptr : found->second;
    }
};

}  // namespace game
