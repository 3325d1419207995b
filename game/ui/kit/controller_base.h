#pragma once

#include "engine/scene/component.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// The base of every view controller. It keeps its own transform and scene object from the moment it
// wakes, so per-frame code never looks them up. There is no common Init: each controller declares
// the one it needs and is initialised, and disposed, by its owner.
class ControllerBase : public engine::Component {
public:
    // Non-owning: the component's own transform and object, which live as long as it does.
    engine::Transform* CachedTransform() const { return _cachedTransform; }
    void SetCachedTransform(engine::Transform* transform) { _cachedTransform = transform; }
    engine::GameObject* CachedGo() const { return _cachedGo; }
    void SetCachedGo(engine::GameObject* object) { _cachedGo = object; }
    void UpdateCachedFields();

    // Ends every subscription its Init made and disposes its children.
    virtual void Dispose() = 0;

protected:
    void Awake() final;
    // A subclass's own wake-up step, after the cache is filled.
    virtual void OnAwake() {}

private:
    engine::Transform* _cachedTransform = nullptr;
    engine::GameObject* _cachedGo = nullptr;
};

}  // namespace game
