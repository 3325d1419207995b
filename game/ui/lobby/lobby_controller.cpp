/*
 * Connects the lobby's buttons, rank view, dialogs and music to the game manager and takes them
 * down again. Init runs from the root controller to the UI controller, the main panel and then the
 * settings button, and Dispose follows the same path. Widgets that the scene did not provide are
 * skipped.
 */
#include "game/ui/lobby/lobby_controller.h"

#include "engine/ui/button.h"
#include "game/shell/game_manager.h"
#include "game/shell/loading/load_manager.h"
#include "game/shell/scenes/game_scene_manager.h"
#include "game/shell/sound/sound_manager.h"
#include "game/ui/dialogs/modal_dialog_controller.h"
#include "game/ui/dialogs/overlay_dialogs_controller.h"
#include "game/ui/rank/rank_view_controller.h"
#include "game/zone/rank.h"

namespace game {

// Dropping the old subscription first keeps a second Init from answering one click twice, and ends
// it even when the button is now absent.
void SettingsController::Init(GameManager* manager) {
    _manager = manager;
    _clickConnection.Disconnect();
    if (SettingsContainer.SettingsButton)
        _clickConnection = SettingsContainer.SettingsButton->OnClick.Subscribe([this] { OnSettingsButtonClick(); });
}

void SettingsController::OnSettingsButtonClick() {
    if (!_manager) return;
    if (_manager->SoundManager) _manager->SoundManager->PlaySound("sounds_interface_main_click", false);
    // Looked up at click time, because LobbyUiController publishes the holder in its Init and
    // withdraws it in its Dispose.
    auto* overlay = _manager->ModelView.DialogsModel.OverlayDialogs();
    if (overlay && overlay->SettingsDialog) overlay->SettingsDialog->Show();
}

void SettingsController::Dispose() { _clickConnection.Disconnect(); }

void LobbyMainUiController::Init(GameManager* manager, LobbyUiController*) {
    _manager = manager;
    if (Container.Settings) Container.Settings->Init(manager);
    _arenaConnection.Disconnect();
    if (Container.GoToArenaButton)
        _arenaConnection = Container.GoToArenaButton->OnClick.Subscribe([this] { GoToArenaClick(); });
    // Init comes before Draw because Draw throws without a manager. Before the profile exists
    // there is no rank, so the view is set up but not drawn.
    if (Container.RankView && _manager) {
        Container.RankView->Init(*_manager);
        if (Rank* rank = _manager->PlayerRank()) Container.RankView->Draw(*rank->Level(), rank->BattlePoints());
    }
    if (_manager && _manager->SoundManager) _manager->SoundManager->PlayBattleSound(LobbyMusic);
}

void LobbyMainUiController::GoToArenaClick() {
    if (!_manager || !_manager->GameSceneManager) return;
    auto& scenes = *_manager->GameSceneManager;
    // A switch may be loading already or still waiting in the queue, and either one blocks
    // another.
    if (scenes.CurrentLoadRequest() || scenes.QueuedCount() > 0) return;
    if (_manager->LoadManager) _manager->LoadManager->SetLocationScreen();
    scenes.SwitchLevel("vorx");
}

void LobbyMainUiController::Dispose() {
    if (Container.Settings) Container.Settings->Dispose();
    if (Container.RankView) Container.RankView->Dispose();
    _arenaConnection.Disconnect();
    if (_manager && _manager->SoundManager) {
        _manager->SoundManager->StopAllSound();
        _manager->SoundManager->SetListener(nullptr);
    }
}

// The dialog holder is initialised and published before the main panel connects its buttons. With
// a null manager the dialogs are skipped, and the panel's buttons are connected to handlers that
// return at once.
void LobbyUiController::Init(GameManager* manager) {
    _manager = manager;
    if (Container.OverlayDialogsController && manager) {
        Container.OverlayDialogsController->Init(*manager);
        manager->ModelView.DialogsModel.SetOverlayDialogs(Container.OverlayDialogsController);
    }
    if (Container.LobbyMainUiController) Container.LobbyMainUiController->Init(manager, this);
}

// The model is cleared only if it still points at this lobby's holder, so a different holder
// published in the meantime stays in place.
void LobbyUiController::Dispose() {
    if (Container.OverlayDialogsController) {
        Container.OverlayDialogsController->Dispose();
        // The lobby's holder goes with its scene; nothing may reach it afterwards.
        if (_manager && _manager->ModelView.DialogsModel.OverlayDialogs() == Container.OverlayDialogsController)
            _manager->ModelView.DialogsModel.SetOverlayDialogs(nullptr);
    }
    if (Container.LobbyMainUiController) Container.LobbyMainUiController->Dispose();
}

void LobbyController::Init(GameManager* manager) {
    if (LobbyUiController) LobbyUiController->Init(manager);
    if (OnInited.HasHandlers()) OnInited.Raise();
}

void LobbyController::Dispose() {
    if (LobbyUiController) LobbyUiController->Dispose();
}

}  // namespace game
