#pragma once

#include <functional>
#include <string>

#include "engine/base/event.h"
#include "engine/scene/routine.h"
#include "game/ui/kit/controller_base.h"

namespace engine {
class Button;
class ClipPlayer;
class GameObject;
}  // namespace engine

namespace game {

class IUiGameManager;

// The base of every dialog: a root object shown and hidden with an appear or hide clip, a window sound
// and a lock of LockSeconds after each show and hide during which its buttons do nothing. Every shown
// dialog is on the game manager's shown-dialog list, newest last; the Back key goes to the newest.
class ModalDialogController : public ControllerBase {
public:
    static constexpr double LockSeconds = 0.5;
    static constexpr const char* WindowSound = "sounds_interfce_dialog_window";
    static constexpr const char* ClickSound = "sounds_interface_main_click";

    // Provided by the scene, all non-owning (the dialog's own children); the buttons and the clip
    // player are optional.
    engine::GameObject* Root = nullptr;
    engine::Button* ConfirmButton = nullptr;
    engine::Button* BackgroundButton = nullptr;
    engine::ClipPlayer* DialogAnimation = nullptr;

    // Once, by the dialog's holder.
    void Init(IUiGameManager& manager);
    void Show();
    void Hide();
    // What the Back key does to this dialog.
    void NativeReturn() { OnNativeReturn(); }
    void Dispose() override;

    bool IsShow() const { return _isShow; }
    void SetIsShow(bool value) { _isShow = value; }
    bool IsLocked() const { return _isAnimate; }

    virtual std::string AppearAnimation() const { return "Dialog_Appear"; }
    virtual std::string HideAnimation() const { return "Dialog_Hide"; }

protected:
    virtual void Localize() {}
    virtual void OnNativeReturn() = 0;
    virtual void OnInit() {}
    virtual void OnShow() {}
    virtual void OnShown() {}
    virtual void OnHide() {}
    virtual void OnHidden() {}
    virtual void OnConfirmButtonClick();
    virtual void OnBackgroundButtonClick();

    // Shown and not locked: when a guarded click may act.
    bool CanClick() const { return _isShow && !_isAnimate; }
    IUiGameManager* Manager() const { return _manager; }
    void PlaySound(const std::string& id) const;
    // Hooks a button's click to run the action only while CanClick.
    void HookGuarded(engine::Button* button, std::function<void()> action);
    void OnDestroy() override;

private:
    engine::Routine ShowCompletion();
    engine::Routine HideCompletion();
    void FinishShow();
    void FinishHide();
    void RemoveFromShownList();

    bool _isShow = false;
    bool _isAnimate = false;
    IUiGameManager* _manager = nullptr;  // non-owning: the game manager outlives its dialogs
    engine::RoutineHandle _showCompletion;
    engine::RoutineHandle _hideCompletion;
    engine::Connections _buttonConnections;
};

}  // namespace game
