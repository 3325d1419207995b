/*
 * Assembles the zone-mode scene: the battle scene comes first, then a child object of the battle
 * carries the zone controller and its helpers. The controller is handed to the battle last, once
 * its helpers are set.
 */
#include "game/zone/vorx_scene.h"

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/battle/battle_scene.h"
#include "game/zone/vorx_battle_controller.h"
#include "game/zone/vorx_controller.h"
#include "game/zone/vorx_kill_controller.h"

namespace game {

// The downcast holds because the callback makes the root's controller a VorxBattleController; the
// two types must change together. Without the cull, VorxKillController stays null.
VorxBattleController& BuildVorxScene(engine::World& world, std::optional<std::int32_t> seed, FarCull cull) {
    auto& battle = static_cast<VorxBattleController&>(BuildBattleScene(
        world, seed, [](engine::GameObject& root) -> BattleController& { return root.AddComponent<VorxBattleController>(); }));
    // The panels and the result dialog are the battle HUD's; the zone takes them when the battle starts.
    auto& zoneObject = world.CreateGameObject("VorxController", &battle.GetTransform());
    auto& controller = zoneObject.AddComponent<VorxController>();
    controller.OutVisionHideController = &zoneObject.AddComponent<VorxOutVisionHideController>();
    if (cull == FarCull::With) controller.VorxKillController = &zoneObject.AddComponent<VorxKillController>();
    battle.VorxController = controller;
    return battle;
}

}  // namespace game
