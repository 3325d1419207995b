#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/source_tree.h"
#include "engine/io/files.h"
#include "tests/game/location/events/event_run_support.h"
#include "tests/game/location/events/event_test_support.h"
#include "tests/game/location/spawns/spawn_test_support.h"

namespace game {
namespace {

using testing::EventLog;
using testing::FirstFramePast;
using testing::LoggedLocation;
using testing::SpawnScene;

// Two minutes of a battle's events over the test arena (200 × 200 world units, x and z in
// [-100, 100]): a first wave, bandit pairs, chance wolves, one late spawn chosen at random and a
// boss whose requirement never holds. Stepped like the game, thirty frames a second.
class LocationEventRunTest : public ::testing::Test {
protected:
    LocationEventRunTest()
        : scene(engine::Files::ReadAllText(engine::SourceTree() / "tests/fixtures/location/event_arena.json")) {
        scene.position->SetValue({10, 0, -20});
        scene.EnterZone({0, 0}, 80);
    }

    std::vector<testing::EventSpawn> Run(double seconds, int framesPerSecond) {
        return testing::RunEvents(scene.Area(), scene.player, location, 20261229, seconds, framesPerSecond);
    }

    SpawnScene scene;
    EventLog log;
    std::shared_ptr<LoggedLocation> location = std::make_shared<LoggedLocation>("arena", log);
};

TEST_F(LocationEventRunTest, TwoMinutesSpawnTheDescribedCharactersInsideTheBordersOnTime) {
    const double frame = 1.0 / 30;
    const auto spawns = Run(120, 30);

    // When each kind may appear: the first frame past one of its events' due times.
    const std::map<std::string, std::vector<double>> dueTimes{
        {"bandit", {2, 30, 50, 70, 90}},
        {"wolf", {2, 15, 30, 45, 60, 62, 75, 90, 105}},
        {"boar", {62}},
    };
    const auto& area = scene.Area();
    std::map<std::string, int> counts;
    for (const auto& spawn : spawns) {
        const auto due = dueTimes.find(spawn.avatarId);
        ASSERT_NE(due, dueTimes.end()) << "an unexpected kind: " << spawn.avatarId;
        ++counts[spawn.avatarId];
        bool onTime = false;
        for (double t : due->second) onTime = onTime || FirstFramePast(t, spawn.time, frame);
        EXPECT_TRUE(onTime) << spawn.avatarId << " at " << spawn.time;
        EXPECT_GE(spawn.position.x, area.MinBorderX()) << spawn.avatarId << " at " << spawn.time;
        EXPECT_LE(spawn.position.x, area.MaxBorderX()) << spawn.avatarId << " at " << spawn.time;
        EXPECT_GE(spawn.position.z, area.MinBorderZ()) << spawn.avatarId << " at " << spawn.time;
        EXPECT_LE(spawn.position.z, area.MaxBorderZ()) << spawn.avatarId << " at " << spawn.time;
    }
    EXPECT_FLOAT_EQ(area.MaxBorderX(), 100.0f);

    // The first wave: two bandits and a wolf, shuffled onto the edge lines 5 and 10 in, facing 0.
    ASSERT_GE(spawns.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(spawns[i].avatarId, i < 2 ? "bandit" : "wolf");
        EXPECT_TRUE(FirstFramePast(2, spawns[i].time, frame)) << spawns[i].time;
        EXPECT_EQ(spawns[i].rotation, 0.0f);
        const float edge = std::max(std::abs(spawns[i].position.x), std::abs(spawns[i].position.z));
        EXPECT_TRUE(edge == 95.0f || edge == 90.0f) << edge;
    }
    EXPECT_EQ(counts["bandit"], 2 + 4 * 2) << "four pairs, then the event is exhausted";
    int late = 0;
    for (const auto& spawn : spawns) late += FirstFramePast(62, spawn.time, frame);
    EXPECT_EQ(late, 1) << "one late spawn, a boar or a wolf";
    int joined = 0, patrolling = 0;
    for (const auto& call : log.calls) {
        joined += call.rfind("party bandits bandit#", 0) == 0;
        patrolling += call.rfind("behaviour bandit#", 0) == 0 && call.ends_with(" patrol");
    }
    EXPECT_EQ(joined, 8);
    EXPECT_EQ(patrolling, 8);
    EXPECT_GE(counts["wolf"], 1);
    EXPECT_EQ(counts.count("boss"), 0u);
}

}  // namespace
}  // namespace game
