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
#include "game/zone/vorx_battle_controller.h"
#include "game/zone/vorx_controller.h"
#include "game/zone/vorx_hud.h"
#include "game/zone/vorx_kill_controller.h"

namespace game {
namespace {

// Stands in for the zone panels of the battle HUD until the HUD root places them in this scene.
class VorxHudStandIn final : public ControllerBase,
                             public IVorxLifePlayers,
                             public IVorxZoneInfo,
                             public IVorxNotifyEvent,
                             public IVorxSpawnPlayers {
public:
    void Init() override {}
    void Init(Vorx&) override {}
    void DrawText(int, int) override {}
    void Hide() override {}
    void DrawLifePlayersCountText(int, int) override {}
    void AddSpawned() override {}
    void CharactersOnDied() override {}
    void Dispose() override {}
};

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
    auto& hud = zoneObject.AddComponent<VorxHudStandIn>();
    auto& result = zoneObject.AddComponent<VorxResultLink>();
    result.Host = host;
    controller.LifePlayersController = &hud;
    controller.ZoneInfoController = &hud;
    controller.NotifyEventController = &hud;
    controller.SpawnPlayersController = &hud;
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
