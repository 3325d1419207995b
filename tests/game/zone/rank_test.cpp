/*
 * Checks how a rank turns match results into points, levels, analytics events and saved text. A
 * table of cases feeds matches one after another into a fresh rank and compares its whole state
 * afterwards. A second test makes an update fail in two ways and expects nothing to have changed,
 * and a third reads the descriptions directly for their defaults. The fixture installs a recording
 * analytics service for the whole process, which Update needs in order to succeed.
 */
#include "game/zone/rank.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "engine/json/json.h"
#include "game/rules/rule_services.h"

namespace game {
namespace {

using Strings = std::vector<std::string>;

// Unlike a plain event log, each entry ends with the tracked value, so the expected strings close
// with " 1".
class RecordingAnalytics final : public IRuleAnalytics {
public:
    void CustomTrack(const std::string& category, const std::string& action, const std::string& label,
                     std::int32_t value) override {
        events.push_back(category + " " + action + " " + label + " " + std::to_string(value));
    }
    Strings events;
};

// Ten opponents; r1 steps to r2 at 150, r2 to r3 at 200, r3 is the last level.
std::shared_ptr<const IRankDescription> Ladder(const std::string& r1Next = "r2") {
    // r1Next is spliced into the text so that a test can point r1 at a level that does not exist.
    // r3 leaves out right_bp and next_rank, which read as 0 and an empty string. The cases below
    // end on 0 and on 1030 points, so min_bp and max_bp do not clamp a rank's points.
    return std::make_shared<const RankDescription>("vorx", engine::Json::ParseNode(R"({
        "start_level_id": "r1", "enemy_count": 10, "max_bp": 5, "min_bp": 1,
        "levels": {
            "r1": {"left_bp": 0, "right_bp": 150, "next_rank": ")" + r1Next + R"(",
                   "kill_modificator": 5, "place_modificator": 2},
            "r2": {"left_bp": 150, "right_bp": 200, "next_rank": "r3", "kill_modificator": 1, "place_modificator": 1},
            "r3": {"left_bp": 200, "kill_modificator": 5, "place_modificator": 2}}})"));
}

struct RankTest : ::testing::Test {
    RankTest() : analytics(std::make_shared<RecordingAnalytics>()) { RuleServices::SetAnalytics(analytics); }
    // Clears the process-wide service so that later tests do not record into this fixture's list.
    ~RankTest() override { RuleServices::SetAnalytics(nullptr); }
    std::shared_ptr<RecordingAnalytics> analytics;
};

struct Match {
    std::int32_t kills;
    std::int32_t place;
};

TEST_F(RankTest, MatchesAddPointsAndStepOneLevelAtMost) {
    // The matches of a case run in order on one rank. Points grow by kills * kill_modificator +
    // (10 - place) * place_modificator, with the modifiers of the level held before the match.
    // From 140 on r1, 20 kills in first place give 100 + 20 and so 260. That is past r2's end at
    // 200 too, yet the level moves only to r2; the next match earns 0 and still steps to r3.
    const struct {
        const char* name;
        const char* saved;
        std::vector<Match> matches;
        std::int32_t points;
        const char* level;
        Strings events;
    } cases[] = {
        {"3 kills as the winner stay below the step", R"({"battle_points": 100, "level": "r1"})",
         {{3, 0}}, 135, "r1", {"battle end 3_0 1"}},
        {"reaching the step sends the rank before the battle", R"({"battle_points": 140, "level": "r1"})",
         {{4, 2}}, 176, "r2", {"rank update r2 1", "battle end 4_2 1"}},
        {"a gain past two steps moves one level, the next match another",
         R"({"battle_points": 140, "level": "r1"})",
         {{20, 0}, {0, 10}},
         260, "r3", {"rank update r2 1", "battle end 20_0 1", "rank update r3 1", "battle end 0_10 1"}},
        {"the last level keeps counting without a step", R"({"battle_points": 1000, "level": "r3"})",
         {{2, 0}}, 1030, "r3", {"battle end 2_0 1"}},
        {"a place past the opponents costs points", R"({"battle_points": 10, "level": "r1"})",
         {{0, 12}}, 6, "r1", {"battle end 0_12 1"}},
        {"a new profile starts on the start level", "{}", {}, 0, "r1", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        analytics->events.clear();
        Rank rank(engine::Json::ParseNode(c.saved), Ladder());
        int changed = 0;
        // The handler runs inside Update and reads the rank back, so points and save node must
        // agree by the time Changed is raised. The default of -1 makes a missing key fail the
        // comparison.
        auto connection = rank.Changed.Subscribe([&] {
            ++changed;
            // The save node is current when the profile saves.
            EXPECT_EQ(GetInt(rank.Serialize(), "battle_points", -1), rank.BattlePoints());
        });
        std::shared_ptr<const IRankLevelDescription> level;
        for (const auto& match : c.matches) {
            // Returns the new total, not the gain, and hands the level after the match back
            // through the last argument.
            const std::int32_t points = rank.Update(match.kills, match.place, level);
            EXPECT_EQ(points, rank.BattlePoints());
            EXPECT_EQ(level, rank.Level());
        }
        // Changed is raised once a match, even for one that earns nothing, such as place 10
        // without kills.
        EXPECT_EQ(changed, static_cast<int>(c.matches.size()));
        EXPECT_EQ(rank.BattlePoints(), c.points);
        EXPECT_EQ(rank.Level()->Id(), c.level);
        EXPECT_EQ(analytics->events, c.events);
        // Compared as text, so key order counts too. A profile saved as "{}" is written back with
        // both keys, 0 and "r1".
        EXPECT_EQ(engine::Json::Write(rank.Serialize()),
                  R"({"battle_points":)" + std::to_string(c.points) + R"(,"level":")" + c.level + R"("})");
        connection.Disconnect();
    }
}

TEST_F(RankTest, AFaultLeavesTheRankAsItWas) {
    const auto saved = engine::Json::ParseNode(R"({"battle_points": 140, "level": "r1"})");
    // The unknown next level does not stop construction; it surfaces only when an update has to
    // step there. Here 140 + 4 * 5 + 8 * 2 = 176 passes 150 and forces the lookup.
    Rank broken(saved, Ladder("gone"));
    int changed = 0;
    auto connection = broken.Changed.Subscribe([&] { ++changed; });
    std::shared_ptr<const IRankLevelDescription> level;
    EXPECT_THROW(broken.Update(4, 2, level), engine::KeyNotFoundError);

    Rank unsent(saved, Ladder());
    // With no service installed the same match fails on sending instead, on a ladder that is
    // otherwise complete.
    RuleServices::SetAnalytics(nullptr);
    EXPECT_THROW(unsent.Update(4, 2, level), engine::InvalidOperationError);

    // Update has to do whatever can throw before it changes points, level or save node. The checks
    // after the loop add that no handler ran, no event was sent and the caller's level was not
    // written.
    for (const Rank* rank : {&broken, &unsent}) {
        EXPECT_EQ(rank->BattlePoints(), 140);
        EXPECT_EQ(rank->Level()->Id(), "r1");
        EXPECT_EQ(engine::Json::Write(rank->Serialize()), R"({"battle_points":140,"level":"r1"})");
    }
    EXPECT_EQ(changed, 0);
    EXPECT_TRUE(analytics->events.empty());
    EXPECT_EQ(level, nullptr);

    // A saved level missing from the ladder is refused at construction, unlike a missing next
    // level. Points that are not a number are refused there as well.
    EXPECT_THROW(Rank(engine::Json::ParseNode(R"({"level": "r9"})"), Ladder()), engine::KeyNotFoundError);
    EXPECT_THROW(Rank(engine::Json::ParseNode(R"({"battle_points": "many"})"), Ladder()), engine::Error);
}

TEST(RankDescriptionTest, ViewsAndDefaults) {
    const auto ladder = Ladder();
    // The limits are read through the concrete type; a reference cast throws if the ladder is of
    // another type.
    const auto& table = dynamic_cast<const RankDescription&>(*ladder);
    EXPECT_EQ(table.MaxBP(), 5);
    EXPECT_EQ(table.MinBP(), 1);
    EXPECT_EQ(ladder->Levels().At("r3")->RightBp(), 0);
    EXPECT_EQ(ladder->Levels().At("r3")->NextRank(), "");

    const RankDescriptionView view(
        "vorx", engine::Json::ParseNode(R"({"levels": {"r1": {"name": "rank_r1", "image": "UI/rank_r1"}, "r2": {}}})"));
    EXPECT_EQ(view.Levels().At("r1")->Name(), "rank_r1");
    EXPECT_EQ(view.Levels().At("r1")->Image(), "UI/rank_r1");
    EXPECT_EQ(view.Levels().At("r2")->Name(), "");
    // A missing levels table means no levels, whereas an explicit null, as in the description
    // below, throws.
    EXPECT_TRUE(RankDescriptionView("empty", RawNode::Make()).Levels().Empty());
    EXPECT_THROW(RankDescription("bad", engine::Json::ParseNode(R"({"levels": null})")), engine::NullReferenceError);
}

}  // namespace
}  // namespace game
