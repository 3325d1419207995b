/*
 * Ties the body on the joint's object to a connected one through a Bullet cone twist constraint,
 * which exists only while the colliders it needs are in the physics. Enabling registers the joint
 * with the physics world and tries to connect; if a collider is not ready, Connect returns quietly
 * and can be tried again. Each connection takes the bodies' current poses as the pose to hold, so
 * changing the body, anchor or axis breaks the constraint and makes it anew.
 */
#include "engine/physics/joint.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"

namespace engine {

CharacterJoint::CharacterJoint() = default;
CharacterJoint::~CharacterJoint() {
    // The constraint has to leave the dynamics world before it is freed. After a disable
    // `_physics` is null and nothing is left to undo.
    Disconnect();
    if (_physics) _physics->RemoveJoint(*this);
}

void CharacterJoint::OnEnable() {
    // Set first, as Connect does nothing without it. The joint stays registered even when it
    // cannot connect yet.
    _physics = &PhysicsWorld::Of(GetWorld());
    _physics->AddJoint(*this);
    Connect();
}

void CharacterJoint::OnDisable() {
    Disconnect();
    if (_physics) _physics->RemoveJoint(*this);
    // Cleared last: Disconnect needs it to take the constraint out of the world.
    _physics = nullptr;
}

Collider* CharacterJoint::OwnCollider() const {
    Rigidbody* own = GetGameObject().GetComponent<Rigidbody>();
    Collider* c = own ? own->GetCollider() : nullptr;
    // A rigidbody whose collider is outside the physics counts as having none, so no constraint is
    // made to a body the world does not hold.
    return c && c->InPhysics() ? c : nullptr;
}

Collider* CharacterJoint::ConnectedCollider() const {
    Rigidbody* other = _connected.Get();
    Collider* c = other ? other->GetCollider() : nullptr;
    return c && c->InPhysics() ? c : nullptr;
}

bool CharacterJoint::Uses(const Collider& collider) const {
    return _constraint && (&_constraint->getRigidBodyA() == collider.Body() ||
                           &_constraint->getRigidBodyB() == collider.Body());
}

void CharacterJoint::SetConnectedBody(Rigidbody* body) {
    Disconnect();
    _connected = Handle<Rigidbody>(body);
    Connect();
}

void CharacterJoint::SetAnchor(const Vector3& anchor) {
    _anchor = anchor;
    // A loose joint just stores the value; the next Connect reads it.
    if (IsConnected()) {
        Disconnect();
        Connect();
    }
}

void CharacterJoint::SetAxis(const Vector3& axis) {
    _axis = axis;
    if (IsConnected()) {
        Disconnect();
        Connect();
    }
}

void CharacterJoint::SetLimits(float swingDegrees, float twistDegrees) {
    _swing = swingDegrees;
    _twist = twistDegrees;
    // Limits change on the live constraint, so the held relative pose is kept. Without a
    // constraint the cast gives null and Connect applies the stored degrees later.
    if (auto* cone = dynamic_cast<btConeTwistConstraint*>(_constraint.get()))
        cone->setLimit(btRadians(_swing), btRadians(_swing), btRadians(_twist));
}

void CharacterJoint::Connect() {
    if (_constraint || !_physics || !IsActiveAndEnabled()) return;
    Collider* own = OwnCollider();
    if (!own) return;
    Collider* other = _connected ? ConnectedCollider() : nullptr;
    // A connected body that is not in the physics leaves the joint loose until it is.
    if (_connected && !other) return;
    // Brings the bodies up to their transforms, because the frames below mix transform and body
    // poses.
    _physics->SyncTransforms();

    btRigidBody& a = *own->Body();
    // The joint's frame on its own body: at the anchor, its x axis along the twist axis.
    const Vector3 axis = glm::length(_axis) > 0 ? glm::normalize(_axis) : Vector3(1, 0, 0);
    Vector3 ownPosition;
    Quaternion ownRotation;
    own->BodyPose(ownPosition, ownRotation);
    const Transform& t = GetTransform();
    const Vector3 anchorWorld = t.TransformPoint(_anchor);
    btTransform frameWorld;
    frameWorld.setOrigin(ToBt(anchorWorld));
    // Bullet twists about the frame's x axis, so x is turned onto the chosen axis by the shortest
    // rotation: for axis (0, 1, 0) a quarter turn about z.
    frameWorld.setRotation(ToBt(t.Rotation() * Quaternion(Vector3(1, 0, 0), axis)));
    // Relative to the body, which sits at the collider's centre: with centre (0, 1, 0), anchor (0,
    // 0, 0) and unit scale, the frame's origin is (0, -1, 0).
    const btTransform frameA = a.getWorldTransform().inverse() * frameWorld;
    std::unique_ptr<btConeTwistConstraint> cone;
    if (other) {
        btRigidBody& b = *other->Body();
        // Both frames come from the same world frame, so the pivot ends coincide at this moment.
        const btTransform frameB = b.getWorldTransform().inverse() * frameWorld;
        cone = std::make_unique<btConeTwistConstraint>(a, b, frameA, frameB);
    } else {
        cone = std::make_unique<btConeTwistConstraint>(a, frameA);
    }
    cone->setLimit(btRadians(_swing), btRadians(_swing), btRadians(_twist));
    // The flag turns off collisions between the two linked bodies. The world holds a plain
    // pointer; `_constraint` keeps ownership.
    _physics->Bullet().addConstraint(cone.get(), true);
    _constraint = std::move(cone);
}

void CharacterJoint::Disconnect() {
    if (!_constraint) return;
    if (_physics) _physics->Bullet().removeConstraint(_constraint.get());
    _constraint.reset();
}

float CharacterJoint::PivotError() const {
    const auto* cone = dynamic_cast<const btConeTwistConstraint*>(_constraint.get());
    // Zero also stands for a joint that is not connected; IsConnected tells the two apart.
    if (!cone) return 0;
    const btTransform worldA = cone->getRigidBodyA().getWorldTransform() * cone->getAFrame();
    const btTransform worldB = cone->getRigidBodyB().getWorldTransform() * cone->getBFrame();
    return worldA.getOrigin().distance(worldB.getOrigin());
}

}  // namespace engine
