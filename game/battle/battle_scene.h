#pragma once

#include <cstdint>
#include <optional>

namespace engine {
class World;
}

namespace game {

// The "Vorx" engine scene: "BattleController" with the battle, whose location draws from the seed
// (the game clock's when none is given). The battle builds the world, its sun and its camera.
void BuildBattleScene(engine::World& world, std::optional<std::int32_t> seed = std::nullopt);

}  // namespace game
