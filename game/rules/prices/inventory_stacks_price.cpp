/*
 * Turns configured goods into a cost by scaling each count with one generated modifier, then tests
 * or removes the result across two inventories. Check and Pay each resolve the inventories and
 * generate the modifier themselves, and both size every stack through Need, so they agree only
 * while the modifier generates the same value.
 */
#include "game/rules/prices/inventory_stacks_price.h"

#include <algorithm>
#include <cmath>

#include "engine/base/errors.h"
#include "game/rules/inventory_rules.h"

namespace game {
namespace {

// A modifier of 1.5 and a count of 3 give 4.5, floored to 4. The negated test also turns a NaN
// product into 0.
std::int32_t Need(double modifier, std::int32_t count) {
    const double need = std::floor(modifier * count);
    // A negative need would hand goods back through the removal; it costs nothing instead.
    if (!(need >= 0.0)) return 0;
    // Casting a double beyond the int range is undefined, so it throws first.
    if (need > 2147483647.0) throw engine::OverflowError("the price is outside 32-bit integers");
    return static_cast<std::int32_t>(need);
}

}  // namespace

InventoryStacksPrice::InventoryStacksPrice(const RawNodePtr& node)
    : Price(node), _modifier(BuildTyped<IAmount>(GetNode(node, "modifier"))) {
    const auto stacks = GetNode(node, "stacks");
    if (!stacks) throw engine::NullReferenceError("the value under \"stacks\" is null");
    for (const auto& [key, value] : *stacks) _stacks.emplace_back(key, GetInt(stacks, key, 0));
}

std::shared_ptr<IInventories> InventoryStacksPrice::Carried(const IEntity* entity) {
    return InventoriesOf(CharacterOf(entity).get(), "inventories");
}

std::shared_ptr<IInventories> InventoryStacksPrice::Worn(const IEntity* entity) {
    return InventoriesOf(CharacterOf(entity).get(), "equip");
}

bool InventoryStacksPrice::Check(const IEntity* entity, const IArguments* arguments) const {
    const auto carried = Carried(entity);
    const auto worn = Worn(entity);
    const double modifier = _modifier->Generate(entity, arguments);
    for (const auto& [id, count] : _stacks) {
        // Widened before adding, so two large stacks cannot overflow the sum.
        const std::int64_t available = std::int64_t{carried->StackAmount(id)} + worn->StackAmount(id);
        if (available < Need(modifier, count)) return false;
    }
    return true;
}

void InventoryStacksPrice::Pay(IEntity* entity, const IArguments* arguments) const {
    const auto carried = Carried(entity);
    const auto worn = Worn(entity);
    const double modifier = _modifier->Generate(entity, arguments);
    for (const auto& [id, count] : _stacks) {
        const std::int32_t need = Need(modifier, count);
        // With 3 in the bag and a need of 4, the bag gives 3 and the worn goods 1.
        const std::int32_t fromBag = std::min(carried->StackAmount(id), need);
        carried->RemoveStackAmount(id, fromBag);
        worn->RemoveStackAmount(id, need - fromBag);
    }
}

}  // namespace game
