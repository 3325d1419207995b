#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/event.h"
#include "engine/base/math.h"
#include "game/ui/dialogs/modal_dialog_controller.h"
#include "game/ui/dialogs/notify_dialogs.h"

namespace engine {
class Image;
class Label;
class LocalizedText;
}  // namespace engine

namespace game {

enum class GraphicsQuality;
class LanguageDialog;
class ShowMessageNotifyDialog;
class TripleStateToggleController;

// Graphics quality with a live preview, music and sound mute, the language, the terms and blog links
// and the player's id. Every change is live while the dialog is open: confirm keeps them and stores
// the mute flags, cancel (the cancel button, the backdrop, the Back key) puts back the values of the
// moment it was shown.
class SettingsDialog : public ModalDialogController {
public:
    static constexpr const char* PlayerIdHeaderTerm = "setting_dialog_player_id_button_text";
    static constexpr const char* ConnectTerm = "ui_settings_dialog_google_play_button_1";
    static constexpr const char* ConnectedTerm = "ui_settings_dialog_google_play_button_2";

    // Provided by the scene, all non-owning children of the dialog; each may be absent.
    engine::Button* DevBlogButton = nullptr;
    // The game-services account button: kept hidden, the account is not managed from here.
    engine::GameObject* GooglePlayButtonGo = nullptr;
    engine::Button* GooglePlayButton = nullptr;
    engine::LocalizedText* GooglePlayButtonLocalize = nullptr;
    engine::GameObject* GCButtonGo = nullptr;
    engine::Button* CancelButton = nullptr;
    engine::Button* LicenseButton = nullptr;
    TripleStateToggleController* QualityToggle = nullptr;
    engine::Button* MusicButton = nullptr;
    engine::Button* SoundButton = nullptr;
    engine::Button* PlayerIdButton = nullptr;
    // A mute button's image colour: active while its channel plays, inactive while muted.
    engine::Color ActiveButtonColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color InactiveButtonColor{0.5f, 0.5f, 0.5f, 1.0f};
    // The On image shows while the channel plays, the Off image while it is muted.
    engine::Image* MusicMuteOn = nullptr;
    engine::Image* MusicMuteOff = nullptr;
    engine::Image* SoundMuteOn = nullptr;
    engine::Image* SoundMuteOff = nullptr;
    engine::Button* ChangeLanguageButton = nullptr;
    engine::Label* CurrentLanguageText = nullptr;

    void OnQualityChange(GraphicsQuality state);
    void OnChangeLanguage(const std::string& language);
    void OnMusicButtonClick();
    void OnSoundButtonClick();
    void OnPlayerIdButtonClick();
    void OnChangeLanguageButtonClick();
    void OnLicenseButtonClick();
    void OnDevBlogButtonClick();
    void OnCancelButtonClick();

    const std::string& LicenseUrl() const { return licenseURL; }
    const std::string& DevBlogUrl() const { return devBlogURL; }
    void Dispose() override;

protected:
    void OnNativeReturn() override { OnCancelButtonClick(); }
    void OnInit() override;
    void OnShow() override;
    void OnHide() override;
    void OnConfirmButtonClick() override;
    void OnBackgroundButtonClick() override { OnCancelButtonClick(); }

private:
    void ToggleChannel(bool music);
    void ShowMute(bool muted, engine::Image* on, engine::Image* off, engine::Button* button) const;
    void ShowCurrentLanguage();
    LanguageDialog* CurrentLanguageDialog() const;
    ShowMessageNotifyDialog* CurrentMessageDialog() const;

    std::string devBlogURL;
    std::string licenseURL;
    std::string defaultLanguage;
    std::optional<GraphicsQuality> defaultQuality;
    bool defaultMusicMute = false;
    bool defaultSoundMute = false;
    engine::Connections _connections;
    engine::Connection _languageConnection;
    LanguageDialog* _subscribedLanguageDialog = nullptr;  // non-owning: a dialog of the same host
};

// One language button of the language dialog.
class LanguageItemController : public ControllerBase {
public:
    engine::Button* Button = nullptr;  // non-owning, provided by the scene
    // The language name passed on, set in the scene.
    std::string LanguageKey;
    engine::Event<const std::string&> OnClick;

    void Init();
    void Dispose() override;

private:
    engine::Connection _clickConnection;
};

// A list of language buttons; picking one reports its language and closes the dialog.
class LanguageDialog : public ModalDialogController {
public:
    // Non-owning, provided by the scene.
    std::vector<LanguageItemController*> Items;
    engine::Event<const std::string&> OnChange;

    // For a close control of the scene.
    void OnClose() { Hide(); }
    void Dispose() override;

protected:
    void OnNativeReturn() override { Hide(); }
    void OnInit() override;

private:
    void OnItemClick(const std::string& language);

    engine::Connections _itemConnections;
};

// A message with a header and a body; the texts of SetText last until the next call.
class ShowMessageNotifyDialog : public OkNotifyDialog {
public:
    // Non-owning, provided by the scene.
    engine::Label* Header = nullptr;
    engine::Label* Body = nullptr;

    // Shown as plain text: the body may carry ids from outside.
    void SetText(const std::string& header, const std::string& body);

protected:
    void OnShow() override;
    void OnHide() override;

private:
    std::string _header;
    std::string _body;
};

// A question answered by confirm (true) or cancel, the backdrop or the Back key (false).
class ConfirmDeleteDialog : public ModalDialogController {
public:
    // Non-owning, provided by the scene.
    engine::Label* QuestionLabel = nullptr;
    engine::Button* CancelButton = nullptr;
    engine::Event<bool> OnClose;

    void Dispose() override;

protected:
    void OnNativeReturn() override { OnBackgroundButtonClick(); }
    void OnInit() override;
    void OnConfirmButtonClick() override;
    void OnBackgroundButtonClick() override;

private:
    engine::Connection _cancelConnection;
};

}  // namespace game
