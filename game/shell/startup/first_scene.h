#pragma once

#include <filesystem>
#include <functional>

#include "game/shell/game_manager.h"

namespace engine {
class AudioDevice;
class IHttpClient;
class SceneRegistry;
class World;
}  // namespace engine

namespace game {

// What the first scene is built with besides the game manager's own services.
struct FirstSceneSetup {
    GameManagerServices Manager;
    engine::IHttpClient* Http = nullptr;   // non-owning; without one every request fails
    // Times the requests' loading instead of frame time (runs whose frames are not real time).
    std::function<double()> RequestClock;
    engine::AudioDevice* Audio = nullptr;  // non-owning; required
    // Where the analytics stand-in writes its lines; empty: left as it is.
    std::filesystem::path AnalyticsFile;
};

// Builds the first scene: the game manager with every manager, the system dialogs, the loading
// screens and the native bridge. The game manager wakes (and starts up when asked to) once all
// of it is built.
GameManager& BuildFirstScene(engine::World& world, FirstSceneSetup setup);

// The engine scenes of the scene table: "Lobby" and "Vorx".
void RegisterGameScenes(engine::SceneRegistry& scenes);

}  // namespace game
