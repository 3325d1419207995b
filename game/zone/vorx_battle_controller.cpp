/*
 * Sets up a battle with a zone match on top and takes both down again. Init starts the base
 * battle, hands the HUD's panels to the scene's zone-mode controller, creates the match, enters
 * the player into it and starts the controller. The match is shared between this class, the player
 * and the controller, so Dispose releases it from each in turn before the base battle ends.
 */
#include "game/zone/vorx_battle_controller.h"

#include "engine/base/errors.h"
#include "game/core/references.h"
#include "game/shell/game_manager.h"
#include "game/shell/loading/load_manager.h"
#include "game/shell/profile/player.h"
#include "game/shell/scenes/game_scene_manager.h"
#include "game/ui/dialogs/overlay_dialogs_controller.h"
#include "game/ui/dialogs/vorx_reward_notify_dialog.h"
#include "game/ui/hud/battle_hud_scene.h"
#include "game/ui/hud/battle_ui_controller.h"
#include "game/ui/hud/zone_hud.h"
#include "game/zone/vorx.h"
#include "game/zone/vorx_controller.h"

namespace game {

void VorxBattleController::Init(GameManager* manager, const std::string& locationId) {
    if (!manager) throw engine::ArgumentNullError("the battle needs the game manager");
    if (!VorxController) throw engine::NullReferenceError("the zone battle scene has no zone-mode controller");
    // The callback keeps the plain manager pointer, so the manager has to outlive any call of it.
    // The loading screen is set before the level switch is asked for.
    VorxController->QueueLobby = [manager] {
        if (manager->LoadManager) manager->LoadManager->SetLocationScreen();
        if (manager->GameSceneManager) manager->GameSceneManager->SwitchLevel("lobby");
    };
    BattleController::Init(manager, locationId);
}

void VorxBattleController::Init(BattleServices services, const std::string& locationId) {
    if (!VorxController) throw engine::NullReferenceError("the zone battle scene has no zone-mode controller");
    BattleController::Init(std::move(services), locationId);
    // Has to come before the controller's Init, which throws when a required panel or the result
    // dialog is null.
    TakeHudPanels();
    const auto description = Services().References->Vorxs().At(VorxId);
    _vorx = std::make_shared<game::Vorx>(description, *Services().Clock);
    Services().Player->EnterToVorx(_vorx);
    VorxController->Init(*this, Services().Player, Location(), _vorx);
}

void VorxBattleController::TakeHudPanels() {
    // Without a HUD the controller keeps the panels it already has.
    if (!Hud) return;
    auto& zone = *VorxController;
    zone.LifePlayersController = Hud->LifePlayers;
    zone.ZoneInfoController = Hud->ZoneInfo;
    zone.NotifyEventController = Hud->ZoneNotice;
    auto* host = Hud->Root ? Hud->Root->Container.OverlayDialogsController : nullptr;
    // A missing host, or a dialog of another type, gives null here, and the controller's Init then
    // refuses to start.
    zone.ResultDialog = host ? dynamic_cast<VorxRewardNotifyDialogContoller*>(host->VorxRewardNotifyDialogContoller) : nullptr;
}

void VorxBattleController::OnPlayerCharacterDead() {
    auto* zone = VorxController.Get();
    if (!zone) return;
    // The result comes first, since it still uses the zone info panel and the current death count.
    // Detaching afterwards means that later deaths no longer count or pay rewards.
    zone->OnPlayerDie();
    zone->DetachOnDieCharactecters();
    if (zone->LifePlayersController) zone->LifePlayersController->Dispose();
    if (zone->NotifyEventController) zone->NotifyEventController->Dispose();
    if (zone->ZoneInfoController) zone->ZoneInfoController->Dispose();
}

void VorxBattleController::Dispose() {
    if (!Running()) return;
    // The controller goes first so that it drops its subscriptions while the match still exists.
    // The base comes last because the player is reached through its services.
    if (auto* controller = VorxController.Get()) controller->Dispose();
    if (const auto& player = Services().Player) player->LeaveFromVorx();
    if (_vorx) _vorx->Dispose();
    _vorx.reset();
    BattleController::Dispose();
}

}  // namespace game
