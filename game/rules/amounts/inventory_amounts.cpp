/*
 * Adds up the weighted contents of an entity's inventories, walking the cells afresh at every
 * call.
 */
#include "game/rules/amounts/inventory_amounts.h"

#include "engine/base/errors.h"
#include "game/rules/inventory_rules.h"

namespace game {

BuilderContainerWeightAmount::BuilderContainerWeightAmount(const RawNodePtr& node)
    : Amount(node), _defaultLootWeight(GetInt(node, "default_loot_weight", 0)) {
    const auto weights = GetNode(node, "loot_weight");
    // The loop below dereferences the node, so null is refused first.
    if (!weights) throw engine::NullReferenceError("the value under \"loot_weight\" is null");
    for (const auto& [key, value] : *weights) _lootWeight.emplace_back(key, GetInt(weights, key, 0));
}

double BuilderContainerWeightAmount::Generate(const IEntity* entity, const IArguments*) const {
    double sum = 0.0;
    for (const auto& part : InventoriesOf(entity, "inventories")->InventoryParts()) {
        for (const auto& cell : part->Cells()) {
            if (cell->IsEmpty()) continue;
            std::int32_t weight = _defaultLootWeight;
            // Ids not listed keep the default: with default 1 and "wood" at 3, stacks of 10 wood
            // and 4 stone add 30 + 4 = 34.
            for (const auto& [id, w] : _lootWeight)
                if (id == cell->Stack()->Id()) {
                    weight = w;
                    break;
                }
            // Widening before the multiplication keeps a product such as 100,000 × 50,000 from
            // overflowing 32 bits.
            sum += static_cast<double>(std::int64_t{cell->Stack()->GetAmount()} * weight);
        }
    }
    return sum;
}

}  // namespace game
