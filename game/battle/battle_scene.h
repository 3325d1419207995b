#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

class BattleController;

// The "Vorx" engine scene: "BattleController" with the battle, whose location draws from the seed
// (the game clock's when none is given). The battle builds the world, its sun and its camera.
void BuildBattleScene(engine::World& world, std::optional<std::int32_t> seed = std::nullopt);
// The same scene with the root controller that addController puts on the root object.
BattleController& BuildBattleScene(engine::World& world, std::optional<std::int32_t> seed,
                                   const std::function<BattleController&(engine::GameObject&)>& addController);

}  // namespace game
