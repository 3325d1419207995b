#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/rules/amount.h"

namespace game {

// The weighted count of the goods in the entity's "inventories": each stack's amount times the
// weight of its id ("loot_weight", else "default_loot_weight").
class BuilderContainerWeightAmount final : public Amount {
public:
    explicit BuilderContainerWeightAmount(const RawNodePtr& node);
    double Generate(const IEntity* entity, const IArguments* arguments) const override;

private:
    std::int32_t _defaultLootWeight;
    std::vector<std::pair<std::string, std::int32_t>> _lootWeight;
};

}  // namespace game
