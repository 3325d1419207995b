/*
 * Intersects a ray with an axis-aligned box by narrowing one parameter interval over the three
 * axes. The two public functions share that step and differ only in what they return for an origin
 * inside the box.
 */
#include "engine/physics/ray.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {

// The parameter interval in which the line origin + t * direction lies inside the box.
bool Slab(const Bounds& bounds, const Ray& ray, float& tNear, float& tFar) {
    const Vector3 lo = bounds.Min(), hi = bounds.Max();
    tNear = -std::numeric_limits<float>::infinity();
    tFar = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        const float o = ray.origin[axis], d = ray.direction[axis];
        // A ray parallel to this pair of faces would divide by zero below; it either misses
        // outright or leaves the interval unchanged.
        if (d == 0.0f) {
            if (o < lo[axis] || o > hi[axis]) return false;
            continue;
        }
        float t0 = (lo[axis] - o) / d, t1 = (hi[axis] - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        tNear = std::max(tNear, t0);
        tFar = std::min(tFar, t1);
        if (tNear > tFar) return false;
    }
    return true;
}

}  // namespace

std::optional<float> IntersectRay(const Bounds& bounds, const Ray& ray) {
    float tNear = 0, tFar = 0;
    if (!Slab(bounds, ray, tNear, tFar) || tFar < 0) return std::nullopt;
    return std::max(tNear, 0.0f);
}

std::optional<float> SignedRayBoxDistance(const Bounds& bounds, const Ray& ray) {
    float tNear = 0, tFar = 0;
    if (!Slab(bounds, ray, tNear, tFar) || tFar < 0) return std::nullopt;
    // For a box from -1 to 1 and a ray from its centre along +z, this gives -1 where IntersectRay
    // gives 0.
    return tNear;
}

}  // namespace engine
