#pragma once

#include <array>
#include <optional>
#include <vector>

#include <LinearMath/btVector3.h>

class btCollisionObject;

namespace engine {

// The bounds of each triangle of a small mesh shape, in the shape's frame: against them a box is
// told clear of the mesh without a walk of its tree. A concave shape with a user pointer carries
// its triangles' bounds there (the mesh collider's shapes are the only ones that set it).
using TriangleBounds = std::vector<std::array<btVector3, 2>>;

// The gap beyond which a query's narrow phase cannot report a touch: Bullet's sweeps stop within a
// millimetre of a surface and report penetration only below zero, and its distances are good to
// far less than the rest.
inline constexpr float QueryClearance = 0.004f;

// Whether every point of the object's shape lies farther than `clearance` from the world box
// [lo, hi]. Shown on the world axes for a convex shape (by its bounds) and on a box's own axes,
// and for triangles by those near the box; false whenever it cannot be shown, so that the caller
// asks the narrow phase.
bool ClearOf(const btCollisionObject& object, const btVector3& lo, const btVector3& hi, float clearance);

// How high a sphere at `centre` floats above the object's upper face, when the object is a box
// whose face points straight up and lies under the sphere's centre far enough from its rim that
// the face is the box's nearest part to the sphere; none otherwise. Negative when it sinks in.
std::optional<float> HeightAboveTop(const btCollisionObject& object, const btVector3& centre, float radius);

}  // namespace engine
