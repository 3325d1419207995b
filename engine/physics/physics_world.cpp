#include "engine/physics/physics_world.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <string>

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/physics/broadphase.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"

namespace engine {

// Only pairs that can matter reach the narrow phase: a trigger with anything, or a body physics
// moves with anything solid; never two colliders that only follow their transforms (walls resting
// on the ground, movers that sweep instead), nor layers the matrix keeps apart.
struct LayerFilter final : btOverlapFilterCallback {
    explicit LayerFilter(const PhysicsWorld& physics) : physics(physics) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        const Collider* a = ColliderOf(proxy0);
        const Collider* b = ColliderOf(proxy1);
        if (!a || !b) return false;
        const bool trigger = a->IsTrigger() || b->IsTrigger();
        if (!trigger && !a->IsDynamic() && !b->IsDynamic()) return false;
        return physics.ShouldCollide(*a, *b);
    }
    const PhysicsWorld& physics;
};

// Tells the physics when a pair's contacts go without a narrow phase: the broadphase dropped the
// pair, or one of its bodies left.
class TriggerDispatcher final : public btCollisionDispatcher {
public:
    TriggerDispatcher(btCollisionConfiguration* configuration, PhysicsWorld& physics)
        : btCollisionDispatcher(configuration), physics(physics) {}
    void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                   btDispatcher* dispatcher) override {
        quiet = true;
        btCollisionDispatcher::dispatchAllCollisionPairs(pairs, info, dispatcher);
        quiet = false;
    }
    void releaseManifold(btPersistentManifold* manifold) override {
        physics.ManifoldReleased(*manifold);
        const bool wasQuiet = quiet;
        quiet = true;  // the release clears the manifold first
        btCollisionDispatcher::releaseManifold(manifold);
        quiet = wasQuiet;
    }
    void clearManifold(btPersistentManifold* manifold) override {
        // A narrow phase clears its own manifolds, and then its pair is observed; any other clear of
        // a trigger's contacts is rare, and no pair can be found from here: the next pass looks at all.
        if (!quiet && IsTriggerPair(*manifold)) physics._rescan = true;
        btCollisionDispatcher::clearManifold(manifold);
    }
    static bool IsTriggerPair(const btPersistentManifold& manifold) {
        const Collider* a = ColliderOf(manifold.getBody0());
        const Collider* b = ColliderOf(manifold.getBody1());
        return a && b && (a->IsTrigger() || b->IsTrigger());
    }
    PhysicsWorld& physics;
    bool quiet = false;
};

// Without a body that physics moves (nor a constraint between bodies) a step has nothing to solve:
// colliders that follow their transforms are placed, never pushed, and no one reads their velocity.
// Such steps skip the kinematic velocities, the predicted motions, the islands and the solver, which
// would change nothing.
class SceneDynamics final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    // A collider that follows its transform has its bounds updated as it moves (Collider::SyncPose);
    // for it the step's pass would compute the same bounds again, and only renews the broadphase's
    // note that they are current, which is all it gets here.
    void updateAabbs() override {
        auto& broadphase = static_cast<btDbvtBroadphase&>(*getBroadphase());
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* object = m_collisionObjects[i];
            if (!m_forceUpdateAllAabbs && !object->isActive()) continue;
            Collider* collider = ColliderOf(object);
            btBroadphaseProxy* proxy = object->getBroadphaseHandle();
            const btVector3 lo = proxy->m_aabbMin, hi = proxy->m_aabbMax;
            // Bounds too vast take Bullet's own path, which sets such a body aside.
            if (collider && collider->_boundsCurrent && object->isStaticOrKinematicObject() &&
                (object->isStaticObject() || (hi - lo).length2() < btScalar(1e12))) {
                RenewBounds(broadphase, *proxy, m_dispatcher1);
                continue;
            }
            updateSingleAabb(object);
            if (collider) collider->_boundsCurrent = true;
        }
    }
    void saveKinematicState(btScalar timeStep) override {
        solving = m_constraints.size() > 0 || m_actions.size() > 0;
        for (int i = 0; i < m_nonStaticRigidBodies.size() && !solving; ++i)
            solving = !m_nonStaticRigidBodies[i]->isStaticOrKinematicObject();
        if (solving) btDiscreteDynamicsWorld::saveKinematicState(timeStep);
    }
    void predictUnconstraintMotion(btScalar timeStep) override {
        if (solving) btDiscreteDynamicsWorld::predictUnconstraintMotion(timeStep);
    }
    void calculateSimulationIslands() override {
        if (solving) btDiscreteDynamicsWorld::calculateSimulationIslands();
    }
    void solveConstraints(btContactSolverInfo& solverInfo) override {
        if (solving) btDiscreteDynamicsWorld::solveConstraints(solverInfo);
    }

public:
    // No body here has a motion state (a collider builds its body without one, and Simulate writes
    // the poses of the bodies physics moves back itself), so there is none to bring up to date.
    void synchronizeMotionStates() override {}

private:
    bool solving = true;
};

PhysicsWorld::PhysicsWorld(World& world) : _world(world) {
    _configuration = std::make_unique<btDefaultCollisionConfiguration>();
    _dispatcher = std::make_unique<TriggerDispatcher>(_configuration.get(), *this);
    _manifolds = std::make_unique<btManifoldArray>();
    _dispatcher->setNearCallback(&PhysicsWorld::NearCallback);
    _broadphase = std::make_unique<btDbvtBroadphase>();
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    _dynamics = std::make_unique<SceneDynamics>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                          _configuration.get());
    _filter = std::make_unique<LayerFilter>(*this);
    _dynamics->getPairCache()->setOverlapFilterCallback(_filter.get());
    _dynamics->setGravity(ToBt(_gravity));
}

PhysicsWorld::~PhysicsWorld() {
    // Colliders and joints leave in their OnDisable; whatever is left (a world torn down while
    // objects were inactive) is only detached here, never freed: its component owns it.
    for (Collider* c : _colliders) {
        _dynamics->removeRigidBody(c->Body());
        c->GetTransform().RemoveObserver(*c);
        c->_physics = nullptr;
        c->_poseDirty = false;
    }
    for (CharacterJoint* j : _joints) j->Disconnect();
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    _gravity = gravity;
    _dynamics->setGravity(ToBt(gravity));
    for (Collider* c : _colliders)
        if (c->IsDynamic()) c->AttachedRigidbody()->Apply(false);
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA >= 32 || layerB < 0 || layerB >= 32)
        throw ArgumentOutOfRangeError("layers " + std::to_string(layerA) + ", " + std::to_string(layerB));
    const auto a = static_cast<std::size_t>(layerA), b = static_cast<std::size_t>(layerB);
    const std::uint32_t before = _ignore[a];
    if (ignore) {
        _ignore[a] |= 1u << b;
        _ignore[b] |= 1u << a;
    } else {
        _ignore[a] &= ~(1u << b);
        _ignore[b] &= ~(1u << a);
    }
    // Touching pairs of the two layers end at the next pass, as no narrow phase would tell.
    if (_ignore[a] != before) _rescan = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    if (layerA < 0 || layerA >= 32 || layerB < 0 || layerB >= 32) return false;
    return (_ignore[static_cast<std::size_t>(layerA)] & (1u << layerB)) != 0;
}

bool PhysicsWorld::ShouldCollide(const Collider& a, const Collider& b) const {
    if (&a == &b) return false;
    // Two colliders of one body never touch each other.
    if (a.AttachedRigidbody() && a.AttachedRigidbody() == b.AttachedRigidbody()) return false;
    return LayersCollide(a.GetGameObject().Layer(), b.GetGameObject().Layer());
}

// --- membership

void PhysicsWorld::Add(Collider& collider) {
    if (collider._physics == this) return;
    collider._physics = this;
    collider._slot = _colliders.size();
    collider._poseDirty = false;
    collider._placedAtStep = _steps;
    _colliders.push_back(&collider);
    collider.GetTransform().AddObserver(collider);
    _dynamics->addRigidBody(collider.Body());
    collider._boundsCurrent = false;
    ReconnectJoints();
}

void PhysicsWorld::Remove(Collider& collider, bool report) {
    if (collider._physics != this) return;
    for (CharacterJoint* j : _joints)
        if (j->Uses(collider)) j->Disconnect();
    _dynamics->removeRigidBody(collider.Body());
    collider.GetTransform().RemoveObserver(collider);
    _colliders.erase(_colliders.begin() + static_cast<std::ptrdiff_t>(collider._slot));
    for (std::size_t i = collider._slot; i < _colliders.size(); ++i) _colliders[i]->_slot = i;
    std::replace(_moved.begin(), _moved.end(), &collider, static_cast<Collider*>(nullptr));
    collider._physics = nullptr;
    collider._poseDirty = false;
    // Its pairs end now, while both objects and their components can still be read.
    std::vector<PairState> ended;
    const auto involved = [&](const PairState& p) { return p.a == &collider || p.b == &collider; };
    std::copy_if(_pairs.begin(), _pairs.end(), std::back_inserter(ended), involved);
    std::erase_if(_pairs, involved);
    std::erase_if(_observed, [&](const Observation& o) { return o.a == &collider || o.b == &collider; });
    if (report)
        for (const auto& pair : ended) DeliverExit(pair);
}

void PhysicsWorld::Refresh(Collider& collider) {
    if (collider._physics != this) return;
    for (CharacterJoint* j : _joints)
        if (j->Uses(collider)) j->Disconnect();
    _dynamics->removeRigidBody(collider.Body());
    _dynamics->addRigidBody(collider.Body());
    collider._boundsCurrent = false;
    // Its pairs went with the body; those that no longer touch as what it is now end at the next pass.
    for (const PairState& p : _pairs)
        if (p.a == &collider || p.b == &collider) _observed.push_back({p.key, p.a, p.b, false});
    ReconnectJoints();
}

void PhysicsWorld::AddJoint(CharacterJoint& joint) {
    if (std::find(_joints.begin(), _joints.end(), &joint) == _joints.end()) _joints.push_back(&joint);
}

void PhysicsWorld::RemoveJoint(CharacterJoint& joint) {
    _joints.erase(std::remove(_joints.begin(), _joints.end(), &joint), _joints.end());
}

void PhysicsWorld::ReconnectJoints() {
    for (CharacterJoint* j : _joints)
        if (!j->IsConnected()) j->Connect();
}

// --- stepping

void PhysicsWorld::SyncTransforms() {
    if (_moved.empty()) return;
    // In the order of the collider list, so that Bullet sees the same updates in the same order
    // however the moves were interleaved; a collider that left meanwhile is null and goes first.
    const auto slot = [](const Collider* c) { return c ? c->_slot + 1 : 0; };
    const auto bySlot = [&](const Collider* a, const Collider* b) { return slot(a) < slot(b); };
    // Mostly a mover and its children, queued in order. Before a step it is often the last mover's
    // and then, in order, those of everything the late updates turned: two runs, merged in linear time.
    const auto descent = std::is_sorted_until(_moved.begin(), _moved.end(), bySlot);
    if (descent != _moved.end()) {
        if (std::is_sorted(descent, _moved.end(), bySlot))
            std::inplace_merge(_moved.begin(), descent, _moved.end(), bySlot);
        else
            std::sort(_moved.begin(), _moved.end(), bySlot);
    }
    // A scale change may take a collider out of the physics, which nulls its entry: index, do not
    // iterate, as nothing is appended meanwhile (a sync moves no transform).
    for (std::size_t i = 0; i < _moved.size(); ++i) {
        Collider* c = _moved[i];
        if (c && c->_poseDirty) c->SyncPose(false);
    }
    _moved.clear();
}

void PhysicsWorld::PhysicsStep(double deltaTime) {
    if (!(deltaTime > 0)) return;
    _accumulator += deltaTime;
    int steps = 0;
    while (_accumulator + 1e-9 >= FixedStep && steps < MaxStepsPerFrame) {
        Simulate(FixedStep);
        _accumulator -= FixedStep;
        ++steps;
    }
    if (steps == MaxStepsPerFrame) _accumulator = std::min(_accumulator, FixedStep);
}

void PhysicsWorld::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                const btDispatcherInfo& info) {
    Collider* a = ColliderOf(pair.m_pProxy0);
    Collider* b = ColliderOf(pair.m_pProxy1);
    const auto still = [](const Collider* c) {
        return c && c->_physics && !c->IsDynamic() && c->_placedAtStep < c->_physics->_steps;
    };
    if (pair.m_algorithm && still(a) && still(b)) return;
    const bool trigger = a && b && (a->IsTrigger() || b->IsTrigger());
    // A touching trigger pair of two capsules, or two spheres, centred at one point (a volume on a child
    // of the body it wraps) still touches wherever that point went: Bullet's test of such shapes finds
    // their cores zero apart, so each inside the other by both radii, however each is turned. Its
    // contacts stay as the last test left them.
    if (trigger && pair.m_internalTmpValue != 0 && pair.m_algorithm && Concentric(*a->Body(), *b->Body())) return;
    PhysicsWorld& physics = static_cast<TriggerDispatcher&>(dispatcher).physics;
    // A pair that touches is still followed, so that its end is found when it comes. One that is
    // not loses its contacts, which would go stale: once heard, it starts from a fresh narrow phase.
    if (trigger && pair.m_internalTmpValue == 0 && !physics.Heard(*a) && !physics.Heard(*b)) {
        if (pair.m_algorithm) {
            pair.m_algorithm->~btCollisionAlgorithm();
            dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
            pair.m_algorithm = nullptr;
        }
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    if (trigger) physics.Observe(pair, *a, *b, false);
}

bool PhysicsWorld::Concentric(const btCollisionObject& a, const btCollisionObject& b) {
    const int type = a.getCollisionShape()->getShapeType();
    if (type != b.getCollisionShape()->getShapeType() || (type != CAPSULE_SHAPE_PROXYTYPE && type != SPHERE_SHAPE_PROXYTYPE))
        return false;
    const btVector3& p = a.getWorldTransform().getOrigin();
    const btVector3& q = b.getWorldTransform().getOrigin();
    return p.x() == q.x() && p.y() == q.y() && p.z() == q.z();
}

bool PhysicsWorld::Heard(Collider& collider) const {
    const GameObject& object = collider.GetGameObject();
    if (collider._heardAtChange == object.ComponentChanges()) return collider._heard;
    collider._heardAtChange = object.ComponentChanges();
    collider._heard = std::any_of(object.Components().begin(), object.Components().end(), [](const auto& component) {
        return !component->IsDestroyed() && dynamic_cast<const ITriggerHandler*>(component.get());
    });
    return collider._heard;
}

void PhysicsWorld::Simulate(double step) {
    SyncTransforms();
    _dynamics->stepSimulation(static_cast<btScalar>(step), 0, static_cast<btScalar>(step));
    ++_steps;
    // Dynamic bodies move their objects; the sync that follows must not push the same pose back.
    for (Collider* c : _colliders) {
        if (!c->IsDynamic()) continue;
        const btTransform& t = c->Body()->getWorldTransform();
        const Quaternion rotation = FromBt(t.getRotation());
        const Vector3 offset = rotation * (c->_center * c->_syncedScale);
        Transform& transform = c->GetTransform();
        transform.SetPositionAndRotation(FromBt(t.getOrigin()) - offset, rotation);
        c->ReadPose(c->_syncedPosition, c->_syncedRotation, c->_syncedScale);
        // In sync with the pose it just wrote; colliders on its child objects stay queued.
        c->_poseDirty = false;
    }
    UpdateTriggers();
}

// --- triggers

namespace {
constexpr auto KeyLess = [](const auto& x, const auto& y) { return x.key < y.key; };
}  // namespace

// A trigger pair's last touch, as its pass found it, is kept on the broadphase pair (in a field our
// broadphase leaves alone, zero for a new pair): only a change is noted for the pass.
void PhysicsWorld::Observe(btBroadphasePair& pair, Collider& a, Collider& b, bool always) {
    const bool touching = Touches(pair, a, b);
    const bool changed = touching != (pair.m_internalTmpValue != 0);
    pair.m_internalTmpValue = touching ? 1 : 0;
    if (changed || (always && touching)) NoteObservation(a, b, touching);
}

bool PhysicsWorld::Touches(const btBroadphasePair& pair, const Collider& a, const Collider& b) {
    if (!pair.m_algorithm) return false;
    btManifoldArray& manifolds = *_manifolds;
    manifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds);
    bool touches = false;
    for (int i = 0; i < manifolds.size() && !touches; ++i)
        for (int p = 0; p < manifolds[i]->getNumContacts() && !touches; ++p)
            touches = manifolds[i]->getContactPoint(p).getDistance() <= 0;
    return touches && a._physics == this && b._physics == this && ShouldCollide(a, b);
}

void PhysicsWorld::NoteObservation(Collider& a, Collider& b, bool touching) {
    if (a.Serial() < b.Serial())
        _observed.push_back({{a.Serial(), b.Serial()}, &a, &b, touching});
    else
        _observed.push_back({{b.Serial(), a.Serial()}, &b, &a, touching});
}

void PhysicsWorld::ManifoldReleased(const btPersistentManifold& manifold) {
    if (TriggerDispatcher::IsTriggerPair(manifold))
        NoteObservation(*ColliderOf(manifold.getBody0()), *ColliderOf(manifold.getBody1()), false);
}

void PhysicsWorld::ObserveAll() {
    _rescan = false;
    _layerChanges = _world.LayerChanges();
    for (const PairState& p : _pairs) _observed.push_back({p.key, p.a, p.b, false});
    btBroadphasePairArray& pairs = _dynamics->getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        Collider* a = ColliderOf(pairs[i].m_pProxy0);
        Collider* b = ColliderOf(pairs[i].m_pProxy1);
        if (a && b && (a->IsTrigger() || b->IsTrigger())) Observe(pairs[i], *a, *b, true);
    }
}

void PhysicsWorld::UpdateTriggers() {
    if (_rescan || _layerChanges != _world.LayerChanges()) ObserveAll();
    if (_observed.empty()) return;
    // A pair touches if any of its observations does (its contacts may have gone and come back with
    // a new broadphase pair); the pairs not observed are as they were.
    std::sort(_observed.begin(), _observed.end(), KeyLess);
    std::vector<PairState> ended, started;
    for (auto first = _observed.begin(); first != _observed.end();) {
        const auto last = std::find_if(first, _observed.end(), [&](const Observation& o) { return o.key != first->key; });
        const auto touching = std::find_if(first, last, [](const Observation& o) { return o.touching; });
        const auto known = std::lower_bound(_pairs.begin(), _pairs.end(), *first, KeyLess);
        const bool isKnown = known != _pairs.end() && known->key == first->key;
        if (isKnown && touching == last)
            ended.push_back(*known);
        else if (!isKnown && touching != last)
            started.push_back({touching->key, touching->a, touching->b, {false, false}});
        first = last;
    }
    _observed.clear();
    if (ended.empty() && started.empty()) return;
    if (!ended.empty())
        std::erase_if(_pairs, [&](const PairState& p) { return std::binary_search(ended.begin(), ended.end(), p, KeyLess); });
    const auto mid = _pairs.insert(_pairs.end(), started.begin(), started.end());
    std::inplace_merge(_pairs.begin(), mid, _pairs.end(), KeyLess);
    for (const auto& pair : ended) DeliverExit(pair);
    for (const auto& pair : started) DeliverEnter(pair.key);
}

void PhysicsWorld::Notify(Collider& receiver, Collider& other, bool enter) {
    const auto components = receiver.GetGameObject().Components();
    for (const auto& component : components) {
        if (component->IsDestroyed()) continue;
        auto* handler = dynamic_cast<ITriggerHandler*>(component.get());
        if (!handler) continue;
        try {
            if (enter)
                handler->OnTriggerEnter(other);
            else
                handler->OnTriggerExit(other);
        } catch (const std::exception& e) {
            Log::Error(std::string(enter ? "OnTriggerEnter" : "OnTriggerExit") + " of \"" +
                       receiver.GetGameObject().Name() + "\" failed: " + e.what());
        }
    }
}

// Each side hears the enter only while the pair still stands, so that a handler that ends the
// pair (by disabling a collider) leaves no side with an enter and no exit.
void PhysicsWorld::DeliverEnter(const PairKey& key) {
    for (int side = 0; side < 2; ++side) {
        const auto it = std::lower_bound(_pairs.begin(), _pairs.end(), PairState{key, nullptr, nullptr, {}}, KeyLess);
        if (it == _pairs.end() || it->key != key) return;
        PairState& pair = *it;
        pair.entered[static_cast<std::size_t>(side)] = true;
        Collider& receiver = side == 0 ? *pair.a : *pair.b;
        Collider& other = side == 0 ? *pair.b : *pair.a;
        Notify(receiver, other, true);
    }
}

void PhysicsWorld::DeliverExit(PairState pair) {
    // The colliders may be freed by a handler of the first side; keep both alive for the report.
    const auto keepA = pair.a->shared_from_this();
    const auto keepB = pair.b->shared_from_this();
    if (pair.entered[0]) Notify(*pair.a, *pair.b, false);
    if (pair.entered[1]) Notify(*pair.b, *pair.a, false);
}

}  // namespace engine
