#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/async_operation.h"
#include "engine/scene/frame_time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/routine.h"
#include "engine/scene/template_registry.h"

namespace engine {

// A subsystem that lives as long as its World (physics, navigation): made on first use, freed after
// every object, so that components may still reach it from OnDisable and OnDestroy.
class WorldModule {
public:
    virtual ~WorldModule() = default;
    // The frame's physics slot, after late updates.
    virtual void PhysicsStep(double /*deltaTime*/) {}
};

struct SceneInfo {
    int id = 0;
    std::string name;
    bool unloading = false;
};

// Every game object of the running application, the scenes they belong to, their routines and
// the per-frame steps that drive them. The frame loop calls the steps in order:
// BeginFrame, RunUpdate, RunRoutines, RunLateUpdate, RunPhysics, (render), RunEndOfFrame, RunDestroyQueue.
class World {
public:
    // The scene of the objects that outlive scene switches.
    static constexpr int PersistentScene = 0;

    explicit World(std::string firstSceneName = "Main");
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    // --- objects
    // In the active scene, or under the parent (and then in the parent's scene).
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
    // Builds a template under the parent. Awake and OnEnable of the new objects run once the whole
    // template is built, so that components can find their siblings.
    GameObject& Instantiate(std::string_view templatePath, Transform* parent = nullptr);
    GameObject& Instantiate(const TemplateRegistry::Builder& builder, std::string name, Transform* parent = nullptr);
    // Deferred to the end of the frame; until then the object still exists (but gets no more
    // updates). Destroying an object destroys its children.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // After the given seconds of scaled time.
    void Destroy(GameObject& object, double delaySeconds);
    // Moves a root object (or the root of the given object) into the persistent scene.
    void DontDestroyOnLoad(GameObject& object);

    // The first active object with the name, in creation order; null when none.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType() const {
        for (Component* c : _components)
            if (auto* typed = dynamic_cast<T*>(c); typed && c->IsActiveAndEnabled() && !c->IsDestroyPending())
                return typed;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> result;
        for (Component* c : _components)
            if (auto* typed = dynamic_cast<T*>(c); typed && c->IsActiveAndEnabled() && !c->IsDestroyPending())
                result.push_back(typed);
        return result;
    }
    std::size_t ObjectCount() const;
    std::size_t ObjectCount(int scene) const;
    std::vector<GameObject*> RootObjects(int scene) const;
    // How many times an object's layer changed: what keeps state by layer can tell it is stale.
    std::uint64_t LayerChanges() const { return _layerChanges; }
    void NoteLayerChange() { ++_layerChanges; }

    // --- scenes
    int CreateScene(std::string name);
    int ActiveScene() const { return _activeScene; }
    void SetActiveScene(int scene);
    const SceneInfo* GetScene(int scene) const;
    // The first loaded scene with the name; null when none.
    const SceneInfo* GetSceneByName(std::string_view name) const;
    std::vector<SceneInfo> Scenes() const;
    // Destroys the scene's objects at the end of this frame; the scene itself is removed then too.
    void UnloadScene(int scene);

    TemplateRegistry& Templates() { return _templates; }
    RoutineScheduler& Routines() { return _routines; }
    // Advanced once a frame from the frame after this call on, in the routine step before routines.
    void AddOperation(AsyncOperationPtr operation);

    // --- modules
    // The module of type T, made with (World&) on first use.
    template <class T>
    T& Module() {
        static_assert(std::is_base_of_v<WorldModule, T>, "modules derive from engine::WorldModule");
        if (T* found = FindModule<T>()) return *found;
        auto module = std::make_unique<T>(*this);
        T& result = *module;
        _modules.push_back(std::move(module));
        return result;
    }
    template <class T>
    T* FindModule() const {
        for (const auto& m : _modules)
            if (auto* typed = dynamic_cast<T*>(m.get())) return typed;
        return nullptr;
    }

    // --- the frame
    const FrameTime& Time() const { return _time; }
    void BeginFrame(const FrameTime& time);
    void RunUpdate();
    void RunRoutines();
    void RunLateUpdate();
    // Each module's physics step with the frame's scaled delta time.
    void RunPhysics();
    void RunEndOfFrame();
    void RunDestroyQueue();
    // All of the above without hooks between them.
    void Step(const FrameTime& time);

private:
    friend class Component;
    friend class GameObject;

    using Callback = void (Component::*)();
    void Invoke(Component& component, Callback callback, const char* what);
    void Register(Component& component);
    // Calls the callback of the first `count` live, started components of the list, and drops from
    // it those that turned out to have none (`has` cleared).
    void RunEach(std::vector<Component*>& list, std::size_t count, Callback callback, bool Component::*has,
                 const char* what);
    void CallEnable(Component& component);
    void CallDisable(Component& component);
    void DestroyNow(GameObject& object);
    void MarkPending(GameObject& object);
    static bool IsLive(const Component& component);
    void Compact();
    void DestroyNow(Component& component);
    void CollectSubtree(GameObject& object, std::vector<std::shared_ptr<GameObject>>& into);
    void SetSceneOfSubtree(GameObject& object, int scene);
    std::shared_ptr<GameObject> Owning(GameObject& object) const;

    // Declared before the objects: freed after them.
    std::vector<std::unique_ptr<WorldModule>> _modules;
    std::vector<std::shared_ptr<GameObject>> _objects;
    // Non-owning, in creation order: removed in the destroy step before the component is freed.
    std::vector<Component*> _components;
    // Parts of _components in the same order, so that a frame walks only what has work: those not
    // started yet, and those with an Update or a LateUpdate of their own as far as known.
    std::vector<Component*> _unstarted;
    std::vector<Component*> _updating;
    std::vector<Component*> _lateUpdating;
    std::vector<std::shared_ptr<SceneObject>> _destroyQueue;
    struct DelayedDestroy {
        double time;
        std::weak_ptr<SceneObject> object;
    };
    std::vector<DelayedDestroy> _delayedDestroys;
    struct PendingOperation {
        AsyncOperationPtr operation;
        std::uint64_t addedInFrame;
    };
    std::vector<PendingOperation> _operations;
    std::vector<SceneInfo> _scenes;
    int _activeScene = 1;
    int _nextScene = 1;
    bool _destroyedSinceCompact = false;
    std::uint64_t _layerChanges = 0;

    TemplateRegistry _templates;
    FrameTime _time;
    // Declared last: routines are ended before the objects their frames may refer to.
    RoutineScheduler _routines;
};

}  // namespace engine
