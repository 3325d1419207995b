/*
 * Checks how keyed bone curves are sampled and how an animator writes poses, blends and inverse
 * kinematics into the transforms of a skeleton bound by bone name. The tests build a small
 * hierarchy in a World, give the Animator a controller and then a skeleton, set a trigger or goal,
 * call Advance and read the transforms back. Time moves through explicit Advance steps, so the
 * expected positions can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/animation/skeleton_binding.h"
#include "engine/base/errors.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

using namespace engine;

namespace {

// One key at time 0 holds the same position for the whole clip, because a curve holds its end keys
// outside their range. The pose then doesn't depend on how far the clip has played, which keeps
// the blend results predictable.
std::shared_ptr<AnimationClip> Holding(const char* name, Vector3 position, float length = 1.0f) {
    auto clip = std::make_shared<AnimationClip>(name, length, WrapMode::Loop);
    BoneCurve curve;
    curve.positionTimes = {0.0f};
    curve.positions = {position};
    clip->SetBoneCurve("hips", curve);
    return clip;
}

// A root, hips and spine chain with an Animator on the root. State 0 holds the hips at height 1,
// state 1 at height 3, and the Run trigger blends between them over one second.
struct Posed {
    Posed() {
        auto& root = world.CreateGameObject("root");
        auto& hips = world.CreateGameObject("hips", &root.GetTransform());
        auto& spine = world.CreateGameObject("spine", &hips.GetTransform());
        // No clip keys the spine, so a test can check that this offset survives evaluation.
        spine.GetTransform().SetLocalPosition({0, 0.5f, 0});
        animator = &root.AddComponent<Animator>();
        auto controller = std::make_shared<AnimatorController>();
        controller->parameters = {{"Run", AnimatorParameterType::Trigger}};
        AnimatorLayerDescription base;
        base.states = {{"Idle", "", Holding("idle", {0, 1, 0})}, {"Run", "", Holding("run", {0, 3, 0})}};
        // The numbers are indices into the states above: from Idle (0) to Run (1).
        base.transitions = {AnimatorTransition(0, 1, {{"Run", ConditionMode::If}}).WithDuration(1.0f)};
        controller->layers = {base};
        animator->SetController(controller);
        animator->SetSkeleton(SkeletonBinding::FromHierarchy(root.GetTransform(), {"hips", "spine"}));
    }
    // Looks up the index by name, then the transform by index. Pass only names bound in the
    // constructor, since the index is cast to unsigned without a check.
    Transform& Bone(const char* name) { return *animator->Skeleton()->Bone(static_cast<std::size_t>(animator->Skeleton()->FindBone(name))); }
    // Holds the objects and the component that the animator pointer refers to, so the pointer is
    // good only as long as this struct lives.
    World world;
    Animator* animator;
};

TEST(BoneCurve, SamplesBetweenKeysAndHoldsOutside) {
    BoneCurve curve;
    curve.positionTimes = {0.0f, 1.0f};
    curve.positions = {{0, 0, 0}, {2, 0, 0}};
    curve.rotationTimes = {0.0f, 1.0f};
    curve.rotations = {Quaternion(1, 0, 0, 0), glm::angleAxis(glm::radians(90.0f), Vector3(0, 1, 0))};
    // A quarter of the way from 0 to 2 is 0.5; before the first key and after the last one the end
    // values hold.
    EXPECT_EQ(*curve.Position(0.25f), Vector3(0.5f, 0, 0));
    EXPECT_EQ(*curve.Position(-1.0f), Vector3(0, 0, 0));
    EXPECT_EQ(*curve.Position(5.0f), Vector3(2, 0, 0));
    // Half of a 90 degree turn is 45; the tolerance absorbs trigonometric rounding.
    EXPECT_NEAR(glm::degrees(glm::angle(*curve.Rotation(0.5f))), 45.0f, 1e-3f);
    EXPECT_FALSE(curve.Scale(0.5f).has_value()) << "no scale keys: the pose keeps its scale";

    AnimationClip clip("walk", 1.0f);
    // Leaves two times but one position, and a curve with unequal counts is refused.
    curve.positions.pop_back();
    EXPECT_THROW(clip.SetBoneCurve("hips", curve), ArgumentOutOfRangeError);
    curve.positions = {{0, 0, 0}, {1, 0, 0}};
    // The counts match again, so the descending times alone cause the refusal.
    curve.positionTimes = {1.0f, 0.0f};
    EXPECT_THROW(clip.SetBoneCurve("hips", curve), ArgumentOutOfRangeError);
}

TEST(SkeletonBinding, TheAnimatorPosesBonesAndBlendsAcrossATransition) {
    Posed p;
    p.animator->Advance(0.1);
    EXPECT_EQ(p.Bone("hips").LocalPosition(), Vector3(0, 1, 0));
    EXPECT_EQ(p.Bone("spine").LocalPosition(), Vector3(0, 0.5f, 0)) << "a bone no clip keys keeps its rest pose";
    p.animator->SetTrigger("Run");
    // A zero step lets the trigger start the transition without using up blend time. The next 0.5
    // is then exactly half of the one second blend: 1 + (3 - 1) * 0.5 = 2.
    p.animator->Advance(0.0);
    p.animator->Advance(0.5);
    EXPECT_NEAR(p.Bone("hips").LocalPosition().y, 2.0f, 1e-4f) << "halfway through the blend";
    // 0.5 + 0.6 passes the one second duration, so the blend is over and the hips sit exactly at
    // Run's position.
    p.animator->Advance(0.6);
    EXPECT_EQ(p.Bone("hips").LocalPosition(), Vector3(0, 3, 0));
}

TEST(SkeletonBinding, MissingBonesAndBadChainsAreRefused) {
    World world;
    auto& root = world.CreateGameObject("root");
    EXPECT_THROW(SkeletonBinding::FromHierarchy(root.GetTransform(), {"hips"}), KeyNotFoundError);
    // The search includes the transform it starts from, so the root can be a bone itself.
    auto skeleton = SkeletonBinding::FromHierarchy(root.GetTransform(), {"root"});
    // One bone is bound, so index 0 is valid and index 1 is not.
    EXPECT_THROW(skeleton->SetLeftArm(0, 1, 0), ArgumentOutOfRangeError);
    EXPECT_THROW(skeleton->SetHead(-2), ArgumentOutOfRangeError);
}

TEST(SkeletonBinding, TheLeftHandReachesItsGoalAndTheHeadTurnsToTheLookAt) {
    World world;
    auto& root = world.CreateGameObject("root");
    auto& upper = world.CreateGameObject("upper", &root.GetTransform());
    auto& lower = world.CreateGameObject("lower", &upper.GetTransform());
    auto& hand = world.CreateGameObject("hand", &lower.GetTransform());
    auto& head = world.CreateGameObject("head", &root.GetTransform());
    upper.GetTransform().SetLocalPosition({0, 1.5f, 0});
    lower.GetTransform().SetLocalPosition({0, -0.3f, 0});
    hand.GetTransform().SetLocalPosition({0, -0.3f, 0});
    head.GetTransform().SetLocalPosition({0, 1.8f, 0});
    auto& animator = root.AddComponent<Animator>();
    auto controller = std::make_shared<AnimatorController>();
    controller->layers = {AnimatorLayerDescription{}};
    // The state names no clip, so the bones move through the goals alone.
    controller->layers[0].states = {{"Idle"}};
    animator.SetController(controller);
    auto skeleton = SkeletonBinding::FromHierarchy(root.GetTransform(), {"upper", "lower", "hand", "head"});
    // Indices follow the order of the names given to FromHierarchy: upper 0, lower 1, hand 2, head
    // 3.
    skeleton->SetLeftArm(0, 1, 2);
    skeleton->SetHead(3);
    animator.SetSkeleton(skeleton);

    // The goal is sqrt(0.09 + 0.01 + 0.0625), about 0.40, from the shoulder at (0, 1.5, 0), so the
    // arm has to bend to reach it.
    const Vector3 goal(0.3f, 1.4f, 0.25f);  // within reach: 0.6 from the shoulder at most
    animator.SetIKPosition(AvatarIKGoal::LeftHand, goal);
    animator.SetIKPositionWeight(AvatarIKGoal::LeftHand, 1.0f);
    // Level with the head and straight along +x, so the expected forward vector is exactly (1, 0,
    // 0).
    animator.SetLookAtPosition({5, 1.8f, 0});
    animator.SetLookAtWeight(1.0f);
    animator.Advance(0.02);
    EXPECT_NEAR(glm::distance(hand.GetTransform().Position(), goal), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(lower.GetTransform().Position(), upper.GetTransform().Position()), 0.3f, 1e-4f)
        << "the bones keep their lengths";
    EXPECT_NEAR(glm::dot(head.GetTransform().Forward(), Vector3(1, 0, 0)), 1.0f, 1e-4f);

    // The next evaluation starts from the rest pose again: without goals the arm hangs.
    animator.SetIKPositionWeight(AvatarIKGoal::LeftHand, 0.0f);
    animator.SetLookAtWeight(0.0f);
    animator.Advance(0.02);
    // Shoulder height 1.5 less two bones of 0.3 gives 0.9.
    EXPECT_NEAR(glm::distance(hand.GetTransform().Position(), Vector3(0, 0.9f, 0)), 0.0f, 1e-5f);
}

}  // namespace
