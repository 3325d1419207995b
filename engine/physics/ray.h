#pragma once

#include <optional>

#include "engine/base/math.h"

namespace engine {

class Collider;

struct Ray {
    Vector3 origin{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};  // normalised by whoever casts it

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct RaycastHit {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    float distance = 0;
    Collider* collider = nullptr;  // non-owning: valid for the frame of the query
};

// The distance along the ray at which it enters the box (0 when it starts inside); none when it
// misses. The direction need not be normalised: the distance is then in units of its length.
std::optional<float> IntersectRay(const Bounds& bounds, const Ray& ray);

// The signed distance along the ray to where its line enters the box: negative when the origin is
// already inside. None when the ray misses the box or the box lies wholly behind the origin.
std::optional<float> SignedRayBoxDistance(const Bounds& bounds, const Ray& ray);

}  // namespace engine
