/*
 * Converts vectors, rotations and poses between the engine's math types and Bullet's, and follows
 * Bullet's untyped back pointers from a proxy to its object to its collider.
 */
#pragma once

#include <btBulletDynamicsCommon.h>

#include "engine/base/math.h"

namespace engine {

class Collider;

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
// Bullet takes w last, the engine first: the identity (1, 0, 0, 0) becomes (0, 0, 0, 1).
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const Vector3& position, const Quaternion& rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

// The collider whose body a Bullet object (or its broadphase proxy) is.
inline Collider* ColliderOf(const btCollisionObject* object) {
    // The cast from void* is unchecked, so the user pointer must have been stored as a Collider*
    // or be null.
    return object ? static_cast<Collider*>(object->getUserPointer()) : nullptr;
}
// Unlike the object overload, this one dereferences its argument at once, so the proxy must not be
// null.
inline Collider* ColliderOf(const btBroadphaseProxy* proxy) {
    return ColliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

}  // namespace engine
