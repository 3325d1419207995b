/*
 * Builds the lobby's interface over a reduced game manager and checks what its buttons do to scene
 * loading, dialogs and stored preferences. The fixture wires manager, loading screens and lobby
 * together but leaves Init to the tests, so they can look at the state before and after Init and
 * Dispose. Some tests raise a button's event directly; the settings test sends touches through an
 * event system, with a frame run after every touch. Preferences are written to a temporary folder
 * that is deleted afterwards.
 */
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/io/preference_store.h"
#include "engine/localization/localization.h"
#include "engine/platform/application.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "game/shell/game_manager.h"
#include "game/shell/loading/load_manager.h"
#include "game/shell/loading/loading_screens.h"
#include "game/shell/scenes/game_scene_manager.h"
#include "game/ui/dialogs/overlay_dialogs_controller.h"
#include "game/ui/dialogs/settings_dialogs.h"
#include "game/ui/kit/objects_cache_manager.h"
#include "game/ui/lobby/lobby_controller.h"
#include "game/ui/lobby/lobby_scene.h"
#include "tests/support/fixed_frames.h"
#include "tests/support/temp_path.h"

namespace game {
namespace {

// The lobby's UI tree over a game manager that holds only the scene and loading managers and a
// preference file of its own that starts on the High quality.
struct Lobby : ::testing::Test {
    Lobby() {
        // Written before the manager is created, so the store already holds High, number 1, when
        // the manager receives it.
        preferences->SetInt("quality", 1);
        GameManagerServices services;
        services.Application = &application;
        services.Localization = &localization;
        services.Preferences = preferences.get();
        services.AutoStart = false;
        auto& object = world.CreateGameObject("GameManager");
        manager = &object.AddComponent<GameManager>(services);
        manager->SetCacheManager(&object.AddComponent<ObjectsCacheManager>());
        manager->GameSceneManager = &object.AddComponent<GameSceneManager>();
        auto& load = object.AddComponent<LoadManager>();
        auto& defaultObject = world.CreateGameObject("Default", &object.GetTransform());
        load.DefaultScreen = &defaultObject.AddComponent<LoadingScreenController>();
        auto& locationObject = world.CreateGameObject("Location", &object.GetTransform());
        load.LocationScreen = &locationObject.AddComponent<LocationScreenController>();
        // Returning an empty atlas keeps the tests from reading sprite data.
        load.SetAtlasReader([](const std::string&) { return AtlasSprites{}; });
        load.Init(static_cast<ILoadingHost*>(manager));
        manager->LoadManager = &load;
        lobby = &BuildLobbyScene(world);
        // Subscribed before Init, so the count covers an event raised during it.
        lobby->OnInited.Subscribe([this] { ++inited; });
    }
    engine::Button& Arena() {
        return *lobby->LobbyUiController->Container.LobbyMainUiController->Container.GoToArenaButton;
    }
    ~Lobby() override {
        // With an error code remove_all reports a file system failure instead of throwing, and an
        // exception leaving a destructor would end the whole test run.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    OverlayDialogsController* Overlay() { return lobby->LobbyUiController->Container.OverlayDialogsController; }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            frames.Frame();
            // The input's frame is closed after the world's, so the update still sees the touches
            // given before the call.
            input.EndFrame();
        }
    }
    void Tap(engine::Vector2 at) {
        input.TouchDown(0, at);
        // Press and release get a frame each, so the interface sees them one after the other and
        // not both at once.
        Frames(1);
        input.TouchUp(0, at);
        Frames(1);
    }
    void Slide(engine::Vector2 from, float dx) {
        input.TouchDown(0, from);
        Frames(1);
        input.TouchMove(0, from + engine::Vector2(dx, 0.0f));
        Frames(1);
        input.TouchUp(0, from + engine::Vector2(dx, 0.0f));
        Frames(1);
    }

    // The name holds the process and the test, so tests running side by side do not share
    // preferences.
    std::filesystem::path folder = test_support::ProcessTempPath(
        std::string("lobby-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The comma operator creates the folder before the store is opened on a path inside it.
    // Members are initialised in the order they are declared, so folder has to stay above this
    // one.
    std::unique_ptr<engine::PreferenceStore> preferences =
        (std::filesystem::create_directories(folder),
         std::make_unique<engine::PreferenceStore>(folder / "preferences.json"));
    // The manager is given plain pointers to these members. They are declared before frames, so
    // the world inside frames is destroyed first, while they still exist.
    engine::Application application;
    engine::Localization localization;
    engine::Input input;
    test_support::FixedFrames frames;
    engine::World& world = frames.world;
    GameManager* manager = nullptr;
    LobbyController* lobby = nullptr;
    int inited = 0;
};

TEST_F(Lobby, InitMakesItsOverlayHolderCurrentAndRaisesOnInited) {
    lobby->Init(manager);
    EXPECT_EQ(inited, 1);
    EXPECT_EQ(manager->ModelView.DialogsModel.OverlayDialogs(), Overlay());
    lobby->Dispose();
    EXPECT_EQ(manager->ModelView.DialogsModel.OverlayDialogs(), nullptr) << "the holder goes with the lobby";
}

TEST_F(Lobby, TheArenaButtonQueuesOneBattleBehindTheLocationScreen) {
    lobby->Init(manager);
    // No frame runs between the two presses, so the first switch is still waiting when the second
    // arrives.
    Arena().OnClick.Raise();
    Arena().OnClick.Raise();
    EXPECT_EQ(manager->GameSceneManager->QueuedCount(), 1u)
        << "a second press while the switch is pending does nothing";
    EXPECT_EQ(manager->LoadManager->CurrentScreen(), manager->LoadManager->LocationScreen);
}

TEST_F(Lobby, AfterDisposeTheArenaButtonDoesNothing) {
    lobby->Init(manager);
    lobby->Dispose();
    // Raises the event itself, so a handler that Dispose had left subscribed would still run and
    // queue a battle.
    Arena().OnClick.Raise();
    EXPECT_EQ(manager->GameSceneManager->QueuedCount(), 0u);
    EXPECT_EQ(manager->LoadManager->CurrentScreen(), manager->LoadManager->DefaultScreen);
}

TEST_F(Lobby, TheSettingsButtonOpensTheSettingsWhoseCancelStoresTheOpeningQualityAgain) {
    lobby->Init(manager);
    // The touch positions below are offsets from (640, 360), the centre of this screen size.
    lobby->LobbyUiController->Container.HudCanvas->SetScreenSize({1280, 720});
    world.CreateGameObject("EventSystem").AddComponent<engine::EventSystem>(input);
    ASSERT_EQ(manager->QualityChanged.Item(), GraphicsQuality::High);
    std::vector<int> stored;
    // Reads the store and not the announced item, so the preference must already be written when
    // this handler runs.
    manager->QualityChanged.Selected.Subscribe([&](auto&, const auto&, const auto&) {
        stored.push_back(preferences->GetInt("quality", -1));
    });
    Frames(1);
    Tap(engine::Vector2(640 + 560, 360 + 300));  // the settings button, over the panel's top right
    // The cast gives null if the slot is empty or holds another type of dialog, and the assert
    // then leaves the test before the pointer is used.
    auto* settings = dynamic_cast<SettingsDialog*>(Overlay()->SettingsDialog);
    ASSERT_TRUE(settings);
    EXPECT_TRUE(settings->IsShow());
    Frames(6);  // past the lock

    const engine::Vector2 knob(640 + 120, 360 + 150);  // the High place of the quality switch
    // Neighbouring places of the switch are 120 pixels apart. One place to the right of High is
    // Ultra; from there, 240 pixels back are two places, which is Low.
    Slide(knob, +120.0f);
    EXPECT_EQ(manager->QualityChanged.Item(), GraphicsQuality::Ultra);
    Slide(knob + engine::Vector2(120.0f, 0.0f), -240.0f);
    EXPECT_EQ(manager->QualityChanged.Item(), GraphicsQuality::Low);
    // Cancel returns to the quality at opening, High, and not to the preview before the last. The
    // stored numbers are 0 for Low, 1 for High and 2 for Ultra.
    settings->CancelButton->OnClick.Raise();
    EXPECT_EQ(manager->QualityChanged.Item(), GraphicsQuality::High);
    EXPECT_EQ(stored, (std::vector<int>{2, 0, 1})) << "each preview is stored, and the cancel stores High again";
    EXPECT_EQ(preferences->GetInt("quality", -1), 1);
}

}  // namespace
}  // namespace game
