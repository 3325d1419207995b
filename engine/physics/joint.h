#pragma once

#include <memory>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

class btTypedConstraint;

namespace engine {

class Rigidbody;

// A ball joint with a swing cone and twist limits between the body on its object and a connected
// body (or a fixed point in the world when there is none). The connected body may change at any
// time: the joint then holds the two bodies in the relative pose they have at that moment.
class CharacterJoint final : public Component {
public:
    CharacterJoint();
    ~CharacterJoint() override;

    Rigidbody* ConnectedBody() const { return _connected.Get(); }
    void SetConnectedBody(Rigidbody* body);
    // The pivot in the object's local space.
    const Vector3& Anchor() const { return _anchor; }
    void SetAnchor(const Vector3& anchor);
    // The twist axis in the object's local space.
    const Vector3& Axis() const { return _axis; }
    void SetAxis(const Vector3& axis);
    void SetLimits(float swingDegrees, float twistDegrees);

    bool IsConnected() const { return _constraint != nullptr; }
    // The distance between the two ends of the pivot in the world (0 when the joint holds).
    float PivotError() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void Connect();
    void Disconnect();
    bool Uses(const class Collider& collider) const;
    class Collider* OwnCollider() const;
    class Collider* ConnectedCollider() const;

    Handle<Rigidbody> _connected;
    Vector3 _anchor{0.0f};
    Vector3 _axis{1.0f, 0.0f, 0.0f};
    float _swing = 45.0f;
    float _twist = 30.0f;
    std::unique_ptr<btTypedConstraint> _constraint;
    class PhysicsWorld* _physics = nullptr;
};

}  // namespace engine
