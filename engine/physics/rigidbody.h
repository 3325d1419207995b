#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace engine {

class Collider;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Makes the collider on the same object a body that physics moves (unless kinematic), writing its
// pose back to the transform after each fixed step. Values set before the body exists are kept.
class Rigidbody final : public Component {
public:
    float Mass() const { return _mass; }
    void SetMass(float mass);
    bool IsKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool kinematic);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);

    Vector3 Velocity() const;
    void SetVelocity(const Vector3& velocity);
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& velocity);

    // Forces and torques act over the next step; impulses and velocity changes at once. No effect on
    // a kinematic body.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    // The collider this body moves: the first on its object; null when there is none.
    Collider* GetCollider() const;
    // The body's world position (the collider's centre).
    Vector3 Position() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Collider;
    friend class PhysicsWorld;
    // Pushes the settings into the body; with `velocities` also the kept velocities (at a change of kind).
    void Apply(bool velocities);

    float _mass = 1.0f;
    bool _isKinematic = false;
    bool _useGravity = true;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    Vector3 _velocity{0.0f};
    Vector3 _angularVelocity{0.0f};
};

}  // namespace engine
