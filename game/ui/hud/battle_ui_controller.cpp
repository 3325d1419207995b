/*
 * Ties the battle HUD's widgets to the battle and takes them apart again. BattleUiController::Init
 * passes the manager and the battle to the pieces the scene provided, then listens to the UI mode
 * and the player's health: the mode goes through EnableUi to the panel, stick, minimap and status
 * bar, a health drop through OnHealthChanged to the vignette, which fades in its own Update.
 * MainUiController does the same for the main panel and picks whose health the enemy bar shows.
 * Both keep their subscriptions in _connections, which Dispose drops before it disposes the
 * widgets.
 */
#include "game/ui/hud/battle_ui_controller.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "game/characters/character_model.h"
#include "game/rules/resources/resource_collection.h"
#include "game/rules/resources/static_resource.h"
#include "game/ui/dialogs/dialog_model_view.h"
#include "game/ui/dialogs/overlay_dialogs_controller.h"
#include "game/ui/hud/battle_hud_host.h"
#include "game/ui/hud/dpad_controller.h"
#include "game/ui/hud/health_bars.h"
#include "game/ui/hud/minimap.h"
#include "game/ui/hud/status_controller.h"
#include "game/ui/kit/follow_pointer.h"
#include "game/ui/ui_game_manager.h"

namespace game {

// Modes are told apart by address, not by name: a copy of this object would not count as the main
// mode.
const UiState UiState::Main{"Main"};

// --- main panel

void MainUiController::Init(IUiGameManager& manager, IBattleHudHost& battleController) {
    _manager = &manager;
    _battleController = &battleController;
    if (Container.UseController) Container.UseController->Init(manager, battleController);
    if (Container.AttackController) Container.AttackController->Init(manager, battleController);
    if (Container.HealthController) {
        Container.HealthController->Init(manager, battleController);
        // Attach must follow Init, because the bar recognises the player by comparing with the
        // battle it was given there.
        Container.HealthController->Attach(battleController.PlayerCharacter());
    }
    if (Container.EnemyHealthController) Container.EnemyHealthController->Init(manager, battleController);
    if (Container.DurabilityController)
        Container.DurabilityController->Init(manager, battleController.CharacterModelView());
    if (Container.ReloadButtonController) Container.ReloadButtonController->Init(manager, battleController);
    // Ids count from one and keep their position: with index 1 empty, index 2 still becomes
    // "quick_3".
    for (std::size_t i = 0; i < Container.QuickButtonControllers.size(); ++i)
        if (auto* button = Container.QuickButtonControllers[i])
            button->Init(manager, battleController, "quick_" + std::to_string(i + 1));

    auto& view = battleController.PlayerCharacterView();
    _connections += view.OnVisionChange().Subscribe([this](const std::shared_ptr<CharacterModel>& nearest) {
        _visionTarget = nearest;
        ShowEnemy();
    });
    _connections += view.OnTargetChange().Subscribe([this](const std::shared_ptr<CharacterModel>& target) {
        _modelTarget = target;
        ShowEnemy();
    });
}

void MainUiController::ShowEnemy() {
    auto* bar = Container.EnemyHealthController;
    if (!bar) return;
    bar->Detach();
    // The selected target wins over the nearest character in sight. With A in sight and B selected
    // the bar shows B; when the selection becomes null it returns to A, and with neither it stays
    // detached and hidden.
    if (const auto& shown = _modelTarget ? _modelTarget : _visionTarget) bar->Attach(*shown);
}

void MainUiController::Dispose() {
    // Dropped first, so that a vision or target event during the teardown cannot attach the enemy
    // bar again.
    _connections.DisconnectAll();
    if (Container.UseController) Container.UseController->Dispose();
    if (Container.AttackController) Container.AttackController->Dispose();
    if (Container.HealthController) Container.HealthController->Dispose();
    if (Container.EnemyHealthController) Container.EnemyHealthController->Dispose();
    if (Container.MinimapController) Container.MinimapController->Dispose();
    if (Container.DurabilityController) Container.DurabilityController->Dispose();
    if (Container.ReloadButtonController) Container.ReloadButtonController->Dispose();
    for (auto* button : Container.QuickButtonControllers)
        if (button) button->Dispose();
    // Released after the enemy bar is disposed, as the bar itself holds just a raw pointer to the
    // character.
    _visionTarget.reset();
    _modelTarget.reset();
}

// --- vignette

void DamageVignetController::Start() {
    _alpha = 0.0f;
    // Opaque white leaves the visibility to the renderer alpha alone.
    if (Image) Image->SetColor({1, 1, 1, 1});
    SetShownAlpha(0.0f);
}

void DamageVignetController::ShowInstant() {
    // A zero fade level makes Update return early, so the full alpha stays until Show starts a new
    // fade.
    _alpha = 0.0f;
    SetShownAlpha(1.0f);
}

void DamageVignetController::SetShownAlpha(float alpha) {
    if (Image) Image->SetRendererAlpha(alpha);
}

void DamageVignetController::Update() {
    if (_alpha <= 0.0f) return;
    // With Speed 2 a frame of 0.1 s lowers the level by 0.05, so a full fade takes 2 s. The clamp
    // ends it at exactly 0, and that last level is still drawn before Update goes idle.
    _alpha = std::clamp(_alpha - static_cast<float>(Time().deltaTime) / Speed, 0.0f, 1.0f);
    SetShownAlpha(Curve.Evaluate(_alpha));
}

// --- HUD root

void BattleUiController::Init(IUiGameManager& manager, IBattleHudHost& battleController) {
    _manager = &manager;
    _battleController = &battleController;
    if (Container.OverlayDialogsController) {
        Container.OverlayDialogsController->Init(manager);
        // Makes the battle's overlay the one the shared dialogs model uses; Dispose takes it back.
        manager.DialogsModel().SetOverlayDialogs(Container.OverlayDialogsController);
    }
    if (Container.MainUiController) Container.MainUiController->Init(manager, battleController);
    if (Container.DpadController) Container.DpadController->Init(manager, battleController);
    if (Container.NotificationController) Container.NotificationController->Init(manager);
    if (Container.MiniMapRenderer) Container.MiniMapRenderer->Init(manager, battleController);
    if (Container.FollowPointer)
        Container.FollowPointer->Init(Container.MainCanvas ? *Container.MainCanvas : battleController.MainCanvas(),
                                      Container.MainCamera ? *Container.MainCamera : battleController.MainCamera());
    if (Container.FollowStats) Container.FollowStats->Init(manager, battleController);

    _connections += battleController.BattleUiSelection().Selected.Subscribe(
        [this](UiSelection&, const UiState* const&, const UiState* const& mode) {
            const bool shown = mode == &UiState::Main;
            _battleController->PlayerCharacterView().SetUseTargetCheckerEnabled(shown);
            EnableUi(shown);
            if (!shown && _manager->Sound()) _manager->Sound()->PlaySound("sounds_builder_open_plan");
        });

    if (Container.MainCanvas && Container.MainCanvasScaler) {
        // Measured once, here. 1280x720 gives 1.78 and keeps the scaler's own setting; 1024x768
        // gives 1.33 and gets the narrow match. The height check avoids a division by zero.
        const auto size = Container.MainCanvas->ScreenSize();
        if (size.y > 0 && static_cast<float>(size.x) / static_cast<float>(size.y) <= NarrowScreenRatio)
            Container.MainCanvasScaler->SetMatchWidthOrHeight(NarrowScreenMatch);
    }

    _health = &battleController.PlayerCharacter().Stats()->Get<LimitedResource>("health");
    _connections += _health->AmountChanged().Subscribe(
        [this](IResource&, double oldAmount, double newAmount) { OnHealthChanged(oldAmount, newAmount); });
}

void BattleUiController::OnHealthChanged(double oldAmount, double newAmount) {
    // Heals and unchanged amounts end here, as do drops while the HUD is hidden.
    if (!(newAmount < oldAmount) || !_isEnabled || !Container.DamageVignetController) return;
    // Of 100 points, a fall to 19 flashes and a fall to exactly 20 does not. A further loss below
    // the limit sets the fade back to full.
    if (_health->Amount() / _health->Maximum() < LowHealthFraction) Container.DamageVignetController->Show();
}

void BattleUiController::EnableUi(bool state) {
    // Besides the widgets below, this flag also gates the vignette in OnHealthChanged.
    _isEnabled = state;
    if (Container.MainUiController && Container.MainUiController->Container.RootGo)
        Container.MainUiController->Container.RootGo->SetActive(state);
    if (auto* dpad = Container.DpadController) {
        if (dpad->Container.DpadObject) dpad->Container.DpadObject->SetActive(state);
        dpad->SetEnabled(state);
    }
    if (Container.MiniMapRenderer) Container.MiniMapRenderer->FollowCharacter = state;
    if (Container.FollowStats) Container.FollowStats->SetVisible(state);
}

void BattleUiController::FollowNotify(const std::string& text, NotifyHudType type, bool isLimited) {
    if (Container.FollowStats) Container.FollowStats->Notify(text, type, isLimited);
}

void BattleUiController::Update() {
    // Time adds up even while nobody steers, so the first drag after a pause can issue a move at
    // once.
    if (Container.DpadController) Container.DpadController->AddCreateActionTime(Time().deltaTime);
}

void BattleUiController::Dispose() {
    _connections.DisconnectAll();
    _health = nullptr;
    // Null when Init has not run; then there is no model to detach from.
    if (_manager) {
        _manager->DialogsModel().ClearOverlayDialogs();
        // The holder goes with the battle scene; nothing may reach it afterwards.
        if (_manager->DialogsModel().OverlayDialogs() == Container.OverlayDialogsController)
            _manager->DialogsModel().SetOverlayDialogs(nullptr);
    }
    if (Container.OverlayDialogsController) Container.OverlayDialogsController->Dispose();
    if (Container.DpadController) Container.DpadController->Dispose();
    if (Container.MainUiController) Container.MainUiController->Dispose();
    if (Container.NotificationController) Container.NotificationController->Dispose();
    if (Container.FollowPointer) Container.FollowPointer->Dispose();
    if (Container.FollowStats) Container.FollowStats->Dispose();
}

}  // namespace game
