#pragma once

#include <memory>
#include <type_traits>

#include "engine/base/errors.h"

namespace engine {

class World;

// The common base of game objects and components: what a handle needs to tell whether the
// thing it points at still exists.
class SceneObject : public std::enable_shared_from_this<SceneObject> {
public:
    SceneObject() = default;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    virtual ~SceneObject() = default;

    // Destroy was asked for; the object still exists until the end of the frame.
    bool IsDestroyPending() const { return _destroyPending; }
    // The end of the frame has passed since Destroy: the object is gone for everyone.
    bool IsDestroyed() const { return _destroyed; }

private:
    friend class World;
    bool _destroyPending = false;
    bool _destroyed = false;
};

// A non-owning reference to a game object or component that reads as absent once the object
// has been destroyed, even while someone still holds its memory.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T& object) : _object(&object), _life(object.weak_from_this()) {}
    Handle(T* object) {
        if (object) *this = Handle(*object);
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) : Handle(other.Get()) {}

    T* Get() const {
        if (_object == nullptr || _life.expired() || _object->IsDestroyed()) return nullptr;
        return _object;
    }
    explicit operator bool() const { return Get() != nullptr; }
    // Using an absent handle is a NullReferenceError, never a wild pointer.
    T* operator->() const { return &Required(); }
    T& operator*() const { return Required(); }
    void Reset() {
        _object = nullptr;
        _life.reset();
    }

    friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Handle& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    T& Required() const {
        if (T* object = Get()) return *object;
        throw NullReferenceError("the object of this handle has been destroyed");
    }

    T* _object = nullptr;  // valid only while _life has not expired
    std::weak_ptr<const SceneObject> _life;
};

}  // namespace engine
