/*
 * Gives the dialogs for quitting, loading progress, a lost connection, the licence, patch notes, a
 * forced update and system requirements their behaviour on top of ModalDialogController. OnInit
 * does the setup, and clicks then lead to calls on Manager() or to callbacks the dialog's owner
 * registered. Choices are kept in small flags or in the scene objects themselves, and are read
 * when the dialog confirms or hides. Event subscriptions held in connection members are cut in
 * Dispose before the base class's Dispose runs.
 */
#include "game/ui/dialogs/system_dialogs.h"

#include "engine/input/input.h"
#include "engine/localization/localization.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/core/raw_node_extension.h"
#include "game/ui/ui_game_manager.h"

namespace game {

// --- close app

void CloseAppDialogController::OnInit() {
    HookGuarded(CancelButton, [this] { OnBackgroundButtonClick(); });
}

void CloseAppDialogController::Close() {
    PlaySound(ClickSound);
    Hide();
}

void CloseAppDialogController::OnNativeReturn() {
    // The Back key takes the same path as the cancel button, but has to test CanClick() itself
    // because it does not come through HookGuarded.
    if (CanClick()) Close();
}

void CloseAppDialogController::OnConfirmButtonClick() {
    if (Manager()) Manager()->Quit();
}

void CloseAppDialogController::OnBackgroundButtonClick() { Close(); }

// --- load progress

void LoadProgressDialogController::OnInit() {
    HookGuarded(CancelButton, [this] { OnBackgroundButtonClick(); });
}

void LoadProgressDialogController::OnConfirmButtonClick() {
    // Stored before Hide(), because OnHide passes _result on to the waiting callbacks.
    _result = true;
    PlaySound(ClickSound);
    Hide();
}

void LoadProgressDialogController::Decline() {
    _result = false;
    PlaySound(ClickSound);
    Hide();
}

void LoadProgressDialogController::OnHide() {
    // The list is moved out before the loop, so a callback that registers another handler adds it
    // to the emptied member, where it waits for the next hide, and does not disturb this
    // iteration.
    auto callbacks = std::move(OnHideDialog);
    OnHideDialog.clear();
    for (auto& callback : callbacks)
        if (callback) callback(_result);
}

void LoadProgressDialogController::Update() {
    // CanClick() is tested before the key is consumed, so a release that this dialog cannot act on
    // stays available to others.
    if (!Manager() || !CanClick()) return;
    // Consumed, so that the shell's routing does not act on the same release.
    if (Manager()->Input().ConsumeBackKeyUp()) Decline();
}

// --- connection lost

void ConnectionLostDialogController::OnInit() {
    _connectionChange = Manager()->HasConnectionChange().Subscribe([this](bool hasNetwork) { OnConnectionChange(hasNetwork); });
    // Confirm starts hidden and is revealed by SetInitedPlayer, so outside a battle there is no
    // button to close the dialog with.
    SetConfirmVisible(false);
    _initedPlayer = false;
}

void ConnectionLostDialogController::SetConfirmVisible(bool visible) {
    if (ConfirmButton) ConfirmButton->GetGameObject().SetActive(visible);
}

void ConnectionLostDialogController::SetInitedPlayer() {
    SetConfirmVisible(true);
    _initedPlayer = true;
}

// Losing the network shows the dialog at once. Its return hides the dialog only when no battle
// holds it; with _initedPlayer set it stays open until a confirm, Back or background click
// releases the player.
void ConnectionLostDialogController::OnConnectionChange(bool hasNetwork) {
    _isConnect = hasNetwork;
    _time = 0;
    if (!hasNetwork)
        Show();
    else if (!_initedPlayer)
        Hide();
}

void ConnectionLostDialogController::Update() {
    // Time counts only while the network is down and the dialog is hidden, for example after a
    // confirm while still offline. With frames of 0.5 s, six of them reach exactly 3.0, which is
    // not yet above ReshowSeconds, so the seventh shows the dialog, and OnShow zeroes the count.
    if (_isConnect || IsShow()) return;
    _time += Time().deltaTime;
    if (_time > ReshowSeconds) Show();
}

void ConnectionLostDialogController::ReleasePlayer() {
    // The hold is dropped before the manager is called, so code reached from OnGetAuthData already
    // sees InitedPlayer() as false.
    _initedPlayer = false;
    SetConfirmVisible(false);
    if (Manager() && Manager()->HasCurrentScene()) Manager()->OnGetAuthData(std::nullopt, "");
}

void ConnectionLostDialogController::OnConfirmButtonClick() {
    // The release needs both a battle hold and a current scene; the base handler runs either way.
    if (_initedPlayer && Manager() && Manager()->HasCurrentScene()) ReleasePlayer();
    ModalDialogController::OnConfirmButtonClick();
}

void ConnectionLostDialogController::Leave() {
    // Outside a battle the player cannot close it: it closes when the network returns.
    if (!_initedPlayer) return;
    ReleasePlayer();
    Hide();
}

void ConnectionLostDialogController::Dispose() {
    // Cut first, so a network change cannot call into a dialog that is being disposed.
    _connectionChange.Disconnect();
    ModalDialogController::Dispose();
}

// --- licence

void LicenseDialogController::OnInit() {
    _languageConnection = Manager()->Localization().LanguageChanged.Subscribe([this](const std::string&) { Localize(); });
    // A tips document without these nodes reads as an empty link and text instead of failing start-up.
    RawNodePtr tips = Manager()->TipsRawData();
    RawNodePtr license = tips ? TryGetNode(tips, "license") : nullptr;
    RawNodePtr android = license ? TryGetNode(license, "android") : nullptr;
    _licenseURL = android ? GetString(android, "url", "") : "";
    _licenseText = android ? GetString(android, "text", "") : "";
    // Has to follow the reading of _licenseText, which Localize translates. The language
    // subscription repeats the call, so the label follows later changes.
    Localize();
    if (GoToButton)
        _goToConnection = GoToButton->OnClick.Subscribe([this] {
            // The link is tested at click time; with an empty one the button does nothing.
            if (Manager() && !_licenseURL.empty()) Manager()->OpenUrl(_licenseURL);
        });
}

void LicenseDialogController::Localize() {
    if (Text && Manager()) Text->SetText(Manager()->Localization().Translate(_licenseText));
}

void LicenseDialogController::OnConfirmButtonClick() {
    // Subscribers are told before the base handler does its own part of the confirm.
    OnConfirm.Raise();
    ModalDialogController::OnConfirmButtonClick();
}

void LicenseDialogController::Dispose() {
    _languageConnection.Disconnect();
    _goToConnection.Disconnect();
    ModalDialogController::Dispose();
}

// --- patch note

void PatchNoteDialogContoller::OnInit() {
    // The blog's address comes with the packaged tips ("devblog" -> "android" -> "url"); without
    // one the scene's stays.
    const RawNodePtr tips = Manager()->TipsRawData();
    const RawNodePtr devBlog = tips ? TryGetNode(tips, "devblog") : nullptr;
    const RawNodePtr android = devBlog ? TryGetNode(devBlog, "android") : nullptr;
    if (const std::string url = android ? GetString(android, "url", "") : ""; !url.empty()) _devBlogURL = url;
    _languageConnection = Manager()->Localization().LanguageChanged.Subscribe([this](const std::string&) { RenderTitle(); });
    if (GoToHomeButton)
        _goToConnection = GoToHomeButton->OnClick.Subscribe([this] {
            // The member is read at click time, so an address given later through SetDevBlogUrl is
            // the one opened.
            if (Manager() && !_devBlogURL.empty()) Manager()->OpenUrl(_devBlogURL);
        });
    RenderTitle();
    ModalDialogController::OnInit();
}

void PatchNoteDialogContoller::RenderTitle() {
    if (Title && Manager()) Title->SetText(Manager()->Localization().Translate(TitleTerm, {Manager()->AppVersion()}));
}

void PatchNoteDialogContoller::SetText(const std::string& text) {
    if (!Text) return;
    // A server's text: no markup in it may style the dialog or open anything.
    Text->SetRichText(false);
    Text->SetText(text);
}

void PatchNoteDialogContoller::OnConfirmButtonClick() {
    OnConfirm.Raise();
    ModalDialogController::OnConfirmButtonClick();
}

void PatchNoteDialogContoller::Dispose() {
    OnConfirm.Clear();
    _languageConnection.Disconnect();
    _goToConnection.Disconnect();
    ModalDialogController::Dispose();
}

// --- update

void UpdateGameDialogController::OnInit() {
    // StorePath brings its own leading slash, so the host is expected without a trailing one.
    _URL = Manager()->StoreHost() + StorePath + "?id=" + PackageId;
}

void UpdateGameDialogController::OnConfirmButtonClick() {
    if (!Manager()) return;
    Manager()->OpenUrl(_URL);
    // Quits only after the store page has been requested. The base confirm handler is not called
    // here.
    Manager()->Quit();
}

// --- system requirements

void SystemRequirementsDialogController::OnInit() {
    if (CheckBox)
        _checkBoxConnection = CheckBox->OnClick.Subscribe([this] {
            // The mark's active state is the only record of the player's choice;
            // OnConfirmButtonClick reads it back from there.
            if (ChackBoxItem) ChackBoxItem->SetActive(!ChackBoxItem->ActiveSelf());
        });
    const ISystemRequirements& check = Manager()->SystemRequirements();
    // Picks one reason at most. On iOS the device is checked before the version, so a device
    // failing both gets the device text. If no case applies, the term stays empty and the label
    // keeps the text it had.
    std::string term;
    if (check.Platform() == DevicePlatform::IOS) {
        if (!check.ValidateDevice())
            term = "system_requirements_dialog_ios_device_text";
        else if (!check.ValidateVersion())
            term = "system_requirements_dialog_ios_version_text";
    } else if (check.Platform() == DevicePlatform::Android && !check.ValidateMemory()) {
        term = "system_requirements_dialog_android_memory_text";
    }
    if (Text && !term.empty()) Text->SetText(Manager()->Localization().Translate(term));
}

bool SystemRequirementsDialogController::Validate() const {
    // Without a manager the answer is false, the same as for a failed check.
    return Manager() && Manager()->SystemRequirements().Validate();
}

void SystemRequirementsDialogController::OnConfirmButtonClick() {
    // A scene without the mark object reports false, as if the box were not ticked.
    OnConfirm.Raise(ChackBoxItem && ChackBoxItem->ActiveSelf());
    ModalDialogController::OnConfirmButtonClick();
}

void SystemRequirementsDialogController::Dispose() {
    _checkBoxConnection.Disconnect();
    ModalDialogController::Dispose();
}

}  // namespace game
