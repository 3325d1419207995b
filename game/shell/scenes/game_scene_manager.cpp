/*
 * Runs scene switches one at a time as a coroutine behind the loading screen. SwitchLevel and
 * UnloadScene only queue requests; OnUpdate takes the next one and starts InnerSwitchLevel, which
 * hides the old model, loads the new one and shows it. The models answer through OnHidden and
 * OnShown, which clear the two flags the coroutine waits on. The current request stays set for the
 * whole switch and so acts as the lock that keeps the next one queued.
 */
#include "game/shell/scenes/game_scene_manager.h"

#include <exception>

#include "engine/base/log.h"
#include "game/core/factory_manager.h"
#include "game/core/references.h"
#include "game/shell/game_manager.h"
#include "game/shell/scenes/scene_host.h"

namespace game {

void GameSceneManager::Init(GameManager* gameManager) {
    if (!gameManager) throw engine::ArgumentNullError("gameManager");
    Init(*gameManager, References::Instance().SceneViews());
}

void GameSceneManager::Init(ISceneHost& host, const GameSceneViews& views) {
    _manager = &host;
    for (const auto& [id, view] : views) {
        auto model = FactoryManager::Factory().Build<GameSceneModelBase>(view.Type);
        model->Init(host, view);
        _sceneModels.Set(id, std::move(model));
    }
}

void GameSceneManager::Dispose() {
    // The switch routine goes first, so it cannot resume on models that are being disposed.
    StopAllRoutines();
    for (const auto& [id, model] : _sceneModels) model->Dispose();
    _sceneModels.Clear();
}

void GameSceneManager::OnUpdate() {
    // The request is released in OnShown, in AbortSwitch or at the end of an unload; a path that
    // left it set would block the queue for good.
    if (_currentLoadRequest || _sceneLoadings.empty()) return;
    _currentLoadRequest = std::move(_sceneLoadings.front());
    _sceneLoadings.pop_front();
    StartRoutine(InnerSwitchLevel());
}

void GameSceneManager::SwitchLevel(const std::string& id, std::optional<SceneParams> param) {
    _sceneLoadings.push_back(RequestScene{id, std::move(param)});
}

void GameSceneManager::UnloadScene() {
    _sceneLoadings.clear();
    // A default request has an empty id, which InnerSwitchLevel takes as unload only.
    _sceneLoadings.push_back(RequestScene{});
}

std::shared_ptr<GameSceneModelBase> GameSceneManager::Model(const std::string& id) const {
    const auto* model = _sceneModels.Find(id);
    return model ? *model : nullptr;
}

std::string GameSceneManager::ShownSceneId() const {
    if (!CurrentScene || _currentLoadRequest || _isLoadingShow || _isLoadingHide) return {};
    return CurrentScene->GameSceneView().Id;
}

engine::Routine GameSceneManager::InnerSwitchLevel() {
    auto& loading = _manager->LoadingScreen();
    loading.Show();
    while (_isLoadingShow || _isLoadingHide) co_await engine::NextFrame();
    _isLoadingHide = true;
    _isLoadingShow = false;
    co_await engine::WaitForSeconds(SwitchDelay);

    loading.Show();
    // Keeps the old model at hand, as CurrentScene is replaced before the hide starts.
    const auto previous = CurrentScene;
    const std::string id = _currentLoadRequest->Id;
    engine::Log::Info("_currentLoadRequest.Id = " + id);
    if (!id.empty()) {
        auto model = Model(id);
        // CurrentScene has not been touched yet, so after an unknown id the old scene simply stays
        // current.
        if (!model) {
            _isLoadingHide = false;
            AbortSwitch("there is no scene \"" + id + "\"");
            co_return;
        }
        CurrentScene = model;
        CurrentScene->SetParam(std::move(_currentLoadRequest->Param));
    }
    if (previous) {
        _hiddenConnection = previous->OnHidden.Subscribe([this](GameSceneModelBase& m) { OnHidden(m); });
        previous->Hide();
    } else {
        // With nothing to hide no OnHidden will come, so the flag is cleared here or the wait
        // below would never end.
        _isLoadingHide = false;
    }

    while (_isLoadingShow || _isLoadingHide || !_manager->HasNetwork()) co_await engine::NextFrame();

    if (id.empty()) {
        engine::Log::Info("CurrentScene = null;");
        CurrentScene.reset();
        _isLoadingShow = false;
        // Released before the event, so handlers already see no running request.
        _currentLoadRequest.reset();
        OnUnloadScene.Raise();
        co_return;
    }

    CurrentScene->Load();
    _isLoadingShow = true;
    while (!CurrentScene->CheckCompleteLoading()) {
        loading.SetProgress(CurrentScene->Progress);
        co_await engine::NextFrame();
    }
    // Subscribed before Show, so that an OnShown raised during that call is not missed.
    _shownConnection = CurrentScene->OnShown.Subscribe([this](GameSceneModelBase& m) { OnShown(m); });
    std::string failure;
    try {
        CurrentScene->Show();
    } catch (const std::exception& e) {
        failure = e.what();
        // An empty failure means success below, so an exception without text needs a substitute.
        if (failure.empty()) failure = "the scene's controller failed to start";
    } catch (...) {
        failure = "the scene's controller failed to start";
    }
    if (!failure.empty()) {
        // The scene came up without what starts it, or its controller failed while starting: take
        // it down again and fall back to the lobby, whatever was thrown.
        _shownConnection.Disconnect();
        const auto failed = CurrentScene;
        CurrentScene.reset();
        _isLoadingShow = false;
        // The failed scene unloads after this routine has ended; the flag makes the next switch
        // wait in its first loop until OnHidden arrives.
        _isLoadingHide = true;
        _hiddenConnection = failed->OnHidden.Subscribe([this](GameSceneModelBase& m) { OnHidden(m); });
        failed->Hide();
        AbortSwitch(failure);
        // A failing lobby is not queued again, since that could repeat without end.
        if (id != "lobby") SwitchLevel("lobby");
    }
}

void GameSceneManager::AbortSwitch(const std::string& reason) {
    // The id is read from the request, so the log line has to come before the reset.
    engine::Log::Error("scene switch to \"" + _currentLoadRequest->Id + "\" dropped: " + reason);
    _manager->LoadingScreen().Hide();
    _currentLoadRequest.reset();
}

void GameSceneManager::OnHidden(GameSceneModelBase&) {
    _hiddenConnection.Disconnect();
    _isLoadingHide = false;
}

void GameSceneManager::OnShown(GameSceneModelBase&) {
    _shownConnection.Disconnect();
    _isLoadingShow = false;
    _manager->LoadingScreen().Hide();
    _currentLoadRequest.reset();
}

}  // namespace game
