/*
 * Starts a battle's controller with its location id and reports the scene as shown after a delay.
 * Control goes from StartController through the controller's OnInited to a routine on the host,
 * which finally calls CallShow.
 */
#include "game/shell/scenes/battle_scene_model.h"

#include "engine/base/log.h"

namespace game {
namespace {

// The location id as text, whatever JSON scalar the row gives it as.
std::string LocationId(const RawNodePtr& param) {
    const auto* value = param ? param->Find("location_id") : nullptr;
    if (!value || value->IsNull()) throw engine::KeyNotFoundError("the battle scene has no \"location_id\"");
    if (value->IsString()) return std::string(value->AsString());
    if (value->IsNode() || value->IsList())
        throw engine::InvalidCastError("the battle scene's \"location_id\" is not a scalar");
    return ToText(*value);
}

}  // namespace

int BattleSceneModel::ShownDelay() const {
    int delay = 0;
    try {
        // A missing "delay" reads as 0. A value of 5 shows the scene after 5 + 2 = 7 s, while 71
        // exceeds MaxDelay, counts as 0 and gives 2 s.
        delay = GetParam<int>("delay");
    } catch (const engine::InvalidCastError& e) {
        engine::Log::Error(e.what());
        return 0;
    }
    return delay >= 0 && delay <= MaxDelay ? delay : 0;
}

void BattleSceneModel::StartController(BattleSceneController& controller) {
    const auto locationId = LocationId(GameSceneView().MainScene.Param);
    // Subscribed before Init because a controller may raise OnInited inside that call.
    _initedConnection = controller.OnInited.Subscribe([this] { OnInited(); });
    controller.Init(Manager()->Manager(), locationId);
}

void BattleSceneModel::OnInited() {
    _initedConnection.Disconnect();
    Manager()->RoutineOwner().StartRoutine(DelayedShow(this, ShownDelay() + ShowDelay));
}

engine::Routine BattleSceneModel::DelayedShow(BattleSceneModel* model, double seconds) {
    co_await engine::WaitForSeconds(seconds);
    model->CallShow();
}

}  // namespace game
