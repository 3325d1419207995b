/*
 * Picks one of several weighted numbers at random. A process-wide seeder gives each amount its
 * seed at its first Generate, and from then on that amount draws from its own generator.
 * ReseedInstances therefore changes nothing for amounts that have already drawn.
 */
#include "game/rules/amounts/random_weight_amount.h"

#include <limits>
#include <random>

#include "engine/base/errors.h"

namespace game {
namespace {

engine::DoubleRandom& Seeder() {
    static engine::DoubleRandom seeder(static_cast<std::int32_t>(std::random_device{}()));
    return seeder;
}

std::int32_t NextSeed() { return Seeder().Next(0, std::numeric_limits<std::int32_t>::max()); }

}  // namespace

WeightAmount::WeightAmount(const RawNodePtr& node)
    : _amount(GetFloat(node, "amount", 0.0f)), _weight(GetFloat(node, "weight", 0.0f)) {}

RandomWeightAmount::RandomWeightAmount(const RawNodePtr& node) : game::Amount(node) {
    for (const auto& entry : GetNodeList(node, "amounts")) {
        if (!entry) throw engine::NullReferenceError("a \"random_weight\" entry is null");
        _amounts.push_back(std::make_shared<WeightAmount>(entry));
    }
}

void RandomWeightAmount::ReseedInstances(std::int32_t seed) { Seeder() = engine::DoubleRandom(seed); }

double RandomWeightAmount::Generate(const IEntity*, const IArguments*) const {
    if (_amounts.empty()) throw engine::InvalidOperationError("a \"random_weight\" amount has no entries");
    if (!_random) _random.emplace(NextSeed());
    return Pick(_random->NextDouble());
}

double RandomWeightAmount::Pick(double r) const {
    if (_amounts.empty()) throw engine::InvalidOperationError("a \"random_weight\" amount has no entries");
    float total = 0.0f;
    for (const auto& entry : _amounts) total += entry->Weight();
    double c = 0.0;
    // The last entry stays out of the loop as the fallback, so rounding in the shares cannot leave
    // r without an entry.
    for (std::size_t i = 0; i + 1 < _amounts.size(); ++i) {
        c += _amounts[i]->Weight();
        // Weights 1, 1 and 2 total 4: r = 0.2 takes the first (0.25), 0.4 the second (0.5) and 0.9
        // the last.
        if (r <= c / total) return _amounts[i]->Amount();
    }
    return _amounts.back()->Amount();
}

}  // namespace game
