#pragma once

#include <optional>
#include <string>
#include <vector>

namespace game {

// The equipment tags whose worn item picks a body part, in the body view's order, and the equip
// cell of each tag in "character_equip".
inline const std::vector<std::string>& DressedTags() {
    static const std::vector<std::string> tags = {"head", "chest", "legs", "boots", "quick_1", "quick_2", "quick_3"};
    return tags;
}
// The equip cell id of a tag; empty for a tag that has none.
std::string EquipCellOfTag(const std::string& tag);

// What a bot's look reads for one tag: the body parts of the stacks carrying it in the inventories
// and in the equipment (worn first to last), and the empty equip cell's part.
struct TagStacks {
    std::vector<int> inventoryParts;
    std::vector<int> equipmentParts;
    int emptyCellPart = -1;
};

// The part the tag shows next. A candidate (inventories, and the equipment while alive) that shows
// the current part keeps it; else the first worn stack's part while alive; else the empty cell's.
int SetPartItem(int current, const TagStacks& stacks, bool alive);

}  // namespace game
