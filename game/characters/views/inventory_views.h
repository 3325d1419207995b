#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/ordered_map.h"
#include "game/core/raw_node_extension.h"

namespace game {

// How an item looks, sounds and is offered in the inventory screen, the HUD and on a body (an
// entry of "inventory_stack_view", keyed by item id).
class InventoryStackView {
public:
    InventoryStackView(std::string id, const RawNodePtr& node);

    // Localisation term of the use button.
    const std::string& UseBehaviourButtonText() const { return _useBehaviourButtonText; }
    const std::string& Id() const { return _id; }
    const std::string& Sprite() const { return _sprite; }
    const std::string& Name() const { return _name; }
    const std::string& Description() const { return _description; }
    const std::string& FullDescription() const { return _fullDescription; }
    // Body-part model shown while the item is worn.
    std::int32_t Bodypart() const { return _bodypart; }
    bool IsBuilderItem() const { return _isBuilderItem; }
    const std::string& SoundUse() const { return _soundUse; }
    const std::vector<std::string>& SoundCraftComplete() const { return _soundCraftComplete; }
    // "use" runs the stack's use behaviour, "equip" wears it; anything else offers no button.
    const std::string& UseBehaviour() const { return _useBehaviour; }
    // Tooltip line kinds, the keys of the tooltip formatters.
    const std::vector<std::string>& TooltipTypes() const { return _tooltipTypes; }

private:
    std::string _useBehaviourButtonText;
    std::string _id;
    std::string _sprite;
    std::string _name;
    std::string _description;
    std::string _fullDescription;
    std::int32_t _bodypart;
    bool _isBuilderItem;
    std::string _soundUse;
    std::vector<std::string> _soundCraftComplete;
    std::string _useBehaviour;
    std::vector<std::string> _tooltipTypes;
};

// The whole "inventory_stack_view" section.
class InventoryStackViews : public engine::OrderedMap<std::shared_ptr<const InventoryStackView>> {
public:
    explicit InventoryStackViews(const RawNodePtr& node);
};

// One cell of an inventory layout's view.
class InventoryCellView {
public:
    InventoryCellView(std::string id, const RawNodePtr& node);
    const std::string& Id() const { return _id; }
    // Body-part model shown while the cell is empty; -1 shows none.
    std::int32_t Bodypart() const { return _bodypart; }

private:
    std::string _id;
    std::int32_t _bodypart;
};

using InventoryCellViews = engine::OrderedMap<InventoryCellView>;

// The view of one inventory layout (an entry of "inventories_view").
class InventoryView {
public:
    InventoryView(std::string id, const RawNodePtr& node);
    const std::string& Id() const { return _id; }
    const InventoryCellViews& Cells() const { return _cells; }

private:
    std::string _id;
    InventoryCellViews _cells;
};

// The whole "inventories_view" section.
class InventoryViews : public engine::OrderedMap<InventoryView> {
public:
    explicit InventoryViews(const RawNodePtr& node);
};

}  // namespace game
