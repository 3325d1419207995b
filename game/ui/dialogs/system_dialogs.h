#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/event.h"
#include "game/ui/dialogs/modal_dialog_controller.h"

namespace engine {
class GameObject;
class Label;
}  // namespace engine

namespace game {

// "Quit the game?", opened by the Back key when no dialog is shown.
class CloseAppDialogController : public ModalDialogController {
public:
    engine::Button* CancelButton = nullptr;  // non-owning, provided by the scene

protected:
    void OnInit() override;
    void OnNativeReturn() override;
    void OnConfirmButtonClick() override;
    void OnBackgroundButtonClick() override;

private:
    void Close();
};

// Asks whether to load the progress of a server account found by a social login.
class LoadProgressDialogController : public ModalDialogController {
public:
    engine::Button* CancelButton = nullptr;  // non-owning, provided by the scene
    // One-shot: called with true after a confirm and false after any other close, then emptied.
    std::vector<std::function<void(bool)>> OnHideDialog;

protected:
    void OnInit() override;
    void OnNativeReturn() override { Decline(); }
    void OnConfirmButtonClick() override;
    void OnBackgroundButtonClick() override { Decline(); }
    void OnHide() override;
    // Its own Back key check, for the times the shell does not route the key.
    void Update() override;

private:
    void Decline();

    bool _result = false;
};

// Shown while the network is down. Outside a battle only the network's return closes it; in a battle
// it stays until the player confirms, which takes the player back to the lobby.
class ConnectionLostDialogController : public ModalDialogController {
public:
    static constexpr double ReshowSeconds = 3.0;

    // Called by the battle controller when a battle starts.
    void SetInitedPlayer();
    bool InitedPlayer() const { return _initedPlayer; }
    void Dispose() override;

protected:
    void OnInit() override;
    void OnShow() override { _time = 0; }
    void OnNativeReturn() override { Leave(); }
    void OnConfirmButtonClick() override;
    void OnBackgroundButtonClick() override { Leave(); }
    void Update() override;

private:
    void OnConnectionChange(bool hasNetwork);
    void Leave();
    // Ends the battle's hold on the dialog and returns to the lobby when a scene is current.
    void ReleasePlayer();
    void SetConfirmVisible(bool visible);

    bool _initedPlayer = false;
    bool _isConnect = true;
    double _time = 0;
    engine::Connection _connectionChange;
};

// The terms of use, with a link from the packaged tips document.
class LicenseDialogController : public ModalDialogController {
public:
    engine::Button* GoToButton = nullptr;  // non-owning, provided by the scene
    engine::Label* Text = nullptr;          // non-owning, provided by the scene
    engine::Event<> OnConfirm;

    const std::string& LicenseUrl() const { return _licenseURL; }
    void Dispose() override;

protected:
    void OnInit() override;
    void Localize() override;
    void OnNativeReturn() override {}
    void OnConfirmButtonClick() override;
    void OnBackgroundButtonClick() override {}

private:
    std::string _licenseURL;
    std::string _licenseText;
    engine::Connection _languageConnection;
    engine::Connection _goToConnection;
};

// What is new in this version. The body comes from a server and is shown as plain text.
class PatchNoteDialogContoller : public ModalDialogController {
public:
    static constexpr const char* TitleTerm = "ui_patch_note_dialog_title";

    engine::Button* GoToHomeButton = nullptr;  // non-owning, provided by the scene
    engine::Label* Title = nullptr;             // non-owning, provided by the scene
    engine::Label* Text = nullptr;              // non-owning, provided by the scene
    // Not emptied by a confirm; Dispose empties it.
    engine::Event<> OnConfirm;

    void SetDevBlogUrl(std::string url) { _devBlogURL = std::move(url); }
    void SetText(const std::string& text);
    void Dispose() override;

protected:
    void OnInit() override;
    void OnNativeReturn() override {}
    void OnConfirmButtonClick() override;
    void OnBackgroundButtonClick() override {}

private:
    void RenderTitle();

    std::string _devBlogURL;
    engine::Connection _languageConnection;
    engine::Connection _goToConnection;
};

// This version may not run any more: confirm opens the store page and quits.
class UpdateGameDialogController : public ModalDialogController {
public:
    static constexpr const char* StorePath = "/store/apps/details";
    static constexpr const char* PackageId = "velmora.wildrun.outlands";

    const std::string& Url() const { return _URL; }

protected:
    void OnInit() override;
    void OnNativeReturn() override {}
    void OnConfirmButtonClick() override;
    void OnBackgroundButtonClick() override {}

private:
    std::string _URL;
};

// The device falls short of what the game needs; the player may ask not to be told again.
class SystemRequirementsDialogController : public ModalDialogController {
public:
    engine::Label* Text = nullptr;                // non-owning, provided by the scene
    engine::Button* CheckBox = nullptr;           // non-owning, provided by the scene
    engine::GameObject* ChackBoxItem = nullptr;  // non-owning: the check mark
    // With whether the don't-show-again mark is shown.
    engine::Event<bool> OnConfirm;

    bool Validate() const;
    void Dispose() override;

protected:
    void OnInit() override;
    void OnNativeReturn() override {}
    void OnConfirmButtonClick() override;
    void OnBackgroundButtonClick() override {}

private:
    engine::Connection _checkBoxConnection;
};

}  // namespace game
