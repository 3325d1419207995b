// Two minutes of the arena's own events, from the game's content: which bots come, when, and that
// they stand inside the playable borders.

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/json/json.h"
#include "tests/game/location/arena_content_support.h"
#include "tests/game/location/events/event_run_support.h"
#include "tests/game/location/events/event_test_support.h"
#include "tests/game/location/spawns/spawn_test_support.h"

namespace game {
namespace {

using testing::EventLog;
using testing::LoggedLocation;
using testing::SpawnScene;

const RawNodePtr& GameContent() {
    static const auto content = engine::Json::ParseNode(testing::GameContentText());
    return content;
}

// The arena's record under the test location's id, beside the profile's sections.
std::string ArenaRecord() { return engine::Json::Write(GetNode(GetNode(GameContent(), "locations"), "vorx_0")); }

// The player stands near a corner of the arena inside a wide zone, so that the spawns near the
// player are pushed back inside the borders.
class ArenaEventsTest : public ::testing::TestWithParam<std::int32_t> {
protected:
    ArenaEventsTest() : scene(ArenaRecord()) {
        scene.position->SetValue({85, 0, -92});
        scene.EnterZone({0, 0}, 160);
    }

    // Stepped like the game, thirty frames a second.
    std::vector<testing::EventSpawn> Run(double seconds) {
        return testing::RunEvents(scene.Area(), scene.player, location, GetParam(), seconds, FramesPerSecond);
    }

    static bool FirstFramePast(double due, double time) { return testing::FirstFramePast(due, time, Frame); }
    static bool FirstFramePastAny(const std::vector<double>& dues, double time) {
        return std::any_of(dues.begin(), dues.end(), [&](double due) { return FirstFramePast(due, time); });
    }

    static constexpr int FramesPerSecond = 30;
    static constexpr double Frame = 1.0 / FramesPerSecond;
    SpawnScene scene;
    EventLog log;
    std::shared_ptr<LoggedLocation> location = std::make_shared<LoggedLocation>("arena", log);
};

TEST_P(ArenaEventsTest, TwoMinutesBringTheDescribedBotsInsideTheBordersOnTime) {
    const auto spawns = Run(120);

    // Scavengers from the edge at 30, 50 and 70 s; hunters by chance at 45, 75 and 105 s; two
    // snipers at 60 s; the last stand at 90 s: two gunners, or a brawler and a scavenger.
    const std::map<std::string, std::vector<double>> dueTimes{
        {"bot_scavenger", {30, 50, 70, 90}},
        {"bot_brawler", {45, 75, 90, 105}},
        {"bot_gunner", {45, 75, 90, 105}},
        {"bot_sniper", {60}},
    };
    const auto& area = scene.Area();
    const auto avatars = GetNode(GameContent(), "avatars");
    std::map<std::string, int> counts;
    int hunters = 0, lastStand = 0;
    for (const auto& spawn : spawns) {
        SCOPED_TRACE(spawn.avatarId + " at " + std::to_string(spawn.time));
        const auto due = dueTimes.find(spawn.avatarId);
        ASSERT_NE(due, dueTimes.end()) << "an unexpected kind";
        EXPECT_TRUE(avatars->Contains(spawn.avatarId)) << "a kind the content does not have";
        ++counts[spawn.avatarId];
        EXPECT_TRUE(FirstFramePastAny(due->second, spawn.time));
        hunters += FirstFramePastAny({45, 75, 105}, spawn.time);
        lastStand += FirstFramePast(90, spawn.time);
        EXPECT_GE(spawn.position.x, area.MinBorderX());
        EXPECT_LE(spawn.position.x, area.MaxBorderX());
        EXPECT_GE(spawn.position.z, area.MinBorderZ());
        EXPECT_LE(spawn.position.z, area.MaxBorderZ());
        EXPECT_EQ(spawn.position.y, 0.0f);
        EXPECT_EQ(spawn.rotation, 0.0f);
        // Every bot but the snipers joins its party.
        const std::string party = spawn.avatarId == "bot_scavenger" ? "scavengers" : "hunters";
        const bool joined = std::find(log.calls.begin(), log.calls.end(), "party " + party + " " + spawn.id) != log.calls.end();
        EXPECT_EQ(joined, spawn.avatarId != "bot_sniper");
    }
    EXPECT_FLOAT_EQ(area.MaxBorderX(), 100.0f);
    EXPECT_FLOAT_EQ(area.MinBorderZ(), -100.0f);
    EXPECT_LE(hunters, 3) << "at most three hunters, one per chance";
    EXPECT_EQ(lastStand, 2);
    EXPECT_GE(counts["bot_scavenger"], 3);
    ASSERT_EQ(counts["bot_sniper"], 2);
    // The snipers are shuffled onto the edge lines 6 and 10 in.
    for (const auto& spawn : spawns) {
        if (spawn.avatarId != "bot_sniper") continue;
        const float edge = std::max(std::abs(spawn.position.x), std::abs(spawn.position.z));
        EXPECT_TRUE(edge == 94.0f || edge == 90.0f) << edge;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, ArenaEventsTest, ::testing::Values(20261229, 7, 123456));

}  // namespace
}  // namespace game
