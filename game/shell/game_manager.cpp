/*
 * Runs the life cycle of the game shell and gives the rest of the game access to its services. The
 * constructor fills in defaults, Awake sets up the application, the saved quality, the language
 * and the tips, Start begins the loading chain if asked to, and Update drives the clock, the
 * engine and the back key. OnDestroy undoes the subscriptions and the global pointers. Services
 * may be absent while an accessor is called: some accessors then throw, others return null, an
 * empty value or false.
 */
#include "game/shell/game_manager.h"

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/io/data_folder.h"
#include "engine/io/preference_store.h"
#include "engine/json/json.h"
#include "engine/localization/localization.h"
#include "engine/platform/application.h"
#include "engine/platform/device.h"
#include "engine/platform/native_plugin.h"
#include "engine/resources/asset_store.h"
#include "engine/resources/scene_loader.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/graphic.h"
#include "game/core/engine.h"
#include "game/core/references.h"
#include "game/rules/rule_services.h"
#include "game/shell/loading/load_manager.h"
#include "game/shell/profile/player.h"
#include "game/shell/requests/request_manager.h"
#include "game/shell/scenes/game_scene_manager.h"
#include "game/shell/services/ads_manager.h"
#include "game/shell/services/analytics_manager.h"
#include "game/shell/services/notifications_manager.h"
#include "game/shell/sound/sound_manager.h"
#include "game/ui/dialogs/modal_dialogs_manager.h"
#include "game/ui/kit/objects_cache_manager.h"

namespace game {

GameManager* GameManager::_instance = nullptr;

namespace {

// Turns a missing service into an exception that names it, instead of a null dereference. Used
// where a reference is returned and absence cannot be expressed.
template <class T>
T& Required(T* service, const char* name) {
    if (!service) throw engine::NullReferenceError(std::string("the game manager has no ") + name);
    return *service;
}

}  // namespace

// Reads the memory size from _services and not from the moved-from parameter, so _services must
// stay declared before _systemRequirementHelper. Application, localization, plugin, language and
// clock get defaults; other services, such as preferences or assets, may stay null and are checked
// at use.
GameManager::GameManager(GameManagerServices services)
    : _services(std::move(services)), _systemRequirementHelper(_services.SystemMemoryMB) {
    if (!_services.Application) _services.Application = &engine::Application::Main();
    if (!_services.Localization) _services.Localization = &engine::Localization::Main();
    if (!_services.Plugin) _services.Plugin = &engine::NativePlugin::Main();
    if (!_services.SystemLanguageNumber)
        _services.SystemLanguageNumber = [] { return engine::Device::SystemLanguageNumber(); };
    if (!_services.WallClock) _services.WallClock = [] { return game::RequestManager::GetLocalTs(); };
    _startUrls = _services.StartUrls;
}

GameManager::~GameManager() {
    if (_instance == this) _instance = nullptr;
    // Clears the global database only when it is this manager's own, so that another one installed
    // since is left alone.
    if (References::HasInstance() && _references && &References::Instance() == _references.get())
        References::SetInstance(nullptr);
}

void GameManager::Awake() {
    auto& application = *_services.Application;
    Version = 1;
    application.SetMultiTouch(true);
    application.SetTargetFrameRate(30);
    application.SetNeverSleep(true);
    _platform = engine::Device::Platform();
    _connections += application.Paused.Subscribe([this](bool paused) { Pause(paused); });
    // Closing the game keeps the profile: the save is written before the run ends.
    _connections += application.Quitting.Subscribe([this] {
        if (auto* player = GetPlayer()) player->ImportantSave();
    });

    const int quality = _services.Preferences ? _services.Preferences->GetInt("quality", 0) : 0;
    // Subscribed before the saved level is applied below, so a Selected event raised there already
    // reaches the handler. A saved number that matches none of the listed levels selects nothing.
    _connections += QualityChanged.Selected.Subscribe(
        [this](Selection<std::optional<GraphicsQuality>>&, const std::optional<GraphicsQuality>&,
               const std::optional<GraphicsQuality>& item) { QualityChangedOnSelected(item); });
    for (const auto level : {GraphicsQuality::Ultra, GraphicsQuality::High, GraphicsQuality::Low})
        if (quality == static_cast<int>(level)) QualityChanged.SetItem(level);

    if (!LogEnabled) engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    _services.Localization->SetCurrentLanguage("English");
    GetWorld().DontDestroyOnLoad(GetGameObject());
    _instance = this;
    engine::Log::Info("step 0");

    // Set first so that a missing or unreadable resource leaves this node in place and not a null
    // pointer.
    _tipsRawData = engine::RawNode::Make();
    if (_services.Assets) {
        if (const auto tips = _services.Assets->TryLoadText("Other/tips")) {
            try {
                _tipsRawData = engine::Json::ParseNode(*tips);
            } catch (const engine::Error& e) {
                engine::Log::Error(std::string("the tips resource is not a JSON object: ") + e.what());
            }
        } else {
            engine::Log::Error("the tips resource \"Other/tips\" is missing");
        }
    }
    _systemRequirementHelper.Init(this);
}

// The chain starts once every component of the first scene is awake.
void GameManager::Start() {
    // With AutoStart off nothing here begins the chain, and StartGame has to be called from
    // elsewhere.
    if (_services.AutoStart) StartGame();
}

// Lets go of what reaches back here: the handlers capture this, and RuleServices is static, so
// pointers left in it could outlive their owners. Those are reset only if this manager got far
// enough to have the database or the started services.
void GameManager::OnDestroy() {
    if (_socialServices) _socialServices->Dispose();
    _socialServices.reset();
    _connections.DisconnectAll();
    _serverTsConnection.Disconnect();
    _referencesConnection.Disconnect();
    _referencesFailedConnection.Disconnect();
    _authConnection.Disconnect();
    _unloadConnection.Disconnect();
    if (_references) {
        RuleServices::SetReferences(nullptr);
        RuleServices::SetAds(nullptr);
    }
    if (_servicesStarted) RuleServices::SetAnalytics(nullptr);
    if (_instance == this) _instance = nullptr;
}

void GameManager::QualityChangedOnSelected(std::optional<GraphicsQuality> quality) {
    // An empty selection is not saved, so the last stored level remains for the next run.
    if (!quality || !_services.Preferences) return;
    _services.Preferences->SetInt("quality", static_cast<int>(*quality));
    _services.Preferences->Save();
}

void GameManager::Update() { Step(Time().deltaTime); }

// Time stands still until loading is complete, the clock exists and there is a network, and also
// while the loading screen is up; a back key press is not read then either.
void GameManager::Step(double deltaTime) {
    if (!_loadCompleted || !_tsNow || !HasNetwork()) return;
    if (GameSceneManager && GameSceneManager->IsLoadingShow()) return;
    const double before = _tsNow->Now();
    _tsNow->Update(deltaTime);
    // The engine gets what the clock really moved, not deltaTime: if Now goes from 100.0 to 100.5
    // it gets 0.5. Both thus keep to one time even if the clock advances differently from the
    // frame.
    if (_engine) _engine->Update(_tsNow->Now() - before);
    if (_services.Input && _services.Input->ConsumeBackKeyUp() && ModalDialogsManager)
        ModalDialogsManager->HandleBackKey();
}

Player* GameManager::GetPlayer() const { return PlayersManager ? PlayersManager->Self() : nullptr; }

const engine::DataFolder& GameManager::Data() const { return Required(_services.Data, "data folder"); }
engine::AssetStore& GameManager::Assets() const { return Required(_services.Assets, "asset store"); }
engine::PreferenceStore& GameManager::Preferences() const {
    return Required(_services.Preferences, "preference store");
}

// Null while there is no sound manager, unlike the accessors built on Required, so callers have to
// check.
ISoundPlayer* GameManager::Sound() { return SoundManager; }
ISoundMutes* GameManager::SoundMutes() { return SoundManager; }
ObjectsCacheManager& GameManager::CacheManager() { return Required(_cacheManager, "object cache manager"); }
engine::Localization& GameManager::Localization() { return *_services.Localization; }
engine::Input& GameManager::Input() { return Required(_services.Input, "input"); }
engine::Event<bool>& GameManager::HasConnectionChange() {
    return Required(RequestManager, "request manager").HasConnectionChange;
}
bool GameManager::HasCurrentScene() const { return GameSceneManager && GameSceneManager->CurrentScene != nullptr; }
void GameManager::OpenUrl(const std::string& url) { _services.Application->OpenUrl(url); }
void GameManager::Quit() { _services.Application->Quit(); }

engine::SceneLoader& GameManager::Loader() { return Required(_services.Loader, "scene loader"); }
// Returns null without an asset store, so there may be no operation to wait for.
engine::AsyncOperationPtr GameManager::UnloadUnusedAssets() {
    return _services.Assets ? _services.Assets->UnloadUnusedAssets(GetWorld()) : nullptr;
}
void GameManager::ImportantChangePlayer() {
    if (PlayersManager) PlayersManager->ImportantChangePlayer();
}
// No request manager counts as no network, which also holds Step back.
bool GameManager::HasNetwork() const { return RequestManager && RequestManager->HasNetwork(); }
ILoadingScreen& GameManager::LoadingScreen() { return Required(LoadManager, "load manager"); }

// An empty result means that there is no platform service; a service that is present but not
// connected still gives a value, with its connection flag false.
std::optional<PlatformAccountInfo> GameManager::PlatformAccount() const {
    const ISocialService* service = _socialServices ? _socialServices->PlatfromService() : nullptr;
    if (!service) return std::nullopt;
    return PlatformAccountInfo{service->GetSocialId(), service->IsConnected()};
}

Rank* GameManager::PlayerRank() {
    auto* player = GetPlayer();
    return player ? &player->GetRank() : nullptr;
}

// Before the load manager exists the key is logged and null is returned, so callers must handle a
// missing sprite.
std::shared_ptr<const engine::Sprite> GameManager::GetSprite(const std::string& key) const {
    if (!LoadManager) {
        engine::Log::Error("sprite error load -> " + key);
        return nullptr;
    }
    return LoadManager->GetSprite(key);
}

std::string GameManager::PlayerUid() const {
    const auto* player = GetPlayer();
    return player ? player->Uid() : std::string();
}

const References& GameManager::GetReferences() const {
    if (!_references) throw engine::NullReferenceError("the description database is not loaded");
    return *_references;
}
game::RequestManager& GameManager::Requests() { return Required(RequestManager, "request manager"); }
ISaveManager& GameManager::PlayerSaveSource() { return Required(PlayersManager, "players manager"); }
// Does nothing without a load manager, while LoadingScreen throws in the same case.
void GameManager::ShowLoading() {
    if (LoadManager) LoadManager->Show();
}
void GameManager::HideLoading() {
    if (LoadManager) LoadManager->Hide();
}
// An error reported before analytics exists still goes to the log.
void GameManager::ReportError(const std::string& name, const std::string& message) {
    if (AnalyticsManager)
        AnalyticsManager->ReportError(name, message);
    else
        engine::Log::Error(name + ": " + message);
}

}  // namespace game
