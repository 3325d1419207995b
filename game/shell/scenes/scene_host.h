#pragma once

#include "engine/scene/async_operation.h"

namespace engine {
class Component;
class SceneLoader;
class World;
}  // namespace engine

namespace game {

class GameManager;

// The loading screen as a scene switch drives it.
class ILoadingScreen {
public:
    virtual ~ILoadingScreen() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void SetProgress(float progress) = 0;
};

// What the scene manager and the scene models use of the game manager, so that a switch can be
// driven by a test without the whole shell. The game manager implements it.
class ISceneHost {
public:
    virtual ~ISceneHost() = default;

    // Handed to the scenes' root controllers; null in tests that start none.
    virtual GameManager* Manager() = 0;
    // The component whose routines the models' delayed show and unload run on.
    virtual engine::Component& RoutineOwner() = 0;
    virtual engine::World& SceneWorld() = 0;
    virtual engine::SceneLoader& Loader() = 0;
    // Starts releasing assets nothing references any more.
    virtual engine::AsyncOperationPtr UnloadUnusedAssets() = 0;
    // The profile changed importantly: save storage writes it at once.
    virtual void ImportantChangePlayer() = 0;
    virtual bool HasNetwork() const = 0;
    virtual ILoadingScreen& LoadingScreen() = 0;
};

}  // namespace game
