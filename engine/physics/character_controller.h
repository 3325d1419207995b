#pragma once

#include <cstdint>

#include "engine/physics/collider.h"

namespace engine {

enum CollisionFlags : std::uint32_t { CollisionNone = 0, CollisionSides = 1, CollisionAbove = 2, CollisionBelow = 4 };

// An upright capsule moved by sweeps rather than by forces: it stops at solid colliders of layers
// that collide with its own and slides along them. Its radius, height and centre may change at any
// time; it never tips over.
class CharacterController final : public CapsuleCollider {
public:
    CharacterController();

    // Surfaces up to this many degrees from horizontal count as ground.
    float SlopeLimit() const { return _slopeLimit; }
    void SetSlopeLimit(float degrees) { _slopeLimit = degrees; }
    // The gap kept to the surfaces it stops at.
    float SkinWidth() const { return _skinWidth; }
    void SetSkinWidth(float width) { _skinWidth = width; }

    // Moves by the motion at once, sliding along what it meets; returns where it touched. Nothing
    // moves while the controller is not in the physics (disabled).
    std::uint32_t Move(const Vector3& motion);
    // Moves at the horizontal speed for the frame's delta time, falling under the world's gravity;
    // the speed's y is ignored. Returns whether it stands on ground afterwards.
    bool SimpleMove(const Vector3& speed);

    bool IsGrounded() const { return (_flags & CollisionBelow) != 0; }
    std::uint32_t Flags() const { return _flags; }
    // The displacement of the last move over the frame's delta time.
    const Vector3& Velocity() const { return _velocity; }

protected:
    bool CanBeDynamic() const override { return false; }

private:
    Vector3 SlideAlong(Vector3 position, Vector3 motion, bool vertical);

    float _slopeLimit = 45.0f;
    float _skinWidth = 0.01f;
    std::uint32_t _flags = CollisionNone;
    Vector3 _velocity{0.0f};
    float _fallSpeed = 0;
};

}  // namespace engine
