/*
 * Keeps one Bullet body per collider in step with the game object's transform, size settings and
 * rigidbody. Enabling reads the pose, has the subclass build a shape from the absolute scale,
 * places the body, decides between dynamic and kinematic, then hands the collider to the physics
 * world. Later transform changes are queued and settled in SyncPose, which moves the body or, when
 * the scale differs, rebuilds the shape too. Size setters go through ShapeChanged. The shape has
 * to be in place before ConfigureKind, which computes the inertia from it.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include "engine/base/errors.h"
#include "engine/physics/broadphase.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/clearance.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/resources/mesh.h"
#include "engine/scene/game_object.h"

namespace engine {

namespace {
// Incremented before it is read, so the first collider gets serial 1.
std::uint64_t g_nextSerial = 0;

// The floor for half extents and radii, in world units: a box of size 0 along an axis still gets a
// half extent of 0.0001 there.
constexpr float MinExtent = 1e-4f;

// Convex shapes keep their collision margin inside their outline; a thin shape gets a thinner one.
template <class Shape>
std::unique_ptr<btCollisionShape> WithMargin(std::unique_ptr<Shape> shape, float smallestHalf) {
    // A half extent of 0.5 gives min(0.04, 0.25) = 0.04; one of 0.02 gives 0.01, so the margin
    // stays within half the thinnest side.
    shape->setMargin(std::min(0.04f, smallestHalf * 0.5f));
    return shape;
}

// A mesh of so few triangles is told clear of a query's box faster by each triangle's bounds than
// by a walk of its tree.
constexpr std::size_t BoundedTriangles = 32;

// The scaled mesh, carrying the bounds of its triangles when they are few.
class ScaledMesh final : public btScaledBvhTriangleMeshShape {
public:
    ScaledMesh(btBvhTriangleMeshShape* mesh, const btVector3& scale, TriangleBounds bounds)
        : btScaledBvhTriangleMeshShape(mesh, scale), _bounds(std::move(bounds)) {
        // The pointer leads into this very object, so it stays valid as long as the shape does.
        // Without bounds it stays unset, since a set pointer on a concave shape is read as a list
        // of bounds.
        if (!_bounds.empty()) setUserPointer(&_bounds);
    }

private:
    TriangleBounds _bounds;
};
}  // namespace

// The body starts with no mass, motion state or shape and is kept for the collider's whole life;
// shapes are swapped on it. The user pointer leads from the body back to its collider.
Collider::Collider() : _serial(++g_nextSerial) {
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, nullptr);
    _body = std::make_unique<btRigidBody>(info);
    _body->setUserPointer(this);
}

// Leaves the world while body and shape still exist. The members go afterwards in reverse order of
// declaration, the body before the shape it points to.
Collider::~Collider() {
    if (_physics) _physics->Remove(*this, false);
}

// Outside the physics the flag is just stored; Build reads it through ConfigureKind when the
// collider is next enabled.
void Collider::SetIsTrigger(bool trigger) {
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    if (_physics) {
        ConfigureKind();
        _physics->Refresh(*this);
    }
}

// The centre is no part of the shape: it shifts the body's pose, so no rebuild is needed. The
// synced pose is left as it was, and a queued transform change is still handled by SyncPose.
void Collider::SetCenter(const Vector3& center) {
    _center = center;
    if (_physics) {
        Vector3 position;
        Quaternion rotation;
        BodyPose(position, rotation);
        PlaceBody(position, rotation);
        UpdateBounds();
    }
}

Rigidbody* Collider::AttachedRigidbody() const { return _rigidbody; }

// Only the first collider of a body's object is the body; others on it follow the object.
bool Collider::WantsDynamic() const {
    return _rigidbody && !_rigidbody->IsKinematic() && CanBeDynamic() && _shape && _rigidbody->GetCollider() == this;
}

void Collider::ReadPose(Vector3& position, Quaternion& rotation, Vector3& scale) const {
    const Transform& t = GetTransform();
    position = t.Position();
    rotation = t.Rotation();
    scale = t.LossyScale();
}

void Collider::BodyPose(Vector3& position, Quaternion& rotation) const {
    Vector3 p, s;
    ReadPose(p, rotation, s);
    position = BodyPosition(p, rotation, s);
}

Vector3 Collider::BodyPosition(const Vector3& position, const Quaternion& rotation, const Vector3& scale) const {
    // The centre is scaled per axis, then turned. The sign of the scale counts here, unlike for
    // shapes: centre (1, 0, 0) at scale (-2, 1, 1), unturned, offsets the body by (-2, 0, 0).
    return position + rotation * (_center * scale);
}

// Swaps the shape on the body. When there is nothing to build, the collider leaves the physics
// before its body loses the shape, and callers must stop at the false result.
bool Collider::ApplyShape(const Vector3& scale) {
    auto shape = BuildShape(glm::abs(scale));
    if (!shape) {
        if (_physics) _physics->Remove(*this);
        _body->setCollisionShape(nullptr);
        _shape.reset();
        return false;
    }
    // The body is pointed at the new shape first, because the assignment below destroys the old
    // one.
    _body->setCollisionShape(shape.get());
    _shape = std::move(shape);
    return true;
}

// Clears the three kind flags and sets them afresh, so it can be run again after a change of
// trigger state, shape or mass. It needs a current shape for a dynamic body.
void Collider::ConfigureKind() {
    int flags = _body->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (_isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    const bool wasDynamic = _dynamic;
    _dynamic = WantsDynamic();
    if (_dynamic) {
        // Bullet takes a mass of zero to mean an immovable body, so a dynamic one keeps at least a
        // tiny mass.
        const float mass = std::max(_rigidbody->Mass(), 1e-4f);
        btVector3 inertia(0, 0, 0);
        _shape->calculateLocalInertia(mass, inertia);
        _body->setMassProps(mass, inertia);
        _body->setCollisionFlags(flags);
        _body->updateInertiaTensor();
        // A body that was moving keeps its motion through a change of shape or mass.
        _rigidbody->Apply(!wasDynamic);
    } else {
        // Zero mass makes Bullet add the static flag by itself. The flags gathered above are
        // written back afterwards, which leaves the body kinematic and not static.
        _body->setMassProps(0, btVector3(0, 0, 0));
        // No inertia left from a time it was dynamic: a joint must not turn it.
        _body->updateInertiaTensor();
        // Moved by its transform: kinematic, so that Bullet reads its motion and never sleeps it.
        _body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        _body->setLinearVelocity(btVector3(0, 0, 0));
        _body->setAngularVelocity(btVector3(0, 0, 0));
    }
    // The forced call sets the state whatever it was before; from here on dynamic bodies do not
    // fall asleep either.
    _body->forceActivationState(DISABLE_DEACTIVATION);
}

// Prepares shape, pose and kind but does not add the collider to the world; callers do that when
// it returns true. A mesh collider without triangles returns false.
bool Collider::Build() {
    ReadPose(_syncedPosition, _syncedRotation, _syncedScale);
    if (!ApplyShape(_syncedScale)) return false;
    Vector3 position;
    Quaternion rotation;
    BodyPose(position, rotation);
    const btTransform pose = ToBt(position, rotation);
    // The pose goes in before ConfigureKind, whose inertia update turns the local inertia by the
    // body's current rotation.
    _body->setWorldTransform(pose);
    _body->setInterpolationWorldTransform(pose);
    ConfigureKind();
    return true;
}

void Collider::PlaceBody(const Vector3& position, const Quaternion& rotation) {
    const btTransform pose = ToBt(position, rotation);
    _body->setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the difference between its interpolation
    // pose and its world pose. Setting both alike makes that difference zero.
    _body->setInterpolationWorldTransform(pose);
    if (_physics) _placedAtStep = _physics->StepCount();
}

// Requires the collider to be in the physics: it uses the world, the shape and the body's
// broadphase handle unchecked.
void Collider::UpdateBounds() {
    _boundsCurrent = true;
    btDiscreteDynamicsWorld& bullet = _physics->Bullet();
    // A body physics moves may sweep its bounds over the step; Bullet's own path knows how.
    if (!_body->isStaticOrKinematicObject()) {
        bullet.updateSingleAabb(_body.get());
        return;
    }
    // The bounds Bullet's own update computes, with the margin its contacts are kept within.
    btVector3 lo, hi;
    _shape->getAabb(_body->getWorldTransform(), lo, hi);
    // With Bullet's default threshold of 0.02, a box 1 unit high gets bounds 1.04 high.
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    lo -= threshold;
    hi += threshold;
    // Bounds too vast take Bullet's own path, which sets such a body aside.
    if (!_body->isStaticObject() && !((hi - lo).length2() < btScalar(1e12))) {
        bullet.updateSingleAabb(_body.get());
        return;
    }
    MoveBounds(static_cast<btDbvtBroadphase&>(*bullet.getBroadphase()), *_body->getBroadphaseHandle(), lo, hi,
               bullet.getDispatcher());
}

void Collider::OnTransformMoved() {
    // The flag folds repeated moves into one queue entry: ten moves before a sync queue the
    // collider once. Outside the physics nothing is needed, as Build reads the transform afresh.
    if (!_physics || _poseDirty) return;
    _poseDirty = true;
    _physics->QueueSync(*this);
}

// Compares the transform exactly with the last synced one and returns early when nothing differs,
// unless forced. A new scale rebuilds the shape and kind before the body is placed, since the
// scaled centre moves as well.
void Collider::SyncPose(bool force) {
    _poseDirty = false;
    Vector3 position, scale;
    Quaternion rotation;
    ReadPose(position, rotation, scale);
    const bool scaleChanged = scale != _syncedScale;
    if (!force && !scaleChanged && position == _syncedPosition && rotation == _syncedRotation) return;
    _syncedPosition = position;
    _syncedRotation = rotation;
    _syncedScale = scale;
    if (scaleChanged) {
        // Without a shape there is nothing left to place; ApplyShape has already taken the
        // collider out of the physics.
        if (!ApplyShape(scale)) return;
        ConfigureKind();
    }
    // A pose set through the transform is a teleport: it gives the body no velocity.
    PlaceBody(BodyPosition(position, rotation, scale), rotation);
    if (scaleChanged)
        _physics->Refresh(*this);
    else
        UpdateBounds();
}

void Collider::ShapeChanged() {
    if (_physics) {
        // Built for the last synced scale. A scale change still waiting in the queue is picked up
        // by SyncPose, which compares against that same value.
        if (!ApplyShape(_syncedScale)) return;
        ConfigureKind();
        // An enabled collider can be outside the physics because it had no shape, such as a mesh
        // collider enabled before its triangles were set. It joins here once it has one.
        _physics->Refresh(*this);
    } else if (IsActiveAndEnabled() && !IsDestroyPending()) {
        if (Build()) PhysicsWorld::Of(GetWorld()).Add(*this);
    }
}

void Collider::OnEnable() {
    Rigidbody* body = GetGameObject().GetComponent<Rigidbody>();
    // A disabled rigidbody counts as none. This is settled before Build, because WantsDynamic
    // reads it.
    _rigidbody = body && body->Enabled() ? body : nullptr;
    if (Build()) PhysicsWorld::Of(GetWorld()).Add(*this);
}

void Collider::OnDisable() {
    if (_physics) _physics->Remove(*this);
}

Bounds Collider::GetBounds() const {
    Vector3 position;
    Quaternion rotation;
    BodyPose(position, rotation);
    // Syncing can replace or drop the shape, so the shape pointer is fetched after it.
    if (_physics) _physics->SyncTransforms();
    Vector3 p, s;
    Quaternion r;
    ReadPose(p, r, s);
    std::unique_ptr<btCollisionShape> temporary;
    const btCollisionShape* shape = _shape.get();
    // The kept shape serves only if it was built for the current scale; otherwise a temporary one
    // is measured and the collider stays unchanged.
    if (!shape || s != _syncedScale) {
        temporary = BuildShape(glm::abs(s));
        shape = temporary.get();
    }
    if (!shape) return Bounds{p, Vector3(0.0f)};
    btVector3 lo, hi;
    shape->getAabb(ToBt(position, rotation), lo, hi);
    // Bounds are a centre and half extents: corners (0, 0, 0) and (2, 4, 6) give (1, 2, 3) for
    // both.
    return Bounds{(FromBt(lo) + FromBt(hi)) * 0.5f, (FromBt(hi) - FromBt(lo)) * 0.5f};
}

std::optional<RaycastHit> Collider::Raycast(const Ray& ray, float maxDistance) const {
    const float length = glm::length(ray.direction);
    // The negated comparisons turn away NaN as well as zero lengths and negative distances.
    if (!_shape || !(length > 0) || !(maxDistance > 0)) return std::nullopt;
    if (_physics) _physics->SyncTransforms();
    const float reach = std::isinf(maxDistance) ? 1.0e6f : maxDistance;
    const Vector3 dir = ray.direction / length;
    const btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + dir * reach);
    btCollisionWorld::ClosestRayResultCallback callback(from, to);
    btTransform fromT, toT;
    fromT.setIdentity();
    toT.setIdentity();
    fromT.setOrigin(from);
    toT.setOrigin(to);
    Vector3 position;
    Quaternion rotation;
    BodyPose(position, rotation);
    // Tests this one body directly, without broadphase, layer mask or trigger filter, so a trigger
    // can be hit too.
    btCollisionWorld::rayTestSingle(fromT, toT, _body.get(), _shape.get(), ToBt(position, rotation), callback);
    if (!callback.hasHit()) return std::nullopt;
    RaycastHit hit;
    hit.point = FromBt(callback.m_hitPointWorld);
    hit.normal = glm::normalize(FromBt(callback.m_hitNormalWorld));
    // The fraction runs along the segment of length `reach`: 0.25 of a reach of 40 is a distance
    // of 10.
    hit.distance = callback.m_closestHitFraction * reach;
    hit.collider = const_cast<Collider*>(this);
    return hit;
}

// --- shapes

void BoxCollider::SetSize(const Vector3& size) {
    _size = size;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vector3& scale) const {
    // Size (2, 1, 0) at scale (1, 3, 1) gives half extents (1, 1.5, 0.0001). A negative size
    // counts as its absolute value.
    const Vector3 half = glm::max(glm::abs(_size) * scale * 0.5f, Vector3(MinExtent));
    return WithMargin(std::make_unique<btBoxShape>(ToBt(half)), std::min({half.x, half.y, half.z}));
}

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vector3& scale) const {
    // A sphere cannot stretch, so the largest axis decides: radius 0.5 at scale (1, 3, 2) becomes
    // 1.5.
    const float s = std::max({scale.x, scale.y, scale.z});
    return std::make_unique<btSphereShape>(std::max(std::abs(_radius) * s, MinExtent));
}

void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    _height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) throw ArgumentOutOfRangeError("capsule direction " + std::to_string(axis));
    _direction = axis;
    ShapeChanged();
}

// The radius follows the larger scale across the axis, the height the scale along it. Upright with
// radius 0.5 and height 2 at scale (1, 3, 2): radius 1, height 6, cylinder 4.
std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vector3& scale) const {
    const auto along = static_cast<std::size_t>(_direction);
    float across = 0;
    for (std::size_t i = 0; i < 3; ++i)
        if (i != along) across = std::max(across, scale[static_cast<int>(i)]);
    const float radius = std::max(std::abs(_radius) * across, MinExtent);
    // The height never drops below the two caps.
    const float height = std::max(std::abs(_height) * scale[static_cast<int>(along)], 2 * radius);
    // Bullet's capsules take the length between the cap centres, not the full height; at the
    // minimum height it is 0 and the capsule is a sphere.
    const float cylinder = height - 2 * radius;
    switch (_direction) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(radius, cylinder);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        default:
            return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
}

MeshCollider::MeshCollider() = default;
// The base destructor would be too late for this, as the mesh members are gone by the time it
// runs.
MeshCollider::~MeshCollider() {
    // The body refers to the shape, which refers to the triangles: leave physics first.
    if (InPhysics()) PhysicsWorld::Of(GetWorld()).Remove(*this, false);
}

void MeshCollider::SetSharedMesh(const std::shared_ptr<const Mesh>& mesh) {
    std::vector<std::uint32_t> indices;
    if (mesh)
        for (int i = 0; i < mesh->SubMeshCount(); ++i) {
            const auto& sub = mesh->Indices(i);
            indices.insert(indices.end(), sub.begin(), sub.end());
        }
    // A null mesh passes empty lists, which leaves the collider without a shape.
    SetTriangles(mesh ? mesh->Vertices() : std::vector<Vector3>{}, indices);
    // Set last, because SetTriangles clears the mesh.
    _mesh = mesh;
}

void MeshCollider::SetTriangles(const std::vector<Vector3>& vertices, const std::vector<std::uint32_t>& indices) {
    // All input is checked before any member changes, so a throw leaves the collider as it was.
    if (indices.size() % 3 != 0) throw ArgumentOutOfRangeError("triangle indices not a multiple of three");
    for (auto i : indices)
        if (i >= vertices.size()) throw ArgumentOutOfRangeError("triangle index " + std::to_string(i));
    _mesh.reset();
    auto triangles = std::make_unique<btTriangleMesh>(true, false);
    std::size_t count = 0;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vector3 &a = vertices[indices[i]], &b = vertices[indices[i + 1]], &c = vertices[indices[i + 2]];
        // Degenerate triangles have no face to hit.
        if (glm::length(glm::cross(b - a, c - a)) <= 0) continue;
        triangles->addTriangle(ToBt(a), ToBt(b), ToBt(c), true);
        ++count;
    }
    std::unique_ptr<btBvhTriangleMeshShape> unscaled;
    // The tree shape refers to the triangle data without owning it, which is why both are kept as
    // members. With no usable triangle it stays null and BuildShape returns null.
    if (count > 0) unscaled = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
    // The old shapes go only after the body has been given the new ones.
    auto oldTriangles = std::move(_triangles);
    // Declared after the old triangles and so destroyed before them, as it refers to them.
    auto oldUnscaled = std::move(_unscaled);
    _triangles = std::move(triangles);
    _unscaled = std::move(unscaled);
    _triangleCount = count;
    _vertices = vertices;
    _indices = indices;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vector3& scale) const {
    if (!_unscaled) return nullptr;
    // Every triangle as set, the degenerate ones too: bounds around more than the shape holds.
    TriangleBounds bounds;
    // Up to 32 triangles, or 96 indices, get bounds; a larger mesh passes an empty list.
    if (_indices.size() <= 3 * BoundedTriangles)
        for (std::size_t i = 0; i + 2 < _indices.size(); i += 3) {
            btVector3 lo = ToBt(_vertices[_indices[i]] * scale), hi = lo;
            for (std::size_t k = 1; k < 3; ++k) {
                const btVector3 corner = ToBt(_vertices[_indices[i + k]] * scale);
                lo.setMin(corner);
                hi.setMax(corner);
            }
            bounds.push_back({lo, hi});
        }
    // A change of scale makes a new wrapper around the same unscaled shape, so the tree is not
    // rebuilt. The wrapper does not own that shape.
    return std::make_unique<ScaledMesh>(_unscaled.get(), ToBt(scale), std::move(bounds));
}

}  // namespace engine
