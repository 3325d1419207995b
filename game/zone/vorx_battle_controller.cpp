#include "game/zone/vorx_battle_controller.h"

#include "engine/base/errors.h"
#include "game/battle/character_controller.h"
#include "game/core/references.h"
#include "game/shell/game_manager.h"
#include "game/shell/loading/load_manager.h"
#include "game/shell/profile/player.h"
#include "game/shell/scenes/game_scene_manager.h"
#include "game/zone/vorx.h"
#include "game/zone/vorx_controller.h"

namespace game {

void VorxBattleController::Init(GameManager* manager, const std::string& locationId) {
    if (!manager) throw engine::ArgumentNullError("the battle needs the game manager");
    if (!VorxController) throw engine::NullReferenceError("the zone battle scene has no zone-mode controller");
    if (StartSceneUi) StartSceneUi(*manager);
    VorxController->QueueLobby = [manager] {
        if (manager->LoadManager) manager->LoadManager->SetLocationScreen();
        if (manager->GameSceneManager) manager->GameSceneManager->SwitchLevel("lobby");
    };
    BattleController::Init(manager, locationId);
}

void VorxBattleController::Init(BattleServices services, const std::string& locationId) {
    if (!VorxController) throw engine::NullReferenceError("the zone battle scene has no zone-mode controller");
    BattleController::Init(std::move(services), locationId);
    const auto description = Services().References->Vorxs().At(VorxId);
    _vorx = std::make_shared<game::Vorx>(description, *Services().Clock);
    Services().Player->EnterToVorx(_vorx);
    VorxController->Init(*this, Services().Player, Location(), _vorx);
}

void VorxBattleController::OnCharacterDead(CharacterController& view) {
    const bool player = view.Model() == Character();
    BattleController::OnCharacterDead(view);
    if (!player) return;
    if (auto* controller = VorxController.Get()) {
        controller->OnPlayerDie();
        controller->DetachOnDieCharactecters();
        if (controller->LifePlayersController) controller->LifePlayersController->Dispose();
        if (controller->NotifyEventController) controller->NotifyEventController->Dispose();
        if (controller->ZoneInfoController) controller->ZoneInfoController->Dispose();
    }
}

void VorxBattleController::Dispose() {
    if (!Running()) return;
    if (auto* controller = VorxController.Get()) controller->Dispose();
    if (const auto& player = Services().Player) player->LeaveFromVorx();
    if (_vorx) _vorx->Dispose();
    _vorx.reset();
    BattleController::Dispose();
    if (DisposeSceneUi) DisposeSceneUi();
}

}  // namespace game
