#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/event.h"
#include "engine/base/ordered_map.h"
#include "game/shell/manager_base.h"
#include "game/shell/scenes/game_scene_model_base.h"

namespace game {

class ISceneHost;

// Switches between the lobby and the battle: requests wait in a first-in first-out queue and one
// switch at a time runs behind the loading screen.
class GameSceneManager : public ManagerBase {
public:
    static constexpr double SwitchDelay = 2.0;

    // Raised when an unload-only request has finished.
    engine::Event<> OnUnloadScene;
    // The shown model, or the one being loaded once a switch has passed its hide step.
    std::shared_ptr<GameSceneModelBase> CurrentScene;

    // Builds the models of the content's scene table; the game manager is the host.
    void Init(GameManager* gameManager) override;
    // One model per row, in table order, built through the type registry.
    void Init(ISceneHost& host, const GameSceneViews& views);
    void Dispose() override;
    void OnUpdate() override;

    void SwitchLevel(const std::string& id, std::optional<SceneParams> param = std::nullopt);
    // Drops the queued requests and queues the unload-only request; a running switch finishes first.
    void UnloadScene();

    bool IsLoadingShow() const { return _isLoadingShow; }
    bool IsLoadingHide() const { return _isLoadingHide; }
    // The request whose switch is running.
    const std::optional<RequestScene>& CurrentLoadRequest() const { return _currentLoadRequest; }
    std::size_t QueuedCount() const { return _sceneLoadings.size(); }
    std::shared_ptr<GameSceneModelBase> Model(const std::string& id) const;
    // The id of the scene that is shown; empty while none is, or while a switch runs.
    std::string ShownSceneId() const;

private:
    engine::Routine InnerSwitchLevel();
    void OnHidden(GameSceneModelBase& model);
    void OnShown(GameSceneModelBase& model);
    // A switch that cannot go on ends here: the loading screen goes, the request is dropped.
    void AbortSwitch(const std::string& reason);

    engine::OrderedMap<std::shared_ptr<GameSceneModelBase>> _sceneModels;
    bool _isLoadingShow = false;
    bool _isLoadingHide = false;
    ISceneHost* _manager = nullptr;  // non-owning: the game manager outlives this component
    std::deque<RequestScene> _sceneLoadings;
    std::optional<RequestScene> _currentLoadRequest;
    engine::Connection _hiddenConnection;
    engine::Connection _shownConnection;
};

}  // namespace game
