#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/base/event.h"
#include "game/characters/inventory/inventory_interfaces.h"
#include "game/ui/kit/selection.h"

namespace game {

class CharacterModel;
class TagInventoryCell;

// The last durability change of a worn stack: the tag of its cell, the stack, old and new.
struct DurabilityParams {
    std::string Type;
    std::shared_ptr<IDurabilityInventoryStack> Stack;
    std::int32_t OldAmount = 0;
    std::int32_t NewAmount = 0;
};

// What the character's view and the HUD read of its equipment: the cells by tag, every change
// of what is worn, and the last durability change of a worn stack.
class CharacterModelView {
public:
    // Every equipment cell must be a tag cell.
    explicit CharacterModelView(std::shared_ptr<CharacterModel> character);
    ~CharacterModelView();
    CharacterModelView(const CharacterModelView&) = delete;
    CharacterModelView& operator=(const CharacterModelView&) = delete;

    // A stack was put into or taken out of the cell.
    engine::Event<TagInventoryCell&>& OnEqipmentChanged() { return _onEqipmentChanged; }
    const std::shared_ptr<CharacterModel>& Model() const { return _model; }
    Selection<std::shared_ptr<DurabilityParams>> EqipmentDurability;
    const std::map<std::string, std::shared_ptr<TagInventoryCell>>& Equip() const { return _equip; }

    // KeyNotFoundError for a tag that no equipment cell has.
    const std::shared_ptr<TagInventoryCell>& GetEquipCell(const std::string& tag) const;
    // The body-part model to show for the cell of the tag: the worn item's, or the empty cell's.
    std::int32_t GetBodypartId(const std::string& tag) const;
    // Ends every subscription and forgets the cells.
    void Dispose();

private:
    void Follow(const InventoryStackPtr& stack);
    void Unfollow(const InventoryStackPtr& stack);
    void OnDurabilityChanged(IInventoryStack& stack, std::int32_t oldAmount, std::int32_t newAmount);

    engine::Event<TagInventoryCell&> _onEqipmentChanged;
    std::shared_ptr<CharacterModel> _model;
    std::map<std::string, std::shared_ptr<TagInventoryCell>> _equip;
    engine::Connections _cells;
    // One durability subscription per followed stack object.
    std::unordered_map<const IInventoryStack*, engine::Connection> _durability;
};

}  // namespace game
