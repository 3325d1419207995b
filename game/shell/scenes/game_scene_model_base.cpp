/*
 * Keeps the table row, host and request parameters common to the scene models, and raises their
 * shown and hidden events. The names registered here are what a row's type must match for
 * GameSceneManager to build its model.
 */
#include "game/shell/scenes/game_scene_model_base.h"

#include "game/shell/scenes/battle_scene_model.h"
#include "game/shell/scenes/lobby_scene_model.h"

namespace game {

void GameSceneModelBase::Init(ISceneHost& manager, const game::GameSceneView& gameSceneView) {
    _manager = &manager;
    _gameSceneView = gameSceneView;
}

const game::GameSceneView& GameSceneModelBase::GameSceneView() const {
    if (!_gameSceneView) throw engine::InvalidOperationError("the scene model is not initialised");
    return *_gameSceneView;
}

void GameSceneModelBase::CallShow() {
    Progress = 1;
    // Parameters serve one request and the model is reused, so GetParam returns defaults from here
    // on.
    _param.reset();
    OnShown.Raise(*this);
}

void GameSceneModelBase::CallHide() {
    _param.reset();
    OnHidden.Raise(*this);
}

void RegisterSceneModels(FactoryBuilder& factory) {
    factory.AddVariant<GameSceneModelBase, BattleSceneModel>("battle");
    factory.AddVariant<GameSceneModelBase, LobbySceneModel>("lobby");
}

}  // namespace game
