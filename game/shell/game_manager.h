#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/event.h"
#include "engine/json/raw_node.h"
#include "engine/scene/component.h"
#include "game/core/ts_now.h"
#include "game/shell/auth/authentication_manager.h"
#include "game/shell/bridge/android_mirrel.h"
#include "game/shell/bridge/dialog_config.h"
#include "game/shell/graphics_quality.h"
#include "game/shell/loading/screen_loader_base.h"
#include "game/shell/profile/players_manager.h"
#include "game/shell/save/crypto_manager.h"
#include "game/shell/scenes/scene_host.h"
#include "game/shell/social/game_manager_social_host.h"
#include "game/shell/social/social_services.h"
#include "game/shell/startup/system_requirement_helper.h"
#include "game/ui/dialogs/dialog_model_view.h"
#include "game/ui/kit/selection.h"
#include "game/ui/ui_game_manager.h"

namespace engine {
class Application;
class AssetStore;
class DataFolder;
class IHttpClient;
class Input;
class Localization;
class NativePlugin;
class PreferenceStore;
class SceneLoader;
}  // namespace engine

namespace game {

class AdsManagerBase;
class AnalyticsManager;
class Engine;
class GameSceneManager;
class INotificationsManager;
class LoadManager;
class ModalDialogsManager;
class ObjectsCacheManager;
class References;
class RequestManager;
class SoundManager;

// The application-wide view state.
class GameManagerModelView {
public:
    DialogModelView DialogsModel;
    void Dispose() {}
};

// The platform services the game manager starts with; all non-owning and outliving it.
struct GameManagerServices {
    engine::Application* Application = nullptr;
    engine::Localization* Localization = nullptr;
    engine::Input* Input = nullptr;
    engine::PreferenceStore* Preferences = nullptr;
    const engine::DataFolder* Data = nullptr;
    engine::AssetStore* Assets = nullptr;
    engine::SceneLoader* Loader = nullptr;
    engine::NativePlugin* Plugin = nullptr;
    // The remote configuration's addresses (the configuration host is a setting).
    std::vector<std::string> StartUrls;
    // The store's web host, with scheme.
    std::string StoreHost = "https://play.google.com";
    std::function<int()> SystemMemoryMB;
    std::function<int()> SystemLanguageNumber;
    // Wall-clock seconds since 1970 UTC, for the long-pause rule. Default: the device's clock.
    std::function<double()> WallClock;
    // Runs the start-up chain when the component wakes; tests that drive pieces by hand turn it off.
    bool AutoStart = true;
};

// The root component of the first scene: every other part reaches the shell through it. Its
// managers are components of the same scene, set when the scene is built.
class GameManager : public engine::Component,
                    public IUiGameManager,
                    public ISceneHost,
                    public ILoadingHost,
                    public IProfileHost,
                    public ISaveHost,
                    public IAuthHost {
public:
    static constexpr int RequestsMax = 15;
    static constexpr double MaxAberration = 600000.0;
    static constexpr const char* ConfigPath = "static/vorx_arena_config.json";

    explicit GameManager(GameManagerServices services);
    ~GameManager() override;

    static GameManager* Instance() { return _instance; }

    bool LogEnabled = true;
    int PauseTime = 60;
    int Version = 1;
    // Unset until a level is chosen (a stored level that is none of the three leaves it unset).
    Selection<std::optional<GraphicsQuality>> QualityChanged;
    GameManagerModelView ModelView;

    // The managers, non-owning components of the first scene.
    game::AuthenticationManager* AuthenticationManager = nullptr;
    game::RequestManager* RequestManager = nullptr;
    game::GameSceneManager* GameSceneManager = nullptr;
    game::SoundManager* SoundManager = nullptr;
    game::AnalyticsManager* AnalyticsManager = nullptr;
    game::AdsManagerBase* AdsManager = nullptr;
    game::LoadManager* LoadManager = nullptr;
    game::CryptoManager* CryptoManager = nullptr;
    game::ModalDialogsManager* ModalDialogsManager = nullptr;
    game::PlayersManager* PlayersManager = nullptr;
    void SetCacheManager(ObjectsCacheManager* cacheManager) { _cacheManager = cacheManager; }
    void SetBridge(AndroidMirrel* bridge) { _bridge = bridge; }
    // Null before the profile is created.
    SocialServices* GetSocialServices() const { return _socialServices.get(); }

    // --- read by other parts
    Player* GetPlayer() const;
    bool HasReferences() const { return _references != nullptr; }
    const std::shared_ptr<game::Engine>& GetEngine() const { return _engine; }
    std::string UrlServer() const override { return _urlServer; }
    std::string UrlLoginServer() const { return _urlLoginServer; }
    std::string BattleLoginUrl() const override { return _battleLoginUrl; }
    std::string MainUrl() const override { return _mainUrl; }
    const std::string& Platform() const { return _platform; }
    bool LoadCompleted() const { return _loadCompleted; }
    int RequestsCounter() const { return _requestsCounter; }
    const engine::DataFolder& Data() const;
    engine::AssetStore& Assets() const;
    engine::PreferenceStore& Preferences() const override;
    const game::SystemRequirementHelper& SystemRequirementHelper() const { return _systemRequirementHelper; }

    // --- start-up (in chain order)
    void StartGame();
    void StartDialog();
    void Init();
    void RequestManagerInit();
    void SendStartUrl();
    void OnResponce(const std::string& text);
    void OnPatchNoteResponce(const std::string& text);
    void RequestManagerSetTs();
    void InitServerTs(double serverTime);
    void UpdateShiftTs(double serverTime);
    void LoadReferences();
    void OnLoadReferences();
    void Create(const engine::RawNodePtr& document);
    void OnGetAuthData(const std::string& uid, const std::string& auth);
    void SetUrl() override;
    void InitStartScene();
    void ShowLicenseDialog();
    void OnAlertCallback(bool positive);
    void OnAndroidPermissionCallback(const std::vector<AndroidPermissionRequestResult>& results);

    // --- pause and reload
    void Pause(bool paused);
    void ReloadProgress(const engine::RawNodePtr& document) override;
    bool IsUnloading() const { return _isUnloading; }
    // The dialog that ended start-up ("UpdateGameDialog", "MaintenanceDialog",
    // "ConnectionNotFoundDialog"); empty while none did.
    const std::string& FinalDialog() const { return _finalDialog; }

    // The per-frame step of the clock, the engine and the Back key.
    void Step(double deltaTime);

    // --- IUiGameManager
    ISoundPlayer* Sound() override;
    ObjectsCacheManager& CacheManager() override;
    DialogModelView& DialogsModel() override { return ModelView.DialogsModel; }
    engine::Localization& Localization() override;
    engine::Input& Input() override;
    engine::Event<bool>& HasConnectionChange() override;
    bool HasCurrentScene() const override;
    // The connection-lost dialog's way back to the lobby (no uid): an important save and the lobby.
    void OnGetAuthData(const std::optional<std::string>& uid, const std::string& auth) override;
    engine::RawNodePtr TipsRawData() const override { return _tipsRawData; }
    void OpenUrl(const std::string& url) override;
    void Quit() override;
    std::string AppVersion() const override { return std::to_string(Version); }
    std::string StoreHost() const override { return _services.StoreHost; }
    const ISystemRequirements& SystemRequirements() const override { return _systemRequirementHelper; }
    ISoundMutes* SoundMutes() override;
    Selection<std::optional<GraphicsQuality>>& QualitySelection() override { return QualityChanged; }
    std::optional<PlatformAccountInfo> PlatformAccount() const override;
    Rank* PlayerRank() override;
    std::shared_ptr<const engine::Sprite> GetSprite(const std::string& key) const override;

    // --- ISceneHost
    GameManager* Manager() override { return this; }
    engine::Component& RoutineOwner() override { return *this; }
    engine::World& SceneWorld() override { return GetWorld(); }
    engine::SceneLoader& Loader() override;
    engine::AsyncOperationPtr UnloadUnusedAssets() override;
    void ImportantChangePlayer() override;
    bool HasNetwork() const override;
    ILoadingScreen& LoadingScreen() override;

    // --- ILoadingHost
    std::string PlayerUid() const override;

    // --- IProfileHost, ISaveHost, IAuthHost
    const game::References& GetReferences() const override;
    const ITsNow* Clock() const override { return _tsNow.get(); }
    const engine::DataFolder& SaveFolder() const override { return Data(); }
    double Now() const override { return _tsNow ? _tsNow->Now() : 0.0; }
    game::RequestManager& Requests() override;
    ISaveManager& PlayerSaveSource() override;
    void ShowLoading() override;
    void HideLoading() override;
    void ReportError(const std::string& name, const std::string& message) override;
    Player* AuthPlayer() override { return GetPlayer(); }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void QualityChangedOnSelected(std::optional<GraphicsQuality> quality);
    void ShowGetPermissionDialog();
    void ShowChangeAndroidSettingsDialog();
    void ShowAlert(const std::string& state, const std::string& positiveTerm);
    void GameSceneManagerOnOnUnloadScene();
    void ReloadManagers();
    void StartServices();
    void OnError(const std::string& error);
    void ShowSystemDialog(ModalDialogController* dialog, const char* name);
    void EndStartUp(const std::string& reason);
    // The version entry of a readable configuration: the checks, the addresses, the ads flag.
    void ReadConfiguration(const engine::RawNodePtr& document);
    std::string Translate(const std::string& term) const;
    template <class T>
    static const T& PickRandom(const std::vector<T>& items);

    static GameManager* _instance;

    GameManagerServices _services;
    ObjectsCacheManager* _cacheManager = nullptr;  // non-owning, like the managers
    AndroidMirrel* _bridge = nullptr;              // non-owning: the bridge lives for the whole run
    std::unique_ptr<game::References> _references;
    std::shared_ptr<game::Engine> _engine;
    std::string _urlServer;
    std::string _urlLoginServer;
    std::string _battleLoginUrl;
    engine::RawNodePtr _tipsRawData;
    std::shared_ptr<game::TsNow> _tsNow;
    std::string _battleUrl;
    std::string _mainUrl;
    std::vector<std::string> _startUrls;
    bool _loadCompleted = false;
    double _pauseStartTs = 0;
    bool _pauseRecorded = false;
    std::vector<std::string> _referenceUrls;
    engine::RawNodePtr _reloadData;
    bool _isUnloading = false;
    std::string _platform;
    std::unique_ptr<INotificationsManager> _notificationsManager;
    std::optional<DialogConfig> _dialogConfig;
    std::string _dialogState;
    game::SystemRequirementHelper _systemRequirementHelper;
    std::vector<std::int64_t> _dataCrc;
    std::vector<std::string> _pingUrls;
    std::vector<std::string> _crcPathCheck;
    int _requestsCounter = 0;
    bool _initDone = false;
    bool _servicesStarted = false;
    std::string _finalDialog;
    // The social services of the current profile, made anew with it.
    std::unique_ptr<GameManagerSocialHost> _socialHost;
    std::unique_ptr<SocialServices> _socialServices;

    engine::Connection _serverTsConnection;
    engine::Connection _referencesConnection;
    engine::Connection _referencesFailedConnection;
    engine::Connection _authConnection;
    engine::Connection _unloadConnection;
    engine::Connections _connections;
};

}  // namespace game
