/*
 * Decides which body part a bot shows for one equipment tag, and maps tags to equip cell ids.
 */
#include "game/battle/presentation/bot_dressing.h"

#include <algorithm>
#include <array>
#include <utility>

namespace game {

std::string EquipCellOfTag(const std::string& tag) {
    static const std::array<std::pair<const char*, const char*>, 8> cells = {{
        {"weapon", "0"}, {"boots", "1"}, {"head", "2"}, {"chest", "3"}, {"legs", "4"},
        {"quick_1", "5"}, {"quick_2", "6"}, {"quick_3", "7"},
    }};
    for (const auto& [t, cell] : cells)
        if (tag == t) return cell;
    return {};
}

int SetPartItem(int current, const TagStacks& stacks, bool alive) {
    const auto has = [current](const std::vector<int>& parts) {
        return std::find(parts.begin(), parts.end(), current) != parts.end();
    };
    // With current part 7, a 7 among the inventory parts keeps it alive or dead; a 7 only among
    // the equipment parts keeps it while alive, and after death gives way to emptyCellPart.
    if (has(stacks.inventoryParts) || (alive && has(stacks.equipmentParts))) return current;
    if (alive && !stacks.equipmentParts.empty()) return stacks.equipmentParts.front();
    return stacks.emptyCellPart;
}

}  // namespace game
