/*
 * Keeps a component's mass, damping, gravity and velocity settings in step with the Bullet body of
 * the collider on its object. Setters store the value in a field and, where it matters, pass it on
 * to the body while that is in physics and dynamic. The velocity getters read the body in that
 * state and the field otherwise, so a field can lag behind a moving body. A change of kind runs
 * through the collider's ConfigureKind and then PhysicsWorld::Refresh.
 */
#include "engine/physics/rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/game_object.h"

namespace engine {

Collider* Rigidbody::GetCollider() const { return GetGameObject().GetComponent<Collider>(); }

// Links every collider on the object, not just the one GetCollider returns. The link is set before
// ConfigureKind, so the collider is already tied to this body when its kind is worked out.
void Rigidbody::OnEnable() {
    for (Collider* c : GetGameObject().GetComponents<Collider>()) {
        c->_rigidbody = this;
        c->ConfigureKind();
        if (c->InPhysics()) PhysicsWorld::Of(GetWorld()).Refresh(*c);
    }
}

void Rigidbody::OnDisable() {
    for (Collider* c : GetGameObject().GetComponents<Collider>()) {
        if (c->_rigidbody != this) continue;
        c->_rigidbody = nullptr;
        c->ConfigureKind();
        if (c->InPhysics()) PhysicsWorld::Of(GetWorld()).Refresh(*c);
    }
}

void Rigidbody::Apply(bool velocities) {
    Collider* c = GetCollider();
    // Unlike LiveBody, this does not ask for InPhysics, so the settings can reach a dynamic body
    // that is not in the world.
    if (!c || !c->IsDynamic()) return;
    btRigidBody& body = *c->Body();
    body.setDamping(_drag, _angularDrag);
    int flags = body.getFlags();
    if (_useGravity) {
        body.setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBt(PhysicsWorld::Of(GetWorld()).Gravity()));
    } else {
        // Without the flag Bullet would give the body the world's gravity again when it is added
        // to the world, undoing the zero set below.
        body.setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    if (!velocities) return;
    body.setLinearVelocity(ToBt(_velocity));
    body.setAngularVelocity(ToBt(_angularVelocity));
}

namespace {
// The collider's body when physics moves it now.
btRigidBody* LiveBody(const Rigidbody& rigidbody) {
    Collider* c = rigidbody.GetCollider();
    return c && c->InPhysics() && c->IsDynamic() ? c->Body() : nullptr;
}
}  // namespace

void Rigidbody::SetMass(float mass) {
    _mass = mass;
    if (Collider* c = GetCollider(); c && c->InPhysics() && c->IsDynamic()) {
        // The getter reads the live body, so this saves the current motion in the fields, from
        // which Apply(true) can restore it.
        _velocity = Velocity();
        _angularVelocity = AngularVelocity();
        c->ConfigureKind();
    }
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    // Setting the same value again must not reach the code below, which zeroes the velocities.
    if (_isKinematic == kinematic) return;
    if (btRigidBody* body = LiveBody(*this)) {
        _velocity = FromBt(body->getLinearVelocity());
        _angularVelocity = FromBt(body->getAngularVelocity());
    }
    _isKinematic = kinematic;
    // A body that stops being kinematic starts from rest, as it stood still while it was.
    _velocity = Vector3(0.0f);
    _angularVelocity = Vector3(0.0f);
    // While this component is disabled no collider links to it, so only the fields change here and
    // OnEnable configures the kind later.
    for (Collider* c : GetGameObject().GetComponents<Collider>())
        if (c->_rigidbody == this && c->InPhysics()) {
            c->SyncPose(true);
            c->ConfigureKind();
            PhysicsWorld::Of(GetWorld()).Refresh(*c);
        }
}

void Rigidbody::SetUseGravity(bool useGravity) {
    _useGravity = useGravity;
    // Passes false because the velocity fields may be older than the body's motion; writing them
    // back would make it jump to an earlier speed.
    if (LiveBody(*this)) Apply(false);
}

void Rigidbody::SetDrag(float drag) {
    _drag = drag;
    // Bullet sets both dampings in one call, so the unchanged one is passed along.
    if (btRigidBody* body = LiveBody(*this)) body->setDamping(_drag, _angularDrag);
}

void Rigidbody::SetAngularDrag(float drag) {
    _angularDrag = drag;
    if (btRigidBody* body = LiveBody(*this)) body->setDamping(_drag, _angularDrag);
}

Vector3 Rigidbody::Velocity() const {
    if (btRigidBody* body = LiveBody(*this)) return FromBt(body->getLinearVelocity());
    return _velocity;
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    _velocity = velocity;
    if (btRigidBody* body = LiveBody(*this)) body->setLinearVelocity(ToBt(velocity));
}

Vector3 Rigidbody::AngularVelocity() const {
    if (btRigidBody* body = LiveBody(*this)) return FromBt(body->getAngularVelocity());
    return _angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& velocity) {
    _angularVelocity = velocity;
    if (btRigidBody* body = LiveBody(*this)) body->setAngularVelocity(ToBt(velocity));
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    btRigidBody* body = LiveBody(*this);
    // Without a live body the push is dropped, not kept for later as a set velocity is.
    if (!body) return;
    switch (mode) {
        case ForceMode::Force:
            body->applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            // Scaling by the mass makes the gain in speed independent of it: an acceleration of 3
            // at mass 2 is applied as a force of 6.
            body->applyCentralForce(ToBt(force * _mass));
            break;
        case ForceMode::Impulse:
            body->applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            body->setLinearVelocity(body->getLinearVelocity() + ToBt(force));
            break;
    }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    btRigidBody* body = LiveBody(*this);
    if (!body) return;
    switch (mode) {
        case ForceMode::Force:
            body->applyTorque(ToBt(torque));
            break;
        case ForceMode::Acceleration:
            // Bullet keeps the inverse inertia tensor; inverting it gives the world-space inertia
            // that turns an angular acceleration into a torque.
            body->applyTorque(body->getInvInertiaTensorWorld().inverse() * ToBt(torque));
            break;
        case ForceMode::Impulse:
            body->applyTorqueImpulse(ToBt(torque));
            break;
        case ForceMode::VelocityChange:
            body->setAngularVelocity(body->getAngularVelocity() + ToBt(torque));
            break;
    }
}

Vector3 Rigidbody::Position() const {
    if (Collider* c = GetCollider()) {
        Vector3 position;
        Quaternion rotation;
        c->BodyPose(position, rotation);
        return position;
    }
    return GetTransform().Position();
}

}  // namespace engine
