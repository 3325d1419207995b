#include "game/battle/battle_scene.h"

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/battle/battle_controller.h"

namespace game {

void BuildBattleScene(engine::World& world, std::optional<std::int32_t> seed) {
    world.CreateGameObject("BattleController").AddComponent<BattleController>().SetSeed(seed);
}

}  // namespace game
