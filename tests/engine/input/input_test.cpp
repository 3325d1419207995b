/*
 * Drives Input by hand with touch, mouse and back-key calls and reads back what a game would see
 * in that frame. EndFrame is the boundary the checks turn on: what is new in a frame holds until
 * it, then settles or disappears. Each test builds its own Input, so nothing carries over between
 * them.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"

namespace {

using engine::Input;
using engine::TouchPhase;
using engine::Vector2;

TEST(Input, ATouchReadsEachPhaseForOneFrame) {
    Input input;
    input.TouchDown(3, {10, 10});
    ASSERT_NE(input.FindTouch(3), nullptr);
    EXPECT_EQ(input.FindTouch(3)->phase, TouchPhase::Began);
    input.EndFrame();
    EXPECT_EQ(input.FindTouch(3)->phase, TouchPhase::Stationary);
    input.TouchMove(3, {14, 13});
    // Moves within one frame add up: (10,10) to (14,13) to (20,20) gives a delta of (10,10), not
    // the last step of (6,7).
    input.TouchMove(3, {20, 20});
    EXPECT_EQ(input.FindTouch(3)->phase, TouchPhase::Moved);
    EXPECT_EQ(input.FindTouch(3)->deltaPosition, Vector2(10, 10));
    input.EndFrame();
    EXPECT_EQ(input.FindTouch(3)->deltaPosition, Vector2(0, 0));
    input.TouchUp(3, {20, 20});
    EXPECT_EQ(input.FindTouch(3)->phase, TouchPhase::Ended);
    // A lifted touch stays listed as Ended until this call removes it.
    input.EndFrame();
    EXPECT_EQ(input.FindTouch(3), nullptr);
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST(Input, MovesOfAnUnknownOrLiftedFingerAreIgnored) {
    Input input;
    input.TouchMove(1, {5, 5});
    EXPECT_EQ(input.TouchCount(), 0);
    input.TouchDown(1, {0, 0});
    input.TouchUp(1, {1, 1});
    // The lifted touch is still listed here, so the move has to be refused because of its state,
    // not because the finger is missing.
    input.TouchMove(1, {50, 50});
    EXPECT_EQ(input.FindTouch(1)->position, Vector2(1, 1));
}

TEST(Input, TheMouseButtonIsFingerZero) {
    Input input;
    // No button is down yet, so this only stores the position that the press then uses for its
    // touch.
    input.MouseMove({100, 200});
    input.MouseButton(true);
    EXPECT_TRUE(input.GetMouseButtonDown());
    ASSERT_NE(input.FindTouch(0), nullptr);
    EXPECT_EQ(input.FindTouch(0)->position, Vector2(100, 200));
    input.EndFrame();
    EXPECT_FALSE(input.GetMouseButtonDown());
    EXPECT_TRUE(input.GetMouseButton());
    input.MouseMove({110, 200});
    EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::Moved);
    input.MouseButton(false);
    EXPECT_TRUE(input.GetMouseButtonUp());
    EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::Ended);

    Input desktop;
    desktop.simulateTouchWithMouse = false;
    desktop.MouseButton(true);
    EXPECT_EQ(desktop.TouchCount(), 0);
}

TEST(Input, TheBackKeyReleaseIsSeenForOneFrameAndCanBeConsumedOnce) {
    Input input;
    input.PressBack();
    EXPECT_TRUE(input.GetBackKey());
    EXPECT_FALSE(input.GetBackKeyUp());
    input.ReleaseBack();
    EXPECT_TRUE(input.GetBackKeyUp());
    // Consuming clears the release for later readers in the same frame, GetBackKeyUp included.
    EXPECT_TRUE(input.ConsumeBackKeyUp());
    EXPECT_FALSE(input.ConsumeBackKeyUp());
    EXPECT_FALSE(input.GetBackKeyUp());
    input.EndFrame();
    // A release counts even without a press before it.
    input.ReleaseBack();
    EXPECT_TRUE(input.GetBackKeyUp());
    input.EndFrame();
    EXPECT_FALSE(input.GetBackKeyUp());
}

TEST(Input, PointerOverUiAsksTheEventSystemAndIsFalseWithoutOne) {
    Input input;
    EXPECT_FALSE(input.IsPointerOverUi(0));
    input.SetPointerOverUiQuery([](int id) { return id == 0; });
    EXPECT_TRUE(input.IsPointerOverUi(0));
    EXPECT_TRUE(input.IsPointerOverUi());  // the mouse, as finger 0
    EXPECT_FALSE(input.IsPointerOverUi(1));
    // Only the addresses matter: they tell one owner of the query from another.
    int other = 0, owner = 0;
    input.SetPointerOverUiQuery([](int) { return true; }, &owner);
    input.ClearPointerOverUiQuery(&other);  // not its query
    EXPECT_TRUE(input.IsPointerOverUi(1));
    input.ClearPointerOverUiQuery(&owner);
    EXPECT_FALSE(input.IsPointerOverUi(1));
}

}  // namespace
