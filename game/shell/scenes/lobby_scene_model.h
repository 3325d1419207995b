#pragma once

#include "game/shell/scenes/scene_model.h"
#include "game/ui/lobby/lobby_controller.h"

namespace game {

// The lobby scene: shown as soon as its controller is initialised.
class LobbySceneModel : public SceneModel<LobbyController> {
protected:
    void StartController(LobbyController& controller) override {
        _initedConnection = controller.OnInited.Subscribe([this] {
            _initedConnection.Disconnect();
            CallShow();
        });
        controller.Init(Manager()->Manager());
    }
};

}  // namespace game
