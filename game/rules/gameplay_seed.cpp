/*
 * Passes one seed to both generators, so neither keeps a position from earlier draws.
 */
#include "game/rules/gameplay_seed.h"

#include "engine/base/random.h"
#include "game/rules/amounts/random_weight_amount.h"

namespace game {

void SeedGameplay(std::int32_t seed) {
    engine::Random::InitState(seed);
    RandomWeightAmount::ReseedInstances(seed);
}

}  // namespace game
