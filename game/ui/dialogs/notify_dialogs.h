#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/event.h"
#include "game/ui/dialogs/modal_dialog_controller.h"

namespace engine {
class InputField;
class Label;
}  // namespace engine

namespace game {

// A notice with one-shot callbacks: true when confirmed, false when closed by the backdrop or Back key.
class OkNotifyDialog : public ModalDialogController {
public:
    // Runs once, at the first close after it was added.
    void AddOnConfirm(std::function<void(bool)> callback) { OnOkClick.push_back(std::move(callback)); }
    void Dispose() override;

protected:
    void OnNativeReturn() override { OnBackgroundButtonClick(); }
    void OnConfirmButtonClick() override;
    void OnBackgroundButtonClick() override;
    // Empties the list before running it: a callback added by a callback waits for the next close.
    void RunCallbacks(bool confirmed);

    std::vector<std::function<void(bool)>> OnOkClick;
};

// A question with a cancel button; cancel answers false like the backdrop.
class YesNowNotifyDialog : public OkNotifyDialog {
public:
    engine::Button* CancelButton = nullptr;  // non-owning, provided by the scene

    void Dispose() override;

protected:
    void OnInit() override;

private:
    engine::Connection _cancelConnection;
};

// A question that confirms only when the player types the code it shows. The code guards against a
// slip of the finger, not against anyone: it is drawn once and shown in the dialog.
class ProtectedConfimDialog : public YesNowNotifyDialog {
public:
    engine::Label* ValidationKeyLabel = nullptr;  // non-owning, provided by the scene
    engine::InputField* InputField = nullptr;     // non-owning, provided by the scene

    const std::string& ValidationKey() const { return _validationKey; }
    void Dispose() override;

protected:
    void OnInit() override;
    void OnConfirmButtonClick() override;

private:
    void OnSubmit(const std::string& text);

    std::string _validationKey;
    engine::Connection _submitConnection;
};

// Asks before the game replaces this device's progress with the server account's.
class RestoreProgressDialog : public ProtectedConfimDialog {
public:
    engine::Label* Text = nullptr;  // non-owning, provided by the scene

    static constexpr const char* WarningTerm = "ui_game_progress_dialog_warning";

    // The name comes from the account, so it goes into the text with its markup escaped.
    void Setup(const std::string& playerName);
    void Dispose() override;

private:
    void Render();

    std::string _playerName;
    engine::Connection _languageConnection;
};

// A notice after which the game cannot go on: confirm quits; the Back key does nothing.
class NotifyAndQuitDialog : public ModalDialogController {
protected:
    void OnNativeReturn() override {}
    void OnConfirmButtonClick() override;
};

// A notice only code can close.
class ActionInProgressDialog : public ModalDialogController {
protected:
    void OnNativeReturn() override {}
    void OnConfirmButtonClick() override {}
    void OnBackgroundButtonClick() override {}
};

}  // namespace game
