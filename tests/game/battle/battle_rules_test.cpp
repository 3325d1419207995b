/*
 * Pins down the battle's small rules as plain functions of their input: how the death count grows,
 * which slot a moment picks, when a character has left the location and which slot each character
 * starts in. No battle is run. LeaveWatch is the only one that keeps state between calls, so its
 * tests feed one watch a chain of moves in which each result depends on the moves before it. The
 * others are checked with tables of input and expected output.
 */
#include "game/battle/battle_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/json/json.h"
#include "game/core/factory_manager.h"
#include "game/location/location_description.h"
#include "tests/game/location/location_test_support.h"

namespace game {
namespace {

// The limit is tested on the stored value: 1000 still grows to 1001, and 1001 or anything above it
// gives 10.
TEST(DeathCount, GrowsByOneUpToAThousandAndThenStartsAgainAtTen) {
    const std::vector<std::pair<std::int32_t, std::int32_t>> cases{{0, 1}, {1, 2}, {1000, 1001}, {1001, 10}, {5000, 10}};
    for (const auto& [stored, next] : cases) EXPECT_EQ(NextDeathCount(stored), next) << stored;
}

TEST(EnterSlot, TheSameRoundedSecondPicksTheSameSlotAndAFarClockStillPicksOne) {
    // Both round to 1000, so a moment just before the second and one just after it agree.
    EXPECT_EQ(EnterSlotIndex(1000.2, 4), EnterSlotIndex(999.8, 4));
    EXPECT_EQ(EnterSlotIndex(1000.5, 4), EnterSlotIndex(1000.0, 4)) << "a half goes to the even second";
    // Times before zero and far past 32 bits must still give an index below the slot count.
    for (const double now : {0.0, 1e12, -5e11, 4.5e15}) EXPECT_LT(EnterSlotIndex(now, 4), 4u) << now;
    EXPECT_EQ(EnterSlotIndex(1000, 1), 0u);
}

// A small location with a leave margin of 10: the player leaves 10 beyond its borders, a bot 30.
LocationDescription Square() {
    // The factories are set up before the description is built from its JSON.
    FactoryManager::Init();
    return LocationDescription("square", engine::Json::ParseNode(testing::LocationJson(R"("leave_border": 10)")));
}

TEST(LeaveWatch, CrossingTheLineLeavesOnceAndOnlyAComingBackStrictlyInsideRearmsIt) {
    const auto description = Square();
    // With the margin of 10 this is 30 beyond the border. The flag true, given to the watch below,
    // selects this line.
    const float line = description.MaxBorderX() + 3 * description.LeaveBorder();
    const float border = description.MaxBorderX();
    struct Step {
        float from;
        float to;
        bool alive;
        bool leaves;
    };
    const std::vector<Step> steps{
        {0, line - 0.1f, true, false},   // not yet
        {line - 0.1f, line, true, true},  // on the line: leaves
        {line, line + 5, true, false},   // beyond, already counted
        {line + 5, border, true, false}, // on the border is not inside
        {border, line, true, false},     // so crossing again does nothing
        {line, border - 1, true, false}, // strictly inside re-arms
        {border - 1, line + 1, false, false},  // a dead one never leaves
        {line + 1, border - 1, true, false},
        {border - 1, line + 1, true, true},
    };
    LeaveWatch watch(description, true, {0, 0});
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const auto& s = steps[i];
        // One watch goes through all the steps, so their order matters: step 4 expects no leaving
        // only because step 3 stopped on the border and not inside it.
        EXPECT_EQ(watch.Moved({s.from, 0}, {s.to, 0}, s.alive), s.leaves) << "step " << i;
    }
}

TEST(LeaveWatch, ThePlayersLineIsAThirdAsFarOutAndOneSpawnedBeyondWaitsUntilItCameBack) {
    const auto description = Square();
    const float playerLine = description.MaxBorderX() + description.LeaveBorder();
    EXPECT_TRUE(CheckLeavePosition(description, playerLine, 0, false));
    EXPECT_FALSE(CheckLeavePosition(description, playerLine, 0, true));
    // The lower z side has its own line, 30 below the smallest z, and standing exactly on a line
    // counts as having left.
    EXPECT_TRUE(CheckLeavePosition(description, 0, description.MinBorderZ() - 3 * description.LeaveBorder(), true));

    LeaveWatch beyond(description, true, {200, 0});
    // Armed() is true while the watch waits for the character to come inside, and no leaving is
    // reported during that time. Reaching 0 clears it, so the next move out to 200 counts.
    EXPECT_TRUE(beyond.Armed());
    EXPECT_FALSE(beyond.Moved({200, 0}, {100, 0}, true));
    EXPECT_FALSE(beyond.Moved({100, 0}, {0, 0}, true)) << "from beyond the border into the inside";
    EXPECT_FALSE(beyond.Armed());
    EXPECT_TRUE(beyond.Moved({0, 0}, {200, 0}, true));
}

TEST(SlotAssignment, NearestFreeSlotThenTheLowestFreeOnesThenTheOrigin) {
    // Slots along x at 0, 10, 20, 30; "wolf" spawns near 30, "hare" near 0, "crow" has no point.
    const std::vector<engine::Vector2> slots{{0, 0}, {10, 0}, {20, 0}, {30, 0}};
    engine::OrderedMap<engine::Vector2> spawn;
    spawn.Set("wolf", {29, 0});
    spawn.Set("hare", {1, 0});
    using Slots = std::vector<std::optional<std::size_t>>;
    struct Case {
        std::vector<std::string> characters;
        Slots expected;
    };
    // Characters with a spawn point choose first, in list order, and the others then fill the
    // lowest free slots. In the last case the hares at 1 take slots 0 and 1, and the crows get 2
    // and 3, although the first crow stands before the second hare.
    const std::vector<Case> cases{
        {{"wolf", "wolf", "hare"}, {3, 2, 0}},                      // the second wolf takes its next nearest
        {{"crow", "wolf", "crow"}, {0, 3, 1}},                      // no spawn point: second pass in order
        {{"wolf", "wolf", "wolf", "wolf", "wolf"}, {3, 2, 1, 0, std::nullopt}},  // no slot left: origin
        {{"hare", "crow", "hare", "crow"}, {0, 2, 1, 3}},           // the leftovers skip the taken slots
    };
    for (const auto& c : cases) EXPECT_EQ(AssignSlots(c.characters, slots, spawn), c.expected);
    EXPECT_EQ(AssignSlots({"wolf", "crow"}, {}, spawn), (Slots{std::nullopt, std::nullopt})) << "no slots at all";
}

TEST(SlotAssignment, EqualDistancesKeepTheSlotsOrder) {
    // All three slots lie 5 from the wolf's point, so only their order can decide.
    const std::vector<engine::Vector2> slots{{-5, 0}, {5, 0}, {0, 5}};
    engine::OrderedMap<engine::Vector2> spawn;
    spawn.Set("wolf", {0, 0});
    EXPECT_EQ(AssignSlots({"wolf", "wolf", "wolf"}, slots, spawn),
              (std::vector<std::optional<std::size_t>>{0, 1, 2}));
}

}  // namespace
}  // namespace game
