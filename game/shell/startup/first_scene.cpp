/*
 * Builds the object tree the game starts from and registers builders for the scenes that come
 * later. BuildFirstScene hands the world a callback that adds the game manager first, then the
 * service managers on the same object, storing pointers to them in the game manager so that the
 * start-up chain can reach them. Order matters where one piece feeds the next: the request manager
 * exists before analytics takes its address. The loading screens come from one template and hang
 * under a canvas of their own. No profile exists yet, so ads and analytics get functions that look
 * it up later.
 */
#include "game/shell/startup/first_scene.h"

#include "engine/platform/native_plugin.h"
#include "engine/resources/asset_store.h"
#include "engine/resources/scene_loader.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/label.h"
#include "game/zone/vorx_scene.h"
#include "game/shell/loading/load_manager.h"
#include "game/shell/loading/loading_screens.h"
#include "game/shell/requests/request_manager.h"
#include "game/shell/scenes/game_scene_manager.h"
#include "game/shell/services/ads_manager.h"
#include "game/shell/services/analytics_manager.h"
#include "game/shell/sound/sound_manager.h"
#include "game/ui/dialogs/dialog_prefabs.h"
#include "game/ui/dialogs/modal_dialogs_manager.h"
#include "game/ui/kit/objects_cache_manager.h"
#include "game/ui/lobby/lobby_scene.h"

namespace game {
namespace {

// A full-screen screen: root, fading group, background and a progress bar along the bottom.
template <class T>
T& BuildScreen(engine::GameObject& parent, const std::string& name, const std::string& background) {
    // Root sits below the object that carries the screen component, and everything visible hangs
    // under Root, so one CanvasGroup covers background, bar and label while the component's own
    // object stays outside it.
    auto& world = parent.GetWorld();
    auto& object = world.CreateGameObject(name, &parent.GetTransform());
    auto& screen = object.AddComponent<T>();
    auto& root = world.CreateGameObject("Root", &object.GetTransform());
    engine::RectTransform::Of(object).Stretch();
    engine::RectTransform::Of(root).Stretch();
    screen.Root = &root;
    screen.CanvasGroup = &root.AddComponent<engine::CanvasGroup>();
    auto& image = world.CreateGameObject("Background", &root.GetTransform()).AddComponent<engine::Image>();
    image.SetSprite(std::make_shared<const engine::Sprite>(engine::Sprite{background, engine::Vector2(1280, 720)}));
    engine::RectTransform::Of(image.GetGameObject()).Stretch();
    auto& bar = world.CreateGameObject("Progress", &root.GetTransform()).AddComponent<engine::Image>();
    bar.SetSprite(std::make_shared<const engine::Sprite>(engine::Sprite{"UI/progress_fill", engine::Vector2(512, 32)}));
    // With a horizontal fill the bar shows progress as the filled part of its width: a fill of
    // 0.25 on this 512-wide bar covers 128.
    bar.SetFillMethod(engine::FillMethod::Horizontal);
    auto& barRect = engine::RectTransform::Of(bar.GetGameObject());
    barRect.SetSizeDelta(engine::Vector2(512, 32));
    barRect.SetAnchoredPosition(engine::Vector2(0, -300));
    screen.ProgressImage = &bar;
    screen.VersionLabel = &world.CreateGameObject("Version", &root.GetTransform()).AddComponent<engine::Label>();
    auto& versionRect = engine::RectTransform::Of(screen.VersionLabel->GetGameObject());
    versionRect.SetSizeDelta(engine::Vector2(240, 40));
    versionRect.SetAnchoredPosition(engine::Vector2(-500, -330));
    return screen;
}

}  // namespace

// The assets pointer in the setup must be set, since it is dereferenced at once; the input and the
// request clock may be left out. The returned reference is to a component in the world, so it must
// not be used once that object is gone.
GameManager& BuildFirstScene(engine::World& world, FirstSceneSetup setup) {
    GameManager* result = nullptr;
    // Captures by reference, which holds only because the callback runs inside Instantiate below:
    // result is read right after that call.
    const auto build = [&](engine::GameObject& object) {
        auto& assets = *setup.Manager.Assets;
        auto& manager = object.AddComponent<GameManager>(setup.Manager);
        result = &manager;
        // The profile functions below outlive this callback, so they copy this pointer and do not
        // capture a local by reference.
        GameManager* gm = &manager;

        // Touches reach the UI of every scene through one event system beside the game manager.
        if (setup.Manager.Input) object.AddComponent<engine::EventSystem>(*setup.Manager.Input);
        auto& requests = object.AddComponent<RequestManager>();
        requests.SetHttpClient(setup.Http);
        if (setup.RequestClock) requests.SetWallClock(setup.RequestClock);
        manager.RequestManager = &requests;
        manager.GameSceneManager = &object.AddComponent<GameSceneManager>();
        manager.PlayersManager = &object.AddComponent<PlayersManager>();
        manager.CryptoManager = &object.AddComponent<CryptoManager>();
        manager.AuthenticationManager = &object.AddComponent<AuthenticationManager>();

        // Views and Now stay unset, so the sound manager falls back on the running game's audio
        // table and clock.
        SoundManagerServices sound;
        sound.Device = setup.Audio;
        sound.Preferences = setup.Manager.Preferences;
        sound.Clips = std::make_shared<AssetAudioClipLoader>(assets);
        manager.SoundManager = &object.AddComponent<SoundManager>(std::move(sound));

        const auto settings = ServicesSettings::Load(assets);
        AdsServices ads;
        ads.Settings = settings;
        ads.Profile = [gm]() -> IEntity* { return gm->GetPlayer(); };
        manager.AdsManager = &object.AddComponent<AdsManager>(std::move(ads));

        AnalyticsServices analytics;
        analytics.Settings = settings;
        analytics.EventsFile = setup.AnalyticsFile;
        analytics.Requests = &requests;
        // Gives no value until there is a profile, so early events have to do without a uid and a
        // name.
        analytics.Profile = [gm]() -> std::optional<AnalyticsProfile> {
            const auto* player = gm->GetPlayer();
            if (!player) return std::nullopt;
            return AnalyticsProfile{player->Uid(), player->Name()};
        };
        manager.AnalyticsManager = &object.AddComponent<AnalyticsManager>(std::move(analytics));

        manager.SetCacheManager(&object.AddComponent<ObjectsCacheManager>());
        manager.ModalDialogsManager = &DialogPrefabs::BuildSystemDialogs(object);

        auto& screens = world.CreateGameObject("LoadingScreens", &object.GetTransform());
        // The high order draws the loading screens over any canvas with a lower one.
        screens.AddComponent<engine::Canvas>().SetSortingOrder(1000);
        auto& load = object.AddComponent<LoadManager>();
        load.DefaultScreen = &BuildScreen<LoadingScreenController>(screens, "DefaultScreen", "UI/loading_background");
        load.LocationScreen =
            &BuildScreen<LocationScreenController>(screens, "LocationScreen", "GlobalMap/location_background");
        auto& tutorial = BuildScreen<TutorialScreenController>(screens, "TutorialScreen", "UI/loading_background");
        tutorial.ContinueButton = &DialogPrefabs::MakeButton(*tutorial.Root, "ContinueButton",
                                                             engine::Vector2(0, -250), engine::Vector2(260, 80), "");
        tutorial.ContinueButtonGo = &tutorial.ContinueButton->GetGameObject();
        tutorial.ContinueButtonGo->SetActive(false);
        load.TutorialScreen = &tutorial;
        manager.LoadManager = &load;

        auto& bridge = world.CreateGameObject(AndroidMirrel::ObjectName, &object.GetTransform());
        // A plugin from the setup wins over the process-wide one, so a run can supply its own.
        auto& plugin = setup.Manager.Plugin ? *setup.Manager.Plugin : engine::NativePlugin::Main();
        manager.SetBridge(&bridge.AddComponent<AndroidMirrel>(plugin));
    };
    world.Instantiate(build, "GameManager");
    return *result;
}

// Only the builders are stored here; a scene is built when its builder is called with a world.
void RegisterGameScenes(engine::SceneRegistry& scenes) {
    scenes.Register("Lobby", [](engine::World& world) { BuildLobbyScene(world); });
    scenes.Register("Vorx", [](engine::World& world) { BuildVorxScene(world); });
}

}  // namespace game
