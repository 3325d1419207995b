#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/base/math.h"
#include "engine/physics/ray.h"
#include "engine/scene/world.h"

class btBroadphaseInterface;
class btCapsuleShape;
class btCollisionDispatcher;
class btCollisionObject;
class btConvexShape;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btDispatcherInfo;
class btPersistentManifold;
template <typename T>
class btAlignedObjectArray;
using btManifoldArray = btAlignedObjectArray<btPersistentManifold*>;
struct btBroadphasePair;
struct btDbvtNode;
class btSequentialImpulseConstraintSolver;
struct btOverlapFilterCallback;

namespace engine {

class CharacterJoint;
class Collider;

// Components that want to hear trigger volumes: every such component on either object of an
// overlapping pair, one of whose colliders is a trigger, hears the enter (enabled or not, as the
// filter is the handler's) and, exactly once for each enter, the exit, also when a collider is
// disabled or destroyed while inside: then at once, while both objects can still be read.
class ITriggerHandler {
public:
    virtual ~ITriggerHandler() = default;
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
};

enum class QueryTriggers { UseWorld, Ignore, Collide };

inline constexpr std::uint32_t AllLayers = 0xFFFFFFFFu;

// The physics of one World, on Bullet: colliders, rigid bodies, joints, character movers and
// trigger volumes. It steps at a fixed rate in the frame's physics slot, single-threaded, so the same
// scene and inputs give bit-identical results on every run.
class PhysicsWorld final : public WorldModule {
public:
    static constexpr double FixedStep = 0.02;
    // A long frame runs at most this many steps; the time beyond them is dropped, not owed.
    static constexpr int MaxStepsPerFrame = 8;

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld& Of(World& world) { return world.Module<PhysicsWorld>(); }

    World& GetWorld() const { return _world; }

    Vector3 Gravity() const { return _gravity; }
    void SetGravity(const Vector3& gravity);

    // The collision matrix by layer number; every pair collides until told otherwise. Raycasts use
    // their own layer mask instead.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    bool LayersCollide(int layerA, int layerB) const { return !GetIgnoreLayerCollision(layerA, layerB); }

    // Whether queries with QueryTriggers::UseWorld hit trigger volumes (they do by default).
    bool QueriesHitTriggers() const { return _queriesHitTriggers; }
    void SetQueriesHitTriggers(bool hit) { _queriesHitTriggers = hit; }

    // The nearest hit along the ray among enabled colliders of the mask's layers; the direction need
    // not be normalised (a zero direction hits nothing).
    std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      std::uint32_t layerMask = AllLayers,
                                      QueryTriggers triggers = QueryTriggers::UseWorld);
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
                                      std::uint32_t layerMask = AllLayers,
                                      QueryTriggers triggers = QueryTriggers::UseWorld) {
        return Raycast(ray.origin, ray.direction, maxDistance, layerMask, triggers);
    }

    // Brings every collider's pose and scale up to date with its transform. Queries and steps call it;
    // it visits only the colliders whose transform (or an ancestor's) changed since the last sync.
    void SyncTransforms();

    // The frame's physics slot: runs the fixed steps that the frame's time has made due.
    void PhysicsStep(double deltaTime) override;
    // One fixed step: sync, simulate, write dynamic bodies back, report triggers.
    void Simulate(double step = FixedStep);
    std::uint64_t StepCount() const { return _steps; }

    std::size_t ColliderCount() const { return _colliders.size(); }
    std::size_t TriggerPairCount() const { return _pairs.size(); }

    // --- for the components of this module
    void Add(Collider& collider);
    // Reports the exits of the collider's trigger pairs before it leaves (unless it is being freed).
    void Remove(Collider& collider, bool report = true);
    // Re-inserts the body after its kind changed (dynamic, kinematic, trigger, shape).
    void Refresh(Collider& collider);
    // The collider's transform changed: the next sync brings it up to date.
    void QueueSync(Collider& collider) { _moved.push_back(&collider); }
    void AddJoint(CharacterJoint& joint);
    void RemoveJoint(CharacterJoint& joint);
    btDiscreteDynamicsWorld& Bullet() { return *_dynamics; }
    // The nearest blocking hit of a convex shape swept between two points, ignoring `self`, triggers
    // and layers that do not collide with `layer`; hits on surfaces the motion leaves are skipped.
    struct SweepHit {
        float fraction = 1;
        Vector3 normal{0.0f};
        Vector3 point{0.0f};
        Collider* collider = nullptr;
    };
    std::optional<SweepHit> Sweep(const btConvexShape& shape, const Quaternion& rotation, const Vector3& from,
                                  const Vector3& to, const Collider* self, int layer);
    // How far the shape at the position must be pushed to clear the solid colliders it overlaps.
    Vector3 Depenetration(btCollisionObject& probe, const Collider* self, int layer);
    // Whether the upright capsule centred at `centre` stands on the flat top of one box such that a
    // sweep down by `drop` stops within `within` of where it is, while nothing else is in its reach
    // and nothing pushes it: then its fall leaves it where it is, on ground. False whenever that
    // cannot be shown, and the mover sweeps.
    bool Rests(const btCapsuleShape& capsule, const Vector3& centre, float drop, float within, const Collider* self,
               int layer);

private:
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;
    struct PairState {
        PairKey key;  // the serials of a and b
        Collider* a = nullptr;  // the lower serial
        Collider* b = nullptr;
        std::array<bool, 2> entered{false, false};
    };
    // A trigger pair whose touch may have changed since the last trigger pass.
    struct Observation {
        PairKey key;
        Collider* a = nullptr;  // the lower serial; read only when touching
        Collider* b = nullptr;
        bool touching = false;
    };

    void UpdateTriggers();
    // Every trigger pair of the broadphase, and every known pair, after a change that no narrow
    // phase shows (the collision matrix, a layer).
    void ObserveAll();
    // Notes the touch of a trigger pair whose narrow phase ran; `always` notes it even unchanged.
    void Observe(btBroadphasePair& pair, Collider& a, Collider& b, bool always);
    bool Touches(const btBroadphasePair& pair, const Collider& a, const Collider& b);
    void NoteObservation(Collider& a, Collider& b, bool touching);
    // The contacts of a pair went (the broadphase dropped it, or a body left).
    void ManifoldReleased(const btPersistentManifold& manifold);
    void ReconnectJoints();
    void DeliverEnter(const PairKey& key);
    void DeliverExit(PairState pair);
    static void Notify(Collider& receiver, Collider& other, bool enter);
    // Whether any component of the collider's object would hear its trigger reports.
    bool Heard(Collider& collider) const;
    bool ShouldCollide(const Collider& a, const Collider& b) const;
    // The narrow phase of one pair, skipped for two bodies that follow their transforms and have not
    // moved since the last step: their contacts are as they were. Skipped too for a trigger pair not
    // touching that no one hears: no report of it can reach anyone. Skipped too for a touching trigger
    // pair of round shapes centred at one point: they touch wherever it is.
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
    // Two capsules, or two spheres, whose centres are one point.
    static bool Concentric(const btCollisionObject& a, const btCollisionObject& b);
    friend struct LayerFilter;
    friend class TriggerDispatcher;

    World& _world;
    std::unique_ptr<btDefaultCollisionConfiguration> _configuration;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _dynamics;
    std::unique_ptr<btOverlapFilterCallback> _filter;

    std::vector<Collider*> _colliders;  // non-owning: a collider leaves before it is freed
    std::vector<Collider*> _moved;  // queued for sync; a collider that leaves is nulled here
    std::vector<CharacterJoint*> _joints;  // likewise
    std::vector<PairState> _pairs;  // sorted by key: what orders the reports
    std::vector<Observation> _observed;  // since the last trigger pass; a collider that leaves is dropped
    std::unique_ptr<btManifoldArray> _manifolds;  // scratch for Touches, kept for its capacity
    std::vector<const btDbvtNode*> _treeNodes;  // scratch for the queries' walks of the broadphase, likewise
    bool _rescan = true;  // the collision matrix changed
    std::uint64_t _layerChanges = 0;  // the World's count at the last full pass
    std::array<std::uint32_t, 32> _ignore{};  // bit b of _ignore[a]: layers a and b do not collide
    Vector3 _gravity{0.0f, -9.81f, 0.0f};
    bool _queriesHitTriggers = true;
    double _accumulator = 0;
    std::uint64_t _steps = 0;
};

}  // namespace engine
