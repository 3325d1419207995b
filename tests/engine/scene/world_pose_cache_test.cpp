// A transform keeps its world values between changes. Whatever changed since they were kept (the
// transform, an ancestor, the parent itself, the object's life), each read must give, bit for bit,
// what a walk up the chain of local values gives: the game's replays depend on the exact floats.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/world.h"

namespace {

using engine::GameObject;
using engine::Matrix4;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using engine::Vector4;
using engine::World;

Matrix4 WalkMatrix(const Transform& t) {
    return t.Parent() ? WalkMatrix(*t.Parent()) * t.LocalMatrix() : t.LocalMatrix();
}
Quaternion WalkRotation(const Transform& t) {
    return t.Parent() ? glm::normalize(WalkRotation(*t.Parent()) * t.LocalRotation()) : t.LocalRotation();
}
Vector3 WalkScale(const Transform& t) { return t.Parent() ? WalkScale(*t.Parent()) * t.LocalScale() : t.LocalScale(); }
Vector3 WalkPosition(const Transform& t) {
    return t.Parent() ? Vector3(WalkMatrix(*t.Parent()) * Vector4(t.LocalPosition(), 1.0f)) : t.LocalPosition();
}

// Reads every world value of the transform (which keeps them) and checks each against the walk.
void ExpectCurrent(const Transform& t) {
    SCOPED_TRACE(t.GetGameObject().Name());
    const Vector3 point(0.5f, -2.0f, 3.0f);
    const Matrix4 toWorld = WalkMatrix(t);
    EXPECT_EQ(t.Position(), WalkPosition(t));
    EXPECT_EQ(t.Rotation(), WalkRotation(t));
    EXPECT_EQ(t.LossyScale(), WalkScale(t));
    EXPECT_EQ(t.Forward(), WalkRotation(t) * Vector3(0, 0, 1));
    EXPECT_EQ(t.LocalToWorldMatrix(), toWorld);
    EXPECT_EQ(t.WorldToLocalMatrix(), glm::inverse(toWorld));
    EXPECT_EQ(t.TransformPoint(point), Vector3(toWorld * Vector4(point, 1.0f)));
    EXPECT_EQ(t.InverseTransformPoint(point), Vector3(glm::inverse(toWorld) * Vector4(point, 1.0f)));
}

// root > mid > (leaf, twig), and a second root `other`, each with a pose of its own.
struct Rig {
    World world;
    Transform& root = Make("root", nullptr, {1, 2, 3}, 30, {2, 2, 2});
    Transform& mid = Make("mid", &root, {0, 1, 4}, -45, {1, 0.5f, 1});
    Transform& leaf = Make("leaf", &mid, {0.25f, 0, -1}, 10, {1, 1, 3});
    Transform& twig = Make("twig", &mid, {-3, 0, 0}, 0, {1, 1, 1});
    Transform& other = Make("other", nullptr, {-7, 0, 2}, 120, {0.5f, 1, 0.5f});

    Transform& Make(const char* name, Transform* parent, Vector3 position, float yawDegrees, Vector3 scale) {
        Transform& t = world.CreateGameObject(name, parent).GetTransform();
        t.SetLocalPosition(position);
        t.SetLocalRotation(glm::angleAxis(glm::radians(yawDegrees), glm::normalize(Vector3(0.2f, 1, 0.1f))));
        t.SetLocalScale(scale);
        return t;
    }
    void ReadAll() const {
        for (const Transform* t : {&root, &mid, &leaf, &twig, &other}) ExpectCurrent(*t);
    }
};

TEST(WorldPoseCache, EveryChangeReachesTheKeptValuesBelowIt) {
    const Quaternion turn = glm::angleAxis(glm::radians(70.0f), glm::normalize(Vector3(1, 0.3f, 0)));
    struct Case {
        const char* name;
        std::function<void(Rig&)> change;
    };
    const std::vector<Case> cases = {
        {"root moves", [](Rig& r) { r.root.SetLocalPosition({4, -1, 0}); }},
        {"root turns", [&](Rig& r) { r.root.SetLocalRotation(turn); }},
        {"root scales", [](Rig& r) { r.root.SetLocalScale({1, 3, 0.25f}); }},
        {"mid placed in world", [&](Rig& r) { r.mid.SetPositionAndRotation({9, 9, -9}, turn); }},
        {"mid looks at a point", [](Rig& r) { r.mid.LookAt({-20, 5, 8}); }},
        {"mid translated", [](Rig& r) { r.mid.Translate({0, 0, 2.5f}); }},
        {"leaf moves itself", [](Rig& r) { r.leaf.SetLocalPosition({5, 5, 5}); }},
        {"mid moves under other, keeping its world pose", [](Rig& r) { r.mid.SetParent(&r.other, true); }},
        {"mid moves under other, keeping its local values", [](Rig& r) { r.mid.SetParent(&r.other, false); }},
        {"mid becomes a root", [](Rig& r) { r.mid.SetParent(nullptr, false); }},
        {"leaf moves under other, then other moves",
         [](Rig& r) {
             r.leaf.SetParent(&r.other, false);
             r.ReadAll();
             r.other.SetLocalPosition({0, 10, 0});
         }},
        {"other moves under leaf, then root moves",
         [](Rig& r) {
             r.other.SetParent(&r.leaf, true);
             r.ReadAll();
             r.root.SetLocalPosition({-1, -1, -1});
         }},
        {"root moves while mid is inactive",
         [](Rig& r) {
             r.mid.GetGameObject().SetActive(false);
             r.ReadAll();
             r.root.SetLocalPosition({3, 3, 3});
             r.ReadAll();
             r.mid.GetGameObject().SetActive(true);
             r.root.SetLocalScale({4, 4, 4});
         }},
        {"twice in a row without a read", [&](Rig& r) {
             r.root.SetLocalRotation(turn);
             r.root.SetLocalPosition({0, 0, 0});
         }},
    };
    // What was read before the change decides what is kept: all of it, or one value down the chain.
    const std::vector<std::function<void(const Rig&)>> firstReads = {
        [](const Rig& r) { r.ReadAll(); },
        [](const Rig& r) { (void)r.leaf.Rotation(); },
        [](const Rig& r) { (void)r.leaf.LossyScale(); },
        [](const Rig& r) { (void)r.leaf.Position(); },
    };
    for (const auto& c : cases)
        for (std::size_t read = 0; read < firstReads.size(); ++read) {
            SCOPED_TRACE(std::string(c.name) + ", first read " + std::to_string(read));
            Rig rig;
            firstReads[read](rig);
            c.change(rig);
            rig.ReadAll();
            // And again, now from what the reads above kept.
            rig.ReadAll();
        }
}

TEST(WorldPoseCache, DestroyedObjectsReadAsTheRootsTheyBecame) {
    for (const bool destroyRoot : {true, false}) {
        SCOPED_TRACE(destroyRoot ? "a root is destroyed" : "a child is destroyed");
        Rig rig;
        Transform& doomed = destroyRoot ? rig.root : rig.mid;
        // Keep the memory past the destruction to read what the transforms say then.
        std::vector<std::shared_ptr<engine::SceneObject>> keep;
        for (Transform* t : {&rig.root, &rig.mid, &rig.leaf, &rig.twig})
            keep.push_back(t->GetGameObject().shared_from_this());
        rig.ReadAll();
        rig.world.Destroy(doomed.GetGameObject());
        rig.ReadAll();
        rig.world.RunDestroyQueue();
        for (Transform* t : {&rig.mid, &rig.leaf, &rig.twig}) {
            EXPECT_EQ(t->Parent(), nullptr);
            ExpectCurrent(*t);
        }
        EXPECT_EQ(rig.leaf.Position(), rig.leaf.LocalPosition());
    }
}

// Reads the pose of what it watches when told it moved, as a mirror of world poses would.
class PoseReader final : public engine::TransformObserver {
public:
    explicit PoseReader(Transform& watched) : _watched(watched) { watched.AddObserver(*this); }
    ~PoseReader() { _watched.RemoveObserver(*this); }
    std::vector<Vector3> heard;

private:
    void OnTransformMoved() override { heard.push_back(_watched.Position()); }
    Transform& _watched;
};

TEST(WorldPoseCache, ObserversReadTheNewPoseWhenTold) {
    Rig rig;
    PoseReader reader(rig.leaf);
    rig.ReadAll();
    const std::vector<std::function<void()>> changes = {
        [&] { rig.root.SetLocalPosition({0, -5, 0}); },
        [&] { rig.mid.SetParent(&rig.other, true); },
        [&] { rig.other.SetLocalScale({3, 3, 3}); },
    };
    for (const auto& change : changes) {
        const std::size_t before = reader.heard.size();
        change();
        ASSERT_GT(reader.heard.size(), before);
        EXPECT_EQ(reader.heard.back(), WalkPosition(rig.leaf));
    }
}

}  // namespace
