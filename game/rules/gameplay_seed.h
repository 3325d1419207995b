#pragma once

#include <cstdint>

namespace game {

// Seeds every process-wide generator whose draws reach gameplay, so that a run given a seed
// repeats: the engine's shared random source and the seeder of the weighted random amounts.
void SeedGameplay(std::int32_t seed);

}  // namespace game
