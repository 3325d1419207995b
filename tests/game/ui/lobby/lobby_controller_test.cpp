#include <gtest/gtest.h>

#include "engine/localization/localization.h"
#include "engine/platform/application.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "game/shell/game_manager.h"
#include "game/shell/loading/load_manager.h"
#include "game/shell/loading/loading_screens.h"
#include "game/shell/scenes/game_scene_manager.h"
#include "game/ui/dialogs/overlay_dialogs_controller.h"
#include "game/ui/kit/objects_cache_manager.h"
#include "game/ui/lobby/lobby_controller.h"
#include "game/ui/lobby/lobby_scene.h"

namespace game {
namespace {

// The lobby's UI tree over a game manager that holds only the scene and loading managers.
struct Lobby : ::testing::Test {
    Lobby() {
        GameManagerServices services;
        services.Application = &application;
        services.Localization = &localization;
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
        load.SetAtlasReader([](const std::string&) { return AtlasSprites{}; });
        load.Init(static_cast<ILoadingHost*>(manager));
        manager->LoadManager = &load;
        lobby = &BuildLobbyScene(world);
        lobby->OnInited.Subscribe([this] { ++inited; });
    }
    engine::Button& Arena() {
        return *lobby->LobbyUiController->Container.LobbyMainUiController->Container.GoToArenaButton;
    }
    OverlayDialogsController* Overlay() { return lobby->LobbyUiController->Container.OverlayDialogsController; }

    engine::Application application;
    engine::Localization localization;
    engine::World world;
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
    Arena().OnClick.Raise();
    Arena().OnClick.Raise();
    EXPECT_EQ(manager->GameSceneManager->QueuedCount(), 1u)
        << "a second press while the switch is pending does nothing";
    EXPECT_EQ(manager->LoadManager->CurrentScreen(), manager->LoadManager->LocationScreen);
}

TEST_F(Lobby, AfterDisposeTheArenaButtonDoesNothing) {
    lobby->Init(manager);
    lobby->Dispose();
    Arena().OnClick.Raise();
    EXPECT_EQ(manager->GameSceneManager->QueuedCount(), 0u);
    EXPECT_EQ(manager->LoadManager->CurrentScreen(), manager->LoadManager->DefaultScreen);
}

}  // namespace
}  // namespace game
