#pragma once

#include "engine/scene/frame_time.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"

namespace engine {

class GameObject;
class Transform;
class World;

// Behaviour attached to a game object. The World calls, over a component's life:
// Awake (once, when its object is first active), OnEnable, Start (once, before its first Update),
// Update and LateUpdate each frame while it is enabled and its object active, OnDisable, and
// OnDestroy at the end of the frame in which it (or its object) was destroyed.
class Component : public SceneObject {
public:
    Component() = default;

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;
    World& GetWorld() const;
    const FrameTime& Time() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Runs the routine at once up to its first wait. A routine needs an active object: on an inactive
    // one it is not started (logged) and the handle reads as not running.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // These two bodies tell the World that the component has none of its own, and it is not asked
    // again; an override therefore never calls them.
    virtual void Update() { _hasUpdate = false; }
    virtual void LateUpdate() { _hasLateUpdate = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class World;

    GameObject* _gameObject = nullptr;  // non-owning: the object owns its components
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _onEnableCalled = false;
    bool _hasUpdate = true;
    bool _hasLateUpdate = true;
};

}  // namespace engine
