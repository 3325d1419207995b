#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/async_operation.h"

namespace engine {

class World;

// Scenes are C++ builder functions registered by name. A scene may be built in several steps,
// one a frame, so that a large scene loads over several frames with rising progress.
class SceneRegistry {
public:
    // Called with the world while the new scene is the active one: objects it creates belong to it.
    using Builder = std::function<void(World& world)>;

    void Register(std::string name, Builder builder);
    void Register(std::string name, std::vector<Builder> steps);
    bool Contains(std::string_view name) const { return _scenes.find(name) != _scenes.end(); }
    // KeyNotFoundError for a name nobody registered.
    const std::vector<Builder>& Steps(std::string_view name) const;

private:
    std::map<std::string, std::vector<Builder>, std::less<>> _scenes;
};

// A scene load in progress; SceneId is valid from its first step on.
class SceneLoadOperation final : public AsyncOperation {
public:
    SceneLoadOperation(World& world, std::string name, std::vector<SceneRegistry::Builder> steps);
    int SceneId() const { return _scene; }
    const std::string& SceneName() const { return _name; }

protected:
    void Step() override;

private:
    friend class SceneLoader;
    void FailNow(std::string error) { Fail(std::move(error)); }

    World& _world;  // the world outlives the operations it advances
    std::string _name;
    std::vector<SceneRegistry::Builder> _steps;
    std::size_t _next = 0;
    int _scene = -1;
};

// Loads scenes additively and asynchronously next to those already loaded, and unloads them.
class SceneLoader {
public:
    SceneLoader(World& world, const SceneRegistry& registry) : _world(world), _registry(registry) {}

    // Starts in the next routine step: step i of n is built in the i-th frame after this call and
    // the progress is then i/n. An unknown name gives an operation that has failed already.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);
    // Destroys the objects of the first loaded scene with the name at the end of this frame; done in
    // the following frame. Unknown: an operation that has failed already.
    AsyncOperationPtr UnloadSceneAsync(std::string_view name);
    AsyncOperationPtr UnloadSceneAsync(int scene);

private:
    World& _world;
    const SceneRegistry& _registry;
};

}  // namespace engine
