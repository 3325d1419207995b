/*
 * Reads ids with their weights and draws one at random in proportion to its weight.
 */
#include "game/ai/weighted_choice.h"

#include "engine/base/random.h"

namespace game {

WeightedIds ReadWeightedIds(const RawNodePtr& node) {
    WeightedIds ids;
    for (const auto& [id, weight] : *node) ids.emplace_back(id, GetFloat(node, id, 0.0f));
    return ids;
}

float TotalWeight(const WeightedIds& ids) {
    float total = 0;
    for (const auto& [id, weight] : ids) total += weight;
    return total;
}

const std::string* DrawWeighted(const WeightedIds& ids, float total) {
    const float draw = engine::Random::Value();
    float accumulated = 0;
    for (const auto& [id, weight] : ids) {
        accumulated += weight;
        // Weights 1 and 3 give running shares 0.25 and 1, so a draw of 0.6 picks the second id.
        if (draw <= accumulated / total) return &id;
    }
    return nullptr;
}

}  // namespace game
