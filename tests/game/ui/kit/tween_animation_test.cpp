/*
 * Plays tweens frame by frame in a small world and compares the alphas or positions they produce
 * with worked values. The fixture prepares one alpha tween of 0.5 seconds but does not start it: a
 * test adjusts it and calls Play, Record advances the frames, and a finish callback notes the
 * frame number. One frame covers a quarter of that duration, which is why the expected alphas move
 * in steps of 0.25. Curve and line tweens are added to the same object where a test needs them.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "game/ui/kit/tween_animation.h"
#include "kit_fixture.h"

namespace {

using game::AlphaAnimation;
using game::CubicSplineAnimation;
using game::LineAnimation;
using game::TweenAnimation;

struct Tweens : ::testing::Test {
    Tweens() {
        object = &kit.world.CreateGameObject("Tween");
        group = &object->AddComponent<engine::CanvasGroup>();
        alpha = &object->AddComponent<AlphaAnimation>();
        alpha->CanvasGroup = group;
        alpha->From = 0.0f;
        alpha->To = 1.0f;
        alpha->Duration = 0.5f;
        // Storing the frame number shows both how often the tween finished and when. The callback
        // is used up by one finish or dropped by a stop, so a second Play adds nothing to
        // finishes.
        alpha->AddOnFinish([this](TweenAnimation&) { finishes.push_back(kit.time.frameCount); });
    }
    // The group's alpha after each of count frames.
    std::vector<float> Record(int count) {
        std::vector<float> values;
        for (int i = 0; i < count; ++i) {
            kit.Frame();
            // Read after the frame, so the first value of a run is already one step in, 0.25, and
            // not From.
            values.push_back(group->Alpha());
        }
        return values;
    }

    KitWorld kit;
    engine::GameObject* object = nullptr;
    engine::CanvasGroup* group = nullptr;
    AlphaAnimation* alpha = nullptr;
    std::vector<std::uint64_t> finishes;
};

TEST_F(Tweens, PingPongRunsForwardThenBackAndFinishesOnce) {
    alpha->PinPong = true;
    alpha->Play();
    EXPECT_TRUE(alpha->IsPlaying());
    // Four steps forward, the turn, four steps back, then the finish on the tenth frame.
    const std::vector<float> expected{0.25f, 0.5f, 0.75f, 1.0f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.0f};
    // Exact float comparison works because multiples of 0.25 have exact binary forms.
    EXPECT_EQ(Record(10), expected);
    EXPECT_EQ(finishes, std::vector<std::uint64_t>{10});
    EXPECT_FALSE(alpha->IsPlaying());
    Record(10);
    EXPECT_EQ(finishes.size(), 1u);
}

TEST_F(Tweens, LoopRestartsEachForwardPassAtFrom) {
    alpha->Loop = true;
    alpha->Play();
    // The fifth value is 0 and not 0.25: going back to From takes a frame of its own, so a pass is
    // five frames long and frame 11 is the first step of the third pass.
    const std::vector<float> expected{0.25f, 0.5f, 0.75f, 1.0f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.0f, 0.25f};
    EXPECT_EQ(Record(11), expected);
    EXPECT_TRUE(alpha->IsPlaying());
    EXPECT_TRUE(finishes.empty());
    alpha->Stop();
    Record(3);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.25f);
    EXPECT_TRUE(finishes.empty()) << "a stopped tween drops its finish callbacks";
}

TEST_F(Tweens, CubicLoopRestoresItsControlPointsAfterTheBackwardPass) {
    auto& curve = object->AddComponent<CubicSplineAnimation>();
    curve.From = {0, 0, 0};
    curve.Point = {0, 8, 0};
    curve.Point2 = {8, 8, 0};
    curve.To = {8, 0, 0};
    curve.Duration = 0.5f;
    curve.Loop = true;
    curve.PinPong = true;
    curve.Play();
    std::vector<engine::Vector3> cycle[2];
    // A cycle is ten frames. Control points left swapped would send the second forward pass along
    // another path, so equal cycles prove the restore.
    for (auto& positions : cycle)
        for (int i = 0; i < 10; ++i) {
            kit.Frame();
            positions.push_back(object->GetTransform().Position());
        }
    EXPECT_EQ(cycle[0], cycle[1]);
    // The midpoint of the forward pass, and of the backward pass with the control points swapped.
    EXPECT_EQ(cycle[0][1], engine::Vector3(4, 6, 0));
    EXPECT_EQ(cycle[0][6], engine::Vector3(4, 6, 0));
    // A quarter into the backward pass, x = 0.421875 * 8 + 0.421875 * 8 = 6.75, because Point now
    // holds (8, 8). Without the swap x would be 4.5. The midpoint cannot show this, as it is (4,
    // 6) in either order.
    EXPECT_EQ(cycle[0][5], engine::Vector3(6.75f, 4.5f, 0)) << "the backward pass runs To, Point, Point2, From";
}

TEST_F(Tweens, ACallbackAddedDuringAFinishWaitsForTheNextOne) {
    std::vector<std::string> calls;
    alpha->AddOnFinish([&](TweenAnimation& tween) {
        calls.push_back("first");
        // The finish in progress must not pick this up, or the first run would already record both
        // names.
        tween.AddOnFinish([&](TweenAnimation&) { calls.push_back("added"); });
    });
    alpha->Play();
    Record(5);
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    alpha->Play();
    Record(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
    EXPECT_EQ(finishes, std::vector<std::uint64_t>{5}) << "finish callbacks are one-shot";
}

TEST_F(Tweens, StopDuringTheDelayCancelsTheRun) {
    alpha->Delay = 0.5f;
    alpha->Play();
    // Two frames are 0.25 seconds, half of the delay, so no step has been written yet.
    Record(2);
    alpha->Stop();
    EXPECT_FALSE(alpha->IsPlaying());
    Record(10);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f) << "the group was never touched";
    EXPECT_TRUE(finishes.empty());
}

TEST_F(Tweens, TheDelayHoldsTheFirstStep) {
    alpha->Delay = 0.25f;
    alpha->Play();
    // The wait spans two frames. The first leaves the group at 1; the second ends the wait and
    // takes the first step at once.
    const std::vector<float> expected{1.0f, 0.25f, 0.5f};
    EXPECT_EQ(Record(3), expected) << "the wait ends in the routine step of the second frame";
}

TEST_F(Tweens, NoDurationNoPlay) {
    alpha->Duration = 0.0f;
    alpha->Play();
    EXPECT_FALSE(alpha->IsPlaying());
    Record(4);
    EXPECT_TRUE(finishes.empty());
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
}

TEST_F(Tweens, GraphicsOfTheListAreClampedAndKeepTheirColour) {
    auto& image = object->AddComponent<engine::Image>();
    image.SetColor({0.2f, 0.4f, 0.6f, 0.5f});
    auto& onImages = object->AddComponent<AlphaAnimation>();
    onImages.TweenGroup = false;
    onImages.ImageList = {&image, nullptr};
    // Equal ends make the value independent of progress, so a single frame shows 1.2 clamped to 1.
    onImages.From = 1.2f;
    onImages.To = 1.2f;
    onImages.Duration = 0.5f;
    onImages.Play();
    kit.Frame();
    EXPECT_FLOAT_EQ(image.GetColor().a, 1.0f);
    EXPECT_FLOAT_EQ(image.GetColor().g, 0.4f);
    onImages.From = onImages.To = -0.5f;
    // The first run is only one frame old here, so Play also has to restart a running tween with
    // the new ends.
    onImages.Play();
    kit.Frame();
    EXPECT_FLOAT_EQ(image.GetColor().a, 0.0f);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f) << "a tween on graphics leaves the group alone";
}

TEST_F(Tweens, StopAndResetPutsThePropertyBackAndPlayInvertRunsBackwards) {
    auto& line = object->AddComponent<LineAnimation>();
    line.InLocal = true;
    line.From = {0, 0, 0};
    line.To = {0, 40, 0};
    line.Duration = 0.5f;
    // Runs from To to From, so y is 20 after two frames and 10 after three.
    line.PlayInvert();
    kit.Frames(2);
    EXPECT_EQ(object->GetTransform().LocalPosition(), engine::Vector3(0, 20, 0));
    kit.Frame();
    EXPECT_EQ(object->GetTransform().LocalPosition(), engine::Vector3(0, 10, 0));
    line.StopAndReset();
    EXPECT_EQ(object->GetTransform().LocalPosition(), engine::Vector3(0, 0, 0));
    EXPECT_FALSE(line.IsPlaying());
}

}  // namespace
