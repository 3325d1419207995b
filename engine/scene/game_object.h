#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {

class World;

// A thing in a scene: a name, a tag, a layer, a transform in the hierarchy and components.
// Created and owned by the World (World::CreateGameObject, World::Instantiate).
class GameObject final : public SceneObject {
public:
    GameObject(World& world, std::string name, int scene);

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int Layer() const { return _layer; }
    void SetLayer(int layer);
    // The scene this object belongs to (that of its root).
    int Scene() const { return _scene; }

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    World& GetWorld() const { return *_world; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        T& result = *component;
        Attach(std::move(component));
        return result;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components)
            if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->IsDestroyed()) return typed;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> result;
        for (const auto& c : _components)
            if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->IsDestroyed()) result.push_back(typed);
        return result;
    }
    // This object first, then its descendants depth first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (auto* own = GetComponent<T>()) return own;
        for (const Transform* child : _transform.Children())
            if (auto* found = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> result;
        CollectInChildren(result, includeInactive);
        return result;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &_transform; t; t = t->Parent())
            if (auto* found = t->GetGameObject().GetComponent<T>()) return found;
        return nullptr;
    }

    const std::vector<std::shared_ptr<Component>>& Components() const { return _components; }
    // Counts the components that joined the object or were destroyed: what keeps a finding about
    // its components can tell when it has gone stale.
    std::uint64_t ComponentChanges() const { return _componentChanges; }

private:
    friend class Transform;
    friend class World;

    template <class T>
    void CollectInChildren(std::vector<T*>& result, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy) return;
        for (auto* c : GetComponents<T>()) result.push_back(c);
        for (const Transform* child : _transform.Children())
            child->GetGameObject().CollectInChildren(result, includeInactive);
    }

    void Attach(std::shared_ptr<Component> component);
    void OnParentChanged();
    // Brings the cached active state of this subtree up to date, calling the callbacks it implies.
    void RefreshActive();

    World* _world;  // non-owning: the World outlives its objects
    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    int _scene;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _constructing = false;
    Transform _transform;
    std::vector<std::shared_ptr<Component>> _components;
    std::uint64_t _componentChanges = 0;
};

}  // namespace engine
