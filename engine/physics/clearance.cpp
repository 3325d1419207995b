#include "engine/physics/clearance.h"

#include <btBulletCollisionCommon.h>

namespace engine {

namespace {

struct AnyTriangle final : btTriangleCallback {
    void processTriangle(btVector3*, int, int) override { found = true; }
    bool found = false;
};

// How far from a face's rim the nearest point may lie and still be on the face: Bullet rounds a
// box's edges by its margin.
constexpr float RimInset = 0.001f;
// How far from straight up a face may turn and still count as pointing up.
constexpr float UpTolerance = 1e-6f;

}  // namespace

bool ClearOf(const btCollisionObject& object, const btVector3& lo, const btVector3& hi, float clearance) {
    const btCollisionShape* shape = object.getCollisionShape();
    if (!shape) return false;
    const btTransform& pose = object.getWorldTransform();
    if (shape->isConcave()) {
        // The box in the shape's frame, widened by the clearance and by the triangles' margin.
        const btTransform inverse = pose.inverse();
        const btScalar widen = clearance + shape->getMargin();
        const btVector3 centre = inverse((lo + hi) * btScalar(0.5));
        const btVector3 extent = inverse.getBasis().absolute() * ((hi - lo) * btScalar(0.5)) + btVector3(widen, widen, widen);
        if (const auto* bounds = static_cast<const TriangleBounds*>(shape->getUserPointer())) {
            const btVector3 nearLo = centre - extent, nearHi = centre + extent;
            for (const auto& [triangleLo, triangleHi] : *bounds)
                if (triangleLo.x() <= nearHi.x() && triangleLo.y() <= nearHi.y() && triangleLo.z() <= nearHi.z() &&
                    triangleHi.x() >= nearLo.x() && triangleHi.y() >= nearLo.y() && triangleHi.z() >= nearLo.z())
                    return false;
            return true;
        }
        AnyTriangle near;
        static_cast<const btConcaveShape*>(shape)->processAllTriangles(&near, centre - extent, centre + extent);
        return !near.found;
    }
    if (!shape->isConvex()) return false;
    btVector3 shapeLo, shapeHi;
    shape->getAabb(pose, shapeLo, shapeHi);
    for (int i = 0; i < 3; ++i)
        if (shapeLo[i] - hi[i] > clearance || lo[i] - shapeHi[i] > clearance) return true;
    if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    // A turned box is far tighter along its own axes than its bounds are: its faces against the
    // box [lo, hi] projected on each axis.
    const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
    const btVector3 centre = (lo + hi) * btScalar(0.5) - pose.getOrigin();
    const btVector3 extent = (hi - lo) * btScalar(0.5);
    const btMatrix3x3& basis = pose.getBasis();
    for (int k = 0; k < 3; ++k) {
        const btVector3 axis = basis.getColumn(k);
        if (btFabs(centre.dot(axis)) - extent.dot(axis.absolute()) - half[k] > clearance) return true;
    }
    return false;
}

std::optional<float> HeightAboveTop(const btCollisionObject& object, const btVector3& centre, float radius) {
    const btCollisionShape* shape = object.getCollisionShape();
    if (!shape || shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return std::nullopt;
    const auto& box = *static_cast<const btBoxShape*>(shape);
    const btTransform& pose = object.getWorldTransform();
    const btMatrix3x3& basis = pose.getBasis();
    int up = -1;
    btScalar side = 1;
    for (int k = 0; k < 3 && up < 0; ++k) {
        const btScalar y = basis.getColumn(k).y();
        if (btFabs(y) >= 1 - UpTolerance) {
            up = k;
            side = y > 0 ? 1 : -1;
        }
    }
    if (up < 0) return std::nullopt;
    const btVector3 half = box.getHalfExtentsWithMargin();
    const btVector3 local = basis.transpose() * (centre - pose.getOrigin());
    // Within the flat part of the face: inside the rounded rim on both other axes.
    for (int k = 0; k < 3; ++k)
        if (k != up && btFabs(local[k]) > half[k] - box.getMargin() - RimInset) return std::nullopt;
    return static_cast<float>(side * local[up] - half[up] - radius);
}

}  // namespace engine
