/*
 * Checks the movement actions against hand-worked numbers: the fixture tests place characters,
 * build an action, feed it exact time steps through Update and compare position, speed, heading
 * and completion count. Path queries go to the fixture's paths object, which counts them, records
 * their goal and can be told to fail, land off target or return a fixed path. Random draws have to
 * be queued before the action that takes them is built. The last test leaves the fixture aside and
 * runs the path query on a real mesh.
 */
#include "game/characters/actions/follow_actions.h"

#include <cmath>

#include <gtest/gtest.h>

#include "tests/game/characters/actions/attack_fixture.h"

namespace attack_test {
namespace {

class FollowTest : public ::testing::Test, public AttackWorld {
protected:
    template <class A>
    std::shared_ptr<A> Follow(CharacterModel& follower, CharacterModel& target, float speedModifier = 1) {
        // The last argument tells the action whether the follower is the player's character,
        // decided by comparing addresses with hero.
        auto action = std::make_shared<A>(follower, &target, speedModifier, &follower == hero.get());
        // Init comes before the subscription, so only completions raised after it are counted. The
        // count adds up over the actions of one test, which is why tests that build several reset
        // it.
        action->Init();
        action->SubscribeCompleted([this](IEntityAction&) { ++completions; });
        return action;
    }

    engine::ScopedRandomScript script;
    int completions = 0;
};

TEST_F(FollowTest, ASmoothStartRisesToFullSpeedOverItsTime) {
    StatOf(*hero, "smooth_start_movement_time").SetAmount(0.5);
    auto bot = Bot("bot", {0, 0, 20});
    const auto action = Follow<FollowAction>(*hero, *bot);
    // 0.1 s of a 0.5 s start is a factor of 0.2, so the speed is 0.2 * 4 = 0.8 and the step covers
    // 0.08. The next 0.4 s completes the start at speed 4 and adds 1.6, giving 1.68.
    action->Update(0.1);
    EXPECT_FLOAT_EQ(hero->CurrentSpeed(), 0.8f);  // 20 % of 4
    EXPECT_NEAR(hero->Position().z, 0.08f, 1e-6f);
    action->Update(0.4);
    EXPECT_FLOAT_EQ(hero->CurrentSpeed(), 4.0f);
    EXPECT_TRUE(action->SmoothMovementStarted);
    EXPECT_NEAR(hero->Position().z, 1.68f, 1e-5f);
    EXPECT_FLOAT_EQ(hero->Rotation().y, 0);
    EXPECT_EQ(completions, 0);

    // The slowed player's factor is capped by its speed modifier from the start.
    hero->SetPosition({0, 0, 0}, false);
    const auto slowed = Follow<FollowAction>(*hero, *bot, 0.5f);
    // 0.4 / 0.5 would give a factor of 0.8, but the modifier caps it at 0.5, hence 0.5 * 4 = 2.
    slowed->Update(0.4);
    EXPECT_FLOAT_EQ(hero->CurrentSpeed(), 2.0f);
}

TEST_F(FollowTest, ABotWithinReachFollowsWithNoOffsetAndArrivesOnItsFirstStep) {
    auto bot = Bot("bot", {0, 0, 0});
    hero->SetPosition({0, 0, 1}, false);
    int followsStarted = 0;
    bot->OnStartFollow().Subscribe([&] { ++followsStarted; });
    const auto action = Follow<FollowAction>(*bot, *hero);
    EXPECT_EQ(action->DirectionOffset, Vector3(0.0f));
    EXPECT_EQ(followsStarted, 1);
    // The bot moves 0.2 and is still 0.8 from the hero when the action completes: arrival is
    // judged by reach, not by standing on the end of the path.
    action->Update(0.1);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(action->Followed);
    EXPECT_NEAR(bot->Position().z, 0.2f, 1e-6f);
}

TEST_F(FollowTest, ABotFarAwayApproachesFromARandomSideAtNineTenthsOfItsReach) {
    // The drawn integer counts steps of five degrees: 11 gives 55 and 59 gives 295. The radius
    // 1.35 is 0.9 * 1.5, so draw 11 yields an offset of about (1.106, 0, 0.774).
    const struct {
        std::int32_t draw, angle;
    } cases[] = {{11, 55}, {59, 295}};
    for (const auto& c : cases) {
        auto bot = Bot("bot", {0, 0, 0});
        hero->SetPosition({0, 0, 20}, false);
        // The offset is fixed while the action is being set up, before the first Update, so the
        // draw must already be in the queue here.
        script.Script().PushInt(c.draw);
        const auto action = Follow<FollowAction>(*bot, *hero);
        const float radians = static_cast<float>(c.angle) * 0.017453292f;
        const Vector3 expected(std::sin(radians) * 1.35f, 0, std::cos(radians) * 1.35f);
        EXPECT_NEAR(action->DirectionOffset.x, expected.x, 1e-5f) << c.angle;
        EXPECT_NEAR(action->DirectionOffset.z, expected.z, 1e-5f) << c.angle;
        action->Update(0.1);
        // The query aims at the target's position plus the offset, not at the target itself; with
        // the hero at z 20 and draw 11 that is about z 20.774.
        EXPECT_NEAR(paths->lastTo.x, expected.x, 1e-5f);
        EXPECT_NEAR(paths->lastTo.z, 20 + expected.z, 1e-5f);
        EXPECT_EQ(paths->lastTo.y, 0);
    }
}

TEST_F(FollowTest, AFollowWithoutAUsablePathEndsNotFollowed) {
    auto bot = Bot("bot", {0, 0, 1});
    // The landing cases pin the tolerance from both sides: an end 0.5 from the goal is still
    // usable, one 0.6 away ends the follow. Ending this way raises completion but leaves Followed
    // false, which is how a caller tells it from an arrival.
    const struct {
        const char* name;
        bool fails;
        Vector3 landingError;
        std::optional<std::vector<Vector3>> fixed;
        bool ends;
    } cases[] = {
        {"no path", true, Vector3(0.0f), std::nullopt, true},
        // Even within reach: planning comes first.
        {"a single corner", false, Vector3(0.0f), std::vector<Vector3>{{0, 0, 1}}, true},
        {"landing 0.6 off", false, Vector3(0.6f, 0, 0), std::nullopt, true},
        {"landing 0.5 off", false, Vector3(0, 0, 0.5f), std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The usable case walks the hero away from its start, so the position is set again for
        // every case.
        hero->SetPosition({0, 0, -20}, false);
        paths->fails = c.fails;
        paths->landingError = c.landingError;
        paths->fixed = c.fixed;
        completions = 0;
        const auto action = Follow<FollowAction>(*hero, *bot);
        action->Update(0.1);
        EXPECT_EQ(completions, c.ends ? 1 : 0);
        EXPECT_FALSE(action->Followed);
    }
}

TEST_F(FollowTest, PlanningRunsEveryTenthOfASecondAndKeepsTheRemainder) {
    auto bot = Bot("bot", {0, 0, 50});
    const auto action = Follow<FollowAction>(*hero, *bot);
    // The timer starts a full period in, so the first Update plans at once instead of idling for a
    // tenth of a second.
    EXPECT_EQ(action->ElapsedTime, static_cast<double>(0.1f));
    std::vector<int> queries;
    // Traced: 0.1 + 0.25 = 0.35 plans and keeps 0.05; 0.09 does not plan; 0.11 plans and keeps
    // 0.01; the last step leaves 0.06. Whole periods are dropped together, since keeping 0.25
    // after the first step would make the second one plan too.
    for (double dt : {0.25, 0.04, 0.02, 0.05}) {
        action->Update(dt);
        queries.push_back(paths->queries);
    }
    EXPECT_EQ(queries, (std::vector<int>{1, 1, 2, 2}));
    EXPECT_NEAR(action->ElapsedTime, 0.06, 1e-6);
    // A fresh path is walked from its second corner, the first being where the follower already
    // stands.
    EXPECT_EQ(action->NextWaypointIndex, 1);
}

TEST_F(FollowTest, AStraightFollowNeedsNoMeshAndHoldsWhilePaused) {
    paths->fails = true;
    auto bot = Bot("bot", {0, 0, 10});
    const auto action = Follow<StraightFollowAction>(*hero, *bot);
    action->Update(0.25);
    EXPECT_EQ(paths->queries, 0);
    EXPECT_FLOAT_EQ(hero->Position().z, 1.0f);
    action->Pause();
    // A speed set from outside during the pause must survive the next Update: a paused action
    // touches neither position nor speed. After Resume the action applies its own speed of 4
    // again, so 0.25 s covers 1.
    hero->ChangeSpeed(3);
    action->Update(0.25);
    EXPECT_FLOAT_EQ(hero->Position().z, 1.0f);
    EXPECT_FLOAT_EQ(hero->CurrentSpeed(), 3.0f);
    action->Resume();
    action->Update(0.25);
    EXPECT_FLOAT_EQ(hero->Position().z, 2.0f);
}

TEST_F(FollowTest, ASimpleFollowArrivesOnlyAtTheEndOfItsPathAndAnnouncesNothing) {
    auto bot = Bot("bot", {0, 0, 0});
    hero->SetPosition({0, 0, 1}, false);
    int followsStarted = 0;
    bot->OnStartFollow().Subscribe([&] { ++followsStarted; });
    const auto action = Follow<SimpleFollowAction>(*bot, *hero);
    // At 2 units per second this step ends half way, 0.5 from the hero. A FollowAction would
    // already count that as arrival; this one goes on to the exact end point.
    action->Update(0.25);
    EXPECT_EQ(completions, 0);
    action->Update(0.25);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(action->Followed);
    EXPECT_EQ(bot->Position(), Vector3(0, 0, 1));
    EXPECT_EQ(followsStarted, 0);
    EXPECT_EQ(action->Type(), "simple_follow");
}

TEST_F(FollowTest, APathWalkTurnsAtEachWaypointAndEndsOnTheLast) {
    hero->SetPosition({0, 0, 0}, false);
    // The odd starting heading makes the first turn to 0 visible.
    hero->SetRotation({0, 45, 0});
    auto walk = std::make_shared<MovePathAction>(*hero, std::vector<Vector3>{{0, 0, 0}, {0, 0, 1}, {1, 0, 1}}, 1.0f);
    walk->Init();
    walk->SubscribeCompleted([this](IEntityAction&) { ++completions; });
    // The first waypoint is the starting point, so this step only uses it up and turns to the next
    // one. The time left in the step is not spent on walking.
    walk->Update(0.1);
    EXPECT_EQ(hero->Position(), Vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(hero->Rotation().y, 0);
    walk->Update(0.125);  // half way to the second waypoint: the heading holds
    EXPECT_FLOAT_EQ(hero->Rotation().y, 0);
    walk->Update(0.125);
    EXPECT_EQ(hero->Position(), Vector3(0, 0, 1));
    EXPECT_FLOAT_EQ(hero->Rotation().y, 90);
    EXPECT_EQ(completions, 0);
    walk->Update(0.25);
    EXPECT_EQ(hero->Position(), Vector3(1, 0, 1));
    EXPECT_EQ(completions, 1);

    // An empty walk ends at once.
    completions = 0;
    auto empty = std::make_shared<MovePathAction>(*hero, std::vector<Vector3>{}, 1.0f);
    empty->SubscribeCompleted([this](IEntityAction&) { ++completions; });
    // Update alone completes it, without Init.
    empty->Update(0.1);
    EXPECT_EQ(completions, 1);
}

// The query over a real mesh: round a wall, and refused when it lands short of an enclosed goal.
TEST(NavigationPathsTest, ThePathQueryGoesRoundAWallAndRefusesAPathThatLandsShort) {
    NavScene scene;
    scene.Box({0, -0.5f, 0}, {30, 1, 30});
    scene.Box({0, 1, 0}, {2, 2, 8});
    // These four boxes form a closed ring around (9, 0, 9), so no path can end at the second
    // query's goal.
    for (const auto& [position, size] : {std::pair{Vector3(9, 1, 11), Vector3(5, 2, 1)},
                                         {Vector3(9, 1, 7), Vector3(5, 2, 1)}, {Vector3(11, 1, 9), Vector3(1, 2, 5)},
                                         {Vector3(7, 1, 9), Vector3(1, 2, 5)}})
        scene.Box(position, size);
    scene.BuildMesh(0.2f, 32);

    const auto path = FindPath({-6, 0, 0}, {6, 0, 0});
    ASSERT_TRUE(path);
    ASSERT_GE(path->size(), 3u);
    float widest = 0;
    for (const auto& corner : *path) widest = std::max(widest, std::abs(corner.z));
    // The wall reaches to z = 4 on either side; the extra 0.4 shows that the path keeps clear of
    // its corner.
    EXPECT_GE(widest, 4.4f);
    EXPECT_FALSE(FindPath({-6, 0, -6}, {9, 0, 9}));
    // The path service is set through a static call and would outlive this scene, so it is cleared
    // here.
    ActionServices::SetPaths(nullptr);
}

}  // namespace
}  // namespace attack_test
