#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/math.h"
#include "engine/physics/ray.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

class btBvhTriangleMeshShape;
class btCollisionShape;
class btRigidBody;
class btTriangleMesh;

namespace engine {

class Mesh;
class PhysicsWorld;
class Rigidbody;

// A shape on a game object, in the physics of its World while it is enabled and its object active.
// Without a Rigidbody on the same object it follows its transform (moved by the game, never by
// physics); with one it is the body's shape. Its layer is its object's layer.
class Collider : public Component, private TransformObserver {
public:
    Collider();
    ~Collider() override;

    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);
    // The shape's centre in the object's local space.
    const Vector3& Center() const { return _center; }
    void SetCenter(const Vector3& center);

    // The world-space box around the shape as it is now; an empty box at the object's position when
    // the collider has no shape.
    Bounds GetBounds() const;
    // This collider alone against the ray.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const;

    Rigidbody* AttachedRigidbody() const;
    bool InPhysics() const { return _physics != nullptr; }
    // Creation order of colliders in the process: what orders trigger reports.
    std::uint64_t Serial() const { return _serial; }

    // --- for the physics module
    btRigidBody* Body() const { return _body.get(); }
    // The world pose of the body: the object's pose moved by the scaled centre.
    void BodyPose(Vector3& position, Quaternion& rotation) const;

protected:
    // The shape for the given world scale (absolute values); null when there is nothing to collide.
    virtual std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const = 0;
    // A setter changed the shape.
    void ShapeChanged();
    // Whether a non-kinematic Rigidbody may move it.
    virtual bool CanBeDynamic() const { return true; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    friend class CharacterController;
    friend class SceneDynamics;

    // (Re)builds shape and body for the current scale and kind; false when there is no shape.
    bool Build();
    // Whether the transform moved since the last sync; updates the body's pose when it did.
    void SyncPose(bool scaleChanged);
    void ReadPose(Vector3& position, Quaternion& rotation, Vector3& scale) const;
    // Where the body sits for the object's pose as read.
    Vector3 BodyPosition(const Vector3& position, const Quaternion& rotation, const Vector3& scale) const;
    // Sets flags and mass for what the collider is now (solid or trigger, moved by physics or not).
    void ConfigureKind();
    bool ApplyShape(const Vector3& scale);

    bool WantsDynamic() const;
    // Puts the body at the pose, as a teleport, and notes when.
    void PlaceBody(const Vector3& position, const Quaternion& rotation);
    // Queues the collider for the physics' next sync.
    void OnTransformMoved() override;
    // Brings the body's broadphase bounds up to its pose.
    void UpdateBounds();

public:
    // Moved by physics: the first collider of an object with an enabled, non-kinematic Rigidbody.
    bool IsDynamic() const { return _dynamic; }

private:
    Rigidbody* _rigidbody = nullptr;  // non-owning: cleared when the body is disabled
    bool _dynamic = false;  // as the last ConfigureKind found it

    Vector3 _center{0.0f};
    bool _isTrigger = false;
    std::uint64_t _serial;
    PhysicsWorld* _physics = nullptr;  // non-owning: set while the collider is in the physics
    std::size_t _slot = 0;  // its place in the physics' collider list: the order syncs go in
    bool _poseDirty = false;  // queued for sync since its transform (or an ancestor) last changed
    // The physics' step count when the body last moved or joined: pairs of bodies that have not
    // moved since the last step keep their contacts without a new narrow phase.
    std::uint64_t _placedAtStep = 0;
    // The broadphase holds the bounds of the body's pose and shape as they are (false from its
    // insertion until its bounds are first updated).
    bool _boundsCurrent = false;
    // Whether a component of its object hears its trigger reports, as found when the object's
    // components last changed.
    std::uint64_t _heardAtChange = ~std::uint64_t{0};
    bool _heard = false;
    std::unique_ptr<btCollisionShape> _shape;
    std::unique_ptr<btRigidBody> _body;
    Vector3 _syncedPosition{0.0f};
    Quaternion _syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 _syncedScale{1.0f};
};

class BoxCollider final : public Collider {
public:
    const Vector3& Size() const { return _size; }
    void SetSize(const Vector3& size);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;

private:
    Vector3 _size{1.0f};
};

class SphereCollider final : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;

private:
    float _radius = 0.5f;
};

// A capsule along one local axis (0 X, 1 Y, 2 Z); the height includes both caps.
class CapsuleCollider : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    int Direction() const { return _direction; }
    void SetDirection(int axis);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;

private:
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

// Triangles of a mesh, copied when the mesh is set (a mesh made at run time is set once it is built).
// It never moves as a dynamic body: with a non-kinematic Rigidbody it stays kinematic.
class MeshCollider final : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;

    void SetSharedMesh(const std::shared_ptr<const Mesh>& mesh);
    void SetTriangles(const std::vector<Vector3>& vertices, const std::vector<std::uint32_t>& indices);
    const std::shared_ptr<const Mesh>& SharedMesh() const { return _mesh; }
    std::size_t TriangleCount() const { return _triangleCount; }
    // The triangles as set, in the object's local space.
    const std::vector<Vector3>& Vertices() const { return _vertices; }
    const std::vector<std::uint32_t>& Indices() const { return _indices; }

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;

private:
    std::shared_ptr<const Mesh> _mesh;
    std::vector<Vector3> _vertices;
    std::vector<std::uint32_t> _indices;
    std::unique_ptr<btTriangleMesh> _triangles;
    std::unique_ptr<btBvhTriangleMeshShape> _unscaled;
    std::size_t _triangleCount = 0;
};

}  // namespace engine
