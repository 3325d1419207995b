/*
 * Builds one complete device for the social tests. Device creates the shell's managers as
 * components and is also their host, so what they ask for comes from its own members, while
 * reloads, loads and errors are noted for the tests. Frame and Run advance frame time; the clock
 * behind Now is separate and is not moved by them. The constructor leaves the social services out:
 * StartSocial makes them once an account, SDK state and preferences are in place.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/http/curl_http_client.h"
#include "engine/io/data_folder.h"
#include "engine/io/preference_store.h"
#include "engine/json/json.h"
#include "engine/platform/game_services_sdk.h"
#include "engine/platform/native_plugin.h"
#include "engine/platform/social_network_sdk.h"
#include "engine/scene/world.h"
#include "game/core/factory_manager.h"
#include "game/core/references.h"
#include "game/shell/auth/authentication_manager.h"
#include "game/shell/bridge/android_mirrel.h"
#include "game/shell/profile/players_manager.h"
#include "game/shell/requests/request_manager.h"
#include "game/shell/save/crypto_manager.h"
#include "game/shell/social/social_host.h"
#include "game/shell/social/social_services.h"
#include "game/ui/dialogs/dialog_prefabs.h"
#include "game/ui/dialogs/modal_dialogs_manager.h"
#include "tests/game/shell/save/save_test_support.h"
#include "tests/game/ui/ui_fixture.h"

namespace game::testing {

// SignIn uses the id and code by default, and the server tests look the same pair up, so both
// sides have to agree.
constexpr const char* PlayerId = "g-1001";
constexpr const char* PlayerName = "Runner";
constexpr const char* PlayerCode = "code-1001";

// One device: the shell's managers on one object of a world stepped by hand, its own data folder
// and preferences, the system dialogs, the native bridge and its own SDK stand-ins.
struct Device : ISaveHost, IProfileHost, IAuthHost, ISocialHost {
    explicit Device(engine::IHttpClient& http, const std::string& name = "device")
        : scratch(name),
          folder(scratch.path / "data"),
          preferences(scratch.path / "preferences.json"),
          world(std::make_unique<engine::World>()),
          ui(*world),
          object(world->CreateGameObject("shell")),
          pump(object.AddComponent<RequestManager>()),
          players(object.AddComponent<PlayersManager>()),
          crypto(object.AddComponent<CryptoManager>()),
          auth(object.AddComponent<AuthenticationManager>()),
          bridge(object.AddComponent<AndroidMirrel>(plugin)),
          references(pump, [](std::string_view) { return std::string(); }) {
        FactoryManager::Init();
        LoadContent(references, "content.json");
        // The HTTP client and the hosts are set before the Init calls that may reach for them.
        // Crypto comes before players because the player's saved node is read through it.
        pump.SetHttpClient(&http);
        pump.Init(nullptr);
        players.SetHost(this);
        crypto.SetHost(this);
        auth.Init(*this);
        dialogs = &DialogPrefabs::BuildSystemDialogs(object);
        // One step of zero length between building the dialogs and their Init: the world runs
        // once, no time passes.
        Frame(0);
        dialogs->Init(ui);
        crypto.Init(nullptr);
        players.Init(nullptr, TryGetNode(crypto.GetData(references), "player"));
        crypto.SetSaveManagers();
    }
    ~Device() override {
        // Null when StartSocial was never called. The services go while the managers and dialogs
        // they use still exist.
        if (social) social->Dispose();
        social.reset();
        crypto.Dispose();
        // The views go before the fake game manager they point at.
        world.reset();
    }

    // A signed-in game-services account on this device.
    void SignIn(const std::string& id = PlayerId, const std::string& code = PlayerCode) {
        // Sets the signed-in state directly, so the silent sign-in counter stays at 0 and the
        // services find the SDK already initialised.
        games.SetAccount(engine::GameServicesSdk::Account{id, PlayerName, code});
        games.InitializeInstance({});
        games.SetSignedIn(true);
    }
    void StartSocial() {
        // A second call acts as a restart: new services on the same preferences and SDKs. The new
        // registry is built before the old one is released, so the caller disposes the old one
        // first.
        social = std::make_unique<SocialServices>(*this, SocialSdks{&network, &games});
        social->Init();
    }
    SocialService& Gpgs() const { return social->GetSocialService(TypeSocial::GPGS); }
    Player& Self() const { return *players.Self(); }
    ISocialInfo& Record(TypeSocial type) const { return *Self().GetSocialConnect().Find(type); }
    // Logs in without a server, as a saved account would.
    void GiveAccount(const std::string& uid = "7", const std::string& authKey = "k7",
                     const std::string& battle = "http://b.test/battle/") {
        battleUrl = battle;
        Self().SetAuth(uid, authKey);
        // With the defaults, urlLoginServer becomes the battle address plus "7/k7"; urlServer is
        // just "7/k7" while mainUrl is empty.
        SetUrl();
    }

    void Frame(double dt) {
        time.frameCount++;
        time.deltaTime = dt;
        time.unscaledDeltaTime = dt;
        time.time += dt;
        time.unscaledTime += dt;
        world->Step(time);
        ui.input.EndFrame();
    }
    // At least the given seconds of frames of a thirtieth of a second.
    void Run(double seconds) {
        // Run(0.5) takes 15 frames. Without the 1e-9, a sum of thirtieths that rounds to just
        // under the target would add a sixteenth.
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 30) Frame(1.0 / 30);
    }

    // --- ISaveHost, IProfileHost, IAuthHost, ISocialHost
    const engine::DataFolder& SaveFolder() const override { return folder; }
    double Now() const override { return clock.now; }
    RequestManager& Requests() override { return pump; }
    std::string UrlServer() const override { return urlServer; }
    std::string MainUrl() const override { return mainUrl; }
    const References& GetReferences() const override { return references; }
    ISaveManager& PlayerSaveSource() override { return players; }
    // Only noted: the profile stays as it was until a test passes the document to players.Init.
    void ReloadProgress(const RawNodePtr& document) override { reloads.push_back(document); }
    void ShowLoading() override {}
    void HideLoading() override {}
    void ReportError(const std::string& name, const std::string& message) override {
        errors.push_back(name + ": " + message);
    }
    const ITsNow* Clock() const override { return &clock; }
    Player* AuthPlayer() override { return players.Self(); }
    std::string BattleLoginUrl() const override { return battleUrl + "1/"; }
    void SetUrl() override {
        const auto* player = players.Self();
        // Without a uid both addresses keep their old value, empty on a new device; LogIn's wait
        // depends on this.
        if (!player || player->Uid().empty()) return;
        urlServer = mainUrl + player->Uid() + "/" + player->Auth();
        urlLoginServer = battleUrl + player->Uid() + "/" + player->Auth();
    }
    Player* SocialPlayer() override { return players.Self(); }
    std::string UrlLoginServer() const override { return urlLoginServer; }
    engine::PreferenceStore& Preferences() override { return preferences; }
    LoadProgressDialogController* GetLoadProgressDialog() override { return dialogs->LoadProgressDialog; }
    RestoreProgressDialog* GetRestoreProgressDialog() override { return dialogs->RestoreProgressDialog; }
    AndroidMirrel* Bridge() override { return withBridge ? &bridge : nullptr; }
    std::string Translate(const std::string& term) const override { return "<" + term + ">"; }
    void LoadProgress(const std::string& uid, const std::string& authKey) override {
        // Noted first, then carried out for real, so that a cloud load follows and its document
        // ends up in reloads.
        loads.emplace_back(uid, authKey);
        crypto.LoadProgress(uid, authKey);
    }

    // Members are built in this order: the scratch folder before the stores inside it, the plugin
    // before the bridge, the world before its object, the object and pump before what refers to
    // them.
    ScratchFolder scratch;
    engine::DataFolder folder;
    engine::PreferenceStore preferences;
    ManualClock clock;
    engine::NativePlugin plugin;
    engine::GameServicesSdk games;
    engine::SocialNetworkSdk network;
    std::unique_ptr<engine::World> world;
    FakeGameManager ui;
    engine::GameObject& object;
    RequestManager& pump;
    PlayersManager& players;
    CryptoManager& crypto;
    AuthenticationManager& auth;
    AndroidMirrel& bridge;
    References references;
    ModalDialogsManager* dialogs = nullptr;
    std::unique_ptr<SocialServices> social;
    engine::FrameTime time;
    // Read on each Bridge() call; false makes the device answer null.
    bool withBridge = true;
    std::string battleUrl;
    std::string mainUrl;
    std::string urlServer;
    std::string urlLoginServer;
    std::vector<RawNodePtr> reloads;
    std::vector<std::pair<std::string, std::string>> loads;
    std::vector<std::string> errors;
};

// The value of a form field of a sent request; "<none>" when absent.
inline std::string Field(const engine::FormFields& fields, const std::string& key) {
    // The first match wins, and an empty value comes back empty, distinct from an absent field.
    for (const auto& [name, value] : fields)
        if (name == key) return value;
    return "<none>";
}

}  // namespace game::testing
