// The shortcuts of the movers' queries and of the trigger pass give what the full work would: a
// sweep or push that skips candidates it cannot reach answers bit for bit as Bullet does, a mover
// shown to stand stays where the fall and the pushes would leave it, and a trigger pair no one hears
// is followed again once someone does, and a volume centred on the body it wraps touches it as
// Bullet's own test says.

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/resources/mesh.h"
#include "tests/engine/physics/physics_scene.h"

namespace {

using namespace engine;
using namespace physics_test;

constexpr float Skin = 0.01f;
constexpr float Drop = 9.81f / 900.0f;  // a grounded mover's fall over a frame of 1/30 s

// What a mover on layer 0 meets.
bool Solid(const PhysicsWorld& physics, const Collider& collider) {
    return !collider.IsTrigger() && physics.LayersCollide(0, collider.GetGameObject().Layer());
}

// Bullet's own answer to a mover's sweep: every candidate through its narrow phase, with the mover's
// rule that a surface the motion leaves does not block.
std::optional<PhysicsWorld::SweepHit> BulletSweep(PhysicsWorld& physics, const btConvexShape& shape, Vector3 from,
                                                  Vector3 to, const Collider& self,
                                                  const Quaternion& rotation = Quaternion(1, 0, 0, 0)) {
    struct Closest final : btCollisionWorld::ClosestConvexResultCallback {
        Closest(const btVector3& a, const btVector3& b, const PhysicsWorld& physics, const btCollisionObject* self)
            : ClosestConvexResultCallback(a, b), physics(physics), self(self), motion(b - a) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return object != self && Solid(physics, *ColliderOf(object));
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool inWorld) override {
            const btVector3 normal = inWorld ? result.m_hitNormalLocal
                                             : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                   result.m_hitNormalLocal;
            if (normal.dot(motion) >= -1e-6f * motion.length()) return 1;
            return ClosestConvexResultCallback::addSingleResult(result, inWorld);
        }
        const PhysicsWorld& physics;
        const btCollisionObject* self;
        btVector3 motion;
    };
    physics.SyncTransforms();
    Closest callback(ToBt(from), ToBt(to), physics, self.Body());
    physics.Bullet().convexSweepTest(&shape, ToBt(from, rotation), ToBt(to, rotation), callback, 0);
    if (!callback.hasHit()) return std::nullopt;
    return PhysicsWorld::SweepHit{callback.m_closestHitFraction, glm::normalize(FromBt(callback.m_hitNormalWorld)),
                                  FromBt(callback.m_hitPointWorld), ColliderOf(callback.m_hitCollisionObject)};
}

// Bullet's own push out of what a probe overlaps: every candidate's contacts.
Vector3 BulletPush(PhysicsWorld& physics, btCollisionObject& probe) {
    struct Sum final : btCollisionWorld::ContactResultCallback {
        Sum(const PhysicsWorld& physics, const btCollisionObject& probe) : physics(physics), probe(probe) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return Solid(physics, *ColliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)));
        }
        btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            if (point.getDistance() >= 0) return 0;
            const btVector3 normal = a->getCollisionObject() == &probe ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
            push += FromBt(normal) * (-point.getDistance());
            return 0;
        }
        const PhysicsWorld& physics;
        const btCollisionObject& probe;
        Vector3 push{0.0f};
    };
    physics.SyncTransforms();
    Sum callback(physics, probe);
    physics.Bullet().contactTest(&probe, callback);
    return callback.push;
}

// A capsule of radius 0.5 and height 2 (the mover's), parked away from what it probes.
struct ProbeScene : PhysicsScene {
    ProbeScene() {
        GameObject& hero = world.CreateGameObject("hero");
        hero.GetTransform().SetPosition(Vector3(0, 500, 0));
        mover = &hero.AddComponent<CharacterController>();
    }
    const btCapsuleShape& Capsule() const { return *static_cast<const btCapsuleShape*>(mover->Body()->getCollisionShape()); }
    // The mover's push at the position, asked both ways; its pose is put back after.
    std::pair<Vector3, Vector3> Pushes(Vector3 centre) {
        btRigidBody& body = *mover->Body();
        const btTransform kept = body.getWorldTransform();
        body.setWorldTransform(ToBt(centre, Quaternion(1, 0, 0, 0)));
        const auto result = std::make_pair(physics.Depenetration(body, mover, 0), BulletPush(physics, body));
        body.setWorldTransform(kept);
        return result;
    }
    CharacterController* mover = nullptr;
};

GameObject& Turned(GameObject& object, Vector3 eulerDegrees) {
    object.GetTransform().SetRotation(Quaternion(glm::radians(eulerDegrees)));
    return object;
}

// What a target is: a box as it is, turned or tilted, a sphere, another capsule, a wall of triangles
// (told by the bounds of its few triangles, the same scaled up, or so many that its tree tells).
enum class Target { Box, TurnedBox, TiltedBox, Sphere, Capsule, Mesh, ScaledMesh, DenseMesh };

// The six faces of the cube of the given half size, each cut into cuts x cuts squares of two triangles.
void CubeOfTriangles(MeshCollider& mesh, float half, int cuts) {
    std::vector<Vector3> vertices;
    std::vector<std::uint32_t> indices;
    for (int axis = 0; axis < 3; ++axis)
        for (const float side : {-half, half}) {
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            const auto base = static_cast<std::uint32_t>(vertices.size());
            for (int i = 0; i <= cuts; ++i)
                for (int j = 0; j <= cuts; ++j) {
                    Vector3 p(0.0f);
                    p[axis] = side;
                    p[u] = -half + 2 * half * static_cast<float>(i) / static_cast<float>(cuts);
                    p[v] = -half + 2 * half * static_cast<float>(j) / static_cast<float>(cuts);
                    vertices.push_back(p);
                }
            const auto at = [&](int i, int j) { return base + static_cast<std::uint32_t>(i * (cuts + 1) + j); };
            for (int i = 0; i < cuts; ++i)
                for (int j = 0; j < cuts; ++j)
                    indices.insert(indices.end(), {at(i, j), at(i + 1, j), at(i, j + 1), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    mesh.SetTriangles(vertices, indices);
}

void Place(ProbeScene& scene, Target target) {
    switch (target) {
        case Target::Box:
            scene.Box("target", Vector3(0), Vector3(2));
            break;
        case Target::TurnedBox:
            Turned(scene.Box("target", Vector3(0), Vector3(2)), Vector3(0, 30, 0));
            break;
        case Target::TiltedBox:
            Turned(scene.Box("target", Vector3(0), Vector3(2)), Vector3(10, 0, 5));
            break;
        case Target::Sphere:
            scene.world.CreateGameObject("target").AddComponent<SphereCollider>().SetRadius(1);
            break;
        case Target::Capsule:
            scene.world.CreateGameObject("target").AddComponent<CapsuleCollider>().SetRadius(1);
            break;
        case Target::Mesh: {
            // The six faces of the 2 m cube, as triangles.
            const std::vector<Vector3> v{{-1, -1, -1}, {1, -1, -1}, {-1, 1, -1}, {1, 1, -1},
                                         {-1, -1, 1},  {1, -1, 1},  {-1, 1, 1},  {1, 1, 1}};
            scene.world.CreateGameObject("target").AddComponent<MeshCollider>().SetTriangles(
                v, {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4, 2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5});
            break;
        }
        case Target::ScaledMesh: {
            GameObject& target = scene.world.CreateGameObject("target");
            target.GetTransform().SetLocalScale(Vector3(2));
            CubeOfTriangles(target.AddComponent<MeshCollider>(), 0.5f, 1);
            break;
        }
        case Target::DenseMesh:
            CubeOfTriangles(scene.world.CreateGameObject("target").AddComponent<MeshCollider>(), 1, 4);
            break;
    }
}

class SweepsAgainstEveryShape : public ::testing::TestWithParam<Target> {};

// Toward and along each face, ending at gaps on both sides of where candidates start to be skipped.
TEST_P(SweepsAgainstEveryShape, AnswerBitForBitAsBulletDoes) {
    ProbeScene scene;
    Place(scene, GetParam());
    const btCapsuleShape& capsule = scene.Capsule();
    int hits = 0, cases = 0;
    for (const Vector3 side : {Vector3(1, 0, 0), Vector3(-1, 0, 0), Vector3(0, 1, 0), Vector3(0, -1, 0),
                               Vector3(0, 0, 1), Vector3(0, 0, -1)}) {
        // The capsule's extent along the side: 1 m up and down, 0.5 m across.
        const float reach = 1.0f + (side.y != 0 ? 1.0f : 0.5f);
        const Vector3 across = side.y != 0 ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
        for (const float gap : {-0.01f, 0.0f, 0.0005f, 0.001f, 0.002f, 0.0039f, 0.0041f, 0.006f, 0.03f}) {
            const Vector3 end = side * (reach + gap);
            // Straight in, along the face, across it, and along while closing in a little.
            for (const auto& [from, to] : {std::pair{end + side * 0.5f, end}, std::pair{end, end + across * 0.3f},
                                           std::pair{end + across * 0.7f, end - across * 0.7f},
                                           std::pair{end + side * 0.0003f - across * 0.3f, end}}) {
                SCOPED_TRACE(testing::Message() << "from " << from.x << " " << from.y << " " << from.z << " to " << to.x
                                                << " " << to.y << " " << to.z);
                const auto fast = scene.physics.Sweep(capsule, Quaternion(1, 0, 0, 0), from, to, scene.mover, 0);
                const auto full = BulletSweep(scene.physics, capsule, from, to, *scene.mover);
                ++cases;
                ASSERT_EQ(fast.has_value(), full.has_value());
                if (!fast) continue;
                ++hits;
                EXPECT_EQ(fast->fraction, full->fraction);
                EXPECT_EQ(fast->normal, full->normal);
                EXPECT_EQ(fast->collider, full->collider);
            }
        }
    }
    EXPECT_GT(hits, 0);
    EXPECT_LT(hits, cases);
}

// At each gap and side, in and out of the shape.
TEST_P(SweepsAgainstEveryShape, PushesAddUpBitForBitAsBulletDoes) {
    ProbeScene scene;
    Place(scene, GetParam());
    int pushed = 0, cases = 0;
    for (const Vector3 side : {Vector3(1, 0, 0), Vector3(-1, 0, 0), Vector3(0, 1, 0), Vector3(0, -1, 0),
                               Vector3(0, 0, 1), Vector3(0, 0, -1), glm::normalize(Vector3(1, 1, 1))}) {
        for (const float distance : {1.2f, 1.45f, 1.499f, 1.5005f, 1.503f, 1.5041f, 1.6f, 2.003f, 2.0041f, 2.2f}) {
            const Vector3 centre = side * distance;
            SCOPED_TRACE(testing::Message() << "at " << centre.x << " " << centre.y << " " << centre.z);
            const auto [fast, full] = scene.Pushes(centre);
            ++cases;
            EXPECT_EQ(fast, full);
            if (glm::length(full) > 0) ++pushed;
        }
    }
    EXPECT_GT(pushed, 0);
    EXPECT_LT(pushed, cases);
}

std::string TargetName(const ::testing::TestParamInfo<Target>& info) {
    static const char* const names[] = {"Box", "TurnedBox", "TiltedBox", "Sphere", "Capsule", "Mesh", "ScaledMesh", "DenseMesh"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Physics, SweepsAgainstEveryShape,
                         ::testing::Values(Target::Box, Target::TurnedBox, Target::TiltedBox, Target::Sphere,
                                           Target::Capsule, Target::Mesh, Target::ScaledMesh, Target::DenseMesh),
                         TargetName);

// --- the sweep's candidates

// A crowd of candidates, split between the broadphase's moving and fixed trees, with ties: two boxes
// in one place, and a wall of two boxes meeting face to face, which a sweep can meet at once.
struct CrowdScene : ProbeScene {
    CrowdScene() {
        Floor();
        Box("twinA", Vector3(4, 1, 0), Vector3(1, 2, 1));
        GameObject& twinB = Box("twinB", Vector3(4, 1, 0), Vector3(1, 2, 1));
        Box("wallA", Vector3(-4, 1, -0.5f), Vector3(1, 2, 1));
        Box("wallB", Vector3(-4, 1, 0.5f), Vector3(1, 2, 1));
        Turned(Box("turned", Vector3(0, 1, 4), Vector3(1.5f, 2, 1)), Vector3(0, 30, 0));
        GameObject& ball = world.CreateGameObject("ball");
        ball.GetTransform().SetPosition(Vector3(0, 1, -4));
        ball.AddComponent<SphereCollider>().SetRadius(0.7f);
        GameObject& post = world.CreateGameObject("post");
        post.GetTransform().SetPosition(Vector3(4, 1, 4));
        post.AddComponent<CapsuleCollider>();
        GameObject& rail = world.CreateGameObject("rail");
        rail.GetTransform().SetPosition(Vector3(-4, 0, 4));
        rail.AddComponent<MeshCollider>().SetTriangles({{0, 0, -1}, {0, 0, 1}, {0, 2, 0}, {0.5f, 0, 1}}, {0, 1, 2, 1, 3, 2});
        Box("zone", Vector3(0, 1, 0), Vector3(3)).GetComponent<BoxCollider>()->SetIsTrigger(true);
        for (int i = 0; i < 12; ++i) {
            const float a = glm::radians(30.0f * static_cast<float>(i));
            ring.push_back(&Box("ring" + std::to_string(i), Vector3(8 * std::cos(a), 0.5f, 8 * std::sin(a))));
        }
        physics.SyncTransforms();
        // Proxies left unrenewed for the broadphase's stages are set aside among the fixed ones; those
        // moved afterwards come back to the moving tree.
        btBroadphaseInterface& broadphase = *physics.Bullet().getBroadphase();
        for (int i = 0; i < 3; ++i) broadphase.calculateOverlappingPairs(physics.Bullet().getDispatcher());
        for (std::size_t i = 0; i < ring.size(); i += 2) ring[i]->GetTransform().SetPosition(ring[i]->GetTransform().Position() * 1.05f);
        // One twin goes away and comes back, so that the tie is between the two trees.
        twinB.GetTransform().SetPosition(Vector3(4, 1, 20));
        physics.SyncTransforms();
        twinB.GetTransform().SetPosition(Vector3(4, 1, 0));
        physics.SyncTransforms();
    }
    std::vector<GameObject*> ring;
};

// Toward, along, out of and past each kind of candidate and the ties, axis-aligned and slanted, upright
// and lying: the nearest hit, its normal, its point and its collider are Bullet's own.
TEST(PhysicsSweepCandidates, ACrowdInBothTreesAnswersBitForBitAsBulletDoes) {
    CrowdScene scene;
    const auto& sets = static_cast<btDbvtBroadphase&>(*scene.physics.Bullet().getBroadphase()).m_sets;
    ASSERT_GT(sets[0].m_leaves, 0);
    ASSERT_GT(sets[1].m_leaves, 0);
    const btCapsuleShape& capsule = scene.Capsule();
    const std::vector<Vector3> targets{{4, 1, 0}, {-4, 1, 0}, {0, 1, 4}, {0, 1, -4}, {4, 1, 4}, {-4, 1, 4}, {8, 1, 0}, {0, 1, 0}};
    const std::vector<Vector3> sides{{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {0, 1, 0}, glm::normalize(Vector3(1, 0, 1)),
                                     glm::normalize(Vector3(-1, 0.3f, 2))};
    int hits = 0, atStart = 0, ties = 0, cases = 0;
    for (const Quaternion rotation : {Quaternion(1, 0, 0, 0), Quaternion(glm::radians(Vector3(0, 0, 90)))}) {
        for (const Vector3& target : targets) {
            for (const Vector3& side : sides) {
                const Vector3 across = glm::normalize(glm::cross(side, std::abs(side.y) > 0.9f ? Vector3(1, 0, 0) : Vector3(0, 1, 0)));
                for (const float distance : {3.0f, 1.6f, 1.2f, 1.0f, 0.9f}) {
                    const Vector3 at = target + side * distance;
                    // In to the centre, part way in, out again, along, and past on a slant.
                    for (const auto& [from, to] : {std::pair{at, target}, std::pair{at, at - side * 0.3f},
                                                   std::pair{at - side * 0.3f, at}, std::pair{at - across * 2.0f, at + across * 2.0f},
                                                   std::pair{at + across * 3.0f - side * 6.0f, at - across * 3.0f}}) {
                        SCOPED_TRACE(testing::Message() << "from " << from.x << " " << from.y << " " << from.z << " to "
                                                        << to.x << " " << to.y << " " << to.z << " turned " << rotation.w);
                        const auto fast = scene.physics.Sweep(capsule, rotation, from, to, scene.mover, 0);
                        const auto full = BulletSweep(scene.physics, capsule, from, to, *scene.mover, rotation);
                        ++cases;
                        ASSERT_EQ(fast.has_value(), full.has_value());
                        if (!fast) continue;
                        ++hits;
                        if (fast->fraction == 0) ++atStart;
                        const std::string name = full->collider->GetGameObject().Name();
                        if (name.starts_with("twin") || name.starts_with("wall")) ++ties;
                        EXPECT_EQ(fast->fraction, full->fraction);
                        EXPECT_EQ(fast->normal, full->normal);
                        EXPECT_EQ(fast->point, full->point);
                        EXPECT_EQ(fast->collider, full->collider) << name;
                    }
                }
            }
        }
    }
    EXPECT_GT(atStart, 0);
    EXPECT_GT(ties, 0);
    EXPECT_GT(hits, atStart);
    EXPECT_LT(hits, cases);
}

// In, touching and clear of each kind of candidate, in the ties (both twins, both halves of the wall)
// and among the ring, whose boxes are split between the trees: every push adds up, in Bullet's order,
// to Bullet's own sum.
TEST(PhysicsSweepCandidates, PushesInACrowdInBothTreesAddUpBitForBitAsBulletDoes) {
    CrowdScene scene;
    std::vector<Vector3> targets{{4, 1, 0}, {-4, 1, 0}, {0, 1, 4}, {0, 1, -4}, {4, 1, 4}, {-4, 1, 4}, {0, 1, 0}};
    for (const GameObject* box : scene.ring) targets.push_back(box->GetTransform().Position() + Vector3(0, 0.5f, 0));
    const std::vector<Vector3> sides{{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {0, 1, 0}, glm::normalize(Vector3(1, 0, 1)),
                                     glm::normalize(Vector3(-1, 0.3f, 2))};
    int pushed = 0, several = 0, cases = 0;
    for (const Vector3& target : targets)
        for (const Vector3& side : sides)
            for (const float distance : {0.0f, 0.3f, 0.9f, 1.0f, 1.0005f, 1.2f, 1.5f, 1.5005f, 1.6f, 3.0f}) {
                const Vector3 centre = target + side * distance;
                SCOPED_TRACE(testing::Message() << "at " << centre.x << " " << centre.y << " " << centre.z);
                const auto [fast, full] = scene.Pushes(centre);
                ++cases;
                EXPECT_EQ(fast, full);
                if (glm::length(full) == 0) continue;
                ++pushed;
                // Pushes from more than one side: the floor under the probe and what it stands in.
                if (full.y != 0 && (full.x != 0 || full.z != 0)) ++several;
            }
    const auto& sets = static_cast<btDbvtBroadphase&>(*scene.physics.Bullet().getBroadphase()).m_sets;
    EXPECT_GT(sets[0].m_leaves, 0);
    EXPECT_GT(sets[1].m_leaves, 0);
    EXPECT_GT(several, 0);
    EXPECT_GT(pushed, 0);
    EXPECT_LT(pushed, cases);
}

// --- the sync

// The broadphase's tree leaf by leaf, depth first: its shape tells the order its updates came in.
void Leaves(const btDbvtNode* node, std::vector<std::string>& into) {
    if (!node) return;
    if (node->isleaf()) {
        const auto* proxy = static_cast<const btBroadphaseProxy*>(node->data);
        into.push_back(ColliderOf(proxy)->GetGameObject().Name());
        return;
    }
    Leaves(node->childs[0], into);
    Leaves(node->childs[1], into);
}

// However the moves were queued (in the colliders' order, as two runs in order, or shuffled), the
// sync hands them to the broadphase in the colliders' order, and its tree comes out the same.
TEST(PhysicsSync, TheBroadphaseSeesTheMovesInTheCollidersOrderHoweverQueued) {
    const auto treeAfter = [](const std::vector<int>& order) {
        PhysicsScene scene;
        std::vector<GameObject*> boxes;
        for (int i = 0; i < 12; ++i)
            boxes.push_back(&scene.Box("box" + std::to_string(i), Vector3(3.0f * static_cast<float>(i), 0, 0)));
        scene.physics.SyncTransforms();
        for (const int i : order)
            boxes[static_cast<std::size_t>(i)]->GetTransform().SetPosition(Vector3(static_cast<float>(i % 4), 5.0f * static_cast<float>(i % 3), 2.0f * static_cast<float>(i)));
        scene.physics.SyncTransforms();
        std::vector<std::string> leaves;
        Leaves(static_cast<btDbvtBroadphase&>(*scene.physics.Bullet().getBroadphase()).m_sets[0].m_root, leaves);
        return leaves;
    };
    const auto inOrder = treeAfter({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    ASSERT_EQ(inOrder.size(), 12u);
    for (const auto& order : std::vector<std::vector<int>>{{9, 10, 11, 0, 1, 2, 3, 4, 5, 6, 7, 8},
                                                           {11, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                                                           {4, 5, 6, 7, 8, 9, 10, 11, 0, 1, 2, 3},
                                                           {11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0},
                                                           {5, 2, 9, 0, 11, 3, 7, 1, 10, 4, 8, 6},
                                                           {3, 4, 5, 0, 1, 2, 9, 10, 11, 6, 7, 8},
                                                           {1, 3, 5, 7, 9, 11, 0, 2, 4, 6, 8, 10}})
        EXPECT_EQ(treeAfter(order), inOrder) << "queued from " << order.front() << " to " << order.back();
}

// --- standing

struct StandCase {
    const char* name;
    float gap;  // of the capsule's lowest point above the floor's top, at y = 0
    std::function<void(ProbeScene&)> around;  // builds the floor and what else is near
    bool stands;
};

void Floor(ProbeScene& scene) { scene.Floor(); }

class Standing : public ::testing::TestWithParam<StandCase> {};

// Where it stands, the sweep down stops on the floor within the skin and nothing pushes; the
// cases it refuses are those near a limit or with something else in reach.
TEST_P(Standing, ShownOnlyWhereTheSweepAndThePushAgree) {
    ProbeScene scene;
    GetParam().around(scene);
    const Vector3 centre(0, 1 + GetParam().gap, 0);
    const bool stands = scene.physics.Rests(scene.Capsule(), centre, Drop, Skin, scene.mover, 0);
    EXPECT_EQ(stands, GetParam().stands);
    if (!stands) return;
    const auto hit = BulletSweep(scene.physics, scene.Capsule(), centre, centre - Vector3(0, Drop, 0), *scene.mover);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->GetGameObject().Name(), "floor");
    EXPECT_LE(hit->fraction * Drop, Skin);
    EXPECT_GE(hit->normal.y, 0.9999f);
    EXPECT_EQ(scene.Pushes(centre).second, Vector3(0.0f));
}

INSTANTIATE_TEST_SUITE_P(
    Physics, Standing,
    ::testing::Values(
        StandCase{"Touching", 0.0005f, Floor, true},
        StandCase{"JustBeyondContact", 0.0012f, Floor, true},
        StandCase{"WithinTheSkin", 0.008f, Floor, true},
        StandCase{"AtTheSkin", 0.00995f, Floor, false},
        StandCase{"Hovering", 0.05f, Floor, false},
        StandCase{"AlmostIn", 0.00002f, Floor, false},
        StandCase{"Sunk", -0.002f, Floor, false},
        StandCase{"OnABoxTop", 0.0005f, [](ProbeScene& s) { s.Box("floor", Vector3(1.9f, -0.5f, 0), Vector3(4, 1, 4)); }, true},
        StandCase{"AtABoxEdge", 0.0005f, [](ProbeScene& s) { s.Box("floor", Vector3(1.98f, -0.5f, 0), Vector3(4, 1, 4)); }, false},
        StandCase{"OnATiltedBox", 0.0005f, [](ProbeScene& s) { Turned(s.Box("floor", Vector3(0, -0.5f, 0), Vector3(4, 1, 4)), Vector3(3, 0, 0)); }, false},
        StandCase{"OnTwoFloors", 0.0005f, [](ProbeScene& s) { s.Floor(); s.Box("floor", Vector3(0, -0.5f, 0), Vector3(4, 1, 4)); }, false},
        StandCase{"WallBeside", 0.0005f, [](ProbeScene& s) { s.Floor(); s.Box("wall", Vector3(1.002f, 1, 0), Vector3(1, 2, 4)); }, false},
        StandCase{"WallAway", 0.0005f, [](ProbeScene& s) { s.Floor(); s.Box("wall", Vector3(1.1f, 1, 0), Vector3(1, 2, 4)); }, true},
        StandCase{"TriggerAround", 0.0005f, [](ProbeScene& s) {
                      s.Floor();
                      s.Box("zone", Vector3(0, 1, 0), Vector3(4)).GetComponent<BoxCollider>()->SetIsTrigger(true);
                  }, true},
        StandCase{"IgnoredLayerAround", 0.0005f, [](ProbeScene& s) {
                      s.Floor();
                      s.physics.IgnoreLayerCollision(0, 5);
                      s.Box("ghost", Vector3(0, 1, 0), Vector3(4), 5);
                  }, true},
        StandCase{"CapsuleTouching", 0.0005f, [](ProbeScene& s) {
                      s.Floor();
                      GameObject& other = s.world.CreateGameObject("other");
                      other.GetTransform().SetPosition(Vector3(1.001f, 1, 0));
                      other.AddComponent<CapsuleCollider>();
                  }, false},
        StandCase{"MeshNear", 0.0005f, [](ProbeScene& s) {
                      s.Floor();
                      s.world.CreateGameObject("rail").AddComponent<MeshCollider>().SetTriangles(
                          {{0.502f, 0, -2}, {0.502f, 0, 2}, {0.502f, 2, 0}}, {0, 1, 2});
                  }, false},
        StandCase{"MeshAway", 0.0005f, [](ProbeScene& s) {
                      s.Floor();
                      s.world.CreateGameObject("rail").AddComponent<MeshCollider>().SetTriangles(
                          {{0.6f, 0, -2}, {0.6f, 0, 2}, {0.6f, 2, 0}}, {0, 1, 2});
                  }, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A mover that stood on a platform follows it when it moves, and falls through once its layer
// stops colliding.
TEST(PhysicsCharacterMover, StandingOnAPlatformThatMovesOrChangesLayer) {
    MoverScene scene;
    GameObject& platform = scene.Box("platform", Vector3(-10, 0.5f, 0), Vector3(4, 1, 4), 3);
    scene.mover->GetTransform().SetPosition(Vector3(-10, 2.0f, 0));
    scene.Walk(Vector3(0), 1);
    ASSERT_TRUE(scene.mover->IsGrounded());
    EXPECT_NEAR(scene.Position().y, 2.0f, 0.02f);
    platform.GetTransform().SetPosition(Vector3(-10, 0.0f, 0));
    scene.Walk(Vector3(0), 1);
    EXPECT_NEAR(scene.Position().y, 1.5f, 0.02f) << "fell after the platform";
    platform.GetTransform().SetPosition(Vector3(-10, 0.2f, 0));
    scene.Walk(Vector3(0), 1);
    EXPECT_NEAR(scene.Position().y, 1.7f, 0.02f) << "pushed up with it";
    EXPECT_TRUE(scene.mover->IsGrounded());
    scene.physics.IgnoreLayerCollision(0, 3);
    scene.Walk(Vector3(0), 2);
    EXPECT_NEAR(scene.Position().y, 1.0f, 0.02f) << "through it, onto the floor";
    EXPECT_TRUE(scene.mover->IsGrounded());
}

// --- trigger pairs no one hears

// A zone whose only listener, a log, can go and come back.
struct ListenedZone : PhysicsScene {
    explicit ListenedZone(std::vector<std::string>& log) : log(log), zone(Zone(log)) {}
    void Unhear() {
        world.Destroy(*zone.GetComponent<TriggerLog>());
        Frame();
    }
    void Hear() { zone.AddComponent<TriggerLog>(log); }
    std::vector<std::string>& log;
    GameObject& zone;
};

TEST(PhysicsTriggers, APairNoOneHearsIsFollowedOnceSomeoneListens) {
    std::vector<std::string> log;  // outlives the scene, whose teardown still reports exits
    ListenedZone scene(log);
    GameObject& walker = scene.Box("walker", Vector3(10, 0, 0));
    scene.Unhear();
    walker.GetTransform().SetPosition(Vector3(1.5f, 0, 0));
    scene.Frame();
    EXPECT_EQ(scene.physics.TriggerPairCount(), 0u) << "no one would hear it";
    scene.Hear();
    scene.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"zone enter walker"}));
    walker.GetTransform().SetPosition(Vector3(10, 0, 0));
    scene.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"zone enter walker", "zone exit walker"}));
}

// Entered by a moving capsule while heard; its end is found unheard, and a new listener hears the
// next enter.
TEST(PhysicsTriggers, ATouchingPairWhoseListenerWentStillEnds) {
    std::vector<std::string> log;  // outlives the scene, whose teardown still reports exits
    ListenedZone scene(log);
    GameObject& hero = scene.world.CreateGameObject("walker");
    hero.GetTransform().SetPosition(Vector3(4, 0, 0));
    auto& mover = hero.AddComponent<CharacterController>();
    mover.Move(Vector3(-2.5f, 0, 0));
    scene.Frame();
    ASSERT_EQ(log, (std::vector<std::string>{"zone enter walker"}));
    scene.Unhear();
    mover.Move(Vector3(8, 0, 0));
    scene.Frame();
    EXPECT_EQ(scene.physics.TriggerPairCount(), 0u) << "its end was still found";
    scene.Hear();
    mover.Move(Vector3(-8, 0, 0));
    scene.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"zone enter walker", "zone enter walker"}));
}

// Heard while apart, then not heard while it came to touch and settled: once heard again the pair
// reports the touch, though neither side has moved since.
TEST(PhysicsTriggers, APairThatCameToTouchUnheardIsFoundWhenHeardAgain) {
    std::vector<std::string> log;  // outlives the scene, whose teardown still reports exits
    ListenedZone scene(log);
    GameObject& walker = scene.Box("walker", Vector3(2.51f, 0, 0));
    scene.Frame();
    EXPECT_TRUE(log.empty()) << "apart by a centimetre";
    scene.Unhear();
    walker.GetTransform().SetPosition(Vector3(2.3f, 0, 0));
    scene.Frame();
    scene.Frame();
    scene.Hear();
    scene.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"zone enter walker"}));
}

// --- volumes centred on the body they wrap

// Whether Bullet's own test of the two, from fresh contacts, finds them inside each other. A world
// of its own runs it, whose contacts come and go unseen by the physics' trigger pass.
bool BulletTouches(PhysicsWorld& physics, const Collider& a, const Collider& b) {
    struct Touch final : btCollisionWorld::ContactResultCallback {
        btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            touching = touching || point.getDistance() <= 0;
            return 0;
        }
        bool touching = false;
    };
    physics.SyncTransforms();
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld plain(&dispatcher, &broadphase, &configuration);
    Touch touch;
    plain.contactPairTest(a.Body(), b.Body(), touch);
    return touch.touching;
}

struct Pose {
    Vector3 position;
    Vector3 degrees;  // of the body's object
    Vector3 volumeOffset;  // of the volume's object under it
};

struct ConcentricCase {
    const char* name;
    void (*shape)(GameObject& body, GameObject& volume);
    std::vector<Pose> poses;
};

void PrintTo(const ConcentricCase& c, std::ostream* os) { *os << c.name; }

template <class T>
T& AddRound(GameObject& object, float size, int direction = 1) {
    if constexpr (std::is_same_v<T, SphereCollider>) {
        auto& sphere = object.AddComponent<SphereCollider>();
        sphere.SetRadius(size);
        return sphere;
    } else {
        auto& capsule = object.AddComponent<CapsuleCollider>();
        capsule.SetRadius(size);
        capsule.SetHeight(4 * size);
        capsule.SetDirection(direction);
        capsule.SetCenter(Vector3(0, 2 * size, 0));
        return capsule;
    }
}

// Walks, turns and tips over, then the volume slides off the body and comes back.
const std::vector<Pose> Journey = {
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},       {{0.3f, 0, 0.1f}, {0, 30, 0}, {0, 0, 0}},
    {{0.7f, 0, 0.4f}, {0, 75, 0}, {0, 0, 0}}, {{0.7f, 0, 0.4f}, {0, 75, 0}, {0, 0, 0}},
    {{5, 1, -3}, {90, 0, 0}, {0, 0, 0}},     {{5, 1, -3}, {90, 0, 20}, {0.15f, 0, 0}},
    {{5, 1, -3}, {0, 0, 0}, {0.6f, 0, 0}},   {{5, 1, -3}, {0, 0, 0}, {0, 0, 0.72f}},
    {{5, 1, -3}, {0, 0, 0}, {3, 0, 0}},
    {{5, 1, -3}, {0, 0, 0}, {0, 0, 0}},      {{-20, 0, 7}, {0, 200, 0}, {0, 0, 0}},
    {{-20, 0, 7}, {0, 200, 0}, {0, 1.0f, 0}}, {{-20, 0, 7}, {0, 200, 0}, {0, 2.5f, 0}},
};

class Concentric : public ::testing::TestWithParam<ConcentricCase> {};

TEST_P(Concentric, TouchesWhereBulletsOwnTestSays) {
    {
        std::vector<std::string> log;  // outlives the scene, whose teardown still reports exits
        PhysicsScene scene;
        GameObject& body = scene.world.CreateGameObject("body");
        GameObject& volume = scene.world.CreateGameObject("volume", &body.GetTransform());
        GetParam().shape(body, volume);
        auto& a = *body.GetComponent<Collider>();
        auto& b = *volume.GetComponent<Collider>();
        b.SetIsTrigger(true);
        body.AddComponent<TriggerLog>(log);
        for (std::size_t i = 0; i < GetParam().poses.size(); ++i) {
            const Pose& pose = GetParam().poses[i];
            body.GetTransform().SetPositionAndRotation(pose.position, Quaternion(glm::radians(pose.degrees)));
            volume.GetTransform().SetLocalPosition(pose.volumeOffset);
            scene.physics.Simulate();
            const bool bullet = BulletTouches(scene.physics, a, b);
            EXPECT_EQ(scene.physics.TriggerPairCount(), bullet ? 1u : 0u) << "pose " << i;
            EXPECT_EQ(log.size() % 2, bullet ? 1u : 0u) << "pose " << i << ": every enter but the last has its exit";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Physics, Concentric,
    ::testing::Values(
        ConcentricCase{"CapsulesAlike", [](GameObject& body, GameObject& volume) {
                           AddRound<CapsuleCollider>(body, 0.4f);
                           AddRound<CapsuleCollider>(volume, 0.4f);
                       }, Journey},
        // Apart by a few centimetres at one pose, with centres near enough to be taken for one, were
        // they told apart any less than exactly.
        ConcentricCase{"CapsulesAcross", [](GameObject& body, GameObject& volume) {
                           AddRound<CapsuleCollider>(body, 0.4f);
                           AddRound<CapsuleCollider>(volume, 0.25f, 0);
                       }, Journey},
        ConcentricCase{"SlimCapsules", [](GameObject& body, GameObject& volume) {
                           AddRound<CapsuleCollider>(body, 0.1f);
                           AddRound<CapsuleCollider>(volume, 0.1f);
                       }, Journey},
        ConcentricCase{"Spheres", [](GameObject& body, GameObject& volume) {
                           AddRound<SphereCollider>(body, 0.5f);
                           AddRound<SphereCollider>(volume, 1.5f);
                       }, Journey},
        // Not round alike: the full test every step.
        ConcentricCase{"SphereInACapsule", [](GameObject& body, GameObject& volume) {
                           AddRound<CapsuleCollider>(body, 0.4f);
                           AddRound<SphereCollider>(volume, 0.3f).SetCenter(Vector3(0, 0.8f, 0));
                       }, Journey}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
