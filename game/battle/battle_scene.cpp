/*
 * Puts the battle's root controller on a new object in the world, with the short form supplying
 * the standard controller to the long one.
 */
#include "game/battle/battle_scene.h"

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/battle/battle_controller.h"

namespace game {

void BuildBattleScene(engine::World& world, std::optional<std::int32_t> seed) {
    BuildBattleScene(world, seed, [](engine::GameObject& root) -> BattleController& { return root.AddComponent<BattleController>(); });
}

BattleController& BuildBattleScene(engine::World& world, std::optional<std::int32_t> seed,
                                   const std::function<BattleController&(engine::GameObject&)>& addController) {
    auto& battle = addController(world.CreateGameObject("BattleController"));
    // Set after addController returns, so adding the component must not depend on the seed.
    battle.SetSeed(seed);
    return battle;
}

}  // namespace game
