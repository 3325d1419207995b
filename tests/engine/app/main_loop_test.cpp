/*
 * Checks the order of steps within a frame, the clock's scaling and capping, frame pacing, timed
 * waits in routines, command line parsing and the setup of the runtime. In the loop and clock
 * tests time is either a fixed step or a variable that the test moves itself, so results don't
 * depend on the machine's speed. Hooks and components record what happened, and the tests compare
 * those records and the world's time values after running frames.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/frame_clock.h"
#include "engine/app/main_loop.h"
#include "engine/app/runtime.h"
#include "engine/base/errors.h"
#include "engine/platform/application.h"
#include "engine/scene/world.h"
#include "../io/temp_folder.h"

namespace {

using engine::Application;
using engine::FrameClock;
using engine::MainLoop;
using engine::World;

// Hooks and the component append to one list, so their relative order can be compared. Components
// keep a reference to it, so it is declared before the World and outlives it.
struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& line) { lines.push_back(line); }
};

// Logs a line at each stage of the frame it takes part in; with destroyNext set it also asks for
// its own destruction in LateUpdate.
struct Stepper : engine::Component {
    explicit Stepper(Journal& journal) : journal(journal) {}
    Journal& journal;
    bool destroyNext = false;

    engine::Routine Frames() {
        // The wait comes before the log line, so starting the routine logs nothing and each later
        // resume logs once.
        while (true) {
            co_await engine::NextFrame();
            journal.Add("routine");
        }
    }
    engine::Routine Ends() {
        while (true) {
            co_await engine::EndOfFrame();
            journal.Add("end-of-frame");
        }
    }

protected:
    void Start() override {
        StartRoutine(Frames());
        StartRoutine(Ends());
    }
    void Update() override { journal.Add("update"); }
    void LateUpdate() override {
        journal.Add("late-update");
        // Destruction is deferred: the object still gets its end-of-frame resume, and OnDestroy
        // runs after that.
        if (destroyNext) GetWorld().Destroy(GetGameObject());
    }
    void OnDestroy() override { journal.Add("destroy"); }
};

TEST(MainLoop, RunsTheStepsOfAFrameInOrder) {
    Journal journal;
    Application application;
    World world;
    FrameClock clock(1.0 / 30);
    MainLoop loop(world, clock, application);
    loop.SetInputHook([&] { journal.Add("input"); });
    loop.SetPhysicsHook([&] { journal.Add("physics"); });
    loop.SetRenderHook([&] { journal.Add("render"); });
    auto& stepper = world.CreateGameObject("s").AddComponent<Stepper>(journal);
    loop.RunFrame();
    // The first frame also runs Start, which launches the routines. Dropping its lines leaves the
    // second frame to show the regular order.
    journal.lines.clear();
    stepper.destroyNext = true;
    loop.RunFrame();
    // Routines waiting for the next frame resume between Update and LateUpdate. The destroy
    // requested in LateUpdate comes last, after rendering and the end-of-frame routines.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"input", "update", "routine", "late-update", "physics", "render",
                                                       "end-of-frame", "destroy"}));
}

TEST(MainLoop, HeadlessRunIsFixedStepAndEndsOnQuit) {
    Application application;
    World world;
    // Half a second is exact in binary, so the sums below have no rounding: 4 * 0.5 = 2.0.
    FrameClock clock(0.5);
    MainLoop loop(world, clock, application);
    EXPECT_EQ(loop.Run(4), 4u);
    EXPECT_DOUBLE_EQ(world.Time().time, 2.0);
    EXPECT_DOUBLE_EQ(world.Time().realtimeSinceStartup, 2.0);
    EXPECT_EQ(world.Time().frameCount, 4u);

    clock.SetTimeScale(0.5);
    // The frame count carries on from the first run, so this run covers frames 5 and 6. Quit
    // arrives inside frame 6, which is still finished and counted.
    loop.SetRenderHook([&] {
        if (world.Time().frameCount == 6) application.Quit();
    });
    // No frame limit is given here, so the Quit call ends the run, and the result counts this
    // run's frames alone.
    EXPECT_EQ(loop.Run(), 2u);
    EXPECT_DOUBLE_EQ(world.Time().deltaTime, 0.25);
    EXPECT_DOUBLE_EQ(world.Time().unscaledDeltaTime, 0.5);
    // The scale slows game time but not unscaled time: 2.0 + 2 * 0.25 = 2.5 against 2.0 + 2 * 0.5
    // = 3.0.
    EXPECT_DOUBLE_EQ(world.Time().time, 2.5);
    EXPECT_DOUBLE_EQ(world.Time().unscaledTime, 3.0);
    EXPECT_THROW(clock.SetTimeScale(-1), engine::ArgumentOutOfRangeError);
}

// Records the frame number at which each wait ends, in the order in which the waits end.
struct Timed : engine::Component {
    std::vector<std::uint64_t> resumed;
    engine::Routine Wait(double seconds) {
        co_await engine::WaitForSeconds(seconds);
        resumed.push_back(Time().frameCount);
    }
};

TEST(MainLoop, TimedWaitsAtThirtyFramesASecond) {
    Application application;
    World world;
    FrameClock clock(1.0 / 30);
    MainLoop loop(world, clock, application);
    auto& timed = world.CreateGameObject("t").AddComponent<Timed>();
    loop.Run(10);
    // Started after frame 10: two seconds are sixty frames, a zero wait one frame, however the
    // accumulated frame times round.
    timed.StartRoutine(timed.Wait(2.0));
    timed.StartRoutine(timed.Wait(0.0));
    // A wait of exactly one frame step must end on the next frame, 11, and not slip to 12 through
    // rounding.
    timed.StartRoutine(timed.Wait(1.0 / 30));
    loop.Run(100);
    // The list is in order of resuming, not starting: the two short waits end on frame 11, the two
    // second wait on 10 + 60 = 70.
    EXPECT_EQ(timed.resumed, (std::vector<std::uint64_t>{11, 11, 70}));
}

TEST(MainLoop, PacedLoopWaitsOutTheRestOfEachFrame) {
    Application application;
    application.SetTargetFrameRate(30);
    World world;
    double now = 100.0;
    FrameClock clock;
    clock.SetTimeSource([&now] { return now; });
    MainLoop loop(world, clock, application);
    std::vector<double> sleeps;
    // Sleeping has to move the variable that the clock reads, or the next frame would not see the
    // time slept.
    loop.SetSleeper([&](double seconds) {
        sleeps.push_back(seconds);
        now += seconds;
    });
    // The frame's own work takes 10 ms.
    loop.SetRenderHook([&now] { now += 0.010; });
    loop.SetPaced(true);
    loop.Run(3);
    ASSERT_EQ(sleeps.size(), 3u);
    // Each sleep is what is left of the frame: 0.0333 - 0.010, about 0.0233 seconds.
    for (double s : sleeps) EXPECT_NEAR(s, 1.0 / 30 - 0.010, 1e-9);

    sleeps.clear();
    // The target frame rate is still 30, yet without pacing the sleeper isn't called.
    loop.SetPaced(false);
    loop.Run(3);
    EXPECT_TRUE(sleeps.empty());
}

TEST(FrameClock, RealTimeFramesAreCappedAfterAStall) {
    double now = 5.0;
    FrameClock clock;
    // Time counts from the moment the source is set: the first tick reports 0.02, not 5.02.
    clock.SetTimeSource([&now] { return now; });
    now += 0.02;
    EXPECT_NEAR(clock.Tick().deltaTime, 0.02, 1e-12);
    // After a ten second stall the delta is cut to a third of a second, while the real time keeps
    // the full 0.02 + 10.
    now += 10.0;
    const auto& frame = clock.Tick();
    EXPECT_NEAR(frame.deltaTime, 1.0 / 3.0, 1e-12);
    EXPECT_NEAR(frame.realtimeSinceStartup, 10.02, 1e-9);
    EXPECT_THROW(FrameClock(0.0), engine::ArgumentOutOfRangeError);
}

TEST(RuntimeOptions, CommandLine) {
    std::vector<std::string> rest;
    // Options that the parser doesn't know go to rest instead of failing.
    const auto options = engine::RuntimeOptions::Parse(
        {"--data-dir", "/tmp/x", "--frames", "10", "--window", "--frame-time", "0", "--paced", "--other"}, &rest);
    EXPECT_EQ(options.dataDir, "/tmp/x");
    EXPECT_EQ(options.maxFrames, 10u);
    EXPECT_FALSE(options.headless);
    EXPECT_EQ(options.fixedFrameTime, 0.0);
    EXPECT_TRUE(options.paced);
    EXPECT_EQ(rest, (std::vector<std::string>{"--other"}));
    // A value that is not a number and a value that is absent are both refused.
    EXPECT_THROW(engine::RuntimeOptions::Parse({"--frames", "ten"}), engine::ArgumentOutOfRangeError);
    EXPECT_THROW(engine::RuntimeOptions::Parse({"--data-dir"}), engine::ArgumentOutOfRangeError);
}

TEST(Runtime, WiresTheServicesTogether) {
    // Both runtimes below use this folder, which is how the second one finds the first one's
    // preferences.
    TempFolder temp;
    engine::RuntimeOptions options;
    options.dataDir = temp.Path() / "data";
    options.maxFrames = 3;
    Application application;
    engine::Localization localization;
    {
        // One runtime may exist at a time: a second constructor call throws while this one lives,
        // and leaving the block clears Current.
        engine::Runtime runtime(options, application, localization);
        EXPECT_EQ(engine::Runtime::Current(), &runtime);
        EXPECT_THROW(engine::Runtime(options, application, localization), engine::InvalidOperationError);
        runtime.Preferences().SetInt("quality", 2);
        // The term is already in the caller's Localization before Run is called.
        EXPECT_TRUE(localization.HasTerm("permission_dialog_title"));
        EXPECT_EQ(runtime.Run(), 3u);
        EXPECT_EQ(runtime.GetWorld().Time().frameCount, 3u);
    }
    EXPECT_EQ(engine::Runtime::Current(), nullptr);
    engine::Runtime again(options, application, localization);
    EXPECT_EQ(again.Preferences().GetInt("quality"), 2);
}

}  // namespace
