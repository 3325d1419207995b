/*
 * Requirements about what inventories hold or could still take. The empty-slot check builds a
 * probe stack of the reward and puts three questions to the inventories, any one of which is
 * enough. Its subclass changes only whose inventories are asked, through the virtual
 * GetInventories. The other two look at the "inventories" and "equip" holders of a character, one
 * for emptiness and one for a usable tool.
 */
#include "game/rules/requirements/inventory_requirements.h"

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "game/rules/inventory_rules.h"

namespace game {

InventoryEmptySlotRequirement::InventoryEmptySlotRequirement(const RawNodePtr& node)
    : Requirement(node),
      _rewardStack(GetString(node, "reward_stack", "")),
      _inventoriesFieldId(GetString(node, "inventory", "inventories")) {
    // Each key is a stack id and its value the count that the price takes of it.
    const auto prices = TryGetNode(node, "price_stacks");
    for (const auto& [key, value] : *prices) _priceStacks.emplace_back(key, GetInt(prices, key, 0));
}

// The character's pointer lives until the end of the full expression, so the raw pointer stays
// valid during the call.
std::shared_ptr<IInventories> InventoryEmptySlotRequirement::GetInventories(const IEntity* entity) const {
    return InventoriesOf(CharacterOf(entity).get(), _inventoriesFieldId);
}

// The entity is used directly, with no step to its battle character.
std::shared_ptr<IInventories> EntityInventoryEmptySlotRequirement::GetInventories(const IEntity* entity) const {
    return InventoriesOf(entity, InventoriesFieldId());
}

bool InventoryEmptySlotRequirement::Check(const IEntity* entity, const IArguments*) const {
    // A lock may be asked with no entity at all (a building chest's unlock): nothing holds then.
    if (!entity) return false;
    // The probe is a local stack used only for asking; it is not put into the inventories.
    const auto probe = BuildStack(_rewardStack);
    // The question is about a single unit, so passing does not promise room for a larger reward.
    probe->ChangeAmount(1);
    const auto inventories = GetInventories(entity);
    // All three answers are worked out before they are combined, so a free cell does not skip the
    // later two. An exception from this call or the merge test leaves Check, while the price walk
    // catches its own.
    const std::int32_t free = CalcFreeCellsCount(*inventories, *probe);
    const bool freed = CheckPriceFreeCell(*inventories, *probe);
    const bool merge = CheckRewardStackMerge(*inventories, *probe);
    return free > 0 || freed || merge;
}

std::int32_t InventoryEmptySlotRequirement::CalcFreeCellsCount(const IInventories& inventories,
                                                               const IInventoryStack& stack) const {
    return inventories.FreeCellsCount(stack);
}

bool InventoryEmptySlotRequirement::CheckPriceFreeCell(const IInventories& inventories,
                                                       const IInventoryStack& stack) const {
    try {
        // Each price stack is judged alone, and one that would free a cell is enough.
        for (const auto& [stackId, count] : _priceStacks) {
            for (const auto& part : inventories.InventoryParts()) {
                bool found = false;
                for (const auto& cell : part->Cells()) {
                    // The emptiness test must come first, because the stack's id is read at the
                    // end of the condition. The cell must also accept the probe, or emptying it
                    // would not help the reward.
                    if (cell->IsEmpty() || !cell->Check(stack) || cell->Stack()->Id() != stackId) continue;
                    // With a price of 5, a cell holding 3 or 5 would be emptied, but one holding 8
                    // would keep 3.
                    if (cell->Stack()->GetAmount() <= count) return true;
                    // Remembered so that the remaining parts are skipped too, and the walk goes on
                    // with the next price stack.
                    found = true;
                    break;
                }
                // Only the first matching cell counts for each price stack.
                if (found) break;
            }
        }
        return false;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("CheckPriceFreeCell: ") + e.what());
        return false;
    }
}

bool InventoryEmptySlotRequirement::CheckRewardStackMerge(const IInventories& inventories,
                                                          const IInventoryStack& stack) const {
    return inventories.CheckMerge(stack);
}

bool EmptyInventoryAndEquipRequirement::Check(const IEntity*, const IArguments* arguments) const {
    if (!arguments) throw engine::NullReferenceError("\"empty_inventory_and_equip\" needs an argument bag");
    // The character comes from the bag; the entity passed to Check is ignored.
    const IEntity* character = arguments->GetEntity("character");
    if (!character) throw engine::InvalidCastError("the argument \"character\" is no character");
    // Both holders must count zero occupied cells; "equip" is not asked once "inventories" has
    // failed.
    return InventoriesOf(character, "inventories")->OccupiedCellsCount() == 0 &&
           InventoriesOf(character, "equip")->OccupiedCellsCount() == 0;
}

GatheringToolRequirement::GatheringToolRequirement(const RawNodePtr& node)
    : Requirement(node), _toolTag(GetString(node, "tool_tag", "")) {}

bool GatheringToolRequirement::Check(const IEntity* entity, const IArguments*) const {
    if (!entity) return false;
    // Kept in a local so that the raw pointer stays valid through both holders.
    const auto character = CharacterOf(entity);
    // Worn tools are looked at before carried ones, and the first with a durability of at least 1
    // ends the search.
    for (const char* holder : {"equip", "inventories"})
        for (const auto& tool : InventoriesOf(character.get(), holder)->GetStacks<IDurabilityInventoryStack>(_toolTag))
            if (tool->Durability() >= 1) return true;
    return false;
}

}  // namespace game
