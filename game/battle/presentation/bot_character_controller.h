#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/event.h"
#include "game/battle/character_controller.h"
#include "game/battle/presentation/bot_dressing.h"

namespace engine {
class SkinnedMeshRenderer;
}

namespace game {

class CharacterModelView;
class IInventories;

// The body view of a character's equipment, one entry per dressed tag: the worn item's body part
// or the empty cell's; a tag its equipment has no cell for shows its group's base look (0).
std::vector<int> EquipmentBodyView(const CharacterModelView& equipment);
// What one tag's look reads of the character's inventories and equipment.
TagStacks StacksOfTag(const std::string& tag, const IInventories& inventories, const IInventories& equipment,
                      const CharacterModelView& view);

// The view of bots and other characters that are not the player: dressed by their equipment
// while alive, and after their drop by what is left on the body.
class BotCharacterController : public CharacterController {
public:
    void Dispose() override;

    const std::map<std::string, int>& Parts() const { return _parts; }
    bool ItemsDropped() const { return _itemsDropped; }

protected:
    void OnInit() override;

private:
    void Redress();

    std::vector<engine::SkinnedMeshRenderer*> _renderers;
    std::map<std::string, int> _parts;
    bool _itemsDropped = false;
    engine::Connections _dressing;
};

}  // namespace game
