// Three minutes of the arena's own events, from the game's content: which bots come, when, near
// the player, in which parties, and that they stand inside the playable borders.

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

TEST_P(ArenaEventsTest, ThreeMinutesBringTheDescribedBotsNearThePlayerInsideTheBordersOnTime) {
    const auto spawns = Run(180);

    // Scavengers every 15 s from 20 s, eight of them; from 110 s every 25 s a brawler with a
    // scavenger of another party; hunters by chance at 140 and 165 s; two snipers at 140 s.
    struct Kind {
        std::vector<double> due;
        float radius;  // the farthest from the player it comes
        std::set<std::string> parties;
    };
    const std::map<std::string, Kind> kinds{
        {"bot_scavenger", {{20, 35, 50, 65, 80, 95, 110, 125, 135, 160}, 6, {"scavengers", "drifters"}}},
        {"bot_brawler", {{110, 135, 160, 140, 165}, 10, {"hunters"}}},
        {"bot_gunner", {{140, 165}, 12, {"hunters"}}},
        {"bot_sniper", {{140}, 26, {}}},
    };
    const auto& area = scene.Area();
    const auto avatars = GetNode(GameContent(), "avatars");
    const auto player = scene.position->Value();
    std::map<std::string, int> counts;
    int hunters = 0;
    for (const auto& spawn : spawns) {
        SCOPED_TRACE(spawn.avatarId + " at " + std::to_string(spawn.time));
        const auto kind = kinds.find(spawn.avatarId);
        ASSERT_NE(kind, kinds.end()) << "an unexpected kind";
        EXPECT_TRUE(avatars->Contains(spawn.avatarId)) << "a kind the content does not have";
        ++counts[spawn.avatarId];
        EXPECT_TRUE(FirstFramePastAny(kind->second.due, spawn.time));
        hunters += FirstFramePastAny({140, 165}, spawn.time) && spawn.avatarId != "bot_sniper";
        EXPECT_GE(spawn.position.x, area.MinBorderX());
        EXPECT_LE(spawn.position.x, area.MaxBorderX());
        EXPECT_GE(spawn.position.z, area.MinBorderZ());
        EXPECT_LE(spawn.position.z, area.MaxBorderZ());
        EXPECT_EQ(spawn.position.y, 0.0f);
        EXPECT_EQ(spawn.rotation, 0.0f);
        const float dx = spawn.position.x - player.x, dz = spawn.position.z - player.z;
        EXPECT_LE(std::sqrt(dx * dx + dz * dz), kind->second.radius + 1e-3f) << "near the player";
        std::set<std::string> joined;
        for (const auto& party : {"scavengers", "drifters", "hunters"})
            if (std::find(log.calls.begin(), log.calls.end(), std::string("party ") + party + " " + spawn.id) != log.calls.end())
                joined.insert(party);
        EXPECT_LE(joined.size(), 1u);
        EXPECT_TRUE(std::includes(kind->second.parties.begin(), kind->second.parties.end(), joined.begin(), joined.end()));
        EXPECT_EQ(joined.empty(), kind->second.parties.empty()) << "every bot but the snipers joins a party";
    }
    EXPECT_FLOAT_EQ(area.MaxBorderX(), 100.0f);
    EXPECT_FLOAT_EQ(area.MinBorderZ(), -100.0f);
    EXPECT_LE(hunters, 2) << "at most two hunters, one per chance";
    EXPECT_EQ(counts["bot_scavenger"], 8 + 3) << "eight alone, three with a brawler";
    EXPECT_EQ(counts["bot_brawler"] + counts["bot_gunner"], 3 + hunters);
    EXPECT_EQ(counts["bot_sniper"], 2);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ArenaEventsTest, ::testing::Values(20261229, 7, 123456));

}  // namespace
}  // namespace game
