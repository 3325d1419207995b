/*
 * Checks the Animator's state machine and the simpler ClipAnimation player by advancing them in
 * chosen time steps and reading back states, curve values and fired events. CharacterController
 * builds the two-layer controller that the Animator tests share, and AnimatorScene puts it on an
 * object next to a Rig, which records the callbacks. One test lets whole frames drive the animator
 * instead. The expected numbers follow from the clip lengths, event times and transition durations
 * set in the builders, so a change there shifts the tests.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/animation/clip_animation.h"
#include "engine/base/errors.h"
#include "engine/scene/world.h"
#include "tests/support/fixed_frames.h"
#include "tests/support/log_capture.h"

namespace {

using namespace engine;

// These are positions in the base layer's state list, so their order must match the order in which
// CharacterController lists the states.
enum { Idle, Walk, Attack, Die };

// A one-second clip whose weight rises in a straight line from 0 to 1 at 0.5 s and falls back to
// 0, so at 0.25 s it is 0.5.
std::shared_ptr<const AnimationClip> AttackClip() {
    auto clip = std::make_shared<AnimationClip>("attack", 1.0f);
    // Straight segments: each key's tangents are the slopes on its sides.
    clip->SetCurve("LeftHand0WeightIK", AnimationCurve({{0, 0, 2, 2}, {0.5f, 1, 2, -2}, {1, 0, -2, -2}}));
    // The later event is added first on purpose of order: the tests expect Swing at 0.0 before Hit
    // at 0.4, whatever the order of adding.
    clip->AddEvent({0.4f, "Hit"});
    clip->AddEvent({0.0f, "Swing"});
    return clip;
}

// Each call builds a new controller, so a test can damage its own without touching another's.
std::shared_ptr<AnimatorController> CharacterController() {
    auto c = std::make_shared<AnimatorController>();
    // Each entry is a name, a kind and a default. MoveMode starts at 2, which keeps the upper
    // layer out of Aim until a test sets 3. The last float has the name of the attack clip's
    // curve, and that is how the curve's value can be read with GetFloat.
    c->parameters = {{"MoveSpeed", AnimatorParameterType::Float, 0},
                     {"MoveMode", AnimatorParameterType::Int, 2},
                     {"Dead", AnimatorParameterType::Bool, 0},
                     {"ActionAttack", AnimatorParameterType::Trigger, 0},
                     {"ActionStop", AnimatorParameterType::Trigger, 0},
                     {"LeftHand0WeightIK", AnimatorParameterType::Float, 0}};
    auto walk = std::make_shared<AnimationClip>("walk", 0.8f, WrapMode::Loop);
    walk->AddEvent({0.2f, "Step"});
    AnimatorLayerDescription base;
    base.name = "Base";
    base.ikPass = true;
    // Each state is a name, a tag and a clip, the last two optional. Walk has an empty tag only to
    // reach the clip's place.
    base.states = {{"Idle", "ActionIdle"}, {"Walk", "", walk}, {"Attack", "ActionProcess", AttackClip()}, {"Die"}};
    const int any = AnimatorTransition::AnyState;
    // Both speed conditions are strict, so a speed of exactly 0.1 moves neither way. Attack
    // returns to Idle by exit time alone, at the end of its clip. Only the two transitions with a
    // duration blend; the others are complete within one step.
    base.transitions = {
        {Idle, Walk, {{"MoveSpeed", ConditionMode::Greater, 0.1f}}},
        {Walk, Idle, {{"MoveSpeed", ConditionMode::Less, 0.1f}}},
        AnimatorTransition(any, Attack, {{"ActionAttack", ConditionMode::If, 0}}).WithDuration(0.2f),
        AnimatorTransition(Attack, Idle).WithExitTime(1.0f).WithDuration(0.1f),
        {any, Die, {{"Dead", ConditionMode::If, 0}}},
    };
    AnimatorLayerDescription upper;
    upper.name = "Upper";
    upper.states = {{"Relaxed", "UpperIdle"}, {"Aim", "UpperAim"}};
    // The 1 is the position of Aim in this layer's own state list, unrelated to the enum for the
    // base layer.
    upper.transitions = {{any, 1, {{"MoveMode", ConditionMode::Equals, 3}}}};
    c->layers = {base, upper};
    return c;
}

// Records events and sets the left-hand goal from the weight curve in the IK pass.
class Rig : public Component, public IAnimationEventHandler, public IAnimatorIKHandler {
public:
    void OnAnimationEvent(const AnimationEvent& e) override { events.push_back(e.function); }
    void OnAnimatorIK(int layer) override {
        auto* animator = GetGameObject().GetComponent<Animator>();
        animator->SetIKPosition(AvatarIKGoal::LeftHand, Vector3(1, 2, 3));
        // The weight is read from the parameter inside the callback, so it shows whether the curve
        // was applied before the IK pass.
        animator->SetIKPositionWeight(AvatarIKGoal::LeftHand, animator->GetFloat("LeftHand0WeightIK"));
        animator->SetLookAtPosition(Vector3(0, 1.5f, 2));
        animator->SetLookAtWeight(0.5f);
        ikLayers.push_back(layer);
    }
    std::vector<std::string> events;
    std::vector<int> ikLayers;
};

// The world holds the object with both components, and the two pointers only borrow them, so they
// must not be used after the scene is gone.
struct AnimatorScene {
    AnimatorScene() {
        GameObject& object = world.CreateGameObject("hero");
        rig = &object.AddComponent<Rig>();
        animator = &object.AddComponent<Animator>();
        animator->SetController(CharacterController());
    }
    World world;
    Rig* rig;
    Animator* animator;
};

TEST(Animator, ParametersByNameAndByHashAreTheSame) {
    AnimatorScene s;
    Animator& a = *s.animator;
    EXPECT_EQ(Animator::StringToHash("MoveSpeed"), Animator::StringToHash("MoveSpeed"));
    EXPECT_NE(Animator::StringToHash("MoveSpeed"), Animator::StringToHash("MoveMode"));
    a.SetFloat(Animator::StringToHash("MoveSpeed"), 0.75f);
    EXPECT_EQ(a.GetFloat("MoveSpeed"), 0.75f);
    EXPECT_EQ(a.GetInteger("MoveMode"), 2) << "the declared default";
    a.SetInteger("MoveMode", 4);
    EXPECT_EQ(a.GetInteger(Animator::StringToHash("MoveMode")), 4);
    a.SetBool("Dead", true);
    EXPECT_TRUE(a.GetBool("Dead"));

    // The capture starts after the valid writes, so the two lines counted below come from the
    // refused writes and the undeclared read alone.
    test_support::LogCapture log;
    a.SetFloat("Missing", 1);
    a.SetFloat("MoveMode", 1.5f);
    EXPECT_EQ(a.GetFloat("Missing"), 0.0f);
    EXPECT_EQ(a.GetInteger("MoveMode"), 4) << "a write of the wrong kind changes nothing";
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST(Animator, ATriggerStartsATransitionAndIsUsedUp) {
    AnimatorScene s;
    Animator& a = *s.animator;
    // ActionStop is declared, but no transition in the controller has it as a condition.
    a.SetTrigger("ActionStop");
    a.Advance(0.1);
    EXPECT_TRUE(a.GetBool("ActionStop")) << "a trigger no transition uses stays set";
    a.ResetTrigger("ActionStop");
    EXPECT_FALSE(a.GetBool("ActionStop"));
    // A trigger written as a bool is set or reset by it.
    a.SetBool("ActionStop", true);
    EXPECT_TRUE(a.GetBool("ActionStop"));
    a.SetBool("ActionStop", false);
    EXPECT_FALSE(a.GetBool("ActionStop"));

    a.SetTrigger("ActionAttack");
    // 0.05 s is less than the 0.2 s blend, so the transition is still under way: Idle is current,
    // Attack is next, and the trigger is already used up.
    a.Advance(0.05);
    EXPECT_FALSE(a.GetBool("ActionAttack"));
    ASSERT_TRUE(a.IsInTransition(0));
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsTag("ActionIdle"));
    EXPECT_TRUE(a.GetNextAnimatorStateInfo(0).IsTag("ActionProcess"));
    EXPECT_TRUE(a.GetNextAnimatorStateInfo(0).IsName("Attack"));
    // Layers move on their own: the upper one has no transition running, and so its next state is
    // marked not valid.
    EXPECT_FALSE(a.IsInTransition(1));
    EXPECT_FALSE(a.GetNextAnimatorStateInfo(1).valid);
    // This brings the total to 0.25 s, past the end of the blend.
    a.Advance(0.2);
    EXPECT_FALSE(a.IsInTransition(0));
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Attack"));
    EXPECT_FALSE(a.GetCurrentAnimatorStateInfo(0).IsTag("ActionIdle"));

    // Set again while attacking: the attack restarts only through a transition to itself, which this
    // one does not allow, so the trigger waits.
    a.SetTrigger("ActionAttack");
    a.Advance(0.1);
    EXPECT_TRUE(a.GetBool("ActionAttack"));
}

TEST(Animator, ExitTimesAndConditionsMoveBetweenStates) {
    AnimatorScene s;
    Animator& a = *s.animator;
    a.Play("Attack");
    a.Advance(0.9);
    EXPECT_FALSE(a.IsInTransition(0)) << "the exit time is the end of the clip";
    // The clip time reaches 1.05 s, past the exit time, and the 0.1 s blend to Idle starts. The
    // next step of 0.1 s completes it.
    a.Advance(0.15);
    EXPECT_TRUE(a.GetNextAnimatorStateInfo(0).IsName("Idle"));
    a.Advance(0.1);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Idle"));

    a.SetFloat("MoveSpeed", 0.5f);
    // This transition has no duration, so even a step of 0.02 s ends with Walk as the current
    // state.
    a.Advance(0.02);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Walk"));
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).loop);
    a.SetFloat("MoveSpeed", 0);
    a.Advance(0.02);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Idle"));

    a.SetInteger("MoveMode", 3);
    a.Advance(0.02);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(1).IsTag("UpperAim"));
    EXPECT_EQ(a.GetLayerIndex("Upper"), 1);
    EXPECT_EQ(a.GetLayerIndex("None"), -1);

    a.SetBool("Dead", true);
    a.Advance(0.02);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Die"));
    a.Advance(0.02);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Die")) << "no restart without transition to self";
    EXPECT_LT(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.05f);
}

TEST(Animator, CurvesAreReadAsFloatsAtClipTimesAndEventsFireOnce) {
    AnimatorScene s;
    Animator& a = *s.animator;
    a.Play("Attack");
    struct Sample {
        double step;
        float weight;
    };
    // Cumulative clip times 0.25, 0.5, 0.75, 1.0 (clamped at the end).
    for (const Sample& sample : {Sample{0.25, 0.5f}, Sample{0.25, 1.0f}, Sample{0.25, 0.5f}, Sample{0.2, 0.1f}}) {
        // The steps add up to 0.25, 0.5, 0.75 and 0.95 s. On the falling side the weight is twice
        // the time left, so 0.05 s before the end it is 0.1.
        a.Advance(sample.step);
        EXPECT_NEAR(a.GetFloat("LeftHand0WeightIK"), sample.weight, 1e-4f);
    }
    // Swing lies at time 0 and still fires, and neither event comes a second time over the four
    // steps.
    EXPECT_EQ(s.rig->events, (std::vector<std::string>{"Swing", "Hit"}));

    // A looping clip fires its event once per loop.
    s.rig->events.clear();
    a.Play("Walk");
    // Without this the speed would be 0, and the condition for leaving Walk would end the loop at
    // once.
    a.SetFloat("MoveSpeed", 1);
    // 24 steps of 0.1 s are 2.4 s, three loops of 0.8 s, with Step falling at 0.2, 1.0 and 1.8 s.
    for (int i = 0; i < 24; ++i) a.Advance(0.1);
    EXPECT_EQ(s.rig->events, (std::vector<std::string>(3, "Step")));
}

TEST(Animator, TheIKPassRunsAfterTheStateStepOnLayersThatAskForIt) {
    AnimatorScene s;
    Animator& a = *s.animator;
    a.Play("Attack");
    // 0.5 s is the peak of the weight curve. A weight of 1 in the IK goal therefore means the
    // callback saw this step's value and not an earlier one.
    a.Advance(0.5);
    // Only the base layer sets ikPass, so the callback comes once and for layer 0.
    EXPECT_EQ(s.rig->ikLayers, (std::vector<int>{0}));
    EXPECT_EQ(a.GetIKPosition(AvatarIKGoal::LeftHand), Vector3(1, 2, 3));
    EXPECT_NEAR(a.GetIKPositionWeight(AvatarIKGoal::LeftHand), 1.0f, 1e-4f) << "the curve's value of this frame";
    EXPECT_EQ(a.LookAtWeight(), 0.5f);
    EXPECT_EQ(a.GetIKRotationWeight(AvatarIKGoal::RightHand), 0.0f);
}

TEST(Animator, RunsInTheFrameOnlyWhileEnabled) {
    test_support::FixedFrames frames;
    GameObject& object = frames.world.CreateGameObject("hero");
    auto& animator = object.AddComponent<Animator>();
    animator.SetController(CharacterController());
    animator.Play("Attack");
    frames.Frame();
    frames.Frame();
    const float time = animator.GetCurrentAnimatorStateInfo(0).normalizedTime;
    // Two frames bring the one-second clip to 0.2, which is 0.1 s a frame.
    EXPECT_NEAR(time, 0.2f, 1e-4f);
    // A disabled animator keeps its state: the time can still be read and stays where it was.
    animator.SetEnabled(false);
    frames.Frame();
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, time);
}

TEST(Animator, AControllerThatPointsNowhereIsRejected) {
    AnimatorScene s;
    auto broken = CharacterController();
    // The base layer has four states, 0 to 3, so 9 points at none.
    broken->layers[0].transitions.push_back({Idle, 9});
    EXPECT_THROW(s.animator->SetController(broken), ArgumentOutOfRangeError);
    // Starts again from a sound controller, so the second error cannot be hidden by the first.
    broken = CharacterController();
    broken->layers[0].transitions.push_back({Idle, Walk, {{"Undeclared", ConditionMode::If, 0}}});
    EXPECT_THROW(s.animator->SetController(broken), KeyNotFoundError);
    EXPECT_THROW(AnimationClip("bad", -1), ArgumentOutOfRangeError);
    AnimationClip clip("short", 1);
    // The event lies at 2 s, beyond the end of a one-second clip.
    EXPECT_THROW(clip.AddEvent({2.0f, "late"}), ArgumentOutOfRangeError);
}

TEST(ClipAnimation, PlaysClipsByNameWithTheirWrapCurvesAndEvents) {
    World world;
    GameObject& door = world.CreateGameObject("door");
    auto& rig = door.AddComponent<Rig>();
    auto& player = door.AddComponent<ClipAnimation>();
    player.AddClip(AttackClip());
    auto spin = std::make_shared<AnimationClip>("spin", 0.5f, WrapMode::Loop);
    spin->SetCurve("angle", AnimationCurve::Linear(0, 0, 0.5f, 360));
    player.AddClip(spin);
    auto hold = std::make_shared<AnimationClip>("hold", 0.5f, WrapMode::ClampForever);
    hold->SetCurve("open", AnimationCurve::Linear(0, 0, 0.5f, 1));
    player.AddClip(hold);

    test_support::LogCapture log;
    EXPECT_FALSE(player.Play("missing"));
    EXPECT_EQ(log.lines.size(), 1u);

    ASSERT_TRUE(player.Play("attack"));
    player.Advance(0.5);
    EXPECT_NEAR(*player.CurveValue("LeftHand0WeightIK"), 1.0f, 1e-4f);
    // 1.1 s in total passes the end. The clip stops, yet its curve can still be read and gives the
    // final key's value.
    player.Advance(0.6);
    EXPECT_FALSE(player.IsPlaying()) << "a clip played once stops at its end";
    EXPECT_EQ(rig.events, (std::vector<std::string>{"Swing", "Hit"}));
    EXPECT_NEAR(*player.CurveValue("LeftHand0WeightIK"), 0.0f, 1e-4f);

    player.Play("spin");
    // 0.625 s is one loop of 0.5 s and 0.125 s more, a quarter of the turn, which gives 90
    // degrees.
    player.Advance(0.625);
    EXPECT_TRUE(player.IsPlaying("spin"));
    EXPECT_NEAR(*player.CurveValue("angle"), 90.0f, 1e-3f);
    // A curve that only another clip has gives no value, which is different from a value of 0.
    EXPECT_FALSE(player.CurveValue("open"));

    player.Play("hold");
    // Far past its 0.5 s this clip still counts as playing and holds its last value, unlike the
    // attack clip, which stops.
    player.Advance(3);
    EXPECT_TRUE(player.IsPlaying("hold"));
    EXPECT_EQ(*player.CurveValue("open"), 1.0f);
    // An explicit stop also takes the curve values away, while a clip that ran out kept its last
    // one.
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(player.CurveValue("open"));
}

}  // namespace
