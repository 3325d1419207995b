#pragma once

#include <memory>
#include <string>

#include "engine/resources/scene_loader.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/shell/scenes/game_scene_model_base.h"
#include "game/shell/scenes/scene_host.h"

namespace game {

// What both scene kinds share: the additive load, the search for the root controller and the
// unload with its important save. TController is the kind's root controller class.
template <class TController>
class SceneModel : public GameSceneModelBase {
public:
    ControllerBase* SceneController() const override { return _controller; }

    void Load() override {
        Progress = 0;
        _loader = Manager()->Loader().LoadSceneAsync(GameSceneView().MainScene.Name);
    }

    bool CheckCompleteLoading() override {
        if (!_loader) return false;
        Progress = _loader->Progress();
        return _loader->IsDone();
    }

    void Show() override {
        const auto& info = GameSceneView().MainScene;
        if (_loader && _loader->Failed())
            throw engine::InvalidOperationError("the scene \"" + info.Name + "\" did not load: " + _loader->Error());
        auto* object = Manager()->SceneWorld().Find(info.ControllerName);
        auto* controller = object ? object->template GetComponent<TController>() : nullptr;
        if (!controller)
            throw engine::NullReferenceError("the scene \"" + info.Name + "\" has no root controller \"" +
                                             info.ControllerName + "\"");
        _controller = controller;
        StartController(*controller);
    }

    void Hide() override {
        Clear();
        Manager()->RoutineOwner().StartRoutine(UnloadRoutine(this, Manager(), GameSceneView().MainScene.Name));
    }

    void Clear() {
        _initedConnection.Disconnect();
        if (_controller) _controller->Dispose();
        _controller = nullptr;
    }

    void Dispose() override { Clear(); }

protected:
    // Subscribes to the controller's initialised event and starts it.
    virtual void StartController(TController& controller) = 0;

    engine::Connection _initedConnection;

private:
    static engine::Routine UnloadRoutine(SceneModel* model, ISceneHost* host, std::string name) {
        host->ImportantChangePlayer();
        auto unload = host->Loader().UnloadSceneAsync(name);
        while (!unload->IsDone()) co_await engine::NextFrame();
        co_await engine::NextFrame();
        auto release = host->UnloadUnusedAssets();
        while (release && !release->IsDone()) co_await engine::NextFrame();
        co_await engine::NextFrame();
        model->CallHide();
    }

    std::shared_ptr<engine::SceneLoadOperation> _loader;
    // Non-owning: a component of the loaded scene, forgotten before the scene is unloaded.
    TController* _controller = nullptr;
};

}  // namespace game
