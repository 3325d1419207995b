/*
 * Turns registered lists of builder functions into scenes, one builder per advance, and takes
 * scenes down again. SceneLoader looks a name up, wraps its steps in an operation and hands that
 * to the World, whose advancing then drives Step; unloads take the same path. A request for an
 * unknown scene comes back as an operation that has already failed, not as an exception, so
 * callers handle one kind of result.
 */
#include "engine/resources/scene_loader.h"

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

class FailedOperation final : public AsyncOperation {
public:
    explicit FailedOperation(std::string error) { Fail(std::move(error)); }

protected:
    void Step() override {}
};

class SceneUnloadOperation final : public AsyncOperation {
public:
    // The unload is requested here, once; Step only polls until the World no longer knows the id.
    SceneUnloadOperation(World& world, int scene) : _world(world), _scene(scene) { _world.UnloadScene(scene); }

protected:
    void Step() override {
        if (_world.GetScene(_scene) == nullptr) Finish();
    }

private:
    World& _world;
    int _scene;
};

// Makes a scene the active one for the duration of a build step.
class ActiveSceneScope {
public:
    ActiveSceneScope(World& world, int scene) : _world(world), _previous(world.ActiveScene()) {
        world.SetActiveScene(scene);
    }
    ~ActiveSceneScope() {
        // The step may have unloaded the previous scene or marked it for unloading; the active
        // scene is then left as it is.
        if (const SceneInfo* previous = _world.GetScene(_previous); previous && !previous->unloading)
            _world.SetActiveScene(_previous);
    }

private:
    World& _world;
    int _previous;
};

}  // namespace

void SceneRegistry::Register(std::string name, Builder builder) {
    std::vector<Builder> steps;
    steps.push_back(std::move(builder));
    Register(std::move(name), std::move(steps));
}

void SceneRegistry::Register(std::string name, std::vector<Builder> steps) {
    if (name.empty()) throw ArgumentNullError("scene name");
    if (steps.empty()) throw ArgumentOutOfRangeError("scene \"" + name + "\" has no build step");
    for (const auto& step : steps)
        if (!step) throw ArgumentNullError("build step of scene \"" + name + "\"");
    // Registering a name again replaces its steps. A load already under way is unaffected, since
    // its operation holds its own copy.
    _scenes.insert_or_assign(std::move(name), std::move(steps));
}

const std::vector<SceneRegistry::Builder>& SceneRegistry::Steps(std::string_view name) const {
    const auto it = _scenes.find(name);
    if (it == _scenes.end()) throw KeyNotFoundError("no scene \"" + std::string(name) + "\"");
    return it->second;
}

SceneLoadOperation::SceneLoadOperation(World& world, std::string name, std::vector<SceneRegistry::Builder> steps)
    : _world(world), _name(std::move(name)), _steps(std::move(steps)) {}

void SceneLoadOperation::Step() {
    if (_scene < 0) _scene = _world.CreateScene(_name);
    // The scope ends before the handler runs, so the previous scene is made active again before
    // the new one is unloaded.
    try {
        ActiveSceneScope scope(_world, _scene);
        _steps[_next](_world);
    } catch (...) {
        // A scene that failed to build is not left half loaded.
        _world.UnloadScene(_scene);
        throw;
    }
    ++_next;
    if (_next == _steps.size()) {
        Finish();
        return;
    }
    // With four steps this gives 0.25, 0.5 and 0.75; the last step goes through Finish, which sets
    // 1.
    SetProgress(static_cast<float>(_next) / static_cast<float>(_steps.size()));
}

std::shared_ptr<SceneLoadOperation> SceneLoader::LoadSceneAsync(std::string_view name) {
    if (!_registry.Contains(name)) {
        // This operation is never given to the World, and once failed its Advance returns early,
        // so the empty step list is never indexed.
        auto failed =
            std::make_shared<SceneLoadOperation>(_world, std::string(name), std::vector<SceneRegistry::Builder>{});
        failed->FailNow("no scene \"" + std::string(name) + "\"");
        Log::Error(failed->Error());
        return failed;
    }
    auto operation = std::make_shared<SceneLoadOperation>(_world, std::string(name), _registry.Steps(name));
    _world.AddOperation(operation);
    return operation;
}

AsyncOperationPtr SceneLoader::UnloadSceneAsync(std::string_view name) {
    const SceneInfo* scene = _world.GetSceneByName(name);
    if (scene == nullptr) return std::make_shared<FailedOperation>("scene \"" + std::string(name) + "\" is not loaded");
    return UnloadSceneAsync(scene->id);
}

AsyncOperationPtr SceneLoader::UnloadSceneAsync(int scene) {
    const SceneInfo* info = _world.GetScene(scene);
    // A second request for a scene that is already unloading fails, while the first operation goes
    // on to its end.
    if (info == nullptr || info->unloading || scene == World::PersistentScene)
        return std::make_shared<FailedOperation>("scene " + std::to_string(scene) + " cannot be unloaded");
    auto operation = std::make_shared<SceneUnloadOperation>(_world, scene);
    _world.AddOperation(operation);
    return operation;
}

}  // namespace engine
