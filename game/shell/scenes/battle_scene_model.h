#pragma once

#include "game/shell/scenes/battle_scene_controller.h"
#include "game/shell/scenes/scene_model.h"

namespace game {

// A battle scene: its controller starts with the row's "location_id" and the scene counts as
// shown (delay + 2) s after the controller is initialised, "delay" being the request's parameter.
class BattleSceneModel : public SceneModel<BattleSceneController> {
public:
    static constexpr int MaxDelay = 70;
    static constexpr double ShowDelay = 2.0;

    // The request's "delay" in seconds: 0 unless it is an integer from 0 to MaxDelay.
    int ShownDelay() const;

protected:
    void StartController(BattleSceneController& controller) override;

private:
    void OnInited();
    static engine::Routine DelayedShow(BattleSceneModel* model, double seconds);
};

}  // namespace game
