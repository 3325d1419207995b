#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/characters/inventory/inventory_interfaces.h"
#include "game/rules/amount.h"
#include "game/rules/price.h"

namespace game {

// Goods of the profile's battle character: each id in its count times the modifier (rounded
// down), counted over the carried and the worn goods; paid from the bag first, then worn items.
class InventoryStacksPrice final : public Price {
public:
    explicit InventoryStacksPrice(const RawNodePtr& node);
    bool Check(const IEntity* entity, const IArguments* arguments) const override;
    void Pay(IEntity* entity, const IArguments* arguments) const override;
    const std::vector<std::pair<std::string, std::int32_t>>& Stacks() const { return _stacks; }

    // The character's carried and worn inventories that the price counts.
    static std::shared_ptr<IInventories> Carried(const IEntity* entity);
    static std::shared_ptr<IInventories> Worn(const IEntity* entity);

private:
    std::vector<std::pair<std::string, std::int32_t>> _stacks;
    std::shared_ptr<IAmount> _modifier;
};

}  // namespace game
