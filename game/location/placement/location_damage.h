#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "game/core/raw_node_extension.h"
#include "game/location/placement/placement_model.h"

namespace game {

// Which characters start the battle hurt and which gatherable objects start destroyed.
struct LocationDamage {
    std::vector<std::shared_ptr<IPlacementResource>> DestroyedResources;
    // In the order the characters were chosen.
    std::vector<std::pair<std::shared_ptr<IPlacementCharacter>, double>> CharacterDamage;

    bool IsDestroyed(const IPlacementResource& resource) const;
};

// Doubles in [0, 1), from a generator of the damage step's own: never the seeded stream.
using DamageRandom = std::function<double()>;

// A generator seeded from the clock, so that the damage differs from battle to battle.
DamageRandom ClockSeededDamageRandom();
// A generator of its own seeded with the seed: a seeded battle is damaged the same every time.
DamageRandom SeededDamageRandom(std::int32_t seed);

// Chooses one "damage_location" entry by weight and applies nothing itself. Only a location whose
// characters are all at full health is damaged.
LocationDamage DamageLocation(const ILocationPlacementModel& model, const std::vector<RawNodePtr>& entries,
                              const DamageRandom& random);

}  // namespace game
