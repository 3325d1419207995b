/*
 * Turns the confirm, cancel, backdrop and Back key of the notice dialogs into one-shot true or
 * false answers, and puts a typed code in front of some confirms. Each class does its own part and
 * hands the rest to its base, so an answered question is first hidden by ModalDialogController and
 * then reported by RunCallbacks. Connections made in OnInit or Setup are dropped in Dispose before
 * the base's Dispose runs.
 */
#include "game/ui/dialogs/notify_dialogs.h"

#include "engine/base/random.h"
#include "engine/localization/localization.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/rich_text.h"
#include "game/ui/ui_game_manager.h"

namespace game {

void OkNotifyDialog::RunCallbacks(bool confirmed) {
    // The loop runs over a local list, so a callback that calls AddOnConfirm cannot invalidate the
    // iteration.
    auto callbacks = std::move(OnOkClick);
    OnOkClick.clear();
    for (auto& callback : callbacks)
        if (callback) callback(confirmed);
}

void OkNotifyDialog::OnConfirmButtonClick() {
    // Hides first, so the dialog is already off the shown list when the callbacks run. While the
    // lock of that hide lasts, a callback's Show on this same dialog does nothing.
    ModalDialogController::OnConfirmButtonClick();
    RunCallbacks(true);
}

void OkNotifyDialog::OnBackgroundButtonClick() {
    ModalDialogController::OnBackgroundButtonClick();
    RunCallbacks(false);
}

void OkNotifyDialog::Dispose() {
    // Callbacks still waiting are dropped without an answer.
    OnOkClick.clear();
    ModalDialogController::Dispose();
}

void YesNowNotifyDialog::OnInit() {
    OkNotifyDialog::OnInit();
    if (!CancelButton) return;
    // The cancel button is not held back by the lock.
    _cancelConnection = CancelButton->OnClick.Subscribe([this] {
        PlaySound(ClickSound);
        OkNotifyDialog::OnBackgroundButtonClick();
    });
}

void YesNowNotifyDialog::Dispose() {
    _cancelConnection.Disconnect();
    OkNotifyDialog::Dispose();
}

void ProtectedConfimDialog::OnInit() {
    YesNowNotifyDialog::OnInit();
    if (InputField)
        _submitConnection = InputField->OnSubmit.Subscribe([this](const std::string& text) { OnSubmit(text); });
    // Drawn once: the code stays the same for the whole run.
    if (_validationKey.empty()) _validationKey = std::to_string(engine::Random::Range(1000, 9999));
    if (ValidationKeyLabel) ValidationKeyLabel->SetText(_validationKey);
}

void ProtectedConfimDialog::OnConfirmButtonClick() {
    // The texts must match exactly: with the code 4821, "4821" confirms, while "482" or an empty
    // field is cleared and the dialog stays open.
    if (InputField && InputField->Text() == _validationKey) {
        OkNotifyDialog::OnConfirmButtonClick();
        return;
    }
    if (InputField) InputField->Clear();
}

void ProtectedConfimDialog::OnSubmit(const std::string& text) {
    if (text == _validationKey) OkNotifyDialog::OnConfirmButtonClick();
}

void ProtectedConfimDialog::Dispose() {
    _submitConnection.Disconnect();
    YesNowNotifyDialog::Dispose();
}

void RestoreProgressDialog::Setup(const std::string& playerName) {
    _playerName = playerName;
    if (!Manager()) return;
    // Dropping the old connection first leaves one Render per language change, however often Setup
    // is called.
    _languageConnection.Disconnect();
    _languageConnection = Manager()->Localization().LanguageChanged.Subscribe([this](const std::string&) { Render(); });
    Render();
}

void RestoreProgressDialog::Render() {
    if (!Text || !Manager()) return;
    // Only a label that parses markup needs the escape; a plain one could show the escape itself.
    const std::string name = Text->RichTextEnabled() ? engine::RichText::Escape(_playerName) : _playerName;
    Text->SetText(Manager()->Localization().Translate(WarningTerm, {name}));
}

void RestoreProgressDialog::Dispose() {
    _languageConnection.Disconnect();
    ProtectedConfimDialog::Dispose();
}

void NotifyAndQuitDialog::OnConfirmButtonClick() {
    // The base is not called, so there is no click sound and no hide.
    if (Manager()) Manager()->Quit();
}

}  // namespace game
