#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/core/system.h"

namespace game {

// What the use-durability system needs, given as the character class, the tag cell class and the
// use-durability stack class of the inventory model:
// - character.Equip(): a pointer-like to the worn inventories, whose InventoryParts() are the
//   parts in order (pointer-likes), each with Cells() in order (pointer-likes to cells), and
//   whose RemoveStack(part index, cell index) empties a cell;
// - a cell: IsEmpty() and Stack() (a pointer-like to its stack, null when none); an equipment
//   cell is a TagCell with Tag() (text);
// - a UseDurabilityStack: Dot(), Durability() and ChangeDurability(diff), clamped at 0.
template <class C, class TagCell, class UseDurabilityStack>
concept UseDurabilitySystemItems = requires(C& character, const TagCell& cell, UseDurabilityStack& stack) {
    character.Equip()->InventoryParts().size();
    character.Equip()->InventoryParts()[std::size_t{0}]->Cells().size();
    character.Equip()->InventoryParts()[std::size_t{0}]->Cells()[std::size_t{0}]->IsEmpty();
    character.Equip()->InventoryParts()[std::size_t{0}]->Cells()[std::size_t{0}]->Stack();
    character.Equip()->RemoveStack(std::int32_t{0}, std::int32_t{0});
    { cell.Tag() } -> std::convertible_to<std::string>;
    stack.ChangeDurability(-stack.Dot());
    stack.Durability() <= 0;
};

// "use_durability": every 4 s of game time, worn use-durability stacks in cells of the listed
// tags lose their "dot" of durability; a stack worn down to 0 is taken off.
template <class Character, class TagCell, class UseDurabilityStack>
    requires UseDurabilitySystemItems<Character, TagCell, UseDurabilityStack>
class UseDurabilitySystem : public RateSystem<Character> {
public:
    static constexpr const char* SystemId = "use_durability";
    static constexpr float Rate = 0.25f;

    explicit UseDurabilitySystem(std::vector<std::string> tags)
        : RateSystem<Character>(SystemId, Rate), _tags(std::move(tags)) {}

    const std::vector<std::string>& Tags() const { return _tags; }

protected:
    void UpdateItem(Character& character, double) override {
        auto&& equip = *character.Equip();
        const auto& parts = equip.InventoryParts();
        for (std::size_t p = 0; p < parts.size(); ++p) {
            const auto& cells = parts[p]->Cells();
            for (std::size_t c = 0; c < cells.size(); ++c) {
                const auto& cell = cells[c];
                if (cell->IsEmpty()) continue;
                // Every equipment cell is a tag cell; one of another kind carries no tag to wear.
                const auto* tagCell = dynamic_cast<const TagCell*>(std::to_address(cell));
                if (!tagCell || !HasTag(tagCell->Tag())) continue;
                auto stack = cell->Stack();
                if (!stack) continue;
                auto* wearing = dynamic_cast<UseDurabilityStack*>(std::to_address(stack));
                if (!wearing) continue;
                wearing->ChangeDurability(-wearing->Dot());
                if (wearing->Durability() <= 0)
                    equip.RemoveStack(static_cast<std::int32_t>(p), static_cast<std::int32_t>(c));
            }
        }
    }

private:
    bool HasTag(const std::string& tag) const { return std::find(_tags.begin(), _tags.end(), tag) != _tags.end(); }

    std::vector<std::string> _tags;
};

}  // namespace game
