/*
 * A minimal battle controller that reports itself initialised within Init, plus the scene object
 * that carries it.
 */
#include "game/shell/scenes/placeholder_battle.h"

#include "engine/base/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace game {

void PlaceholderBattleController::Init(GameManager* manager, const std::string& locationId) {
    _manager = manager;
    _locationId = locationId;
    _detached = false;
    engine::Log::Info("battle placeholder on location " + locationId);
    if (OnInited.HasHandlers()) OnInited.Raise();
}

void BuildPlaceholderBattleScene(engine::World& world) {
    // SceneModel::Show looks the object up by name, so the row's "controller_name" must equal this
    // one.
    world.CreateGameObject("BattleController").AddComponent<PlaceholderBattleController>();
}

}  // namespace game
