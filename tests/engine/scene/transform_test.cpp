/*
 * Checks transform arithmetic and hierarchy, layer names and masks, and how objects belong to
 * scenes. Expected positions are small enough to work out by hand and are compared with a
 * tolerance. The scene tests either run the destroy queue directly or drive frames, because
 * removal is never immediate.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/base/errors.h"
#include "engine/scene/layers.h"
#include "engine/scene/world.h"
#include "world_driver.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using engine::World;

// Rotations leave small float errors, so each axis may differ by up to 1e-4; both vectors are
// printed on failure.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, 1e-4f)))
        << actual.x << "," << actual.y << "," << actual.z << " vs " << expected.x << "," << expected.y << ","
        << expected.z;
}

TEST(Transform, LocalAndWorldThroughAParentChain) {
    World world;
    auto& parent = world.CreateGameObject("parent").GetTransform();
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalRotation(glm::angleAxis(glm::radians(90.0f), Vector3(0, 1, 0)));
    parent.SetLocalScale({2, 2, 2});
    auto& child = world.CreateGameObject("child", &parent).GetTransform();
    child.SetLocalPosition({0, 0, 1});

    // +Z turned 90 degrees about +Y is +X, then scaled by 2.
    ExpectNear(child.Position(), {12, 0, 0});
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(child.LossyScale(), {2, 2, 2});

    child.SetPosition({10, 4, 0});
    // World to local undoes the parent's steps: (10,4,0) minus (10,0,0) is (0,4,0), the turn about
    // Y leaves that alone, and dividing by scale 2 gives (0,2,0).
    ExpectNear(child.LocalPosition(), {0, 2, 0});
    ExpectNear(parent.InverseTransformPoint(child.Position()), child.LocalPosition());
}

TEST(Transform, ReparentingKeepsWorldPoseOrLocalValues) {
    World world;
    auto& a = world.CreateGameObject("a").GetTransform();
    a.SetLocalPosition({5, 0, 0});
    auto& b = world.CreateGameObject("b").GetTransform();
    b.SetLocalPosition({1, 1, 1});

    // Passing true keeps the world pose, so the local x becomes 1 - 5 = -4. Passing false keeps
    // the local values, so the world position jumps instead.
    b.SetParent(&a, true);
    ExpectNear(b.Position(), {1, 1, 1});
    ExpectNear(b.LocalPosition(), {-4, 1, 1});
    b.SetParent(nullptr, false);
    ExpectNear(b.Position(), {-4, 1, 1});
    b.SetParent(&a, false);
    ExpectNear(b.Position(), {1, 1, 1});
    // Parenting a to its own child would close a loop, so it is refused and the hierarchy stays as
    // it was.
    EXPECT_THROW(a.SetParent(&b), engine::InvalidOperationError);
    EXPECT_EQ(a.ChildCount(), 1u);
    EXPECT_EQ(&b.Root(), &a);
}

TEST(Transform, SiblingOrderAndPathFind) {
    World world;
    auto& root = world.CreateGameObject("root").GetTransform();
    auto& x = world.CreateGameObject("x", &root).GetTransform();
    auto& y = world.CreateGameObject("y", &root).GetTransform();
    auto& deep = world.CreateGameObject("deep", &y).GetTransform();
    // Moving y to the front pushes x from index 0 to 1.
    y.SetSiblingIndex(0);
    EXPECT_EQ(&root.GetChild(0), &y);
    EXPECT_EQ(x.SiblingIndex(), 1u);
    EXPECT_EQ(root.Find("y/deep"), &deep);
    EXPECT_EQ(root.Find("x/deep"), nullptr);
    EXPECT_THROW(root.GetChild(5), engine::ArgumentOutOfRangeError);
}

TEST(Layers, NamedLayersAndMasks) {
    // The layer names are shared across tests, so they are reset both before and after.
    engine::Layers::Reset();
    engine::Layers::Set(9, "AttackCollider");
    EXPECT_EQ(engine::Layers::NameToLayer("AttackCollider"), 9);
    EXPECT_EQ(engine::Layers::NameToLayer("Nope"), -1);
    // An unknown name adds no bit: layers 0 and 9 give 1 + 512 = 513.
    EXPECT_EQ(engine::Layers::GetMask({"Default", "AttackCollider", "Nope"}), (1u << 0) | (1u << 9));
    World world;
    auto& object = world.CreateGameObject("o");
    object.SetLayer(9);
    EXPECT_EQ(object.Layer(), 9);
    EXPECT_THROW(object.SetLayer(32), engine::ArgumentOutOfRangeError);
    engine::Layers::Reset();
}

TEST(Scenes, PersistentObjectsSurviveUnloadingTheirScene) {
    World world;
    const int level = world.CreateScene("level");
    world.SetActiveScene(level);
    auto& keeper = world.CreateGameObject("keeper");
    auto& child = world.CreateGameObject("keeper-child", &keeper.GetTransform());
    auto& doomed = world.CreateGameObject("doomed");
    // The child moves to the persistent scene along with its parent, so both outlive the level.
    world.DontDestroyOnLoad(keeper);
    EXPECT_EQ(child.Scene(), World::PersistentScene);

    engine::Handle<engine::GameObject> doomedHandle(doomed);
    world.UnloadScene(level);
    // No driver runs here, so the objects queued by UnloadScene are removed by hand.
    world.RunDestroyQueue();
    EXPECT_FALSE(doomedHandle);
    EXPECT_NE(world.Find("keeper-child"), nullptr);
    EXPECT_EQ(world.GetSceneByName("level"), nullptr);
    EXPECT_NE(world.ActiveScene(), level);
}

TEST(Scenes, DelayedDestroyAndMovingBetweenScenes) {
    World world;
    WorldDriver driver(world, 0.25);
    const int other = world.CreateScene("other");
    auto& anchor = world.CreateGameObject("anchor");
    auto& mover = world.CreateGameObject("mover");
    world.SetActiveScene(other);
    auto& host = world.CreateGameObject("host");
    // The mover was created before the switch to "other"; taking a parent there moves it into that
    // scene.
    mover.GetTransform().SetParent(&host.GetTransform());
    EXPECT_EQ(mover.Scene(), other);

    engine::Handle<engine::GameObject> anchorHandle(anchor);
    world.Destroy(anchor, 1.0);
    // Three frames of 0.25 s make 0.75 s, short of the 1.0 s delay; the fourth reaches it.
    driver.Frames(3);
    EXPECT_TRUE(anchorHandle);
    driver.Frame();
    EXPECT_FALSE(anchorHandle);
}

}  // namespace
