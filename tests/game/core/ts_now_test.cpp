/*
 * Checks a clock that frames push forward until it passes the server time by more than a set lead,
 * and that Sync moves forward to a later server time. Tests either step it by hand or let
 * RunUntilHeld feed frames until the value stands still.
 */
#include "game/core/ts_now.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Advances the clock by frames of the given length until it stops moving; returns where it stopped.
double RunUntilHeld(TsNow& clock, double frame) {
    // The cap turns a clock that does not stop into a test failure instead of an endless loop.
    for (int i = 0; i < 1000000; ++i) {
        const double before = clock.Now();
        clock.Update(frame);
        if (clock.Now() == before) return before;
    }
    ADD_FAILURE() << "the clock never stopped";
    return clock.Now();
}

TEST(TsNowTest, StartsAtTheServerTime) {
    TsNow clock(1000.0, TsNow::DefaultMaxAberration);
    EXPECT_EQ(clock.Now(), 1000.0);
    EXPECT_EQ(clock.ServerTime(), 1000.0);
    EXPECT_EQ(TsNow::DefaultMaxAberration, 600000.0);
}

TEST(TsNowTest, FrameTimeStopsOneFramePastTheLeadAndResumesAfterALaterServerTime) {
    TsNow clock(1000.0, 600000.0);
    const double frame = 7.0;

    // From 1000, 85715 frames of 7 reach 601005, the first value above the limit of 601000.
    const double held = RunUntilHeld(clock, frame);
    EXPECT_GT(held, 601000.0);
    EXPECT_LE(held - frame, 601000.0) << "the clock must stop on the first frame past the limit";

    clock.Sync(2000.0);
    EXPECT_EQ(clock.Now(), held) << "a server time behind the clock does not move it";
    const double heldAgain = RunUntilHeld(clock, frame);
    EXPECT_GT(heldAgain, 602000.0);
    EXPECT_LE(heldAgain - frame, 602000.0);
}

TEST(TsNowTest, TheLimitIsTestedBeforeAdding) {
    TsNow clock(0.0, 10.0);
    clock.Update(10.0);
    EXPECT_EQ(clock.Now(), 10.0);
    clock.Update(3.0);  // exactly at the limit: still advances
    EXPECT_EQ(clock.Now(), 13.0);
    // 13 is already past 0 + 10, so this frame is dropped whole.
    clock.Update(3.0);
    EXPECT_EQ(clock.Now(), 13.0);
}

TEST(TsNowTest, SyncMovesOnlyForward) {
    TsNow clock(1000.0, 600000.0);
    clock.Update(50.0);

    // The server time is stored even though the clock, already at 1050, stays put.
    clock.Sync(1010.0);
    EXPECT_EQ(clock.Now(), 1050.0);
    EXPECT_EQ(clock.ServerTime(), 1010.0);

    clock.Sync(5000.0);
    EXPECT_EQ(clock.Now(), 5000.0);
    EXPECT_EQ(clock.ServerTime(), 5000.0);
}

}  // namespace
}  // namespace game
