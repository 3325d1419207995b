// The start-up chain of the game manager, from the storage permission to the lobby, with pause,
// resume and the progress reload.
#include <algorithm>

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/io/preference_store.h"
#include "engine/json/json.h"
#include "engine/localization/localization.h"
#include "engine/platform/application.h"
#include "engine/resources/asset_store.h"
#include "game/core/engine.h"
#include "game/core/factory_manager.h"
#include "game/core/references.h"
#include "game/rules/rule_services.h"
#include "game/shell/game_manager.h"
#include "game/shell/loading/load_manager.h"
#include "game/shell/requests/request_manager.h"
#include "game/shell/scenes/battle_scene_controller.h"
#include "game/shell/scenes/game_scene_manager.h"
#include "game/shell/services/ads_manager.h"
#include "game/shell/services/analytics_manager.h"
#include "game/shell/services/notifications_manager.h"
#include "game/shell/startup/startup_content.h"
#include "game/shell/sound/sound_manager.h"
#include "game/ui/dialogs/modal_dialogs_manager.h"
#include "game/ui/kit/objects_cache_manager.h"

namespace game {
namespace {

constexpr const char* WritePermission = AndroidMirrelPermissions::Permissions::WRITE_EXTERNAL_STORAGE;
constexpr const char* ReadPermission = AndroidMirrelPermissions::Permissions::READ_EXTERNAL_STORAGE;

template <class T>
T& Required(T* service, const char* name) {
    if (!service) throw engine::NullReferenceError(std::string("the game manager has no ") + name);
    return *service;
}

bool Contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// A non-owning view for the process-wide rule services: the game manager outlives their use.
template <class T, class U>
std::shared_ptr<const T> Unowned(const U* object) {
    // The aliasing constructor with an empty owner gives a pointer that counts no references and
    // never deletes, so holding it does not keep the object alive.
    return std::shared_ptr<const T>(std::shared_ptr<const void>(), object);
}

}  // namespace

// The list must not be empty, as there would be no index to pick, so callers test for that first.
// The result refers into the list and must not outlive it; assigning it to a member, as with the
// battle address, makes a copy.
template <class T>
const T& GameManager::PickRandom(const std::vector<T>& items) {
    return items[static_cast<std::size_t>(engine::Random::Range(0, static_cast<std::int32_t>(items.size())))];
}

std::string GameManager::Translate(const std::string& term) const { return _services.Localization->Translate(term); }

// Schedules no next step, so callers return straight after it and start-up rests here. The name is
// recorded before the null test, so the outcome is known even when the dialog is missing.
void GameManager::ShowSystemDialog(ModalDialogController* dialog, const char* name) {
    _finalDialog = name;
    engine::Log::Warning(std::string("start-up ends in ") + name);
    if (dialog)
        dialog->Show();
    else
        engine::Log::Error(std::string("the dialog ") + name + " is missing");
}

// A start-up that cannot go on (content or configuration the game cannot use) says so in a
// dialog rather than waiting for ever.
void GameManager::EndStartUp(const std::string& reason) {
    engine::Log::Error("start-up cannot go on: " + reason);
    ShowSystemDialog(ModalDialogsManager ? ModalDialogsManager->ConnectionNotFoundDialog : nullptr,
                     "ConnectionNotFoundDialog");
}

// The pump calls the error handler after every finish; only a failure has a text to log.
void GameManager::OnError(const std::string& error) {
    if (!error.empty()) engine::Log::Info("error" + error);
}

// --- permission

void GameManager::StartGame() {
    _connections += AndroidMirrel::OnAlertCallback.Subscribe([this](bool positive) { OnAlertCallback(positive); });
    _connections += AndroidMirrel::OnAndroidPermissionCallback.Subscribe(
        [this](const std::vector<AndroidPermissionRequestResult>& results) { OnAndroidPermissionCallback(results); });
    StartDialog();
}

// The permission check runs at the start, after the system's permission answer and on a resume
// from the app settings. Each time it either shows one alert and stops or, with the permission
// granted and no profile yet, goes on to Init.
void GameManager::StartDialog() {
    engine::Log::Info("StartDialog");
    if (!_bridge) _bridge = &AndroidMirrel::Instance(GetWorld(), *_services.Plugin);
    const auto status = _bridge->GetAndroidPermissionStatus(WritePermission);
    if (status != AndroidMirrelPermissions::StatusResponse::PERMISSION_RESPONSE_GRANTED) {
        // The platform's rationale flag chooses the way to ask: true leads to an alert that
        // requests the permission, false to one that sends the player to the app settings.
        if (_bridge->GetAndroidShouldShowPermissionRationale(WritePermission))
            ShowGetPermissionDialog();
        else
            ShowChangeAndroidSettingsDialog();
        return;
    }
    if (!GetPlayer()) Init();
}

// The state is kept in two places for two purposes. _dialogConfig stands for an alert still
// waiting for its answer and is cleared by a positive one; _dialogState stays, so a later callback
// can tell which alert was agreed to. An empty config with "write_permission_2" makes the next
// resume check the permission again.
void GameManager::ShowAlert(const std::string& state, const std::string& positiveTerm) {
    _dialogConfig = DialogConfig(state, Translate("permission_dialog_title"), Translate("permission_dialog_message"),
                                 Translate(positiveTerm), Translate("permission_dialog_exit_button_label"));
    _dialogState = state;
    _bridge->ShowNativeAlert(*_dialogConfig);
}

void GameManager::ShowGetPermissionDialog() { ShowAlert("write_permission_1", "permission_dialog_ok_button_label"); }

void GameManager::ShowChangeAndroidSettingsDialog() {
    ShowAlert("write_permission_2", "permission_dialog_settings_button_label");
}

void GameManager::OnAlertCallback(bool positive) {
    if (!_dialogConfig || _dialogConfig->state.empty()) return;
    const auto state = _dialogConfig->state;
    if (state == "write_permission_1") {
        if (!positive) return Quit();
        // Cleared before the request goes out: the permission callback acts only when no alert is
        // open, so a config left in place would make it drop the answer.
        _dialogConfig.reset();
        _bridge->RequestAndroidPermissions({WritePermission, ReadPermission});
    } else if (state == "write_permission_2") {
        if (!positive) return Quit();
        _dialogConfig.reset();
        _bridge->GotoAppSettings();
    }
}

// The results are not read; the check asks the platform again, so a refusal leads back to an alert
// and a grant leads on to Init.
void GameManager::OnAndroidPermissionCallback(const std::vector<AndroidPermissionRequestResult>&) {
    if (!_dialogConfig && _dialogState == "write_permission_1") StartDialog();
}

// --- configuration

void GameManager::Init() {
    // A resume or a permission answer may re-run the check while the first start-up is still on its
    // way; the managers must be set up once.
    if (_initDone) return;
    _initDone = true;
    engine::Log::Info("init");
    _dialogConfig.reset();
    FactoryManager::Init();
    if (AdsManager) AdsManager->Init(this);
    if (SoundManager) SoundManager->Init(this);
    if (ModalDialogsManager) ModalDialogsManager->Init(*this);

    // Three things let start-up go straight on: no requirements dialog, a device that passes
    // Validate, or a stored wish not to be asked again. Validate still runs when that wish is
    // stored, because it is tested first.
    auto* requirements = ModalDialogsManager ? ModalDialogsManager->SystemRequirementsDialogController : nullptr;
    const bool skipRequirements =
        _services.Preferences && _services.Preferences->GetInt("system_requirements_dialog", 0) > 0;
    if (!requirements || requirements->Validate() || skipRequirements) {
        RequestManagerInit();
    } else {
        // The handler has to disconnect the very connection that Subscribe returns, which does not
        // exist yet when the lambda is made. A shared slot filled afterwards solves this, so a
        // second confirm cannot start the requests twice.
        auto connection = std::make_shared<engine::Connection>();
        *connection = requirements->OnConfirm.Subscribe([this, connection](bool dontShowAgain) {
            connection->Disconnect();
            if (dontShowAgain && _services.Preferences) {
                _services.Preferences->SetInt("system_requirements_dialog", 1);
                _services.Preferences->Save();
            }
            RequestManagerInit();
        });
        requirements->Show();
    }

    // Reached without waiting for the requirements dialog, so notifications are set up while the
    // player may still be reading it.
    _notificationsManager = std::make_unique<AndroidNotificationsManager>(engine::NotificationsSdk::Main(),
                                                                          *_services.Localization);
    _notificationsManager->Init();
}

void GameManager::RequestManagerInit() {
    engine::Log::Info("CurrentLanguage: " + _services.Localization->CurrentLanguage());
    Requests().Init(this);
    engine::Log::Info("step 1");
    SendStartUrl();
}

// Asks a random start address for the configuration and is called again after each unusable reply.
// The counter is tested before it rises: from 0 with a RequestsMax of 3, the calls at 0, 1, 2 and
// 3 send a request and the fifth shows the dialog. Each try picks afresh, so an address may come
// up twice.
void GameManager::SendStartUrl() {
    engine::Log::Info("step 2");
    if (_requestsCounter > RequestsMax || _startUrls.empty()) {
        ShowSystemDialog(ModalDialogsManager ? ModalDialogsManager->ConnectionNotFoundDialog : nullptr,
                         "ConnectionNotFoundDialog");
        return;
    }
    ++_requestsCounter;
    Requests().SendGetWWWRequest(
        0, PickRandom(_startUrls), "", {}, [this](const std::string& text) { OnResponce(text); },
        [this](const std::string& error) { OnError(error); }, true);
}

// An empty reply and one that does not parse count as the same failure and go back to
// SendStartUrl. A document that parses is not asked for again: the counter returns to 0, and a
// fault in its content ends start-up.
void GameManager::OnResponce(const std::string& text) {
    engine::Log::Info("step 3");
    RawNodePtr document;
    if (!text.empty()) {
        try {
            document = engine::Json::ParseNode(text);
        } catch (const engine::Error&) {
            document = nullptr;
        }
    }
    if (!document) {
        SendStartUrl();
        return;
    }
    _requestsCounter = 0;
    try {
        ReadConfiguration(document);
    } catch (const std::exception& e) {
        // A list of the wrong JSON type, a flag that is not one: the configuration is unusable.
        EndStartUp(std::string("the remote configuration cannot be read: ") + e.what());
    }
}

// Checks the entry for this version in a fixed order: platform support, maintenance, the addresses
// start-up cannot do without, and the patch note last. The first check that fails ends start-up,
// and fields read before it stay set. A list of the wrong type throws out of here to the handler
// in OnResponce.
void GameManager::ReadConfiguration(const engine::RawNodePtr& document) {
    RawNodePtr entry;
    try {
        const auto versions = TryGetNode(document, "versions");
        // Entries are keyed by the version number as text: version 12 looks up "12". No match, or
        // a node that cannot be read, leaves the entry null and so leads to the update dialog.
        entry = versions ? TryGetNode(versions, std::to_string(Version)) : nullptr;
    } catch (const engine::Error&) {
        entry = nullptr;
    }
    auto* dialogs = ModalDialogsManager;
    if (!entry || entry->Size() == 0 || !Contains(GetStringList(entry, "platform"), _platform)) {
        ShowSystemDialog(dialogs ? dialogs->UpdateGameDialogController : nullptr, "UpdateGameDialog");
        return;
    }
    if (Contains(GetStringList(entry, "maintenance"), _platform)) {
        ShowSystemDialog(dialogs ? dialogs->MaintenanceDialog : nullptr, "MaintenanceDialog");
        return;
    }
    const auto battleUrls = GetStringList(entry, "battle_url");
    if (battleUrls.empty()) return EndStartUp("the remote configuration has no \"battle_url\"");
    _battleUrl = PickRandom(battleUrls);
    const auto mainUrls = GetStringList(entry, "main_url");
    if (mainUrls.empty()) return EndStartUp("the remote configuration has no \"main_url\"");
    _mainUrl = PickRandom(mainUrls);
    _battleLoginUrl = _battleUrl + "1/";
    _dataCrc = GetLongList(entry, "data_crc");
    _pingUrls = GetStringList(entry, "ping_urls");
    if (_pingUrls.empty()) return EndStartUp("the remote configuration has no \"ping_urls\"");
    const auto adsLang = GetIntList(entry, "ads_lang");
    // An empty list turns ads on for every language; otherwise the system language's number must
    // be in it. With 1 and 3 listed, language 2 gets no ads.
    const bool adsOn = adsLang.empty() ||
                       std::find(adsLang.begin(), adsLang.end(), _services.SystemLanguageNumber()) != adsLang.end();
    if (AdsManager) AdsManager->SetEnable(adsOn);
    _referenceUrls = GetStringList(entry, "reference_urls");
    if (_referenceUrls.empty()) return EndStartUp("the remote configuration has no \"reference_urls\"");
    engine::Log::Info("step 4");

    const bool showPatchNote = GetBool(entry, "show_patch_note", true);
    const int seenPatchNote = _services.Preferences ? _services.Preferences->GetInt("patch_note", 0) : 0;
    _crcPathCheck = GetStringList(entry, "crc_path");
    // The stored number is the version whose note was last confirmed, or at which the license was
    // accepted. With Version 12, a stored 12 skips the note and a stored 11 shows it, unless the
    // configuration turns it off.
    if (seenPatchNote >= Version || !showPatchNote) {
        RequestManagerSetTs();
        return;
    }
    const auto patchNoteUrls = GetStringList(entry, "patch_note_urls");
    if (patchNoteUrls.empty()) {
        engine::Log::Warning("no patch note address; the patch note is skipped");
        RequestManagerSetTs();
        return;
    }
    const auto& url = PickRandom(patchNoteUrls);
    engine::Log::Info("patch note url: " + url);
    Requests().SendGetWWWRequest(
        0, url, "", {}, [this](const std::string& reply) { OnPatchNoteResponce(reply); },
        [this](const std::string& error) { OnError(error); }, true);
}

// The note is optional: a bad reply or a missing dialog skips it. Each path leads to
// RequestManagerSetTs, but with a dialog on screen only after the player confirms.
void GameManager::OnPatchNoteResponce(const std::string& text) {
    engine::Log::Info("patch note result: " + text);
    RawNodePtr note;
    if (!text.empty()) {
        try {
            note = engine::Json::ParseNode(text);
        } catch (const engine::Error&) {
            note = nullptr;
        }
    }
    // A failed download must not hold start-up: the patch note is skipped.
    if (!note) {
        engine::Log::Warning("the patch note could not be read; it is skipped");
        RequestManagerSetTs();
        return;
    }
    const auto& current = _services.Localization->CurrentLanguage();
    // The note maps language names to texts. A current language without an entry falls back to
    // English, and if that is missing too the text is empty.
    const std::string language = note->Find(current) ? current : std::string("English");
    const auto noteText = GetString(note, language, "");
    engine::Log::Info("patch note currentLanguage: " + language);
    engine::Log::Info("patch note text: " + noteText);
    auto* dialog = ModalDialogsManager ? ModalDialogsManager->PatchNoteDialogContoller : nullptr;
    if (!dialog) {
        RequestManagerSetTs();
        return;
    }
    dialog->SetText(noteText);
    auto connection = std::make_shared<engine::Connection>();
    *connection = dialog->OnConfirm.Subscribe([this, connection] {
        connection->Disconnect();
        if (_services.Preferences) {
            // Stored on confirm and not on show, so a player who quits with the dialog open gets
            // the note again.
            _services.Preferences->SetInt("patch_note", Version);
            _services.Preferences->Save();
        }
        RequestManagerSetTs();
    });
    dialog->Show();
}

// Holds the content load back until the first server time arrives. The handler is connected before
// the ping addresses are set, so an early answer is not missed, and dropping the old connection
// first keeps a single handler.
void GameManager::RequestManagerSetTs() {
    _serverTsConnection.Disconnect();
    _serverTsConnection = Requests().OnUpdateServerTs.Subscribe([this](double time) { InitServerTs(time); });
    Requests().SetTsUrl(_pingUrls, "");
}

void GameManager::InitServerTs(double serverTime) {
    engine::Log::Info("step 5");
    _serverTsConnection.Disconnect();
    // The same event gets another handler: the first time builds the clock and starts the content
    // load, later ones only correct the clock. Without the swap each new server time would load
    // the content again.
    _serverTsConnection = Requests().OnUpdateServerTs.Subscribe([this](double time) { UpdateShiftTs(time); });
    // The rules share this one clock object, so a later Sync in UpdateShiftTs reaches them without
    // installing it again.
    _tsNow = std::make_shared<game::TsNow>(serverTime, MaxAberration);
    RuleServices::SetClock(_tsNow);
    LoadReferences();
}

void GameManager::UpdateShiftTs(double serverTime) {
    if (_tsNow) _tsNow->Sync(serverTime);
}

// --- content, profile, login

void GameManager::LoadReferences() {
    auto* assets = _services.Assets;
    _references = std::make_unique<game::References>(Requests(), [assets](std::string_view path) {
        const auto text = assets ? assets->TryLoadText(path) : nullptr;
        return text ? *text : std::string();
    });
    References::SetInstance(_references.get());
    _referencesConnection = _references->OnLoad().Subscribe([this] { OnLoadReferences(); });
    _referencesFailedConnection = _references->OnLoadFailed().Subscribe([this](const ContentError& error) {
        EndStartUp(std::string("the content document cannot be opened: ") + error.what());
    });
    // A failure can arrive through the event above or as an exception from Load itself; both end
    // in the same dialog.
    try {
        _references->Load(_referenceUrls);
    } catch (const std::exception& e) {
        EndStartUp(std::string("the content cannot be loaded: ") + e.what());
    }
}

void GameManager::OnLoadReferences() {
    engine::Log::Info("step 6");
    _referencesConnection.Disconnect();
    _referencesFailedConnection.Disconnect();
    RuleServices::SetReferences(Unowned<IRuleReferences>(_references.get()));
    if (AdsManager) RuleServices::SetAds(Unowned<IAdsAvailability>(AdsManager));
    engine::RawNodePtr document;
    try {
        // The sections start-up reads raw are checked before anything is built from them.
        CheckStartupContent(*_references);
        Required(GameSceneManager, "scene manager").Init(this);
        auto& save = Required(CryptoManager, "save storage");
        // The host is set before Init, and the save is read last because GetData takes the loaded
        // references. A fault in these steps ends start-up before Create is reached.
        save.SetHost(this);
        save.Init(this);
        document = save.GetData(*_references);
    } catch (const std::exception& e) {
        EndStartUp(std::string("the content document cannot be opened: ") + e.what());
        return;
    }
    Create(document);
}

// Builds the profile and what depends on it, at start-up and again after a progress reload, so its
// steps have to bear repeating: social services are built only when absent, and the login
// connection is replaced. It ends by asking for the login data, and the answer goes on to
// OnGetAuthData.
void GameManager::Create(const engine::RawNodePtr& document) {
    _engine = std::make_shared<game::Engine>();
    auto& players = Required(PlayersManager, "players manager");
    players.SetHost(this);
    try {
        players.Init(this, document ? TryGetNode(document, "player") : engine::RawNode::Make());
    } catch (const std::exception& e) {
        // A reloaded copy that does not build leaves the profile as it was, and the game goes on
        // with it; without one there is nothing to go on with.
        if (!GetPlayer()) return EndStartUp(std::string("the profile cannot be built: ") + e.what());
        engine::Log::Error(std::string("the reloaded profile does not build; the current one stays: ") + e.what());
    }
    SetUrl();
    Required(CryptoManager, "save storage").SetSaveManagers();
    if (!_socialServices) {
        _socialHost = std::make_unique<GameManagerSocialHost>(*this, _bridge);
        _socialServices = std::make_unique<SocialServices>(*_socialHost);
    }
    if (_cacheManager) _cacheManager->Init(*this);
    if (LoadManager) LoadManager->Init(this);
    auto& auth = Required(AuthenticationManager, "authentication manager");
    auth.Init(this);
    _authConnection.Disconnect();
    _authConnection = auth.OnGetAuthData.Subscribe(
        [this](const std::string& uid, const std::string& authKey) { OnGetAuthData(uid, authKey); });
    auth.GetAuthData();
}

void GameManager::StartServices() {
    // The connection-lost dialog comes back through the login-finished step; the services of this
    // profile are already running then.
    if (_servicesStarted) return;
    _servicesStarted = true;
    if (AnalyticsManager) {
        AnalyticsManager->Init(this);
        RuleServices::SetAnalytics(std::shared_ptr<IRuleAnalytics>(std::shared_ptr<void>(), AnalyticsManager));
    }
    if (_socialServices) _socialServices->Init();
}

void GameManager::OnGetAuthData(const std::string&, const std::string&) {
    engine::Log::Info("step 7");
    // The profile is saved and its services run before the lobby is asked for. _loadCompleted
    // comes last: it is what allows Pause to switch to the lobby, which must not happen in the
    // middle of start-up.
    if (auto* player = GetPlayer()) player->ImportantSave();
    StartServices();
    InitStartScene();
    _loadCompleted = true;
}

void GameManager::OnGetAuthData(const std::optional<std::string>& uid, const std::string& auth) {
    OnGetAuthData(uid.value_or(std::string()), auth);
}

// Without a profile or a uid both addresses keep their old values. The parts are joined as they
// are, so the base must already end in a slash: "m/" with uid "7" and auth "k" gives "m/7/k".
void GameManager::SetUrl() {
    const auto* player = GetPlayer();
    if (!player || player->Uid().empty()) return;
    _urlServer = _mainUrl + player->Uid() + "/" + player->Auth();
    _urlLoginServer = _battleUrl + player->Uid() + "/" + player->Auth();
}

void GameManager::InitStartScene() { Required(GameSceneManager, "scene manager").SwitchLevel("lobby"); }

// Goes on to the requests at once when the license was accepted before or there is no dialog to
// show. Accepting also stores the current version as the seen patch note, so ReadConfiguration
// does not show that note right after the license.
void GameManager::ShowLicenseDialog() {
    auto& preferences = Preferences();
    if (preferences.GetInt("license", 0) > 0) {
        RequestManagerInit();
        return;
    }
    auto* dialog = ModalDialogsManager ? ModalDialogsManager->LicenseDialogController : nullptr;
    if (!dialog) {
        RequestManagerInit();
        return;
    }
    auto connection = std::make_shared<engine::Connection>();
    *connection = dialog->OnConfirm.Subscribe([this, connection] {
        connection->Disconnect();
        Preferences().SetInt("license", 1);
        Preferences().SetInt("patch_note", Version);
        Preferences().Save();
        RequestManagerInit();
    });
    dialog->Show();
}

// --- pause and reload

void GameManager::Pause(bool paused) {
    // The settings alert was accepted and the player is back, so the permission may have changed.
    if (!paused && !_dialogConfig && _dialogState == "write_permission_2") StartDialog();
    if (!GetPlayer()) return;
    const double now = _services.WallClock();
    if (paused) {
        _pauseStartTs = now;
        _pauseRecorded = true;
    } else if (_pauseRecorded) {
        // A resume without a pause before it (a desktop focus event) measures nothing.
        _pauseRecorded = false;
        const double gap = now - _pauseStartTs;
        // A negative gap means the wall clock was set back during the pause, so the real length is
        // unknown and counts as too long. Paused at 100 and resumed at 90, the gap is -10 and the
        // game returns to the lobby.
        if ((gap < 0 || gap > PauseTime) && _loadCompleted) {
            auto* scene = GameSceneManager ? GameSceneManager->CurrentScene.get() : nullptr;
            if (auto* battle = scene ? dynamic_cast<BattleSceneController*>(scene->SceneController()) : nullptr)
                battle->DetachBattleSystems();
            InitStartScene();
        }
    }
    if (_notificationsManager) _notificationsManager->OnPause(paused);
}

// Replaces the running profile in two halves: the scene is unloaded first, and the unload event
// does the rest, so the managers are not disposed under a live scene. A call while an unload is
// under way is dropped together with its document.
void GameManager::ReloadProgress(const engine::RawNodePtr& document) {
    if (_isUnloading) return;
    _isUnloading = true;
    _reloadData = document;
    auto& scenes = Required(GameSceneManager, "scene manager");
    _unloadConnection.Disconnect();
    _unloadConnection = scenes.OnUnloadScene.Subscribe([this] { GameSceneManagerOnOnUnloadScene(); });
    scenes.UnloadScene();
}

void GameManager::GameSceneManagerOnOnUnloadScene() {
    _unloadConnection.Disconnect();
    ReloadManagers();
    Required(CryptoManager, "save storage").Init(this);
    // The document is taken out of the member and the flag cleared before Create, so a reload
    // asked for while the profile is being built is accepted with its own document.
    auto document = std::exchange(_reloadData, nullptr);
    _isUnloading = false;
    Create(document);
}

// Clears the state tied to the old profile so that Create can set it up anew; the references and
// the server clock stay. Routines and the login connection go first, so that a late answer does
// not reach managers already disposed.
void GameManager::ReloadManagers() {
    StopAllRoutines();
    _authConnection.Disconnect();
    if (AuthenticationManager) AuthenticationManager->Dispose();
    if (AnalyticsManager) {
        // The rules hold this manager without owning it, so their pointer is taken away before the
        // manager is disposed.
        RuleServices::SetAnalytics(nullptr);
        AnalyticsManager->Dispose();
    }
    if (_cacheManager) _cacheManager->Dispose();
    if (LoadManager) LoadManager->Dispose();
    if (CryptoManager) CryptoManager->Dispose();
    if (_socialServices) _socialServices->Dispose();
    _socialServices.reset();
    if (PlayersManager) PlayersManager->Dispose();
    if (AdsManager) AdsManager->Dispose();
    _servicesStarted = false;
}

}  // namespace game
