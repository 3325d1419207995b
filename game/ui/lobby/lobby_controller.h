#pragma once

#include "engine/base/event.h"
#include "game/ui/kit/controller_base.h"

namespace engine {
class Button;
class Canvas;
}  // namespace engine

namespace game {

class GameManager;
class LobbyMainUiController;
class LobbyUiController;
class OverlayDialogsController;
class RankViewController;

// The lobby's settings button.
struct SettingsContainer {
    engine::Button* SettingsButton = nullptr;  // non-owning, provided by the scene
};

// Plays the click and opens the overlay holder's settings dialog.
class SettingsController : public ControllerBase {
public:
    game::SettingsContainer SettingsContainer;

    void Init(GameManager* manager);
    void OnSettingsButtonClick();
    void Dispose() override;

private:
    GameManager* _manager = nullptr;  // non-owning: the game manager outlives the lobby
    engine::Connection _clickConnection;
};

struct LobbyMainUicontainer {
    // Non-owning, provided by the scene.
    engine::Button* GoToArenaButton = nullptr;
    SettingsController* Settings = nullptr;
    RankViewController* RankView = nullptr;
};

// The lobby's main panel: the arena button, the settings button, the player's rank and the lobby music.
class LobbyMainUiController : public ControllerBase {
public:
    static constexpr const char* LobbyMusic = "sounds_music_lobby_loop";

    LobbyMainUicontainer Container;

    void Init(GameManager* manager, LobbyUiController* lobbyUiController);
    // Queues the battle behind the location loading screen; ignored while a switch is pending, so
    // that a double tap starts one battle.
    void GoToArenaClick();
    void Dispose() override;

private:
    GameManager* _manager = nullptr;  // non-owning
    engine::Connection _arenaConnection;
};

struct LobbyUiContainer {
    // Non-owning, provided by the scene.
    engine::Canvas* HudCanvas = nullptr;
    game::OverlayDialogsController* OverlayDialogsController = nullptr;
    game::LobbyMainUiController* LobbyMainUiController = nullptr;
};

class LobbyUiController : public ControllerBase {
public:
    LobbyUiContainer Container;

    void Init(GameManager* manager);
    void Dispose() override;

private:
    GameManager* _manager = nullptr;  // non-owning
};

// The root controller of the lobby scene.
class LobbyController : public ControllerBase {
public:
    game::LobbyUiController* LobbyUiController = nullptr;  // non-owning, provided by the scene
    // Raised at the end of Init.
    engine::Event<> OnInited;

    void Init(GameManager* manager);
    void Dispose() override;
};

}  // namespace game
