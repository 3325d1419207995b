/*
 * Checks how coroutine routines started on a component are resumed, stopped and freed as the world
 * advances. Runner offers one routine for each kind of wait, writing a label and frame number at
 * every step, and the fixture drives it at thirty frames a second so that seconds turn into frame
 * counts. Starting a routine runs it at once up to its first wait; after that the world resumes it
 * in later frames. Routines are bound to their component, so deactivating or destroying its object
 * ends them too.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"
#include "world_driver.h"

namespace {

using engine::Component;
using engine::EndOfFrame;
using engine::GameObject;
using engine::NextFrame;
using engine::Routine;
using engine::RoutineHandle;
using engine::WaitForSeconds;
using engine::WaitForSecondsRealtime;
using engine::WaitUntil;
using engine::World;

// Runs routines and writes "<label>@<frame>" for every step they reach.
class Runner : public Component {
public:
    explicit Runner(std::vector<std::string>& journal) : _journal(journal) {}

    void Mark(const std::string& label) { _journal.push_back(label + "@" + std::to_string(Time().frameCount)); }

    Routine Seconds(double seconds) {
        // Runs inside StartRoutine, so "begin" carries the frame of the start, and "end" minus
        // "begin" is the length of the wait in frames.
        Mark("begin");
        co_await WaitForSeconds(seconds);
        Mark("end");
    }
    Routine Realtime(double seconds) {
        co_await WaitForSecondsRealtime(seconds);
        Mark("real");
    }
    Routine Frames(int count) {
        for (int i = 0; i < count; ++i) {
            co_await NextFrame();
            Mark("next");
        }
    }
    Routine AtEnd() {
        co_await EndOfFrame();
        Mark("end-of-frame");
        co_await EndOfFrame();
        Mark("end-of-frame");
    }
    Routine Until(const bool* flag) {
        // The flag is read through a pointer on later frames, so the caller's variable has to stay
        // alive while the routine waits.
        co_await WaitUntil([flag] { return *flag; });
        Mark("until");
    }
    Routine Inner() {
        Mark("inner-begin");
        co_await NextFrame();
        Mark("inner-end");
    }
    Routine Outer() {
        Mark("outer-begin");
        // Awaiting a routine runs it as part of this one, which goes on only when the inner body
        // has finished.
        co_await Inner();
        Mark("outer-after-inner");
        co_await NextFrame();
        Mark("outer-end");
    }
    Routine Failing() {
        co_await NextFrame();
        throw engine::FormatError("broken routine");
    }
    Routine StopsItself() {
        Mark("self-begin");
        // Stopping all routines includes the one making the call. A running body cannot be cut off
        // midway, so it carries on to its next co_await and ends there.
        StopAllRoutines();
        Mark("self-runs-on-to-its-wait");
        co_await NextFrame();
        Mark("never");
    }
    // Its local notices when the frame is freed.
    struct Sentinel {
        std::vector<std::string>* journal;
        ~Sentinel() { journal->push_back("freed"); }
    };
    Routine Forever() {
        // Lives in the coroutine frame of an endless loop, so its destructor runs only when the
        // stopped routine's frame is destroyed.
        Sentinel sentinel{&_journal};
        while (true) co_await NextFrame();
    }

protected:
    void Update() override {
        if (onUpdate) onUpdate(*this);
    }

public:
    // Lets a test act from within Update, in the middle of a frame, instead of between frames.
    std::function<void(Runner&)> onUpdate;

private:
    std::vector<std::string>& _journal;
};

struct RoutineFixture : ::testing::Test {
    // Declared before the world and so destroyed after it: a Sentinel freed with the world can
    // still write here.
    std::vector<std::string> journal;
    World world;
    WorldDriver driver{world, 1.0 / 30.0};
    Runner& runner = world.CreateGameObject("runner").AddComponent<Runner>(journal);
};

TEST_F(RoutineFixture, TwoSecondWaitAtThirtyFramesASecondResumesOnTheSixtiethFrame) {
    driver.Frame();
    runner.StartRoutine(runner.Seconds(2.0));
    // The wait starts after frame 1 and lasts 2.0 s * 30 = 60 frames, so at frame 60 it is still
    // pending and it ends in frame 61. Sums of 1/30 need not be exact in floating point, and
    // rounding must not shift this by a frame.
    driver.Frames(59);
    EXPECT_EQ(journal, (std::vector<std::string>{"begin@1"}));
    driver.Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"begin@1", "end@61"}));
}

TEST_F(RoutineFixture, ZeroWaitYieldsExactlyOneFrame) {
    driver.Frame();
    runner.StartRoutine(runner.Seconds(0.0));
    EXPECT_EQ(journal, (std::vector<std::string>{"begin@1"}));
    driver.Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"begin@1", "end@2"}));
}

TEST_F(RoutineFixture, WaitStartedInsideUpdateCountsFromThatFrame) {
    bool started = false;
    runner.onUpdate = [&](Runner& r) {
        // Started during frame 1, whose own time must not count towards the wait: frames 2, 3 and
        // 4 make up the 0.1 s.
        if (!started) r.StartRoutine(r.Seconds(0.1));
        started = true;
    };
    driver.Frames(5);
    // Three frames of 1/30 s make 0.1 s.
    EXPECT_EQ(journal, (std::vector<std::string>{"begin@1", "end@4"}));
}

TEST_F(RoutineFixture, ScaledWaitFollowsTimeScaleAndRealtimeDoesNot) {
    // At half speed, one scaled second takes 60 frames, while the realtime wait ends after 30.
    driver.SetTimeScale(0.5);
    runner.StartRoutine(runner.Seconds(1.0));
    runner.StartRoutine(runner.Realtime(1.0));
    driver.Frames(30);
    EXPECT_EQ(journal, (std::vector<std::string>{"begin@0", "real@30"}));
    driver.Frames(30);
    EXPECT_EQ(journal.back(), "end@60");
    // With time stopped, the 0.5 s wait makes no progress in 100 frames. A zero wait needs no time
    // to pass, just one frame, so it still ends, in frame 60 + 100 + 1 = 161.
    driver.SetTimeScale(0);
    runner.StartRoutine(runner.Seconds(0.5));
    driver.Frames(100);
    EXPECT_EQ(journal.back(), "begin@60");
    runner.StartRoutine(runner.Seconds(0.0));
    driver.Frame();
    EXPECT_EQ(journal.back(), "end@161");
}

TEST_F(RoutineFixture, NextFrameEndOfFrameAndUntil) {
    bool flag = false;
    runner.StartRoutine(runner.Frames(2));
    runner.StartRoutine(runner.AtEnd());
    runner.StartRoutine(runner.Until(&flag));
    driver.Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"next@1", "end-of-frame@1"}));
    flag = true;
    driver.Frame();
    // End-of-frame routines resume after the others, although this one was started second. Its
    // second wait lasts until the end of the following frame instead of resolving in the same one.
    EXPECT_EQ(journal, (std::vector<std::string>{"next@1", "end-of-frame@1", "next@2", "until@2", "end-of-frame@2"}));
    EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(RoutineFixture, AwaitedRoutineRunsInsideItsCaller) {
    runner.StartRoutine(runner.Outer());
    driver.Frames(3);
    // "inner-end" and "outer-after-inner" share frame 1: returning to the awaiting routine costs
    // no extra frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"outer-begin@0", "inner-begin@0", "inner-end@1", "outer-after-inner@1",
                                                 "outer-end@2"}));
}

TEST_F(RoutineFixture, StoppingOneAllAndWithTheComponent) {
    const RoutineHandle one = runner.StartRoutine(runner.Forever());
    runner.StartRoutine(runner.Frames(100));
    EXPECT_TRUE(one.IsRunning());
    runner.StopRoutine(one);
    EXPECT_FALSE(one.IsRunning());
    // Stopping a waiting routine frees its frame during the call, without waiting for the world to
    // advance.
    EXPECT_EQ(journal, (std::vector<std::string>{"freed"}));
    driver.Frame();
    EXPECT_EQ(journal.back(), "next@1");

    runner.StopAllRoutines();
    driver.Frame();
    EXPECT_EQ(journal.back(), "next@1");

    const RoutineHandle last = runner.StartRoutine(runner.Forever());
    world.Destroy(runner.GetGameObject());
    // Destroy merely queues the object, so the routine keeps running until the next frame carries
    // the destruction out.
    EXPECT_TRUE(last.IsRunning());
    driver.Frame();
    EXPECT_FALSE(last.IsRunning());
    EXPECT_EQ(journal.back(), "freed");
    EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(RoutineFixture, DeactivationStopsRoutinesAndInactiveObjectsStartNone) {
    const RoutineHandle handle = runner.StartRoutine(runner.Frames(5));
    runner.GetGameObject().SetActive(false);
    EXPECT_FALSE(handle.IsRunning());
    // A silent sink keeps anything logged by the refused start out of the test output.
    auto previous = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    EXPECT_FALSE(runner.StartRoutine(runner.Frames(5)).IsRunning());
    engine::Log::SetSink(previous);
    // Activating the object again does not revive the stopped routine; otherwise a "next" entry
    // would appear in this frame.
    runner.GetGameObject().SetActive(true);
    driver.Frame();
    EXPECT_TRUE(journal.empty());
}

TEST_F(RoutineFixture, RoutineStoppingItselfRunsOnToItsNextWait) {
    runner.StartRoutine(runner.StopsItself());
    driver.Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"self-begin@0", "self-runs-on-to-its-wait@0"}));
    EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(RoutineFixture, FailingRoutineIsLoggedAndEnds) {
    std::vector<std::string> errors;
    auto previous = engine::Log::SetSink([&](engine::LogLevel, std::string_view line) { errors.emplace_back(line); });
    const RoutineHandle handle = runner.StartRoutine(runner.Failing());
    driver.Frame();
    // Put back before the ASSERT below, which can leave the test early while the sink still refers
    // to the local vector.
    engine::Log::SetSink(previous);
    EXPECT_FALSE(handle.IsRunning());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("broken routine"), std::string::npos);
}

TEST(RoutineAsync, AwaitsAnOperationUntilItIsDone) {
    struct ThreeFrames : engine::AsyncOperation {
        int steps = 0;
        void Step() override {
            SetProgress(static_cast<float>(++steps) / 3.0f);
            if (steps == 3) Finish();
        }
    };
    struct Waiter : Component {
        int resumedAt = -1;
        Routine Wait(engine::AsyncOperationPtr op) {
            co_await engine::WaitFor(op);
            resumedAt = static_cast<int>(Time().frameCount);
        }
    };
    World world;
    WorldDriver driver(world);
    auto op = std::make_shared<ThreeFrames>();
    // The world steps the operation once per frame from here on; the waiting routine merely
    // watches for its end.
    world.AddOperation(op);
    auto& waiter = world.CreateGameObject("w").AddComponent<Waiter>();
    waiter.StartRoutine(waiter.Wait(op));
    std::vector<float> progress;
    for (int i = 0; i < 4; ++i) {
        driver.Frame();
        progress.push_back(op->Progress());
    }
    // The expected values use the same float divisions as Step, so they compare equal. The fourth
    // sample stays at 1.0 because a finished operation is not stepped again, and the waiter
    // resumes in frame 3, the frame in which it finished.
    EXPECT_EQ(progress, (std::vector<float>{1.0f / 3.0f, 2.0f / 3.0f, 1.0f, 1.0f}));
    EXPECT_EQ(waiter.resumedAt, 3);
}

}  // namespace
