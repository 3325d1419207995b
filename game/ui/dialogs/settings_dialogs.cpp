/*
 * Runs the settings dialog, and with it the language, message and confirm-delete dialogs.
 * SettingsDialog changes the live services directly and remembers their values from the moment of
 * showing, so cancel has to write values back while confirm has little left to store. It finds the
 * language and message dialogs through the overlay host. A picked language travels from the item's
 * OnClick through LanguageDialog's OnChange to OnChangeLanguage. Init must come before the first
 * Show, because OnShow uses the manager without a check.
 */
#include "game/ui/dialogs/settings_dialogs.h"

#include "engine/io/preference_store.h"
#include "engine/localization/localization.h"
#include "engine/localization/term_binding.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rich_text.h"
#include "game/core/raw_node_extension.h"
#include "game/shell/game_manager.h"
#include "game/ui/dialogs/dialog_model_view.h"
#include "game/ui/dialogs/overlay_dialogs_controller.h"
#include "game/ui/kit/slide_toggles.h"
#include "game/ui/ui_game_manager.h"

namespace game {

namespace {

// The "android" link of a tips entry; empty when the entry or its link is missing.
std::string AndroidUrl(const engine::RawNodePtr& tips, const char* key) {
    // The link is the "url" of the "android" node under the key; each level is looked up only when
    // the one above it was found.
    engine::RawNodePtr entry = tips ? TryGetNode(tips, key) : nullptr;
    engine::RawNodePtr android = entry ? TryGetNode(entry, "android") : nullptr;
    return android ? GetString(android, "url", "") : "";
}

void SetShown(engine::Image* image, bool shown) {
    if (image) image->GetGameObject().SetActive(shown);
}

// Skips a null button. Unlike HookGuarded, it does not ask CanClick before running the action.
void Subscribe(engine::Connections& connections, engine::Button* button, std::function<void()> action) {
    if (button) connections += button->OnClick.Subscribe(std::move(action));
}

}  // namespace

// --- settings

void SettingsDialog::OnInit() {
    if (GooglePlayButtonGo) GooglePlayButtonGo->SetActive(false);
    if (GCButtonGo) GCButtonGo->SetActive(false);

    Subscribe(_connections, CancelButton, [this] { OnCancelButtonClick(); });
    Subscribe(_connections, LicenseButton, [this] { OnLicenseButtonClick(); });
    Subscribe(_connections, MusicButton, [this] { OnMusicButtonClick(); });
    Subscribe(_connections, SoundButton, [this] { OnSoundButtonClick(); });
    Subscribe(_connections, PlayerIdButton, [this] { OnPlayerIdButtonClick(); });
    Subscribe(_connections, ChangeLanguageButton, [this] { OnChangeLanguageButtonClick(); });
    Subscribe(_connections, DevBlogButton, [this] { OnDevBlogButtonClick(); });
    if (QualityToggle)
        _connections += QualityToggle->ChangeState.Subscribe([this](GraphicsQuality state) { OnQualityChange(state); });

    // The links are read once, at Init, so tips data that arrives later does not reach this
    // dialog.
    const engine::RawNodePtr tips = Manager()->TipsRawData();
    licenseURL = AndroidUrl(tips, "license");
    devBlogURL = AndroidUrl(tips, "devblog");
    if (DevBlogButton && devBlogURL.empty()) DevBlogButton->SetInteractable(false);
    // An empty terms link would hand the opener nothing to open.
    if (LicenseButton && licenseURL.empty()) LicenseButton->SetInteractable(false);
    ShowCurrentLanguage();
}

// Show calls this at each opening, before the appear clip, so the default values are a fresh
// snapshot for OnCancelButtonClick and OnConfirmButtonClick to compare against.
void SettingsDialog::OnShow() {
    ShowCurrentLanguage();
    // Kept as an optional so that "never set" stays distinct from a chosen Low; the Low below is
    // only what the toggle displays.
    defaultQuality = Manager()->QualitySelection().Item();
    // An unset level shows as Low, the level a missing preference stands for.
    if (QualityToggle) QualityToggle->Init(defaultQuality.value_or(GraphicsQuality::Low));

    ISoundMutes* sound = Manager()->SoundMutes();
    // Without a sound service both flags are false, so both channels are drawn as playing.
    defaultMusicMute = sound && sound->IsMusicMute();
    defaultSoundMute = sound && sound->IsMute();
    ShowMute(defaultMusicMute, MusicMuteOn, MusicMuteOff, MusicButton);
    ShowMute(defaultSoundMute, SoundMuteOn, SoundMuteOff, SoundButton);
    defaultLanguage = Manager()->Localization().CurrentLanguage();

    // The subscription lasts from show to hide. Dropping an earlier one first keeps a single pick
    // from being handled twice.
    _languageConnection.Disconnect();
    _subscribedLanguageDialog = CurrentLanguageDialog();
    if (_subscribedLanguageDialog)
        _languageConnection = _subscribedLanguageDialog->OnChange.Subscribe(
            [this](const std::string& language) { OnChangeLanguage(language); });

    const auto account = Manager()->PlatformAccount();
    if (GooglePlayButtonLocalize)
        GooglePlayButtonLocalize->SetTerm(account && account->IsConnected ? ConnectedTerm : ConnectTerm);
}

void SettingsDialog::OnHide() {
    _languageConnection.Disconnect();
    _subscribedLanguageDialog = nullptr;
}

// Draws the state it is given and does not ask the sound service, which lets ToggleChannel draw a
// state before it is set.
void SettingsDialog::ShowMute(bool muted, engine::Image* on, engine::Image* off, engine::Button* button) const {
    SetShown(on, !muted);
    SetShown(off, muted);
    if (!button) return;
    if (auto* image = button->GetGameObject().GetComponent<engine::Image>())
        image->SetColor(muted ? InactiveButtonColor : ActiveButtonColor);
}

void SettingsDialog::ShowCurrentLanguage() {
    if (CurrentLanguageText && Manager()) CurrentLanguageText->SetText(Manager()->Localization().CurrentLanguage());
}

// The host holds its dialogs by their common base; a scene that puts another kind in a slot offers no
// language or message dialog here.
LanguageDialog* SettingsDialog::CurrentLanguageDialog() const {
    OverlayDialogsController* host = Manager() ? Manager()->DialogsModel().OverlayDialogs() : nullptr;
    return host ? dynamic_cast<LanguageDialog*>(host->LanguageDialog) : nullptr;
}

ShowMessageNotifyDialog* SettingsDialog::CurrentMessageDialog() const {
    OverlayDialogsController* host = Manager() ? Manager()->DialogsModel().OverlayDialogs() : nullptr;
    return host ? dynamic_cast<ShowMessageNotifyDialog*>(host->ShowMessageNotifyDialog) : nullptr;
}

void SettingsDialog::OnQualityChange(GraphicsQuality state) {
    // The game manager stores the level and the rendering follows it at once: a live preview.
    Manager()->QualitySelection().SetItem(state);
}

void SettingsDialog::OnMusicButtonClick() { ToggleChannel(true); }
void SettingsDialog::OnSoundButtonClick() { ToggleChannel(false); }

void SettingsDialog::ToggleChannel(bool music) {
    ISoundMutes* sound = Manager()->SoundMutes();
    if (!sound) return;
    // Read once, before anything changes, and then used for both the look and the new value. If
    // music is muted, muted is true: the On image and the active colour appear, then
    // SetMusicMute(false) follows.
    const bool muted = music ? sound->IsMusicMute() : sound->IsMute();
    // The look of the state it is about to take.
    if (music)
        ShowMute(!muted, MusicMuteOn, MusicMuteOff, MusicButton);
    else
        ShowMute(!muted, SoundMuteOn, SoundMuteOff, SoundButton);
    // Played before the flag changes, so the click that mutes the sound is requested while the
    // sound is still on, and the click that unmutes it while it is still muted.
    PlaySound(ClickSound);
    if (music)
        sound->SetMusicMute(!muted);
    else
        sound->SetMute(!muted);
}

void SettingsDialog::OnChangeLanguageButtonClick() {
    if (LanguageDialog* dialog = CurrentLanguageDialog()) dialog->Show();
}

void SettingsDialog::OnChangeLanguage(const std::string& language) {
    Manager()->Localization().SetCurrentLanguage(language);
    // The label is set by hand because this dialog does not subscribe to LanguageChanged.
    ShowCurrentLanguage();
}

void SettingsDialog::OnPlayerIdButtonClick() {
    ShowMessageNotifyDialog* dialog = CurrentMessageDialog();
    if (!dialog) return;
    // The server uid and the platform's social id only: the account key never reaches the screen.
    std::string body = Manager()->PlayerUid();
    // With uid 42 and social id abc the body is "42/abc"; without a platform account it is just
    // "42", with no slash.
    if (const auto account = Manager()->PlatformAccount()) body += "/" + account->SocialId;
    // SetText has to come before Show: it only stores the texts, and OnShow copies them into the
    // labels.
    dialog->SetText(Manager()->Localization().Translate(PlayerIdHeaderTerm), body);
    dialog->Show();
}

void SettingsDialog::OnLicenseButtonClick() {
    if (!licenseURL.empty()) Manager()->OpenUrl(licenseURL);
}

void SettingsDialog::OnDevBlogButtonClick() {
    if (!devBlogURL.empty()) Manager()->OpenUrl(devBlogURL);
}

void SettingsDialog::OnConfirmButtonClick() {
    if (ISoundMutes* sound = Manager()->SoundMutes()) {
        engine::PreferenceStore& preferences = Manager()->Preferences();
        // A flag is written only if it differs from the snapshot: unmuted at show and muted now
        // stores 1, while two presses that cancel out store nothing. Quality and language were
        // applied when they were picked, so they need no step here.
        if (sound->IsMute() != defaultSoundMute) preferences.SetInt("mute", sound->IsMute() ? 1 : 0);
        if (sound->IsMusicMute() != defaultMusicMute) preferences.SetInt("music_mute", sound->IsMusicMute() ? 1 : 0);
    }
    ModalDialogController::OnConfirmButtonClick();
}

void SettingsDialog::OnCancelButtonClick() {
    PlaySound(ClickSound);
    // An empty optional differs from every level. If no level was set at show, the empty selection
    // is therefore written back even when the toggle still stands on Low.
    if (QualityToggle && QualityToggle->CurrentState() != defaultQuality)
        Manager()->QualitySelection().SetItem(defaultQuality);
    if (ISoundMutes* sound = Manager()->SoundMutes()) {
        // Only a channel that was changed is set back. The mute images are not redrawn here; the
        // next OnShow draws them from the sound service.
        if (sound->IsMusicMute() != defaultMusicMute) sound->SetMusicMute(defaultMusicMute);
        if (sound->IsMute() != defaultSoundMute) sound->SetMute(defaultSoundMute);
    }
    engine::Localization& localization = Manager()->Localization();
    if (localization.CurrentLanguage() != defaultLanguage) localization.SetCurrentLanguage(defaultLanguage);
    ShowCurrentLanguage();
    Hide();
}

// The base's Dispose does not go through Hide, so OnHide may not have run; the language connection
// is therefore released here as well.
void SettingsDialog::Dispose() {
    if (QualityToggle) QualityToggle->Dispose();
    _connections.DisconnectAll();
    _languageConnection.Disconnect();
    _subscribedLanguageDialog = nullptr;
    ModalDialogController::Dispose();
}

// --- language

void LanguageItemController::Init() {
    // Dropping the old connection lets Init run again without one press raising OnClick twice.
    _clickConnection.Disconnect();
    if (Button) _clickConnection = Button->OnClick.Subscribe([this] { OnClick.Raise(LanguageKey); });
}

void LanguageItemController::Dispose() {
    _clickConnection.Disconnect();
    OnClick.Clear();
}

void LanguageDialog::OnInit() {
    for (LanguageItemController* item : Items) {
        if (!item) continue;
        item->Init();
        _itemConnections += item->OnClick.Subscribe([this](const std::string& language) { OnItemClick(language); });
    }
}

void LanguageDialog::OnItemClick(const std::string& language) {
    // Raised before Hide, so listeners get the language while this dialog still counts as shown.
    OnChange.Raise(language);
    Hide();
}

void LanguageDialog::Dispose() {
    _itemConnections.DisconnectAll();
    for (LanguageItemController* item : Items)
        if (item) item->Dispose();
    ModalDialogController::Dispose();
}

// --- message

void ShowMessageNotifyDialog::SetText(const std::string& header, const std::string& body) {
    _header = header;
    _body = body;
}

void ShowMessageNotifyDialog::OnShow() {
    OkNotifyDialog::OnShow();
    if (Header) Header->SetText(_header);
    // The escape is applied only where the label parses markup, so that an id containing markup
    // characters appears as written.
    if (Body) Body->SetText(Body->RichTextEnabled() ? engine::RichText::Escape(_body) : _body);
}

// Only the labels are emptied. The stored texts stay, so a Show without a new SetText brings the
// same message back.
void ShowMessageNotifyDialog::OnHide() {
    OkNotifyDialog::OnHide();
    if (Header) Header->SetText("");
    if (Body) Body->SetText("");
}

// --- confirm delete

void ConfirmDeleteDialog::OnInit() {
    if (!CancelButton) return;
    _cancelConnection = CancelButton->OnClick.Subscribe([this] {
        PlaySound(ClickSound);
        // The sound plays on every press, but the answer needs CanClick: a second press during the
        // hide raises no second OnClose.
        if (CanClick()) OnBackgroundButtonClick();
    });
}

void ConfirmDeleteDialog::OnConfirmButtonClick() {
    // Listeners are told before the dialog hides, the reverse of OkNotifyDialog, whose callbacks
    // run after Hide. Code that listens here must expect the dialog to be still on the shown list.
    OnClose.Raise(true);
    ModalDialogController::OnConfirmButtonClick();
}

void ConfirmDeleteDialog::OnBackgroundButtonClick() {
    OnClose.Raise(false);
    ModalDialogController::OnBackgroundButtonClick();
}

void ConfirmDeleteDialog::Dispose() {
    // Nothing is raised for a question still open; its listeners are dropped without an answer.
    OnClose.Clear();
    _cancelConnection.Disconnect();
    ModalDialogController::Dispose();
}

}  // namespace game
