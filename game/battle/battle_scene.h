#pragma once

namespace engine {
class World;
}

namespace game {

// The "Vorx" engine scene: "BattleController" with the battle, its location generator and
// container, a sun, and a camera that keeps the player's character in view.
void BuildBattleScene(engine::World& world);

}  // namespace game
