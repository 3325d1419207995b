/*
 * Owns the objects of the world and drives them frame by frame. Step fixes the order: clock, Start
 * and Update, operations and routines, LateUpdate, physics, end-of-frame routines, then
 * destruction. Destroy only marks and queues; RunDestroyQueue hands the queued items to
 * DestroyNow, which runs the callbacks, and Compact then drops the references. _objects holds the
 * owning pointers, while _components, _unstarted, _updating and _lateUpdating hold raw ones that
 * must be rid of destroyed components first. Component callbacks go through Invoke and may create
 * or destroy things, so loops around them work on indices or copies.
 */
#include "engine/scene/world.h"

#include <algorithm>
#include <exception>

#include "engine/base/errors.h"
#include "engine/base/log.h"

namespace engine {

World::World(std::string firstSceneName) {
    _scenes.push_back(SceneInfo{PersistentScene, "DontDestroyOnLoad", false});
    _activeScene = CreateScene(std::move(firstSceneName));
}

World::~World() {
    _routines.StopEverything();
    // Everything still alive gets its OnDisable and OnDestroy, as on any other destruction.
    std::vector<std::shared_ptr<GameObject>> roots;
    // Collected first because the callbacks run by DestroyNow may add to _objects; children go
    // along with their root.
    for (const auto& object : _objects)
        if (!object->IsDestroyed() && object->GetTransform().Parent() == nullptr) roots.push_back(object);
    for (const auto& root : roots) DestroyNow(*root);
    // OnDisable or OnDestroy may have started routines again.
    _routines.StopEverything();
}

void World::Invoke(Component& component, Callback callback, const char* what) {
    try {
        (component.*callback)();
    } catch (const std::exception& e) {
        // One failing component must not stop the frame for all the others.
        Log::Error(std::string(what) + " of \"" + component.GetGameObject().Name() + "\" failed: " + e.what());
    }
}

void World::CallEnable(Component& component) {
    // Set before the call, so a component whose OnEnable throws still gets its OnDisable.
    component._onEnableCalled = true;
    Invoke(component, &Component::OnEnable, "OnEnable");
}

void World::CallDisable(Component& component) {
    // Cleared before the call, so DestroyNow does not repeat an OnDisable that threw.
    component._onEnableCalled = false;
    Invoke(component, &Component::OnDisable, "OnDisable");
}

std::shared_ptr<GameObject> World::Owning(GameObject& object) const {
    return std::static_pointer_cast<GameObject>(object.shared_from_this());
}

GameObject& World::CreateGameObject(std::string name, Transform* parent) {
    const int scene = parent ? parent->GetGameObject().Scene() : _activeScene;
    auto object = std::make_shared<GameObject>(*this, std::move(name), scene);
    GameObject& result = *object;
    _objects.push_back(std::move(object));
    if (parent) {
        if (parent->GetGameObject().IsDestroyed())
            throw InvalidOperationError("parent \"" + parent->GetGameObject().Name() + "\" is destroyed");
        result.GetTransform().SetParent(parent, false);
    } else {
        result.RefreshActive();
    }
    return result;
}

GameObject& World::Instantiate(std::string_view templatePath, Transform* parent) {
    const auto& builder = _templates.Get(templatePath);
    const auto slash = templatePath.rfind('/');
    // "UI/Dialogs/Confirm" names the object "Confirm".
    const std::string name(slash == std::string_view::npos ? templatePath : templatePath.substr(slash + 1));
    return Instantiate(builder, name, parent);
}

GameObject& World::Instantiate(const TemplateRegistry::Builder& builder, std::string name, Transform* parent) {
    GameObject& root = CreateGameObject(std::move(name), parent);
    root._constructing = true;
    root.RefreshActive();
    try {
        builder(root);
    } catch (...) {
        // A half-built object is not left behind.
        root._constructing = false;
        // Goes at once instead of through the queue; the destroyed objects stay in _objects until
        // the next RunDestroyQueue compacts.
        DestroyNow(root);
        throw;
    }
    root._constructing = false;
    root.RefreshActive();
    return root;
}

void World::Destroy(GameObject& object) {
    if (object.IsDestroyPending() || object.IsDestroyed()) return;
    // Descendants are marked too, so a later Destroy on one of them returns early; only this
    // object is queued, and DestroyNow collects the subtree.
    MarkPending(object);
    _destroyQueue.push_back(object.shared_from_this());
}

void World::MarkPending(GameObject& object) {
    object._destroyPending = true;
    for (Transform* child : object.GetTransform().Children()) MarkPending(child->GetGameObject());
}

bool World::IsLive(const Component& component) {
    const GameObject& object = *component._gameObject;
    return !component._destroyPending && component._enabled && object._activeInHierarchy && !object._destroyPending;
}

void World::Register(Component& component) {
    // A component joins all four lists, whatever callbacks it has; RunEach takes out those whose
    // flag turns out false after a call.
    for (auto* list : {&_components, &_unstarted, &_updating, &_lateUpdating}) list->push_back(&component);
}

void World::Destroy(Component& component) {
    if (component.IsDestroyPending() || component.IsDestroyed()) return;
    component._destroyPending = true;
    _destroyQueue.push_back(component.shared_from_this());
}

void World::Destroy(GameObject& object, double delaySeconds) {
    if (delaySeconds <= 0) {
        Destroy(object);
        return;
    }
    // At time 10 with a delay of 2.5 the entry falls due at 12.5. The weak pointer does not keep
    // the object alive, and an object gone by then is skipped.
    _delayedDestroys.push_back(DelayedDestroy{_time.time + delaySeconds, object.weak_from_this()});
}

void World::DontDestroyOnLoad(GameObject& object) {
    GameObject& root = object.GetTransform().Root().GetGameObject();
    if (&root != &object) Log::Warning("DontDestroyOnLoad of \"" + object.Name() + "\" keeps its whole root alive");
    SetSceneOfSubtree(root, PersistentScene);
}

void World::SetSceneOfSubtree(GameObject& object, int scene) {
    object._scene = scene;
    for (Transform* child : object.GetTransform().Children()) SetSceneOfSubtree(child->GetGameObject(), scene);
}

GameObject* World::Find(std::string_view name) const {
    for (const auto& object : _objects)
        if (!object->IsDestroyed() && object->ActiveInHierarchy() && object->Name() == name) return object.get();
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    for (const auto& object : _objects)
        if (!object->IsDestroyed() && object->ActiveInHierarchy() && object->CompareTag(tag)) return object.get();
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> result;
    for (const auto& object : _objects)
        if (!object->IsDestroyed() && object->ActiveInHierarchy() && object->CompareTag(tag))
            result.push_back(object.get());
    return result;
}

std::size_t World::ObjectCount() const {
    return static_cast<std::size_t>(
        std::count_if(_objects.begin(), _objects.end(), [](const auto& o) { return !o->IsDestroyed(); }));
}

// Objects pending destruction are still counted; RunDestroyQueue depends on this to keep an
// unloading scene until its last object is gone.
std::size_t World::ObjectCount(int scene) const {
    return static_cast<std::size_t>(std::count_if(
        _objects.begin(), _objects.end(), [scene](const auto& o) { return !o->IsDestroyed() && o->Scene() == scene; }));
}

std::vector<GameObject*> World::RootObjects(int scene) const {
    std::vector<GameObject*> result;
    for (const auto& object : _objects)
        if (!object->IsDestroyed() && object->Scene() == scene && object->GetTransform().Parent() == nullptr)
            result.push_back(object.get());
    return result;
}

int World::CreateScene(std::string name) {
    const int id = _nextScene++;
    _scenes.push_back(SceneInfo{id, std::move(name), false});
    return id;
}

void World::SetActiveScene(int scene) {
    const SceneInfo* info = GetScene(scene);
    if (info == nullptr || info->unloading || scene == PersistentScene)
        throw InvalidOperationError("scene " + std::to_string(scene) + " cannot be made active");
    _activeScene = scene;
}

// The pointer leads into _scenes and can go stale when CreateScene adds an entry or
// RunDestroyQueue removes one.
const SceneInfo* World::GetScene(int scene) const {
    for (const auto& info : _scenes)
        if (info.id == scene) return &info;
    return nullptr;
}

const SceneInfo* World::GetSceneByName(std::string_view name) const {
    for (const auto& info : _scenes)
        if (info.name == name && !info.unloading && info.id != PersistentScene) return &info;
    return nullptr;
}

std::vector<SceneInfo> World::Scenes() const { return _scenes; }

void World::UnloadScene(int scene) {
    if (scene == PersistentScene) throw InvalidOperationError("the persistent scene cannot be unloaded");
    auto it = std::find_if(_scenes.begin(), _scenes.end(), [scene](const auto& s) { return s.id == scene; });
    if (it == _scenes.end() || it->unloading) return;
    // From here on GetSceneByName and SetActiveScene pass the scene over, and a second unload
    // returns early. The entry itself is removed by RunDestroyQueue once ObjectCount reaches 0.
    it->unloading = true;
    for (GameObject* root : RootObjects(scene)) Destroy(*root);
    if (_activeScene == scene) {
        for (const auto& other : _scenes)
            if (other.id != PersistentScene && !other.unloading) {
                _activeScene = other.id;
                break;
            }
    }
}

void World::AddOperation(AsyncOperationPtr operation) {
    if (operation && !operation->IsDone()) _operations.push_back({std::move(operation), _time.frameCount});
}

void World::BeginFrame(const FrameTime& time) {
    _time = time;
    // Handed over before any callback of the frame runs, so a wait begun in Start or Update counts
    // from this frame's clock.
    _routines.SetClock(time.frameCount, time.time, time.realtimeSinceStartup);
}

void World::RunUpdate() {
    // Sizes are taken up front: components registered by a Start or Update callback sit beyond
    // them and wait for the next frame.
    const std::size_t starting = _unstarted.size();
    const std::size_t updating = _updating.size();
    // Every Start due this frame runs before the first Update.
    bool started = false;
    for (std::size_t i = 0; i < starting && i < _unstarted.size(); ++i) {
        Component& c = *_unstarted[i];
        // Components that are not live yet stay in _unstarted and are tried again each frame.
        if (c._started || !c._awoken || !IsLive(c)) continue;
        // Set before the call, so a Start that throws is not repeated.
        c._started = started = true;
        Invoke(c, &Component::Start, "Start");
    }
    if (started) std::erase_if(_unstarted, [](const Component* c) { return c->_started; });
    RunEach(_updating, updating, &Component::Update, &Component::_hasUpdate, "Update");
}

// Entries are removed only after the loop, since erasing inside it would shift the indices. A
// component whose flag is false after its callback leaves the list; one that is merely disabled or
// not started is passed over and keeps its place.
void World::RunEach(std::vector<Component*>& list, std::size_t count, Callback callback, bool Component::*has,
                    const char* what) {
    bool dropped = false;
    for (std::size_t i = 0; i < count && i < list.size(); ++i) {
        Component& c = *list[i];
        if (!c._started || !IsLive(c)) continue;
        Invoke(c, callback, what);
        dropped |= !(c.*has);
    }
    if (dropped) std::erase_if(list, [has](const Component* c) { return !(c->*has); });
}

void World::RunRoutines() {
    if (!_operations.empty()) {
        // Advance may lead to AddOperation and reallocate _operations, so the loop runs on a copy.
        // An operation added in frame 7 is first advanced in frame 8.
        const auto operations = _operations;
        for (const auto& pending : operations)
            if (pending.addedInFrame < _time.frameCount) pending.operation->Advance();
        _operations.erase(std::remove_if(_operations.begin(), _operations.end(),
                                         [](const auto& pending) { return pending.operation->IsDone(); }),
                          _operations.end());
    }
    _routines.RunRoutineStep(_time.frameCount, _time.time, _time.realtimeSinceStartup);
}

void World::RunLateUpdate() {
    RunEach(_lateUpdating, _lateUpdating.size(), &Component::LateUpdate, &Component::_hasLateUpdate, "LateUpdate");
}

void World::RunPhysics() {
    for (std::size_t i = 0; i < _modules.size(); ++i) _modules[i]->PhysicsStep(_time.deltaTime);
}

void World::RunEndOfFrame() { _routines.RunEndOfFrameStep(_time.frameCount); }

// Parents come before their children, which sets the callback order in DestroyNow. The shared
// pointers keep the objects in memory while handlers run.
void World::CollectSubtree(GameObject& object, std::vector<std::shared_ptr<GameObject>>& into) {
    into.push_back(Owning(object));
    for (Transform* child : object.GetTransform().Children()) CollectSubtree(child->GetGameObject(), into);
}

// Works in passes over the whole subtree: mark, OnDisable, OnDestroy, then the destroyed flags.
// Handlers can thus still reach the objects of the subtree through a Handle, which turns absent
// only with _destroyed.
void World::DestroyNow(GameObject& object) {
    if (object.IsDestroyed()) return;
    std::vector<std::shared_ptr<GameObject>> subtree;
    CollectSubtree(object, subtree);
    for (const auto& o : subtree) o->_destroyPending = true;
    for (const auto& o : subtree) {
        o->_activeInHierarchy = false;
        // An index and a fresh size() each turn, because a handler may add components while the
        // loop runs.
        for (std::size_t i = 0; i < o->_components.size(); ++i) {
            Component& c = *o->_components[i];
            if (c._onEnableCalled) CallDisable(c);
            _routines.StopAll(c);
        }
    }
    for (const auto& o : subtree)
        for (std::size_t i = 0; i < o->_components.size(); ++i) {
            Component& c = *o->_components[i];
            if (c.IsDestroyed()) continue;
            if (c._awoken) Invoke(c, &Component::OnDestroy, "OnDestroy");
            // OnDestroy may have started routines; none may outlive the component, as RoutineState
            // holds its owner by raw pointer.
            _routines.StopAll(c);
        }
    for (const auto& o : subtree) {
        for (const auto& c : o->_components) {
            c->_destroyPending = true;
            c->_destroyed = true;
        }
        ++o->_componentChanges;
        o->_destroyed = true;
    }
    // Needs _parent and the observer counts intact, so it comes before the links are cut;
    // ForgetWorldPose likewise needs _children to walk.
    object.GetTransform().DetachFromParent();
    // Each of them becomes a root below, which their kept world values do not know.
    object.GetTransform().ForgetWorldPose();
    for (const auto& o : subtree) {
        o->GetTransform()._children.clear();
        o->GetTransform()._parent = nullptr;
    }
    _destroyedSinceCompact = true;
}

void World::DestroyNow(Component& component) {
    if (component.IsDestroyed()) return;
    component._destroyPending = true;
    if (component._onEnableCalled) CallDisable(component);
    _routines.StopAll(component);
    if (component._awoken) Invoke(component, &Component::OnDestroy, "OnDestroy");
    _routines.StopAll(component);
    component._destroyed = true;
    ++component.GetGameObject()._componentChanges;
    _destroyedSinceCompact = true;
}

void World::RunDestroyQueue() {
    if (!_delayedDestroys.empty()) {
        // Entries still waiting move to the front and due ones to the back. The 1e-9 margin lets
        // an entry for 12.5 fire when rounding leaves the clock a hair below.
        auto due = std::partition(_delayedDestroys.begin(), _delayedDestroys.end(),
                                  [this](const DelayedDestroy& d) { return d.time > _time.time + 1e-9; });
        std::vector<DelayedDestroy> ready(due, _delayedDestroys.end());
        _delayedDestroys.erase(due, _delayedDestroys.end());
        // Destroy only queues these, so the loop below destroys them in this same frame.
        for (const auto& d : ready)
            if (auto object = std::dynamic_pointer_cast<GameObject>(d.object.lock())) Destroy(*object);
    }
    // OnDestroy handlers may destroy more; those go in this same step.
    while (!_destroyQueue.empty()) {
        // The batch is moved out because handlers may push to _destroyQueue during the loop; the
        // outer loop picks those up.
        auto batch = std::move(_destroyQueue);
        _destroyQueue.clear();
        for (const auto& item : batch) {
            if (auto* object = dynamic_cast<GameObject*>(item.get()))
                DestroyNow(*object);
            else if (auto* component = dynamic_cast<Component*>(item.get()))
                DestroyNow(*component);
        }
    }
    if (_destroyedSinceCompact) Compact();
    // A scene being unloaded goes once its last object has.
    _scenes.erase(std::remove_if(_scenes.begin(), _scenes.end(),
                                 [this](const SceneInfo& s) { return s.unloading && ObjectCount(s.id) == 0; }),
                  _scenes.end());
}

// The raw lists are cleaned while the components still exist, since the tests read them; the later
// erasures can free that memory. Components of a destroyed object go with it.
void World::Compact() {
    _destroyedSinceCompact = false;
    for (auto* list : {&_components, &_unstarted, &_updating, &_lateUpdating})
        std::erase_if(*list, [](const Component* c) { return c->IsDestroyed(); });
    for (const auto& object : _objects) {
        if (object->IsDestroyed()) continue;
        auto& components = object->_components;
        components.erase(
            std::remove_if(components.begin(), components.end(), [](const auto& c) { return c->IsDestroyed(); }),
            components.end());
    }
    _objects.erase(std::remove_if(_objects.begin(), _objects.end(), [](const auto& o) { return o->IsDestroyed(); }),
                   _objects.end());
}

void World::Step(const FrameTime& time) {
    BeginFrame(time);
    RunUpdate();
    RunRoutines();
    RunLateUpdate();
    RunPhysics();
    RunEndOfFrame();
    // Comes last, so an object passed to Destroy earlier in the frame still exists for the steps
    // before it.
    RunDestroyQueue();
}

}  // namespace engine
