#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/core/raw_node_extension.h"

namespace game {

// Ids with a number each, in content order, as a node of id → number holds them.
using WeightedIds = std::vector<std::pair<std::string, float>>;
WeightedIds ReadWeightedIds(const RawNodePtr& node);
float TotalWeight(const WeightedIds& ids);

// The weighted draw: the first id whose running share of the total reaches a draw in [0, 1]; null
// when none does (no ids, or a total of 0).
const std::string* DrawWeighted(const WeightedIds& ids, float total);

}  // namespace game
