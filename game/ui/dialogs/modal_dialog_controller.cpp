#include "game/ui/dialogs/modal_dialog_controller.h"

#include <algorithm>

#include "engine/localization/term_binding.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/clip_player.h"
#include "game/ui/dialogs/dialog_model_view.h"
#include "game/ui/ui_game_manager.h"

namespace game {

void ModalDialogController::Init(IUiGameManager& manager) {
    _manager = &manager;
    // The scene is built before the game's localisation service is known.
    for (auto* text : GetGameObject().GetComponentsInChildren<engine::LocalizedText>(true))
        text->SetLocalization(manager.Localization());
    HookGuarded(ConfirmButton, [this] { OnConfirmButtonClick(); });
    HookGuarded(BackgroundButton, [this] { OnBackgroundButtonClick(); });
    OnInit();
    if (_isShow) Localize();
}

void ModalDialogController::HookGuarded(engine::Button* button, std::function<void()> action) {
    if (!button) return;
    _buttonConnections += button->OnClick.Subscribe([this, action = std::move(action)] {
        if (CanClick()) action();
    });
}

void ModalDialogController::PlaySound(const std::string& id) const {
    if (!_manager) return;
    if (ISoundPlayer* sound = _manager->Sound()) sound->PlaySound(id);
}

void ModalDialogController::Show() {
    if (_isAnimate || _isShow) return;
    _isShow = true;
    _isAnimate = true;
    if (Root) Root->SetActive(true);
    if (_manager) _manager->DialogsModel().CurrentOverlayDialogs.push_back(this);
    OnShow();
    if (_isShow) Localize();
    PlaySound(WindowSound);
    if (DialogAnimation) DialogAnimation->Play(AppearAnimation());
    // A dialog whose object is inactive cannot wait; it completes at once rather than stay locked.
    if (GetGameObject().ActiveInHierarchy())
        _showCompletion = StartRoutine(ShowCompletion());
    else
        FinishShow();
}

void ModalDialogController::Hide() {
    RemoveFromShownList();
    OnHide();
    _isShow = false;
    _isAnimate = true;
    if (DialogAnimation) DialogAnimation->Play(HideAnimation());
    // Only the newest hide completes: an older one would close the dialog under a later show.
    StopRoutine(_hideCompletion);
    if (GetGameObject().ActiveInHierarchy())
        _hideCompletion = StartRoutine(HideCompletion());
    else
        FinishHide();
}

engine::Routine ModalDialogController::ShowCompletion() {
    co_await engine::WaitForSeconds(LockSeconds);
    FinishShow();
}

engine::Routine ModalDialogController::HideCompletion() {
    co_await engine::WaitForSeconds(LockSeconds);
    FinishHide();
}

void ModalDialogController::FinishShow() {
    OnShown();
    // A hide begun during the show's lock keeps the dialog locked until that hide completes.
    if (!_hideCompletion.IsRunning()) _isAnimate = false;
}

void ModalDialogController::FinishHide() {
    if (Root) Root->SetActive(false);
    OnHidden();
    _isAnimate = false;
}

void ModalDialogController::RemoveFromShownList() {
    if (!_manager) return;
    auto& shown = _manager->DialogsModel().CurrentOverlayDialogs;
    shown.erase(std::remove(shown.begin(), shown.end(), this), shown.end());
}

void ModalDialogController::Dispose() {
    StopRoutine(_showCompletion);
    StopRoutine(_hideCompletion);
    RemoveFromShownList();
    _buttonConnections.DisconnectAll();
}

void ModalDialogController::OnDestroy() {
    // A destroyed dialog must never stay on the shown list.
    RemoveFromShownList();
    _buttonConnections.DisconnectAll();
}

void ModalDialogController::OnConfirmButtonClick() {
    PlaySound(ClickSound);
    Hide();
}

void ModalDialogController::OnBackgroundButtonClick() { Hide(); }

}  // namespace game
