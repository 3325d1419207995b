#include <algorithm>
#include <cmath>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <LinearMath/btTransformUtil.h>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/clearance.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/game_object.h"

// The world's queries: rays, and the sweeps and pushes of its movers.

namespace engine {

namespace {

bool LayerInMask(const Collider& collider, std::uint32_t mask) {
    const int layer = collider.GetGameObject().Layer();
    return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
}

struct MaskedRay final : btCollisionWorld::ClosestRayResultCallback {
    MaskedRay(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers)
        : ClosestRayResultCallback(from, to), mask(mask), triggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Collider* c = ColliderOf(proxy);
        return c && LayerInMask(*c, mask) && (triggers || !c->IsTrigger());
    }
    std::uint32_t mask;
    bool triggers;
};

// The least gap to a face below that is sure not to be a penetration, nor so near Bullet's limits
// that its rounding could tell.
constexpr float RestMargin = 1e-4f;

// What a mover's sweeps and pushes meet: solid colliders of colliding layers, never the mover's own
// object or the objects under it (which move with it).
bool Blocks(const PhysicsWorld& physics, const Collider* c, const Collider* self, int layer) {
    if (!c || c == self || c->IsTrigger() || !physics.LayersCollide(layer, c->GetGameObject().Layer())) return false;
    return !self || !c->GetTransform().IsChildOf(self->GetTransform());
}

// The box [lo, hi] around everything a query's shape covers: what a candidate must come near before
// its narrow phase can find anything.
struct QueryBounds {
    btVector3 lo, hi;
    // Whether the narrow phase of the candidate can change the query's answer.
    bool Reaches(const btBroadphaseProxy* proxy) const {
        return !ClearOf(*static_cast<const btCollisionObject*>(proxy->m_clientObject), lo, hi, QueryClearance);
    }
};

struct SolidSweep final : btCollisionWorld::ClosestConvexResultCallback {
    SolidSweep(const btVector3& from, const btVector3& to, const PhysicsWorld& physics, const Collider* self,
               int layer, const QueryBounds& swept)
        : ClosestConvexResultCallback(from, to), physics(physics), self(self), layer(layer), motion(to - from),
          swept(swept) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(physics, ColliderOf(proxy), self, layer) && swept.Reaches(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const btVector3 normal = normalInWorldSpace
                                     ? result.m_hitNormalLocal
                                     : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                           result.m_hitNormalLocal;
        // A surface the motion moves away from (or along) does not block it.
        if (normal.dot(motion) >= -1e-6f * motion.length()) return btScalar(1);
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    const PhysicsWorld& physics;
    const Collider* self;
    int layer;
    btVector3 motion;
    QueryBounds swept;
};

// The broadphase's leaves whose bounds meet the box [lo, hi], in the order of its own box query: the
// moving tree and then the fixed one, depth first, each node's second child before its first.
// `visit` tells whether to go on.
template <class Visit>
void EachLeafMeeting(const btDbvtBroadphase& broadphase, const btVector3& lo, const btVector3& hi,
                     std::vector<const btDbvtNode*>& stack, Visit&& visit) {
    for (const btDbvt* tree : {&broadphase.m_sets[0], &broadphase.m_sets[1]}) {
        if (!tree->m_root) continue;
        stack.assign(1, tree->m_root);
        while (!stack.empty()) {
            const btDbvtNode* node = stack.back();
            stack.pop_back();
            const btVector3& nodeLo = node->volume.Mins();
            const btVector3& nodeHi = node->volume.Maxs();
            if (nodeLo.x() > hi.x() || nodeLo.y() > hi.y() || nodeLo.z() > hi.z() || nodeHi.x() < lo.x() ||
                nodeHi.y() < lo.y() || nodeHi.z() < lo.z())
                continue;
            if (node->isinternal()) {
                stack.push_back(node->childs[0]);
                stack.push_back(node->childs[1]);
            } else if (!visit(*node)) {
                return;
            }
        }
    }
}

// The candidates of Bullet's sweep (convexSweepTest), in its order: it walks the broadphase as its
// box query does, but keeps the nodes whose bounds, grown by the shape's, the segment meets, and
// sends each leaf so met through the callback's filter to the narrow phase. This walk keeps the
// same leaves in the same order, so that equal hits resolve as before, but tells the inner nodes by
// a plain box overlap, which any node the segment meets passes. A leaf still takes Bullet's own
// test: a shape's bounds are not always grown by the contact margin, and a segment that only grazes
// them is not sent on. The walk stops at a hit at the very start, which none after it can displace.
void SweepCandidates(const btDbvtBroadphase& broadphase, const btConvexShape& shape, const btTransform& start,
                     const btTransform& end, SolidSweep& callback, std::vector<const btDbvtNode*>& stack) {
    const btVector3& origin = start.getOrigin();
    const btVector3 motion = end.getOrigin() - origin;
    const btVector3 direction = motion.normalized();
    btVector3 inverse;
    unsigned int signs[3];
    for (int i = 0; i < 3; ++i) {
        inverse[i] = direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[i];
        signs[i] = inverse[i] < 0;
    }
    const btScalar length = direction.dot(motion);
    // The shape's bounds about its origin, grown by its turn over the sweep, as Bullet takes them.
    // Unturned at both ends it turns by exactly nothing, and they are its bounds unturned.
    btVector3 shapeLo, shapeHi;
    if (start.getBasis() == btMatrix3x3::getIdentity() && end.getBasis() == start.getBasis()) {
        shape.getAabb(btTransform::getIdentity(), shapeLo, shapeHi);
    } else {
        btVector3 linear, angular;
        btTransformUtil::calculateVelocity(start, end, 1, linear, angular);
        btTransform turn = btTransform::getIdentity();
        turn.setRotation(start.getRotation());
        shape.calculateTemporalAabb(turn, btVector3(0, 0, 0), angular, 1, shapeLo, shapeHi);
    }
    // What the segment's points, grown so, can cover, widened well beyond any rounding of its test.
    const btVector3 widen(QueryClearance, QueryClearance, QueryClearance);
    btVector3 lo = origin, hi = origin;
    lo.setMin(end.getOrigin());
    hi.setMax(end.getOrigin());
    lo += shapeLo - widen;
    hi += shapeHi + widen;
    EachLeafMeeting(broadphase, lo, hi, stack, [&](const btDbvtNode& leaf) {
        const btVector3 bounds[2] = {leaf.volume.Mins() - shapeHi, leaf.volume.Maxs() - shapeLo};
        btScalar entry = 1;
        if (!btRayAabb2(origin, inverse, signs, bounds, entry, 0, length)) return true;
        auto* proxy = static_cast<btBroadphaseProxy*>(leaf.data);
        if (!callback.needsCollision(proxy)) return true;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        btCollisionWorld::objectQuerySingle(&shape, start, end, object, object->getCollisionShape(),
                                            object->getWorldTransform(), callback, 0);
        return callback.m_closestHitFraction != 0;
    });
}

struct Penetrations final : btCollisionWorld::ContactResultCallback {
    Penetrations(const PhysicsWorld& physics, const btCollisionObject& probe, const Collider* self, int layer)
        : physics(physics), probe(probe), self(self), layer(layer) {
        probe.getCollisionShape()->getAabb(probe.getWorldTransform(), bounds.lo, bounds.hi);
    }
    // Only a candidate that reaches into the probe can push it.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(physics, ColliderOf(proxy), self, layer) && bounds.Reaches(proxy);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const float depth = point.getDistance();
        if (depth >= 0) return 0;
        // The normal points from the other object to the probe when the probe is the first.
        btVector3 normal = point.m_normalWorldOnB;
        if (a->getCollisionObject() != &probe) normal = -normal;
        push += FromBt(normal) * (-depth);
        return 0;
    }
    const PhysicsWorld& physics;
    const btCollisionObject& probe;
    const Collider* self;
    int layer;
    QueryBounds bounds;
    Vector3 push{0.0f};
};

// Where a standing capsule's proof gathers: the one box top it stands on, and whether anything else
// comes within reach.
struct Footing final {
    Footing(const PhysicsWorld& physics, const Collider* self, int layer, const QueryBounds& reach,
            const btVector3& foot, float radius, float highest)
        : physics(physics), self(self), layer(layer), reach(reach), foot(foot), radius(radius), highest(highest) {}
    // Whether to go on: not once something else is in reach.
    bool process(const btBroadphaseProxy* proxy) {
        if (!Blocks(physics, ColliderOf(proxy), self, layer)) return true;
        const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!ground) {
            const auto height = HeightAboveTop(object, foot, radius);
            if (height && *height >= RestMargin && *height <= highest) {
                ground = &object;
                return true;
            }
        }
        if (reach.Reaches(proxy)) blocked = true;
        return !blocked;
    }
    const PhysicsWorld& physics;
    const Collider* self;
    int layer;
    QueryBounds reach;
    btVector3 foot;
    float radius;
    float highest;
    const btCollisionObject* ground = nullptr;
    bool blocked = false;
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                std::uint32_t layerMask, QueryTriggers triggers) {
    const float length = glm::length(direction);
    if (!(length > 0) || !(maxDistance > 0) || std::isnan(maxDistance)) return std::nullopt;
    SyncTransforms();
    const Vector3 dir = direction / length;
    // Bullet casts segments: an endless ray reaches well past any world we build.
    const float reach = std::isinf(maxDistance) ? 1.0e6f : maxDistance;
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
    const bool hitTriggers =
        triggers == QueryTriggers::Collide || (triggers == QueryTriggers::UseWorld && _queriesHitTriggers);
    MaskedRay callback(from, to, layerMask, hitTriggers);
    _dynamics->rayTest(from, to, callback);
    if (!callback.hasHit()) return std::nullopt;
    RaycastHit hit;
    hit.point = FromBt(callback.m_hitPointWorld);
    hit.normal = glm::normalize(FromBt(callback.m_hitNormalWorld));
    hit.distance = callback.m_closestHitFraction * reach;
    hit.collider = ColliderOf(callback.m_collisionObject);
    return hit;
}

std::optional<PhysicsWorld::SweepHit> PhysicsWorld::Sweep(const btConvexShape& shape, const Quaternion& rotation,
                                                          const Vector3& from, const Vector3& to,
                                                          const Collider* self, int layer) {
    if (from == to) return std::nullopt;
    SyncTransforms();
    const btTransform start = ToBt(from, rotation), end = ToBt(to, rotation);
    // The shape only moves along the segment: its bounds at both ends hold all it sweeps through.
    QueryBounds swept, atEnd;
    shape.getAabb(start, swept.lo, swept.hi);
    shape.getAabb(end, atEnd.lo, atEnd.hi);
    swept.lo.setMin(atEnd.lo);
    swept.hi.setMax(atEnd.hi);
    SolidSweep callback(start.getOrigin(), end.getOrigin(), *this, self, layer, swept);
    SweepCandidates(static_cast<const btDbvtBroadphase&>(*_broadphase), shape, start, end, callback, _treeNodes);
    if (!callback.hasHit()) return std::nullopt;
    SweepHit hit;
    hit.fraction = callback.m_closestHitFraction;
    hit.normal = glm::normalize(FromBt(callback.m_hitNormalWorld));
    hit.point = FromBt(callback.m_hitPointWorld);
    hit.collider = ColliderOf(callback.m_hitCollisionObject);
    return hit;
}

Vector3 PhysicsWorld::Depenetration(btCollisionObject& probe, const Collider* self, int layer) {
    SyncTransforms();
    Penetrations callback(*this, probe, self, layer);
    // Bullet's contact test (contactTest) over the walk of its own box query by the probe's bounds:
    // every leaf met but the probe's own, through the callback's filter, to the pair's narrow phase,
    // in the same order, so that the pushes add up as they did.
    EachLeafMeeting(static_cast<const btDbvtBroadphase&>(*_broadphase), callback.bounds.lo, callback.bounds.hi,
                    _treeNodes, [&](const btDbvtNode& leaf) {
                        auto* proxy = static_cast<btBroadphaseProxy*>(leaf.data);
                        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
                        if (object != &probe && callback.needsCollision(proxy))
                            _dynamics->contactPairTest(&probe, object, callback);
                        return true;
                    });
    return callback.push;
}

// Above a flat top a sweep down first meets the face along its normal: at once within Bullet's
// contact distance, else where the gap closes, never beyond it; a gap of at least RestMargin is no
// penetration to push out of. So a gap between RestMargin and the lesser of the drop and `within`
// (less RestMargin) ends the sweep on that ground, within `within`, as long as nothing else is near.
bool PhysicsWorld::Rests(const btCapsuleShape& capsule, const Vector3& centre, float drop, float within,
                         const Collider* self, int layer) {
    if (capsule.getUpAxis() != 1 || !(drop > 0) || !(within > 0)) return false;
    SyncTransforms();
    const btVector3 top = ToBt(centre), bottom = ToBt(centre - Vector3(0.0f, drop, 0.0f));
    const btTransform start(btQuaternion::getIdentity(), top), end(btQuaternion::getIdentity(), bottom);
    QueryBounds reach, atEnd;
    capsule.getAabb(start, reach.lo, reach.hi);
    capsule.getAabb(end, atEnd.lo, atEnd.hi);
    reach.lo.setMin(atEnd.lo);
    const btVector3 foot = top - btVector3(0, capsule.getHalfHeight(), 0);
    Footing footing(*this, self, layer, reach, foot, capsule.getRadius(), std::min(drop, within) - RestMargin);
    const btVector3 widen(QueryClearance, QueryClearance, QueryClearance);
    EachLeafMeeting(static_cast<const btDbvtBroadphase&>(*_broadphase), reach.lo - widen, reach.hi + widen, _treeNodes,
                    [&](const btDbvtNode& leaf) { return footing.process(static_cast<const btBroadphaseProxy*>(leaf.data)); });
    return footing.ground && !footing.blocked;
}

}  // namespace engine
