#include "game/zone/vorx_scene.h"

#include <functional>
#include <utility>

#include "engine/base/errors.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "game/battle/battle_scene.h"
#include "game/shell/game_manager.h"
#include "game/ui/dialogs/dialog_prefabs.h"
#include "game/ui/dialogs/overlay_dialogs_controller.h"
#include "game/ui/dialogs/vorx_reward_notify_dialog.h"
#include "game/ui/hud/zone_hud.h"
#include "game/zone/vorx_battle_controller.h"
#include "game/zone/vorx_controller.h"
#include "game/zone/vorx_kill_controller.h"

namespace game {
namespace {

// The zone's view of the overlay host's result dialog.
class VorxResultLink final : public ControllerBase, public IVorxResult {
public:
    engine::Handle<OverlayDialogsController> Host;

    void SetValues(std::int32_t kills, std::int32_t place) override { Dialog().SetValues(kills, place); }
    void Show() override { Dialog().Show(); }
    void SetOnConfirm(std::function<void()> handler) override {
        // Dropping the handler while the scene is torn down finds the dialog gone already.
        if (!handler && !Find()) return;
        Dialog().OnConfirm = std::move(handler);
    }
    void Dispose() override {}

private:
    VorxRewardNotifyDialogContoller* Find() const {
        auto* host = Host.Get();
        return host ? dynamic_cast<VorxRewardNotifyDialogContoller*>(host->VorxRewardNotifyDialogContoller) : nullptr;
    }
    VorxRewardNotifyDialogContoller& Dialog() const {
        auto* dialog = Find();
        if (!dialog) throw engine::NullReferenceError("the zone scene's overlay host has no result dialog");
        return *dialog;
    }
};

}  // namespace

VorxBattleController& BuildVorxScene(engine::World& world, std::optional<std::int32_t> seed) {
    auto& battle = static_cast<VorxBattleController&>(BuildBattleScene(
        world, seed, [](engine::GameObject& root) -> BattleController& { return root.AddComponent<VorxBattleController>(); }));
    auto& parent = battle.GetTransform();

    auto& canvasObject = world.CreateGameObject("VorxCanvas", &parent);
    canvasObject.AddComponent<engine::Canvas>();
    auto& host = world.CreateGameObject("OverlayDialogs", &canvasObject.GetTransform())
                     .AddComponent<OverlayDialogsController>();
    DialogPrefabs::BuildVorxResultDialog(host);

    auto& zoneObject = world.CreateGameObject("VorxController", &parent);
    auto& controller = zoneObject.AddComponent<VorxController>();
    auto& result = zoneObject.AddComponent<VorxResultLink>();
    result.Host = host;
    // Each panel on its own object: hiding the status line deactivates its object.
    const auto panel = [&world, &zoneObject](const char* name) -> engine::GameObject& {
        return world.CreateGameObject(name, &zoneObject.GetTransform());
    };
    controller.LifePlayersController = &panel("VorxLifePlayers").AddComponent<VorxLifePlayersController>();
    controller.ZoneInfoController = &panel("VorxZoneInfo").AddComponent<VorxZoneInfoController>();
    controller.NotifyEventController = &panel("VorxNotifyEvent").AddComponent<VorxNotifyEventController>();
    controller.SpawnPlayersController = &panel("VorxSpawnPlayers").AddComponent<VorxSpawnPlayersController>();
    controller.OutVisionHideController = &zoneObject.AddComponent<VorxOutVisionHideController>();
    controller.VorxKillController = &zoneObject.AddComponent<VorxKillController>();
    controller.ResultDialog = &result;
    battle.VorxController = controller;

    battle.StartSceneUi = [&host, &battle](GameManager& manager) {
        host.Init(manager);
        manager.ModelView.DialogsModel.SetOverlayDialogs(&host);
        battle.DisposeSceneUi = [&host, &manager] {
            host.Dispose();
            // The host goes with its scene; nothing may reach it afterwards.
            if (manager.ModelView.DialogsModel.OverlayDialogs() == &host) manager.ModelView.DialogsModel.SetOverlayDialogs(nullptr);
        };
    };
    return battle;
}

}  // namespace game
