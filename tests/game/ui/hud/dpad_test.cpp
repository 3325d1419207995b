/*
 * Feeds touches and keys into a simulated screen and checks the gestures, the stick's position and
 * the walk that ends up on the character's queue. Input passes through the touch controller, which
 * raises gestures, to the stick, which moves its knob and queues short MoveActions. Frame advances
 * the interface and then the stick's action timer, and Drag plays a whole finger movement on top
 * of it. The gesture events are static and shared by all controllers, so listeners have to
 * disconnect when they are done.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/characters/character_model.h"
#include "game/characters/simple_actions.h"
#include "game/ui/hud/dpad_controller.h"
#include "game/ui/hud/touch_controller.h"
#include "tests/game/ui/hud/hud_fixture.h"
#include "tests/game/ui/ui_fixture.h"

namespace game {
namespace {

using engine::Vector2;

// Screen and canvas share this size, so one canvas unit is one pixel and touch offsets compare
// directly with the joystick's radius of 100.
constexpr float W = 1280.0f;
constexpr float H = 720.0f;

// Every gesture the touch controller raises, as "start|swipe|end|tap finger x,y dx,dy".
struct GestureLog {
    GestureLog() {
        // The events are static, so a log can subscribe while no controller exists and still hear
        // one that is created later.
        connections += TouchController::OnSwipeStart().Subscribe([this](const auto& g) { Add("start", g); });
        connections += TouchController::OnSwipe().Subscribe([this](const auto& g) { Add("swipe", g); });
        connections += TouchController::OnSwipeEnd().Subscribe([this](const auto& g) { Add("end", g); });
        connections += TouchController::OnSimpleTap().Subscribe([this](const auto& g) { Add("tap", g); });
    }
    // The handlers capture this log and the events outlive it, so the links are cut here.
    ~GestureLog() { connections.DisconnectAll(); }
    void Add(const char* kind, const TouchControllerGesture& g) {
        events.push_back(std::string(kind) + " " + std::to_string(g.FingerId) + " " + Xy(g.Position) + " " +
                         Xy(g.SwipeVector) + " from " + Xy(g.StartPosition));
    }
    static std::string Xy(Vector2 v) {
        // The casts drop the fraction towards zero: 105.9 would be logged as 105.
        return std::to_string(static_cast<int>(v.x)) + "," + std::to_string(static_cast<int>(v.y));
    }
    std::vector<std::string> events;
    engine::Connections connections;
};

// A 1280x720 overlay canvas with the joystick's 200-unit base (radius 100) and its knob, a touch
// controller, and the HUD's per-frame timer.
struct Dpad : ::testing::Test {
    Dpad() {
        ui.manager.input.SetScreen(static_cast<int>(W), static_cast<int>(H));
        engine::GameObject& canvasObject = ui.world.CreateGameObject("Canvas");
        auto& canvas = canvasObject.AddComponent<engine::Canvas>();
        canvas.SetScreenSize({W, H});
        touch = &ui.world.CreateGameObject("Touch").AddComponent<TouchController>(ui.manager.input);
        engine::GameObject& dpadObject = ui.world.CreateGameObject("Dpad", &canvasObject.GetTransform());
        dpad = &dpadObject.AddComponent<DpadController>();
        engine::GameObject& base = ui.world.CreateGameObject("Base", &dpadObject.GetTransform());
        engine::RectTransform::Of(base).SetSizeDelta(Vector2(200.0f));
        engine::GameObject& knob = ui.world.CreateGameObject("Knob", &base.GetTransform());
        dpad->Container = {&dpadObject, &engine::RectTransform::Of(base), &engine::RectTransform::Of(knob), &canvas};
        ui.Frame();
        dpad->Init(ui.manager, battle);
        dpad->SetEnabled(true);
    }
    // Runs while the battle and the input manager, which the stick was initialised with, still
    // exist as members.
    ~Dpad() override { dpad->Dispose(); }

    void Frame() {
        ui.Frame();
        // The time is added after the frame, so it counts from the next frame on.
        dpad->AddCreateActionTime(ui.dt);
    }
    // A finger put down, moved in steps to the end point and held there for a frame.
    void Drag(int finger, Vector2 from, Vector2 to, int steps = 3) {
        // The touch gets a frame of its own at the start point, so the later moves are measured
        // from there. The finger is left down at the end, and lifting it is up to the caller.
        ui.manager.input.TouchDown(finger, from);
        Frame();
        for (int i = 1; i <= steps; ++i) {
            // With 3 steps an offset of 60 is reached as 20, 40 and 60. A single step jumps
            // straight to the end point.
            ui.manager.input.TouchMove(finger, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            Frame();
        }
    }
    std::shared_ptr<MoveAction> Head() const {
        // Null when the head of the queue is not a walk, which lets tests ask whether the stick
        // has queued one.
        return std::dynamic_pointer_cast<MoveAction>(battle.character.Actions()->Peek());
    }

    UiWorld ui;
    FakeHudBattle battle{ui.world};
    TouchController* touch = nullptr;
    DpadController* dpad = nullptr;
};

TEST_F(Dpad, TouchesBecomeTapsSwipesAndSwipeEnds) {
    GestureLog log;
    // Under 1 % of the screen height (7.2 px) is a tap.
    ui.manager.input.TouchDown(0, {100, 100});
    Frame();
    ui.manager.input.TouchMove(0, {105, 100});
    Frame();
    ui.manager.input.TouchUp(0, {105, 100});
    Frame();
    // The finger moved 5 px, below the 7.2 px limit. The tap reports the last position and the
    // start, with a zero swipe vector.
    EXPECT_EQ(log.events, std::vector<std::string>{"tap 0 105,100 0,0 from 100,100"});

    log.events.clear();
    ui.manager.input.TouchDown(1, {100, 100});
    Frame();
    ui.manager.input.TouchMove(1, {120, 100});
    Frame();  // the start, and no swipe in the same frame
    Frame();  // held still: a swipe every frame
    // The swipe vector is the movement since the previous frame, not since the touch: from 120,100
    // to 150,110 it is 30,10, while the start point stays at 100,100.
    ui.manager.input.TouchMove(1, {150, 110});
    Frame();
    ui.manager.input.TouchCancel(1);
    Frame();  // a cancelled swipe ends like a lifted finger
    // The extra parentheses keep the preprocessor from splitting the list at its commas into
    // several macro arguments.
    EXPECT_EQ(log.events, (std::vector<std::string>{"start 1 120,100 20,0 from 100,100",
                                                     "swipe 1 120,100 0,0 from 100,100",
                                                     "swipe 1 150,110 30,10 from 100,100",
                                                     "end 1 150,110 0,0 from 100,100"}));

    log.events.clear();
    ui.manager.input.TouchDown(2, {100, 100});
    Frame();
    ui.manager.input.TouchCancel(2);
    Frame();
    EXPECT_TRUE(log.events.empty()) << "a cancelled touch is never a tap";
}

TEST_F(Dpad, AFingerDownBeforeTheControllerExistedIsSkippedUntilItTouchesAgain) {
    // This removes the fixture's own controller, so the touch member must not be used in the rest
    // of the test.
    ui.world.Destroy(touch->GetGameObject());
    Frame();
    GestureLog log;
    ui.manager.input.TouchDown(3, {300, 300});
    Frame();
    // The new controller first meets finger 3 when it is already held, so neither the 100 px move
    // nor the lift may count as a gesture.
    ui.world.CreateGameObject("Touch2").AddComponent<TouchController>(ui.manager.input);
    ui.manager.input.TouchMove(3, {400, 300});
    Frame();
    ui.manager.input.TouchUp(3, {400, 300});
    Frame();
    EXPECT_TRUE(log.events.empty());
    EXPECT_FALSE(TouchController::IsFingerOverUIElement(3));
}

TEST_F(Dpad, OnlyTheLowerHalfOfTheLeftThirdOutsideTheCornerTakesTheStick) {
    // The starts are (64, 36), (256, 216), (512, 216) and (256, 432). The left third ends near x =
    // 427 and the lower half at y = 360, so each refused start breaks just one of the rules.
    const struct {
        const char* name;
        Vector2 start;
        bool taken;
    } cases[] = {
        {"inside the corner distance", {W * 0.05f, H * 0.05f}, false},
        {"in the stick's area", {W * 0.2f, H * 0.3f}, true},
        {"right of the left third", {W * 0.4f, H * 0.3f}, false},
        {"above the lower half", {W * 0.2f, H * 0.6f}, false},
    };
    int finger = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Drag(finger, c.start, c.start + Vector2(0.0f, 60.0f));
        EXPECT_EQ(dpad->FingerIndex(), c.taken ? finger : -1);
        EXPECT_EQ(Head() != nullptr, c.taken);
        ui.manager.input.TouchUp(finger, c.start + Vector2(0.0f, 60.0f));
        Frame();
        EXPECT_EQ(dpad->FingerIndex(), -1);
        // A walk left over from the accepted case would make the next refused one look accepted.
        battle.character.Actions()->Clear();
        ++finger;
    }
}

TEST_F(Dpad, DraggingUpWalksAlongTheCameraTurnedDirection) {
    // At rest the base sits over the screen point (w/8, w/8), in the canvas's centred coordinates.
    const auto base = [this] { return dpad->Container.DpadTransform->GetTransform().LocalPosition(); };
    EXPECT_FLOAT_EQ(base().x, 160.0f - 640.0f);
    EXPECT_FLOAT_EQ(base().y, 160.0f - 360.0f);
    // The finger starts at (256, 216) and ends 150 units higher, past the radius of 100.
    Drag(0, {W * 0.2f, H * 0.3f}, {W * 0.2f, H * 0.3f + 150.0f});
    const auto move = Head();
    ASSERT_TRUE(move);
    // Straight up on the stick is 0 degrees and the camera adds 45, so the walk goes along (sin
    // 45, 0, cos 45), about (0.707, 0, 0.707).
    EXPECT_NEAR(move->Direction.x, std::sin(glm::radians(45.0f)), 1e-5);
    EXPECT_NEAR(move->Direction.y, 0.0f, 1e-6);
    EXPECT_NEAR(move->Direction.z, std::cos(glm::radians(45.0f)), 1e-5);
    EXPECT_NEAR(move->Angle, 45.0f, 1e-4);
    EXPECT_FLOAT_EQ(move->NormalizedSpeed, 1.0f) << "beyond the radius";
    EXPECT_FLOAT_EQ(move->Duration(), 0.1f);
    EXPECT_FLOAT_EQ(dpad->Container.JoystickTransform->AnchoredPosition().y, 100.0f) << "the knob stops at the radius";
    // In centred coordinates the first touch is 256 - 640 = -384 across and 216 - 360 = -144 up.
    EXPECT_FLOAT_EQ(base().x, W * 0.2f - 640.0f) << "the base follows the finger's first touch";
    EXPECT_FLOAT_EQ(base().y, H * 0.3f - 360.0f);
    ui.manager.input.TouchUp(0, {W * 0.2f, H * 0.3f + 150.0f});
    Frame();
    EXPECT_FLOAT_EQ(base().x, 160.0f - 640.0f);
    EXPECT_FLOAT_EQ(dpad->Container.JoystickTransform->AnchoredPosition().y, 0.0f);
}

TEST_F(Dpad, TheSpeedFollowsTheKnobUpToTheCap) {
    // An offset of 50 on a radius of 100 gives 0.5. An offset of 160 counts as a full push of 1,
    // which the maximum of 0.5 then holds down to 0.5.
    const struct {
        const char* name;
        float offset;
        float maxSpeed;
        float speed;
    } cases[] = {
        {"half the radius", 50.0f, 1.0f, 0.5f},
        {"at the radius", 100.0f, 1.0f, 1.0f},
        {"beyond, in a speed trap", 160.0f, 0.5f, 0.5f},
    };
    int finger = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        battle.maxSpeed = c.maxSpeed;
        const Vector2 start{W * 0.2f, H * 0.3f};
        Drag(finger, start, start + Vector2(c.offset, 0.0f));
        ASSERT_TRUE(Head());
        EXPECT_NEAR(Head()->NormalizedSpeed, c.speed, 1e-5);
        ui.manager.input.TouchUp(finger, start + Vector2(c.offset, 0.0f));
        Frame();
        ++finger;
    }
}

TEST_F(Dpad, AHeldStickKeepsReplacingOneShortMoveAndASecondFingerChangesNothing) {
    const Vector2 start{W * 0.2f, H * 0.3f};
    Drag(0, start, start + Vector2(0.0f, 80.0f));
    // The pointers are compared but not dereferenced, as replaced actions may be gone. Only
    // neighbours are compared, because an address can come back once its action is freed.
    std::vector<const IEntityAction*> seen;
    for (int i = 0; i < 10; ++i) {
        // The second finger starts at (320, 252), inside the stick's area, and pulls to the right.
        // If it took over, the angle would turn from 45 to 135 degrees.
        if (i == 3) Drag(1, {W * 0.25f, H * 0.35f}, {W * 0.25f + 80.0f, H * 0.35f}, 1);
        Frame();
        EXPECT_EQ(battle.character.Actions()->Count(), 1u) << "the queue never grows";
        seen.push_back(battle.character.Actions()->Peek().get());
    }
    // Frames of 1/30 s are longer than 0.03 s: a new action every frame.
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_NE(seen[i], seen[i - 1]);
    EXPECT_EQ(dpad->FingerIndex(), 0);
    EXPECT_NEAR(Head()->Angle, 45.0f, 1e-4) << "still steered by the first finger";
}

TEST_F(Dpad, ATouchThatBeganOverTheUiNeverTakesTheStick) {
    // Finger 0 is reported as over the interface although its start lies in the stick's area, so
    // this answer alone must refuse it.
    ui.manager.input.SetPointerOverUiQuery([](int finger) { return finger == 0; });
    Drag(0, {W * 0.2f, H * 0.3f}, {W * 0.2f, H * 0.3f + 80.0f});
    EXPECT_EQ(dpad->FingerIndex(), -1);
    EXPECT_FALSE(Head());
    ui.manager.input.ClearPointerOverUiQuery(nullptr);
}

TEST_F(Dpad, AnUnbrokenHeadKeepsTheQueueWhileTheKnobFollows) {
    // The delay has to keep its place at the head: the drag moves the knob by 40 units but must
    // not replace it with a walk.
    battle.character.Actions()->Add(std::make_shared<DelayAction>(battle.character, 5.0f, true, false));
    const Vector2 start{W * 0.2f, H * 0.3f};
    Drag(0, start, start + Vector2(40.0f, 0.0f));
    EXPECT_EQ(battle.character.Actions()->Peek()->Type(), "delay");
    EXPECT_FLOAT_EQ(dpad->Container.JoystickTransform->AnchoredPosition().x, 40.0f);
    // Once it is gone the next swipe queues at once.
    battle.character.Actions()->Clear();
    ui.manager.input.TouchMove(0, start + Vector2(45.0f, 0.0f));
    Frame();
    ASSERT_TRUE(Head());
    // A pull to the right is 90 degrees, plus 45 for the camera.
    EXPECT_NEAR(Head()->Angle, 135.0f, 1e-4);
}

TEST_F(Dpad, TheMovementKeysSteerLikeAFingerAtTheEdgeAndLettingGoRestsTheStick) {
    ui.manager.input.SetKey(engine::KeyCode::W, true);
    Frame();
    Frame();
    ASSERT_TRUE(Head());
    EXPECT_NEAR(Head()->Angle, 45.0f, 1e-4);
    EXPECT_FLOAT_EQ(Head()->NormalizedSpeed, 1.0f);
    // One key goes up and the other down before the same frame, so the stick turns from up to
    // right without a frame at rest between them.
    ui.manager.input.SetKey(engine::KeyCode::W, false);
    ui.manager.input.SetKey(engine::KeyCode::RightArrow, true);
    Frame();
    EXPECT_NEAR(Head()->Angle, 135.0f, 1e-4);
    ui.manager.input.SetKey(engine::KeyCode::RightArrow, false);
    Frame();
    // The right arrow had pushed the knob along x, so this is the axis that shows its return to
    // the centre.
    EXPECT_FLOAT_EQ(dpad->Container.JoystickTransform->AnchoredPosition().x, 0.0f);
}

TEST_F(Dpad, AHiddenStickHandlesNothingAndShowingItDropsTheFinger) {
    const Vector2 start{W * 0.2f, H * 0.3f};
    Drag(0, start, start + Vector2(0.0f, 80.0f));
    ASSERT_EQ(dpad->FingerIndex(), 0);
    dpad->SetEnabled(false);
    // The walk queued by the drag has to go, or the check below would find it and not tell whether
    // the hidden stick queued another.
    battle.character.Actions()->Clear();
    ui.manager.input.TouchMove(0, start + Vector2(0.0f, 90.0f));
    Frame();
    EXPECT_FALSE(Head());
    dpad->SetEnabled(true);
    // The finger was never lifted, so it is hiding and showing the stick that makes it let go.
    EXPECT_EQ(dpad->FingerIndex(), -1);
}

}  // namespace
}  // namespace game
