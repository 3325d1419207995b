#include "engine/physics/character_controller.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/game_object.h"

namespace engine {

namespace {
constexpr int MaxSlides = 4;
constexpr float MinMove = 1e-5f;
// Standing is shown against the floor's own normal, which a sweep reports to within far less than
// this: a ground limit nearer flat could tell the two apart.
constexpr float FlatestGround = 0.9999f;
}  // namespace

CharacterController::CharacterController() = default;

// Sweeps from the position along the motion, stopping short of what blocks it and carrying on with
// what is left of the motion along the blocking surface.
Vector3 CharacterController::SlideAlong(Vector3 position, Vector3 motion, bool vertical) {
    PhysicsWorld& physics = *_physics;
    const auto* shape = static_cast<const btConvexShape*>(Body()->getCollisionShape());
    const float groundY = std::cos(glm::radians(_slopeLimit));
    const int layer = GetGameObject().Layer();
    const Vector3 original = motion;
    for (int i = 0; i < MaxSlides; ++i) {
        const float length = glm::length(motion);
        if (length < MinMove) break;
        const auto hit = physics.Sweep(*shape, Quaternion(1, 0, 0, 0), position, position + motion, this, layer);
        if (!hit) {
            position += motion;
            break;
        }
        const Vector3 direction = motion / length;
        const float travel = std::max(0.0f, length * hit->fraction - _skinWidth);
        position += direction * travel;
        const Vector3 n = hit->normal;
        if (n.y >= groundY)
            _flags |= CollisionBelow;
        else if (n.y <= -0.7f)
            _flags |= CollisionAbove;
        else
            _flags |= CollisionSides;
        Vector3 rest = motion * (1.0f - hit->fraction);
        rest -= n * glm::dot(rest, n);
        // A fall is not turned into sideways drift down a floor, nor a walk into a climb of a wall.
        if (vertical) rest = Vector3(0.0f);
        else if (n.y < groundY) rest.y = std::min(rest.y, 0.0f);
        // Sliding never turns the move back on itself.
        if (glm::dot(rest, original) <= 0) break;
        motion = rest;
    }
    return position;
}

std::uint32_t CharacterController::Move(const Vector3& motion) {
    _flags = CollisionNone;
    if (!_physics) return _flags;
    _physics->SyncTransforms();
    Vector3 objectPosition, scale;
    Quaternion rotation;
    ReadPose(objectPosition, rotation, scale);
    // The capsule stays upright around the centre, turned with the object.
    const Vector3 offset = rotation * (Center() * scale);
    const Vector3 start = objectPosition + offset;
    Vector3 position = start;
    const Vector3 horizontal(motion.x, 0.0f, motion.z);
    position = SlideAlong(position, horizontal, false);
    // Standing on a floor with nothing about, the fall stops where it starts, within the skin,
    // and nothing pushes: what the sweep and the pushes would find, shown without them.
    const bool stands = motion.y < 0 && std::cos(glm::radians(_slopeLimit)) <= FlatestGround &&
                        _physics->Rests(*static_cast<const btCapsuleShape*>(Body()->getCollisionShape()), position,
                                        -motion.y, _skinWidth, this, GetGameObject().Layer());
    if (stands)
        _flags |= CollisionBelow;
    else if (motion.y != 0)
        position = SlideAlong(position, Vector3(0.0f, motion.y, 0.0f), true);

    // Out of anything that moved into it meanwhile (or that it was placed into). The probe poses
    // are undone afterwards: the body stays at its last synced pose until the sync that follows
    // the object's move places it once, where the caller leaves it.
    btRigidBody& body = *Body();
    const btTransform synced = body.getWorldTransform();
    for (int i = 0; i < 4 && !stands; ++i) {
        body.setWorldTransform(ToBt(position, Quaternion(1, 0, 0, 0)));
        const Vector3 push = _physics->Depenetration(body, this, GetGameObject().Layer());
        if (glm::length(push) < 1e-4f) break;
        position += push * 0.8f;
        if (push.y > 0 && glm::normalize(push).y >= std::cos(glm::radians(_slopeLimit))) _flags |= CollisionBelow;
    }

    body.setWorldTransform(synced);

    // The object keeps its rotation. Its move queues the capsule and the colliders below it for
    // the next sync, which every query and step makes first.
    const Vector3 objectStart = start - offset;
    GetTransform().SetPosition(objectStart + (position - start));
    const double dt = Time().deltaTime;
    _velocity = dt > 0 ? (position - start) / static_cast<float>(dt) : Vector3(0.0f);
    return _flags;
}

bool CharacterController::SimpleMove(const Vector3& speed) {
    if (!_physics) return false;
    const float dt = static_cast<float>(Time().deltaTime);
    const float g = _physics->Gravity().y;
    _fallSpeed = IsGrounded() ? g * dt : _fallSpeed + g * dt;
    Move(Vector3(speed.x * dt, _fallSpeed * dt, speed.z * dt));
    if (IsGrounded()) _fallSpeed = 0;
    return IsGrounded();
}

}  // namespace engine
