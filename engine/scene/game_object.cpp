/*
 * Keeps the cached active state and scene of an object in step with its own flag and its parent,
 * and calls the component callbacks that follow from a change. SetActive and a new parent both end
 * in RefreshActive, which works down the subtree.
 */
#include "engine/scene/game_object.h"

#include "engine/base/errors.h"
#include "engine/scene/layers.h"
#include "engine/scene/world.h"

namespace engine {

GameObject::GameObject(World& world, std::string name, int scene)
    : _world(&world), _name(std::move(name)), _scene(scene), _transform(*this) {}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer >= Layers::Count) throw ArgumentOutOfRangeError("layer " + std::to_string(layer));
    if (_layer == layer) return;
    _layer = layer;
    _world->NoteLayerChange();
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshActive();
}

void GameObject::Attach(std::shared_ptr<Component> component) {
    if (IsDestroyed()) throw InvalidOperationError("component added to the destroyed object \"" + _name + "\"");
    Component& c = *component;
    c._gameObject = this;
    _components.push_back(std::move(component));
    ++_componentChanges;
    _world->Register(c);
    if (!_activeInHierarchy) return;
    // Set before the call, so that a refresh triggered inside Awake does not awake the component
    // twice.
    c._awoken = true;
    _world->Invoke(c, &Component::Awake, "Awake");
    // Checked again because Awake may have disabled the component, deactivated the object or
    // already led to OnEnable.
    if (c._enabled && _activeInHierarchy && !c._onEnableCalled) _world->CallEnable(c);
}

void GameObject::OnParentChanged() {
    const Transform* parent = _transform.Parent();
    // An object without a parent keeps the scene it had.
    const int scene = parent ? parent->GetGameObject()._scene : _scene;
    if (scene != _scene) _world->SetSceneOfSubtree(*this, scene);
    RefreshActive();
}

void GameObject::RefreshActive() {
    const Transform* parent = _transform.Parent();
    const bool active = _activeSelf && !_constructing && !IsDestroyPending() &&
                        (parent == nullptr || parent->GetGameObject()._activeInHierarchy);
    // Descendants depend on this state only through their parent, so an unchanged value ends the
    // walk.
    if (active == _activeInHierarchy) return;
    _activeInHierarchy = active;
    // Callbacks may add components or change the hierarchy, hence indices and re-checks.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component& c = *_components[i];
        if (c.IsDestroyPending()) continue;
        if (active) {
            // A callback has switched the object off again, and the nested refresh has handled
            // that.
            if (!_activeInHierarchy) break;
            if (!c._awoken) {
                c._awoken = true;
                _world->Invoke(c, &Component::Awake, "Awake");
            }
            if (c._enabled && _activeInHierarchy && !c._onEnableCalled) _world->CallEnable(c);
        } else {
            if (c._onEnableCalled) _world->CallDisable(c);
            _world->Routines().StopAll(c);
        }
    }
    // Children come last because each reads the cached state of its parent.
    const auto children = _transform.Children();
    for (Transform* child : children) child->GetGameObject().RefreshActive();
}

}  // namespace engine
