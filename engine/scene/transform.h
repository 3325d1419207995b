#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/base/math.h"

namespace engine {

class GameObject;
class Transform;

// Hears that the world pose of the transform it watches may have changed: the transform's own
// position, rotation, scale or parent, or those of any ancestor. A system mirroring world poses
// (physics) keeps a list of what moved instead of walking everything it mirrors.
class TransformObserver {
public:
    virtual void OnTransformMoved() = 0;

protected:
    TransformObserver() = default;
    ~TransformObserver() = default;
    TransformObserver(const TransformObserver&) = delete;
    TransformObserver& operator=(const TransformObserver&) = delete;

private:
    friend class Transform;
    Transform* _watched = nullptr;
    TransformObserver* _next = nullptr;
};

// Position, rotation and scale of a game object relative to its parent. World values are
// computed from the chain of parents on first use and kept until this transform or an ancestor
// changes: always current, and a chain is walked once per change rather than once per read.
// Forward is +Z, up +Y, right +X.
class Transform {
public:
    explicit Transform(GameObject& owner) : _owner(&owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return *_owner; }

    const Vector3& LocalPosition() const { return _localPosition; }
    const Quaternion& LocalRotation() const { return _localRotation; }
    const Vector3& LocalScale() const { return _localScale; }
    void SetLocalPosition(const Vector3& value) {
        _localPosition = value;
        Moved();
    }
    void SetLocalRotation(const Quaternion& value) {
        _localRotation = glm::normalize(value);
        Moved();
    }
    void SetLocalScale(const Vector3& value) {
        _localScale = value;
        Moved();
    }

    // The observer hears every later change of this transform's world pose until it stops
    // watching (or this transform goes); an observer watches one transform at a time.
    void AddObserver(TransformObserver& observer);
    void RemoveObserver(TransformObserver& observer);

    Vector3 Position() const;
    Quaternion Rotation() const;
    // The world scale as far as a scale can be told apart from rotation.
    Vector3 LossyScale() const;
    void SetPosition(const Vector3& value);
    void SetRotation(const Quaternion& value);
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    Vector3 EulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);
    Vector3 Forward() const { return Rotation() * Vector3(0, 0, 1); }
    Vector3 Up() const { return Rotation() * Vector3(0, 1, 0); }
    Vector3 Right() const { return Rotation() * Vector3(1, 0, 0); }

    Matrix4 LocalMatrix() const;
    Matrix4 LocalToWorldMatrix() const;
    Matrix4 WorldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& point) const;
    Vector3 InverseTransformPoint(const Vector3& point) const;
    Vector3 TransformDirection(const Vector3& direction) const { return Rotation() * direction; }
    Vector3 InverseTransformDirection(const Vector3& direction) const;

    void Translate(const Vector3& worldOffset) { SetPosition(Position() + worldOffset); }
    void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vector3(0, 1, 0));

    Transform* Parent() const { return _parent; }
    Transform& Root();
    // Keeps the world position, rotation and scale when worldPositionStays is set; otherwise the
    // local values are kept. A parent inside this object's own subtree is an InvalidOperationError.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    bool IsChildOf(const Transform& other) const;

    std::size_t ChildCount() const { return _children.size(); }
    Transform& GetChild(std::size_t index) const;
    const std::vector<Transform*>& Children() const { return _children; }
    std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsLastSibling();
    // A descendant by name or by a path of names joined by "/"; null when absent.
    Transform* Find(std::string_view path) const;

private:
    friend class World;
    void DetachFromParent();
    // Drops the kept world values of this subtree, then tells its observers that their pose changed.
    void Moved() {
        if (_cached != 0 || !_children.empty()) ForgetWorldPose();
        if (_observedBelow > 0) NotifySubtree();
    }
    // A value is kept only once the parent's matching value is current, so below this transform a
    // child that keeps nothing has a subtree that keeps nothing and the walk stops there. (A root
    // keeps no bit for the local values it returns, hence the first level is always walked.)
    void ForgetWorldPose();
    void NotifySubtree();
    const Matrix4& WorldMatrix() const;
    const Matrix4& InverseWorldMatrix() const;
    // Adds `delta` to the observer counts of this transform and its ancestors.
    void CountObservers(std::int64_t delta);

    // Non-owning back references: the World owns every object, and an object leaves its parent's
    // list before it is freed.
    GameObject* _owner;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;

    Vector3 _localPosition{0.0f};
    Quaternion _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 _localScale{1.0f};

    // World values kept since the last change of this transform or an ancestor, a bit of _cached
    // for each.
    enum : std::uint8_t { CachedMatrix = 1, CachedInverse = 2, CachedPosition = 4, CachedRotation = 8, CachedScale = 16 };
    mutable std::uint8_t _cached = 0;
    mutable Matrix4 _worldMatrix{1.0f};
    mutable Matrix4 _inverseWorldMatrix{1.0f};
    mutable Vector3 _worldPosition{0.0f};
    mutable Quaternion _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable Vector3 _lossyScale{1.0f};

    TransformObserver* _observers = nullptr;
    // Observers of this transform and of its descendants: a change walks only where someone listens.
    std::int64_t _observedBelow = 0;
};

}  // namespace engine
