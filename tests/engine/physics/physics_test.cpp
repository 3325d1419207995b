/*
 * Exercises the physics layer through its components and queries: trigger reports, raycasts, pose
 * syncing, bounds, the character mover, rigid bodies, joints and stepping. The tests build a small
 * scene, change something, and compare the log, the ray hit or the pose with a value worked out
 * from the sizes and positions given. Trigger reports are read after at least one frame, while
 * raycasts and bounds are often read straight after a change, because they have to be right
 * without a step. The tables of trigger changes and pose changes build a new scene for each case,
 * so no case inherits the pairs or poses of another.
 */
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/resources/mesh.h"
#include "engine/scene/world.h"
#include "tests/engine/physics/physics_scene.h"

namespace {

using namespace engine;
using namespace physics_test;

// --- triggers

struct ExitCase {
    const char* name;
    // Ends the overlap in one particular way. The expected exits are the same for all the cases,
    // whichever side was changed.
    std::function<void(PhysicsScene&, GameObject& zone, GameObject& walker)> leave;
};

class TriggerExits : public ::testing::TestWithParam<ExitCase> {};

// Both objects carry a log, so a single overlap gives two enters and has to give two exits, even
// when a collider was switched off or stopped being a trigger.
TEST_P(TriggerExits, EveryEnterOnBothSidesGetsExactlyOneExit) {
    std::vector<std::string> log;  // outlives the scene, whose teardown still reports exits
    PhysicsScene scene;
    GameObject& zone = scene.Zone(log);
    GameObject& walker = scene.world.CreateGameObject("walker");
    walker.GetTransform().SetPosition(Vector3(10, 0, 0));
    walker.AddComponent<SphereCollider>();
    walker.AddComponent<TriggerLog>(log);

    // The zone reaches 2 m from the origin and the walker stands 10 m away, so a report in this
    // frame would be a false one.
    scene.Frame();
    EXPECT_TRUE(log.empty());
    // Moved in by its transform alone.
    walker.GetTransform().SetPosition(Vector3(1.5f, 0, 0));
    scene.Frame();
    // Has to be an ASSERT: the exits are later copied from log.begin() + 2, which would be past
    // the end of a shorter log. The order is checked too, the zone's report coming before the
    // walker's.
    ASSERT_EQ(log, (std::vector<std::string>{"zone enter walker", "walker enter zone"}));
    scene.Frame();
    EXPECT_EQ(log.size(), 2u) << "staying inside reports nothing";

    GetParam().leave(scene, zone, walker);
    scene.Frame();
    // The second frame shows that the exits are not sent again once the pair is gone.
    scene.Frame();
    std::vector<std::string> exits(log.begin() + 2, log.end());
    // Which side hears its exit first may depend on how the pair ended, so the test compares the
    // two without regard to order.
    std::sort(exits.begin(), exits.end());
    EXPECT_EQ(exits, (std::vector<std::string>{"walker exit zone", "zone exit walker"}));
    // No pair may stay on record after its exits, or a later return of the walker could pass for a
    // stay.
    EXPECT_EQ(scene.physics.TriggerPairCount(), 0u);
}

// The names become part of the test names, where GoogleTest accepts letters, digits and
// underscores, hence no spaces. In ScaledSmall the zone shrinks from 4 m to 0.2 m and reaches only
// 0.1 m from the origin, while the walker's centre stays at 1.5.
INSTANTIATE_TEST_SUITE_P(
    Physics, TriggerExits,
    ::testing::Values(
        ExitCase{"MovedOut", [](PhysicsScene&, GameObject&, GameObject& w) { w.GetTransform().SetPosition(Vector3(0, 0, 9)); }},
        ExitCase{"Teleported", [](PhysicsScene&, GameObject&, GameObject& w) { w.GetTransform().SetPosition(Vector3(1000, 0, 0)); }},
        ExitCase{"ColliderDisabled", [](PhysicsScene&, GameObject&, GameObject& w) { w.GetComponent<SphereCollider>()->SetEnabled(false); }},
        ExitCase{"TriggerDisabled", [](PhysicsScene&, GameObject& z, GameObject&) { z.GetComponent<BoxCollider>()->SetEnabled(false); }},
        ExitCase{"ObjectDeactivated", [](PhysicsScene&, GameObject&, GameObject& w) { w.SetActive(false); }},
        ExitCase{"ScaledSmall", [](PhysicsScene&, GameObject& z, GameObject&) { z.GetTransform().SetLocalScale(Vector3(0.05f)); }},
        ExitCase{"TriggerFlagCleared", [](PhysicsScene&, GameObject& z, GameObject&) { z.GetComponent<BoxCollider>()->SetIsTrigger(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsTriggers, DestroyedObjectsReportTheirExitWhileStillReadable) {
    // Declared ahead of the scene for the same reason as the log: Probe writes to it through a
    // pointer for as long as the zone can hear exits.
    std::vector<bool> leaverHadLog;
    std::vector<std::string> log;  // outlives the scene, whose teardown still reports exits
    PhysicsScene scene;
    GameObject& zone = scene.Zone(log);
    GameObject& walker = scene.Box("walker", Vector3(0.5f, 0, 0));
    walker.AddComponent<TriggerLog>(log);
    scene.Box("other", Vector3(-0.5f, 0, 0));
    scene.Frame();
    // The zone enters twice, for walker and other, and the walker once, for the zone. The two
    // boxes touch each other at x = 0, but neither is a trigger, so that contact adds nothing.
    ASSERT_EQ(log.size(), 3u);

    // The zone hears the exit while the leaving object's components can still be found.
    struct Probe : Component, ITriggerHandler {
        std::vector<bool>* seen;
        // The lookup runs inside the handler, on the object that is being destroyed. It finds the
        // TriggerLog only if exits are reported before the components are taken away.
        void OnTriggerExit(Collider& c) override { seen->push_back(c.GetGameObject().GetComponent<TriggerLog>() != nullptr); }
    };
    // Added after the enters, so the probe sees just what follows. The pointer is set before the
    // next frame, and so before a report can use it.
    zone.AddComponent<Probe>().seen = &leaverHadLog;
    scene.world.Destroy(walker);
    scene.Frame();
    EXPECT_EQ(std::count(log.begin(), log.end(), "zone exit walker"), 1);
    // One entry, not merely a true one: a second exit for the walker would add another.
    EXPECT_EQ(leaverHadLog, (std::vector<bool>{true}));

    // The trigger's own destruction ends its remaining pair.
    scene.world.Destroy(zone);
    scene.Frame();
    EXPECT_EQ(std::count(log.begin(), log.end(), "zone exit other"), 1);
    EXPECT_EQ(scene.physics.TriggerPairCount(), 0u);
    scene.RunFor(0.3);
    // Three enters, the walker's exit on both sides, and the zone's exit from other make six. The
    // extra 0.3 s gives a late or repeated report time to show up.
    EXPECT_EQ(log.size(), 6u);
}

// Disabling has to forget the pair. If it were kept, enabling the collider again would look like
// staying inside and the second enter would be missing. Only the zone has a log, so each change
// adds one line.
TEST(PhysicsTriggers, ReenteringAfterDisableReportsAFreshEnter) {
    std::vector<std::string> log;  // outlives the scene, whose teardown still reports exits
    PhysicsScene scene;
    scene.Zone(log);
    GameObject& walker = scene.Box("walker", Vector3(0.5f, 0, 0));
    scene.Frame();
    walker.GetComponent<BoxCollider>()->SetEnabled(false);
    scene.Frame();
    walker.GetComponent<BoxCollider>()->SetEnabled(true);
    scene.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"zone enter walker", "zone exit walker", "zone enter walker"}));
}

TEST(PhysicsTriggers, AHandlerThatDisablesTheOtherColliderLeavesNoUnmatchedEnter) {
    std::vector<std::string> log;  // outlives the scene, whose teardown still reports exits
    PhysicsScene scene;
    struct Disabler : Component, ITriggerHandler {
        // Runs in the middle of reporting the pair it breaks: the zone is told first, and by the
        // time the walker's turn comes its collider is already off.
        void OnTriggerEnter(Collider& other) override { other.SetEnabled(false); }
    };
    GameObject& zone = scene.Box("zone", Vector3(0), Vector3(4));
    zone.GetComponent<BoxCollider>()->SetIsTrigger(true);
    zone.AddComponent<Disabler>();
    GameObject& walker = scene.Box("walker", Vector3(0.5f, 0, 0));
    walker.AddComponent<TriggerLog>(log);
    scene.RunFor(0.3);
    // The zone side got its enter and its exit; the walker never got its enter, so no exit either.
    EXPECT_TRUE(log.empty());
    // The pair has to go even though only one of its sides was ever told of it.
    EXPECT_EQ(scene.physics.TriggerPairCount(), 0u);
}

TEST(PhysicsTriggers, TheCollisionMatrixKeepsIgnoredLayersApart) {
    std::vector<std::string> log;
    PhysicsScene scene;
    scene.physics.IgnoreLayerCollision(3, 4);
    // Asked with the layers swapped, since the matrix has to be symmetric: ignoring 3 against 4
    // also ignores 4 against 3.
    EXPECT_TRUE(scene.physics.GetIgnoreLayerCollision(4, 3));
    scene.Zone(log, 3);
    // Lies inside the zone just as body does, so that only its layer can keep it out of the log.
    scene.Box("ghost", Vector3(0.5f, 0, 0), Vector3(1), 4);
    scene.Box("body", Vector3(-0.5f, 0, 0), Vector3(1), 5);
    scene.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"zone enter body"}));
    // Layers run from 0 to 31, one for each bit of a 32-bit query mask, so 32 is the first one
    // refused.
    EXPECT_THROW(scene.physics.IgnoreLayerCollision(32, 0), ArgumentOutOfRangeError);
}

// Pairs at rest get no narrow phase: what changes their touch without moving them still counts.
struct RestingChange {
    const char* name;
    std::function<void(PhysicsScene&, GameObject& zone, GameObject& rock)> change;
    // An empty list is a real expectation: the touch goes on, and neither an exit nor a second
    // enter may be logged.
    std::vector<std::string> reports;  // after the change
    // Starts from the state that change left behind and need not restore everything, only what its
    // reports depend on.
    std::function<void(PhysicsScene&, GameObject& zone, GameObject& rock)> undo;
    std::vector<std::string> undoReports;
};

TEST(PhysicsTriggers, ChangesThatMoveNothingStillEndOrStartRestingPairs) {
    const std::vector<RestingChange> cases{
        {"layer made ignored",
         [](PhysicsScene& s, GameObject&, GameObject& r) {
             // The undo puts back only the rock's layer. Layers 0 and 6 stay ignored in this
             // scene's physics, which does not matter to the pair once both are on layer 0 again.
             s.physics.IgnoreLayerCollision(0, 6);
             r.SetLayer(6);
         },
         {"zone exit rock"},
         [](PhysicsScene&, GameObject&, GameObject& r) { r.SetLayer(0); },
         {"zone enter rock"}},
        {"matrix made ignoring",
         [](PhysicsScene& s, GameObject&, GameObject&) { s.physics.IgnoreLayerCollision(0, 0); },
         {"zone exit rock"},
         [](PhysicsScene& s, GameObject&, GameObject&) { s.physics.IgnoreLayerCollision(0, 0, false); },
         {"zone enter rock"}},
        {"zone grown, still touching",
         [](PhysicsScene&, GameObject& z, GameObject&) { z.GetComponent<BoxCollider>()->SetSize(Vector3(5)); },
         {},
         [](PhysicsScene&, GameObject& z, GameObject&) { z.GetComponent<BoxCollider>()->SetSize(Vector3(4)); },
         {}},
        {"zone shrunk out of touch",
         [](PhysicsScene&, GameObject& z, GameObject&) { z.GetComponent<BoxCollider>()->SetSize(Vector3(1)); },
         {"zone exit rock"},
         [](PhysicsScene&, GameObject& z, GameObject&) { z.GetComponent<BoxCollider>()->SetSize(Vector3(4)); },
         {"zone enter rock"}},
        {"zone's centre moved off",
         [](PhysicsScene&, GameObject& z, GameObject&) { z.GetComponent<BoxCollider>()->SetCenter(Vector3(0, 0, 6)); },
         {"zone exit rock"},
         [](PhysicsScene&, GameObject& z, GameObject&) { z.GetComponent<BoxCollider>()->SetCenter(Vector3(0)); },
         {"zone enter rock"}},
        {"trigger flag moved to the other side",
         [](PhysicsScene&, GameObject& z, GameObject& r) {
             // The rock takes the flag before the zone gives it up, so the pair has a trigger on
             // at least one side throughout and nothing is reported. The undo leaves two solid
             // boxes, which ends the pair; the zone still hears that exit, though it is no longer
             // a trigger itself.
             r.GetComponent<BoxCollider>()->SetIsTrigger(true);
             z.GetComponent<BoxCollider>()->SetIsTrigger(false);
         },
         {},
         [](PhysicsScene&, GameObject&, GameObject& r) { r.GetComponent<BoxCollider>()->SetIsTrigger(false); },
         {"zone exit rock"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> log;
        PhysicsScene scene;
        GameObject& zone = scene.Zone(log);
        GameObject& rock = scene.Box("rock", Vector3(1.5f, 0, 0), Vector3(0.5f));
        // Long enough for the pair to come to rest, so that the change is tested on a settled pair
        // and not on one that is still new.
        scene.RunFor(0.5);
        ASSERT_EQ(log, (std::vector<std::string>{"zone enter rock"})) << c.name;
        // Cleared so that the next comparison holds only what the change caused; the undo gets the
        // same treatment.
        log.clear();
        c.change(scene, zone, rock);
        scene.RunFor(0.3);
        EXPECT_EQ(log, c.reports) << c.name;
        log.clear();
        c.undo(scene, zone, rock);
        scene.RunFor(0.3);
        EXPECT_EQ(log, c.undoReports) << c.name;
        // Takes the zone away after its pair has been changed and restored, so that removal is run
        // from that state too. The log is still alive to receive the exit.
        scene.world.Destroy(zone);
        scene.Frame();
    }
}

// --- raycasts

TEST(PhysicsRaycast, HitsOnlyTheMasksLayersAndReturnsTheNearest) {
    PhysicsScene scene;
    scene.Box("far", Vector3(0, 0, 8), Vector3(1), 1);
    scene.Box("near", Vector3(0, 0, 5), Vector3(1), 1);
    scene.Box("other", Vector3(0, 0, 3), Vector3(1), 2);
    // On the same layer as near and closer to the ray's start, so a disabled collider that could
    // still be hit would win and give 3.5 instead of 4.5.
    GameObject& off = scene.Box("off", Vector3(0, 0, 4), Vector3(1), 1);
    off.GetComponent<BoxCollider>()->SetEnabled(false);

    struct Case {
        std::uint32_t mask;
        float maxDistance;
        // Null stands for a ray that has to miss.
        const char* expected;
        float distance;
    };
    // Distances run to the front face, half a metre before the centre: 5 - 0.5 = 4.5 for near and
    // 3 - 0.5 = 2.5 for other. With both layers in the mask the nearer box wins, a limit of 4
    // stops short of 4.5, and layer 7 holds nothing.
    for (const Case& c : {Case{1u << 1, 100, "near", 4.5f}, Case{1u << 2, 100, "other", 2.5f},
                          Case{(1u << 1) | (1u << 2), 100, "other", 2.5f}, Case{1u << 1, 4, nullptr, 0},
                          Case{1u << 7, 100, nullptr, 0}}) {
        // The direction has length 2 on purpose. Distances and the limit are in world units
        // whatever its length, so near is still at 4.5 and not at 2.25.
        const auto hit = scene.physics.Raycast(Vector3(0), Vector3(0, 0, 2), c.maxDistance, c.mask);
        if (!c.expected) {
            EXPECT_FALSE(hit) << c.mask;
            continue;
        }
        ASSERT_TRUE(hit) << c.mask;
        EXPECT_EQ(hit->collider->GetGameObject().Name(), c.expected);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit->point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
    }
}

TEST(PhysicsRaycast, FollowsMovedCollidersAndTriggerSetting) {
    PhysicsScene scene;
    GameObject& box = scene.Box("box", Vector3(0, 0, 5));
    box.GetTransform().SetPosition(Vector3(0, 0, 10));
    // No frame has run since the move, so the query itself has to bring the collider to z = 10;
    // its face is then at 9.5.
    auto hit = scene.physics.Raycast(Vector3(0), Vector3(0, 0, 1));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
    box.GetComponent<BoxCollider>()->SetIsTrigger(true);
    // Without further arguments a ray hits triggers too. Only QueryTriggers::Ignore leaves them
    // out.
    EXPECT_TRUE(scene.physics.Raycast(Vector3(0), Vector3(0, 0, 1)));
    EXPECT_FALSE(scene.physics.Raycast(Vector3(0), Vector3(0, 0, 1), 100, AllLayers, QueryTriggers::Ignore));
    // A direction of length zero cannot be normalised, and the answer has to be no hit rather than
    // a distance that is not a number.
    EXPECT_FALSE(scene.physics.Raycast(Vector3(0), Vector3(0), 100));
}

// Whatever changes a collider's world pose, its own transform or any ancestor's, the next query
// sees the collider where it now is, with no sync asked for.
struct PoseCase {
    const char* name;
    std::function<void(GameObject& grandparent, GameObject& parent, GameObject& box, GameObject& far)> change;
    // A negative value means that the ray has to miss.
    float distance;  // to the box's face along +z from the origin
};

TEST(PhysicsSync, AnyTransformChangeIsSeenByTheNextQuery) {
    // The box is 1 m wide with its centre at z = 5 below two parents at the origin. Moving the
    // parent to 2 puts the face at 2 + 5 - 0.5 = 6.5. Doubling the parent's scale puts the centre
    // at 10 and the half size at 1, so the face is at 9. Under far, at z = 20, the box keeps its
    // local 5, which gives 20 + 5 - 0.5 = 24.5.
    const std::vector<PoseCase> cases{
        {"own position", [](GameObject&, GameObject&, GameObject& b, GameObject&) { b.GetTransform().SetLocalPosition(Vector3(0, 0, 3)); }, 2.5f},
        {"parent position", [](GameObject&, GameObject& p, GameObject&, GameObject&) { p.GetTransform().SetPosition(Vector3(0, 0, 2)); }, 6.5f},
        {"grandparent turn", [](GameObject& g, GameObject&, GameObject&, GameObject&) { g.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(180.0f), Vector3(0, 1, 0))); }, -1},
        {"parent scale", [](GameObject&, GameObject& p, GameObject&, GameObject&) { p.GetTransform().SetLocalScale(Vector3(2.0f)); }, 9.0f},
        {"new parent", [](GameObject&, GameObject&, GameObject& b, GameObject& f) { b.GetTransform().SetParent(&f.GetTransform(), false); }, 24.5f},
        {"old parent moved after", [](GameObject&, GameObject& p, GameObject& b, GameObject& f) {
             // Once the box hangs under far, its former parent must no longer affect it: the
             // result has to equal that of the plain change of parent.
             b.GetTransform().SetParent(&f.GetTransform(), false);
             p.GetTransform().SetPosition(Vector3(0, 0, -50));
         }, 24.5f},
    };
    for (const auto& c : cases) {
        PhysicsScene scene;
        GameObject& grandparent = scene.world.CreateGameObject("grandparent");
        GameObject& parent = scene.world.CreateGameObject("parent", &grandparent.GetTransform());
        GameObject& box = scene.Box("box", Vector3(0, 0, 5));
        box.GetTransform().SetParent(&parent.GetTransform());
        GameObject& far = scene.world.CreateGameObject("far");
        far.GetTransform().SetPosition(Vector3(0, 0, 20));
        // More than a check of the setup: this query settles the box's pose in the physics, so the
        // second one can only be right if the change itself is noticed.
        ASSERT_TRUE(scene.physics.Raycast(Vector3(0), Vector3(0, 0, 1))) << c.name;
        c.change(grandparent, parent, box, far);
        const auto hit = scene.physics.Raycast(Vector3(0), Vector3(0, 0, 1));
        if (c.distance < 0) {
            EXPECT_FALSE(hit) << c.name << ": turned round behind the ray";
            continue;
        }
        ASSERT_TRUE(hit) << c.name;
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.name;
    }
}

// Switches the box off while its move has not yet been followed by a query. The query then has to
// pass over it and reach back, behind it.
TEST(PhysicsSync, AColliderThatLeavesAfterMovingIsDroppedFromTheSync) {
    PhysicsScene scene;
    GameObject& near = scene.Box("near", Vector3(0, 0, 5));
    scene.Box("back", Vector3(0, 0, 9));
    near.GetTransform().SetPosition(Vector3(0, 0, 3));
    near.SetActive(false);
    const auto hit = scene.physics.Raycast(Vector3(0), Vector3(0, 0, 1));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->GetGameObject().Name(), "back");
    // The box returns at the pose its transform has now, z = 3, which puts its face at 2.5. The
    // pose from before the move would give 4.5.
    near.SetActive(true);
    EXPECT_NEAR(scene.physics.Raycast(Vector3(0), Vector3(0, 0, 1))->distance, 2.5f, 1e-3f);
}

// Pairs whose bodies rest keep their contacts between steps; a move of an ancestor still ends them.
TEST(PhysicsTriggers, APairAtRestForLongEndsWhenAnAncestorMovesOneOutOfTouch) {
    std::vector<std::string> log;
    PhysicsScene scene;
    scene.Zone(log);
    GameObject& holder = scene.world.CreateGameObject("holder");
    GameObject& rock = scene.Box("rock", Vector3(1, 0, 0), Vector3(0.5f));
    // The holder is at the origin, so the rock stays at x = 1 and later moves by exactly as much
    // as the holder does.
    rock.GetTransform().SetParent(&holder.GetTransform());
    scene.RunFor(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"zone enter rock"}));
    // Out of touch by 2 cm, still within the broadphase's margins: only a new narrow phase tells.
    holder.GetTransform().SetPosition(Vector3(1.27f, 0, 0));
    // The rock's centre is now at 1 + 1.27 = 2.27 and its near face at 2.02, against the zone's
    // face at 2. One frame has to be enough to notice it.
    scene.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"zone enter rock", "zone exit rock"}));
    holder.GetTransform().SetPosition(Vector3(0));
    scene.RunFor(0.5);
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(log.back(), "zone enter rock");
}

TEST(PhysicsRaycast, MeshColliderFromARunTimeMesh) {
    PhysicsScene scene;
    // A wall of two triangles across z = 6, built the way generated geometry is.
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{-5, 0, 6}, {5, 0, 6}, {-5, 5, 6}, {5, 5, 6}});
    // The two triangles share the edge between vertices 1 and 2 and together fill the rectangle
    // from x = -5 to 5 and y = 0 to 5.
    mesh->SetIndices({0, 2, 1, 1, 2, 3});
    GameObject& wall = scene.world.CreateGameObject("wall");
    auto& collider = wall.AddComponent<MeshCollider>();
    // A collider without triangles has no shape to offer, so it stays out of the physics until a
    // mesh is set, and then enters without being added again.
    EXPECT_FALSE(collider.InPhysics()) << "no triangles yet";
    collider.SetSharedMesh(mesh);
    EXPECT_EQ(collider.TriangleCount(), 2u);
    const auto hit = scene.physics.Raycast(Vector3(0, 1, 0), Vector3(0, 0, 1));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 6.0f, 1e-3f);
    // Passes at y = 6, above the wall's top edge at 5.
    EXPECT_FALSE(scene.physics.Raycast(Vector3(0, 6, 0), Vector3(0, 0, 1)));
    const Bounds b = collider.GetBounds();
    EXPECT_NEAR(b.Min().x, -5, 1e-3f);
    EXPECT_NEAR(b.Max().y, 5, 1e-3f);
    // With a single vertex only index 0 is valid, so the index 1 has to be refused.
    EXPECT_THROW(collider.SetTriangles({{0, 0, 0}}, {0, 0, 1}), ArgumentOutOfRangeError);
}

TEST(PhysicsBounds, FollowScaleRotationAndCentre) {
    PhysicsScene scene;
    GameObject& box = scene.Box("box", Vector3(1, 2, 3), Vector3(2, 4, 6));
    auto& collider = *box.GetComponent<BoxCollider>();
    Bounds b = collider.GetBounds();
    // Size is the full extent, so the box reaches 1, 2 and 3 from its centre at (1, 2, 3): x
    // starts at 0 and z ends at 6.
    EXPECT_NEAR(b.Min().x, 0, 1e-4f);
    EXPECT_NEAR(b.Max().z, 6, 1e-4f);
    EXPECT_TRUE(b.Contains(Vector3(1.9f, 3.9f, 5.9f)));
    EXPECT_FALSE(b.Contains(Vector3(2.1f, 2, 3)));
    box.GetTransform().SetLocalScale(Vector3(2, 1, 1));
    collider.SetCenter(Vector3(1, 0, 0));
    b = collider.GetBounds();
    // The collider's centre is in local space and is scaled with the object: 1 + 2 * 1 = 3. The
    // half width doubles from 1 to 2 in the same way.
    EXPECT_NEAR(b.center.x, 3, 1e-4f);
    EXPECT_NEAR(b.extents.x, 2, 1e-4f);
    box.GetTransform().SetEulerAngles(Vector3(0, 90, 0));
    b = collider.GetBounds();
    // A quarter turn about y swaps the half sizes along x and z, 2 and 3. The tolerance is wider
    // here because the rotation adds rounding.
    EXPECT_NEAR(b.extents.x, 3, 1e-3f);
    EXPECT_NEAR(b.extents.z, 2, 1e-3f);

    // The second value is the half size, so this box spans -1 to 1 on each axis, and a ray from x
    // = -5 meets it after 4.
    const Bounds unit{Vector3(0), Vector3(1)};
    EXPECT_NEAR(*IntersectRay(unit, Ray{Vector3(-5, 0, 0), Vector3(1, 0, 0)}), 4, 1e-5f);
    // A ray that starts inside reports 0, whereas SignedRayBoxDistance, used below, goes negative:
    // from x = 0.5 the entry face at -1 lies 1.5 behind the start.
    EXPECT_EQ(*IntersectRay(unit, Ray{Vector3(0), Vector3(1, 0, 0)}), 0);
    EXPECT_FALSE(IntersectRay(unit, Ray{Vector3(-5, 0, 0), Vector3(-1, 0, 0)}));
    EXPECT_FALSE(IntersectRay(unit, Ray{Vector3(-5, 3, 0), Vector3(1, 0, 0)}));
    EXPECT_NEAR(*SignedRayBoxDistance(unit, Ray{Vector3(0.5f, 0, 0), Vector3(1, 0, 0)}), -1.5f, 1e-5f);
    EXPECT_NEAR(*SignedRayBoxDistance(unit, Ray{Vector3(-3, 0, 0), Vector3(1, 0, 0)}), 2, 1e-5f);
}

// --- the character mover

TEST(PhysicsCharacterMover, WalkingStraightIntoAWallStops) {
    MoverScene scene;
    // Asks for 12 m of travel, far more than there is room for, so that the mover goes on pressing
    // against the wall until the end.
    scene.Walk(Vector3(4, 0, 0), 3);
    // The wall's face is at x = 2.5 and the capsule's radius 0.5.
    EXPECT_NEAR(scene.Position().x, 2.0f, 0.05f);
    EXPECT_NEAR(scene.Position().z, 0.0f, 1e-3f);
    EXPECT_NEAR(scene.Position().y, 1.0f, 0.05f) << "stands on the floor";
    EXPECT_TRUE(scene.mover->IsGrounded());
    // The flags tell of the latest move, which was still blocked by the wall.
    EXPECT_TRUE(scene.mover->Flags() & CollisionSides);
}

TEST(PhysicsCharacterMover, WalkingIntoAWallAtAnAngleSlidesAlongIt) {
    MoverScene scene;
    scene.Walk(Vector3(4, 0, 2), 2);
    EXPECT_NEAR(scene.Position().x, 2.0f, 0.05f);
    // The sideways part of the walk carries on along the wall.
    EXPECT_GT(scene.Position().z, 3.5f);
    // Two seconds at 2 m/s allow 4 m at most along the wall. A mover that turned its blocked speed
    // into sideways speed would go beyond that.
    EXPECT_LE(scene.Position().z, 4.0f + 1e-3f);
}

TEST(PhysicsCharacterMover, AtRestReportsSpeedZeroAndFallsUntilGrounded) {
    MoverScene scene;
    // Two metres above its standing height, so that the first 0.3 s end in mid-air and the next 2
    // s are ample to land.
    scene.mover->GetTransform().SetPosition(Vector3(0, 3, 0));
    scene.Walk(Vector3(0), 0.3);
    EXPECT_FALSE(scene.mover->IsGrounded());
    EXPECT_LT(scene.mover->Velocity().y, 0);
    scene.Walk(Vector3(0), 2);
    EXPECT_TRUE(scene.mover->IsGrounded());
    EXPECT_NEAR(scene.Position().y, 1.0f, 0.05f);
    // Exactly zero, not nearly: the pull of gravity on a standing mover must not show up as speed.
    EXPECT_EQ(glm::length(scene.mover->Velocity()), 0.0f);
    scene.Walk(Vector3(2, 0, 0), 0.5);
    // The length covers all three axes, so a leftover downward speed while walking would show here
    // as more than 2.
    EXPECT_NEAR(glm::length(scene.mover->Velocity()), 2.0f, 1e-3f);
}

TEST(PhysicsCharacterMover, DisabledMoverDoesNotMoveAndRadiusChangesApply) {
    MoverScene scene;
    scene.mover->SetEnabled(false);
    // The call is allowed while disabled; it returns no contact and leaves the object where it is.
    EXPECT_EQ(scene.mover->Move(Vector3(1, 0, 0)), CollisionNone);
    EXPECT_EQ(scene.Position().x, 0.0f);
    scene.mover->SetEnabled(true);
    // The wider capsule has to stop earlier, at 2.5 - 1 = 1.5.
    scene.mover->SetRadius(1.0f);
    scene.Walk(Vector3(4, 0, 0), 2);
    EXPECT_NEAR(scene.Position().x, 1.5f, 0.05f);
    // The centre stays at y = 1 while the half height grows to 2, so the capsule starts 1 m deep
    // in the floor. It stands again when its centre is at y = 2.
    scene.mover->SetHeight(4.0f);
    scene.Walk(Vector3(0), 1);
    // A taller capsule around the same centre pushes itself up out of the floor.
    EXPECT_NEAR(scene.Position().y, 2.0f, 0.05f);
    EXPECT_NEAR(scene.mover->GetBounds().Size().y, 4.0f, 1e-3f);
}

// A solid collider under the mover neither blocks nor pushes it, and moves along with it.
TEST(PhysicsCharacterMover, CollidersOnItsChildrenMoveWithIt) {
    std::vector<std::string> log;
    MoverScene scene;
    GameObject& zone = scene.Box("zone", Vector3(0, 1, 6), Vector3(4, 2, 2));
    zone.GetComponent<BoxCollider>()->SetIsTrigger(true);
    zone.AddComponent<TriggerLog>(log);
    GameObject& sensor = scene.world.CreateGameObject("sensor", &scene.mover->GetTransform());
    // Smaller than the capsule and at its centre, so it overlaps the mover all the time. If the
    // mover took it for an obstacle, the walk would fall short.
    sensor.AddComponent<SphereCollider>().SetRadius(0.3f);
    scene.Walk(Vector3(0, 0, 2), 2.5);
    // 25 moves of 0.2 m, the first before any frame time has passed.
    EXPECT_NEAR(scene.Position().z, 4.8f, 1e-3f);
    // The sensor ends with its front at 4.8 + 0.3 = 5.1, past the zone's near face at z = 5, so it
    // enters only if it has followed the mover.
    EXPECT_NE(std::find(log.begin(), log.end(), "zone enter sensor"), log.end());
    const auto hit = scene.physics.Raycast(Vector3(-1, 1, scene.Position().z), Vector3(1, 0, 0), 2, AllLayers,
                                           QueryTriggers::Ignore);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, scene.mover) << "its own capsule, where it walked to";
    EXPECT_NEAR(hit->distance, 0.5f, 0.02f);
}

// The body follows the move lazily: queries right after it, and after the caller places the
// object elsewhere (as a view correcting the walk does), meet the capsule where its object is.
TEST(PhysicsCharacterMover, QueriesAfterAMoveMeetTheCapsuleWhereItsObjectIs) {
    MoverScene scene;
    // Gives the distance only when the mover is the first thing hit, so a miss and a hit on
    // something else both come back empty. The ray runs from x = -2 to 2 and ends before the wall
    // at 2.5.
    const auto moverAlong = [&](float z) -> std::optional<float> {
        const auto hit = scene.physics.Raycast(Vector3(-2, 1, z), Vector3(1, 0, 0), 4, AllLayers, QueryTriggers::Ignore);
        if (!hit || hit->collider != scene.mover) return std::nullopt;
        return hit->distance;
    };
    scene.mover->Move(Vector3(1, 0, 0));
    ASSERT_TRUE(moverAlong(0));
    EXPECT_NEAR(*moverAlong(0), 2.5f, 0.02f) << "at x = 1 right after the move";

    scene.mover->Move(Vector3(0.5f, 0, 0));
    // Placed while the move before it has not been followed by a query or a frame. The object's
    // transform has to win over the position that move led to.
    scene.mover->GetTransform().SetPosition(Vector3(0, 1, -3));
    EXPECT_FALSE(moverAlong(0)) << "not left where the move took it";
    ASSERT_TRUE(moverAlong(-3));
    EXPECT_NEAR(*moverAlong(-3), 1.5f, 0.02f);
    // Another mover walking there stops at it.
    GameObject& other = scene.world.CreateGameObject("other");
    other.GetTransform().SetPosition(Vector3(-3, 1, -3));
    auto& walker = other.AddComponent<CharacterController>();
    walker.Move(Vector3(4, 0, 0));
    // Two capsules of radius 0.5 touch when their centres are 1 m apart, so a walker coming from x
    // = -3 stops at -1.
    EXPECT_NEAR(other.GetTransform().Position().x, -1.0f, 0.05f);
    EXPECT_TRUE(walker.Flags() & CollisionSides);
}

// --- rigid bodies and joints

TEST(PhysicsRigidbody, GravityKinematicSwitchAndImpulseTorque) {
    PhysicsScene scene;
    scene.Floor();
    GameObject& crate = scene.Box("crate", Vector3(0, 5, 0));
    auto& body = crate.AddComponent<Rigidbody>();
    // While kinematic the crate must not fall at all, which is why its height is compared exactly
    // below.
    body.SetIsKinematic(true);
    scene.RunFor(0.5);
    EXPECT_EQ(crate.GetTransform().Position().y, 5.0f);
    body.SetIsKinematic(false);
    scene.RunFor(0.5);
    EXPECT_LT(crate.GetTransform().Position().y, 4.0f);
    EXPECT_LT(body.Velocity().y, -3.0f);
    // Gravity and shape changes during the fall leave the body's motion alone.
    const float falling = body.Velocity().y;
    scene.physics.SetGravity(Vector3(0, -9.81f, 0));
    crate.GetComponent<BoxCollider>()->SetSize(Vector3(0.9f));
    // Compared exactly and with no step between, so even a small change of speed caused by the two
    // setters would fail.
    EXPECT_EQ(body.Velocity().y, falling);
    scene.RunFor(3);
    EXPECT_NEAR(crate.GetTransform().Position().y, 0.45f, 0.03f) << "rests on the floor";

    // Without gravity the crate stays at y = 5, so the turning can be looked at alone. The
    // velocity is set to zero as well, so that nothing from the earlier motion carries it off.
    body.SetUseGravity(false);
    crate.GetTransform().SetPosition(Vector3(0, 5, 0));
    body.SetVelocity(Vector3(0));
    body.AddTorque(Vector3(0, 2, 0), ForceMode::Impulse);
    // An impulse acts at once: the spin is there before a step has run.
    EXPECT_GT(body.AngularVelocity().y, 1.0f);
    scene.RunFor(0.5);
    EXPECT_NEAR(crate.GetTransform().Position().y, 5.0f, 1e-3f);
    // Euler angles may come back negative for the same turn, so only their size is checked.
    EXPECT_GT(std::abs(crate.GetTransform().EulerAngles().y), 10.0f);

    // A second collider on the body's object is not a body of its own: it rides along.
    auto& handle = crate.AddComponent<SphereCollider>();
    handle.SetRadius(0.2f);
    handle.SetCenter(Vector3(0, 1, 0));
    // The box collider stays the one that stands for the body; the sphere only becomes part of the
    // same object.
    EXPECT_FALSE(handle.IsDynamic());
    EXPECT_TRUE(crate.GetComponent<BoxCollider>()->IsDynamic());
    scene.RunFor(0.2);
    // The crate has turned, so the expected centre has to go through its transform instead of
    // being the position plus one.
    EXPECT_NEAR(handle.GetBounds().center.y, crate.GetTransform().TransformPoint(Vector3(0, 1, 0)).y, 1e-3f);

    body.SetMass(4);
    body.SetAngularVelocity(Vector3(0));
    body.AddForce(Vector3(8, 0, 0), ForceMode::Impulse);
    // An impulse changes the speed by impulse over mass, 8 / 4 = 2, which also shows that the new
    // mass is already in use.
    EXPECT_NEAR(body.Velocity().x, 2.0f, 1e-4f);
}

TEST(PhysicsJoint, HoldsTheBodiesTogetherAndTakesANewConnectedBody) {
    PhysicsScene scene;
    GameObject& post = scene.Box("post", Vector3(0, 5, 0));
    post.AddComponent<Rigidbody>().SetIsKinematic(true);
    GameObject& other = scene.Box("other", Vector3(5, 5, 0));
    other.AddComponent<Rigidbody>().SetIsKinematic(true);
    // The limb's top is at 3.5 + 0.9 = 4.4 and the post's underside at 4.5, so the two boxes start
    // apart and their contact does not disturb the joint.
    GameObject& limb = scene.Box("limb", Vector3(0, 3.5f, 0), Vector3(0.5f, 1.8f, 0.5f));
    limb.AddComponent<Rigidbody>();
    auto& joint = limb.AddComponent<CharacterJoint>();
    // In the limb's own space: it puts the pivot at y = 4.5, on the underside of the post.
    joint.SetAnchor(Vector3(0, 1, 0));
    joint.SetConnectedBody(post.GetComponent<Rigidbody>());
    EXPECT_TRUE(joint.IsConnected());
    EXPECT_LT(joint.PivotError(), 1e-4f);
    scene.RunFor(2);
    EXPECT_LT(joint.PivotError(), 0.05f);
    // The limb starts at 3.5, and a body falling freely for 2 s would be far below this limit.
    EXPECT_GT(limb.GetTransform().Position().y, 2.5f) << "hangs from the post instead of falling";

    // Taken in the pose the two bodies have when the connection changes, moved or not.
    other.GetTransform().SetPosition(Vector3(0, 5, 2));
    // No frame runs between placing other and connecting it. The pivot has to come from the new
    // pose, or the error checked below would be metres.
    joint.SetConnectedBody(other.GetComponent<Rigidbody>());
    EXPECT_EQ(joint.ConnectedBody(), other.GetComponent<Rigidbody>());
    EXPECT_LT(joint.PivotError(), 1e-4f);
    // The new body holds the limb from the side: a kinematic body takes no turn from the pull.
    scene.RunFor(1);
    EXPECT_LT(joint.PivotError(), 0.05f);
    EXPECT_GT(limb.GetTransform().Position().y, 2.5f);

    // Its body leaving the physics loosens the joint; it holds again once the body is back.
    limb.GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(joint.IsConnected());
    limb.GetComponent<BoxCollider>()->SetEnabled(true);
    EXPECT_TRUE(joint.IsConnected());
    scene.world.Destroy(other);
    scene.Frame();
    // Destroying the connected body has to release the joint, so that it does not go on referring
    // to a body that is gone.
    EXPECT_FALSE(joint.IsConnected());
    // Steps on with the loosened joint still on the limb, to show that it can be simulated without
    // a partner.
    scene.RunFor(0.5);
}

// --- determinism and stepping

std::vector<float> RunScriptedScene() {
    // Built anew on each call, so the two runs share no scene and nothing of the first can carry
    // over into the second.
    PhysicsScene scene;
    scene.Floor();
    std::vector<Transform*> tracked;
    for (int i = 0; i < 12; ++i) {
        // The crates are 1.1 m apart in height and shifted sideways by 0, 0.3 or 0.6 m, so they
        // drop onto each other off centre. That makes many contacts, whose order of solving would
        // show in the poses.
        GameObject& crate = scene.Box("crate", Vector3(0.3f * static_cast<float>(i % 3), 1 + 1.1f * static_cast<float>(i), 0.1f * static_cast<float>(i)));
        crate.AddComponent<Rigidbody>().SetMass(1 + 0.1f * static_cast<float>(i));
        tracked.push_back(&crate.GetTransform());
    }
    GameObject& hero = scene.world.CreateGameObject("hero");
    hero.GetTransform().SetPosition(Vector3(-4, 1, 0));
    auto& mover = hero.AddComponent<CharacterController>();
    tracked.push_back(&hero.GetTransform());
    for (int frame = 0; frame < 40; ++frame) {
        mover.SimpleMove(Vector3(2, 0, 0.1f * static_cast<float>(frame % 5)));
        scene.Frame();
    }
    std::vector<float> values;
    for (Transform* t : tracked) {
        const Vector3 p = t->Position();
        const Quaternion r = t->Rotation();
        // Seven numbers for each of the 12 crates and the hero, 91 in all.
        values.insert(values.end(), {p.x, p.y, p.z, r.x, r.y, r.z, r.w});
    }
    return values;
}

TEST(PhysicsDeterminism, TheSameScriptedSceneGivesBitIdenticalPoses) {
    const auto first = RunScriptedScene();
    const auto second = RunScriptedScene();
    ASSERT_EQ(first.size(), second.size());
    // Compares the bits and not the values, so that even 0 against -0 counts as a difference. The
    // ASSERT on the sizes keeps memcmp from reading past the shorter list.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

TEST(PhysicsStepping, FixedStepsFollowTheFrameTime) {
    World world;
    PhysicsWorld& physics = PhysicsWorld::Of(world);
    physics.PhysicsStep(0.05);
    // Two whole steps fit into 0.05 s, and the rest is kept. Together with the next 0.01 s it
    // completes the third step.
    EXPECT_EQ(physics.StepCount(), 2u);
    physics.PhysicsStep(0.01);
    EXPECT_EQ(physics.StepCount(), 3u) << "the remainders add up";
    physics.PhysicsStep(10.0);
    // Ten seconds would need far more steps than the cap allows. Exactly the cap is run, on top of
    // the three so far.
    EXPECT_EQ(physics.StepCount(), 3u + PhysicsWorld::MaxStepsPerFrame) << "a long frame is capped";
    physics.PhysicsStep(0.0);
    physics.PhysicsStep(-1.0);
    // Zero and negative times must not run the count up. The limit leaves room for one step from
    // time that was still kept.
    EXPECT_LE(physics.StepCount(), 4u + PhysicsWorld::MaxStepsPerFrame);
}

}  // namespace
