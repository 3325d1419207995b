/*
 * Checks how resources change with time and writes, which events they raise and what they save. An
 * entity is made from a description and an optional saved state, and time then moves in one of two
 * ways: by calling Advance with an explicit moment, or by setting the fixture's clock and calling
 * Amount, which brings recovering and expiring kinds up to date first. Saved() looks at the
 * serialized form instead, so stored timestamps can be checked too. EventLog and the shared Log()
 * collect events as text, which makes their order part of the expected result.
 */
#include <gtest/gtest.h>

#include "engine/base/errors.h"
#include "engine/base/random.h"
#include "game/rules/resources/consumable_resource.h"
#include "game/rules/resources/experience_resource.h"
#include "game/rules/resources/expiring_resource.h"
#include "game/rules/resources/recovery_resource.h"
#include "game/rules/resources/static_resource.h"
#include "tests/game/rules/support/rule_test_support.h"

namespace {

using namespace rules_test;

// Reads the stored value from the serialized form rather than through Amount(), which for a
// recovery resource would first advance it to the clock and spoil a test that drives Advance by
// hand. The fallback of -1 keeps a missing key from looking like a stored 0.
double Saved(const IResource& resource, std::string_view key) { return GetDouble(resource.Serialize(), key, -1); }

// Records the events of one resource in order.
struct EventLog {
    // The handlers capture this, so a log must stay where it was created and must not be copied or
    // moved.
    explicit EventLog(IResource& resource) {
        connections += resource.AmountChanged().Subscribe([this](IResource&, double oldAmount, double newAmount) {
            entries.push_back("amount " + ToText(RawValue(oldAmount)) + "->" + ToText(RawValue(newAmount)));
        });
        connections += resource.Changed().Subscribe([this](IResource&) { entries.push_back("changed"); });
    }
    // Disconnects before the members are destroyed, so no later event can write into a dead log.
    // In the tests a log is declared after its entity and is therefore destroyed first.
    ~EventLog() { connections.DisconnectAll(); }
    std::vector<std::string> entries;
    engine::Connections connections;
};

class ResourcesTest : public RulesTest {};

TEST_F(ResourcesTest, RecoveryRegainsWholeUnitsFromItsTimestamp) {
    auto entity = MakeEntity(R"({"energy": {"type": "recovery_resource", "max_amount": 5, "time_recovery": 60}})",
                             R"({"energy": {"amount": 2, "ts": 1000}})");
    auto& energy = Collection(*entity).Get<RecoveryResource>("energy");
    EventLog events(energy);

    // From ts 1000 to 1150 there are 150 seconds, which is two whole units of 60. The timestamp
    // moves by 120 and not to 1150, so the remaining 30 seconds still count towards the next unit.
    energy.Advance(1150);
    EXPECT_EQ(Saved(energy, "amount"), 4);
    EXPECT_EQ(Saved(energy, "ts"), 1120);
    // Only 50 seconds have passed since 1120, so nothing changes and no event is raised.
    energy.Advance(1170);
    EXPECT_EQ(Saved(energy, "amount"), 4);
    EXPECT_EQ(Saved(energy, "ts"), 1120);
    // 180 seconds would give three units, but the cap of 5 leaves room for one. On reaching the
    // cap the timestamp jumps to the current time, 1300, instead of 1180.
    energy.Advance(1300);
    EXPECT_EQ(Saved(energy, "amount"), 5);
    EXPECT_EQ(Saved(energy, "ts"), 1300);
    EXPECT_EQ(events.entries, (std::vector<std::string>{"amount 2->4", "changed", "amount 4->5", "changed"}));
}

// A full resource ignores the passing of time and leaves its old timestamp alone. The wait for the
// next unit must therefore start at the write that takes it below the maximum.
TEST_F(ResourcesTest, RecoveryAtItsMaximumKeepsTsUntilAWriteLeavesIt) {
    auto entity = MakeEntity(R"({"energy": {"type": "recovery_resource", "max_amount": 5, "time_recovery": 60}})",
                             R"({"energy": {"amount": 5, "ts": 200}})");
    auto& energy = Collection(*entity).Get<RecoveryResource>("energy");
    energy.Advance(5000);
    EXPECT_EQ(Saved(energy, "ts"), 200);

    clock->now = 5000;
    // The write stamps ts with the clock's 5000, so the lost unit returns at 5060 and not at 5059.
    // If ts had stayed at 200, the long time spent full would refill it at once.
    energy.SetAmount(4);
    EXPECT_EQ(Saved(energy, "ts"), 5000);
    energy.Advance(5059);
    EXPECT_EQ(Saved(energy, "amount"), 4);
    energy.Advance(5060);
    EXPECT_EQ(Saved(energy, "amount"), 5);
}

TEST_F(ResourcesTest, RecoveryReadAdvancesToNowAndAboveMaximumStays) {
    auto entity = MakeEntity(R"({"energy": {"type": "recovery_resource", "max_amount": 5, "time_recovery": 60}})");
    auto& energy = Collection(*entity).Get<RecoveryResource>("energy");
    EXPECT_EQ(energy.Amount(), 5) << "no saved state: full after the first advance to a real time";

    // A write may go above the maximum, and time does not pull the amount back down to it.
    energy.SetAmount(8);
    clock->now = 99999;
    EXPECT_EQ(energy.Amount(), 8);
    // The projection is capped even though the amount held is 8, so it can be lower than Amount().
    EXPECT_EQ(energy.AmountAfterTime(100), 5);
}

// Projections count from the saved ts of 1000, not from the clock: 30 seconds have already gone at
// 1030, so 90 more make 120, two units, and the amount 4.
TEST_F(ResourcesTest, RecoveryProjections) {
    auto entity = MakeEntity(R"({"energy": {"type": "recovery_resource", "max_amount": 5, "time_recovery": 60}})",
                             R"({"energy": {"amount": 2, "ts": 1000}})");
    auto& energy = Collection(*entity).Get<RecoveryResource>("energy");
    clock->now = 1030;
    EXPECT_EQ(energy.AmountAfterTime(0), 2);
    EXPECT_EQ(energy.AmountAfterTime(90), 4);
    EXPECT_EQ(energy.AmountAfterTime(10000), 5);
    // Two units are missing, so the moment is 1000 + 2 * 60 = 1120. An amount of 99 is treated as
    // 5, three units away at 1180, and an amount already held gives the current time.
    EXPECT_EQ(energy.TsAtAmount(4), 1120);
    EXPECT_EQ(energy.TsAtAmount(99), 1180) << "capped at max_amount";
    EXPECT_EQ(energy.TsAtAmount(1), 1030);
}

// For this kind "ts" is not a moment but the seconds left over from the last whole period; here 4
// seconds are carried in.
TEST_F(ResourcesTest, ConsumableWhileRunningCountsWholePeriodsAndCarriesTheRest) {
    auto entity = MakeEntity(R"({"food": {"type": "consumable_resource", "period": 10, "step": 3, "maximum": 10}})",
                             R"({"food": {"amount": 0, "ts": 4}})");
    auto& food = Collection(*entity).Get<ConsumableResource>("food");
    food.Advance(5000);
    EXPECT_EQ(Saved(food, "amount"), 0) << "not running: advancing does nothing";

    // Running starts at the clock's time, so the clock must be set first: the seconds counted
    // below start at 100.
    clock->now = 100;
    food.SetIsRunning(true);
    EventLog events(food);
    // 27 seconds plus the 4 carried make 31: three periods of 10 with 1 left over, and 3 * 3 = 9.
    // The next step has 13 + 1 = 14 seconds: one period, 4 left over, and 9 + 3 cut to the maximum
    // of 10.
    food.Advance(127);
    EXPECT_EQ(Saved(food, "ts"), 1);
    EXPECT_EQ(Saved(food, "amount"), 9);
    food.Advance(140);
    EXPECT_EQ(Saved(food, "ts"), 4);
    EXPECT_EQ(Saved(food, "amount"), 10);
    EXPECT_EQ(events.entries, (std::vector<std::string>{"amount 0->9", "changed", "amount 9->10", "changed"}));
}

// Writes are bounded at both ends, at the maximum of 10 and at 0. A limited resource, by contrast,
// has no lower bound.
TEST_F(ResourcesTest, ConsumableWritesAreClampedToItsRange) {
    auto entity = MakeEntity(R"({"food": {"type": "consumable_resource", "period": 10, "step": 3, "maximum": 10}})");
    auto& food = Collection(*entity)["food"];
    food.SetAmount(50);
    EXPECT_EQ(food.Amount(), 10);
    food.SetAmount(-2);
    EXPECT_EQ(food.Amount(), 0);
}

class ExperienceTest : public RulesTest {
protected:
    // Four levels whose rewards write "award:l0" to "award:l2" into the log; the last level has
    // none. Its threshold of 601 is not the cap: the largest amount is the last but one, 600.
    std::shared_ptr<Entity> MakeExperience(double experience) {
        return MakeEntity(R"({"experience": {"type": "experience", "modifier": {"type": "single", "amount": 1},
            "levels": [{"experience": 100, "reward": {"type": "recording", "label": "l0"}},
                       {"experience": 300, "reward": {"type": "recording", "label": "l1"}},
                       {"experience": 600, "reward": {"type": "recording", "label": "l2"}},
                       {"experience": 601}]}})",
                          R"({"experience": {"experience": )" + ToText(RawValue(experience)) + "}}");
    }
};

// A threshold counts as passed when it is reached: 100 gives index 1, 599 is still below 600 and
// gives 2, and 600 gives 3 because only 601 lies above it.
TEST_F(ExperienceTest, LevelIndexIsTheFirstThresholdAboveTheExperience) {
    const std::vector<std::pair<double, int>> cases = {{0, 0}, {99, 0}, {100, 1}, {599, 2}, {600, 3}};
    for (const auto& [experience, index] : cases) {
        auto entity = MakeExperience(experience);
        auto& resource = Collection(*entity).Get<ExperienceResource>("experience");
        EXPECT_EQ(resource.CurrentLevelIndex(), index) << "experience " << experience;
        EXPECT_EQ(resource.MaxExperienceAmount(), 600);
    }
}

// When no threshold lies above the experience, the search falls back to the last index, 3 of four
// levels and 2 of three. The second description has falling thresholds, so this must not depend on
// their order.
TEST_F(ExperienceTest, ExperienceAboveEveryThresholdGivesTheLastLevelNotMinusOne) {
    auto entity = MakeExperience(5000);
    EXPECT_EQ(Collection(*entity).Get<ExperienceResource>("experience").CurrentLevelIndex(), 3);

    auto falling = MakeEntity(R"({"experience": {"type": "experience", "modifier": {"type": "single"},
        "levels": [{"experience": 100}, {"experience": 50}, {"experience": 10}]}})",
                              R"({"experience": {"experience": 200}})");
    EXPECT_EQ(Collection(*falling).Get<ExperienceResource>("experience").CurrentLevelIndex(), 2);
}

// Writing experience and raising the level are separate steps. 900 is cut to 600; CountLevelIndex
// then reports 3, the level this amount has earned, while CurrentLevelIndex stays at 0 until
// LevelUp is called. The second write is cut to the same 600 and raises nothing.
TEST_F(ExperienceTest, WritesAreCappedAndDoNotMoveTheLevel) {
    auto entity = MakeExperience(0);
    auto& resource = Collection(*entity).Get<ExperienceResource>("experience");
    EventLog events(resource);
    resource.SetAmount(900);
    EXPECT_EQ(resource.Amount(), 600);
    resource.SetAmount(900);
    EXPECT_EQ(resource.CurrentLevelIndex(), 0);
    EXPECT_EQ(resource.CountLevelIndex(), 3);
    EXPECT_EQ(events.entries, (std::vector<std::string>{"amount 0->600", "changed"}));
}

// Going from index 0 to 2 awards the levels being left, l0 and l1, but not l2. Rewards and
// handlers write to one log, which fixes the order: awards first, then the level event, then the
// general one.
TEST_F(ExperienceTest, LevelUpAwardsEachPassedLevelInOrderThenRaises) {
    auto entity = MakeExperience(0);
    auto& resource = Collection(*entity).Get<ExperienceResource>("experience");
    engine::Connections connections;
    connections += resource.LevelChanged().Subscribe([](ExperienceResource&, std::int32_t oldIndex, std::int32_t newIndex) {
        Log().push_back("level " + std::to_string(oldIndex) + "->" + std::to_string(newIndex));
    });
    connections += resource.Changed().Subscribe([](IResource&) { Log().push_back("changed"); });

    resource.LevelUp(entity.get(), 2);
    EXPECT_EQ(Log(), (std::vector<std::string>{"award:l0", "award:l1", "level 0->2", "changed"}));
    EXPECT_EQ(resource.CurrentLevelIndex(), 2);
    // With four levels the highest index is 3, so 4 is refused.
    EXPECT_THROW(resource.LevelUp(entity.get(), 4), engine::ArgumentOutOfRangeError);
    connections.DisconnectAll();
}

// Two levels are given in the first case so that only the missing modifier is at fault. A single
// level is refused because the cap is taken from the last but one.
TEST_F(ExperienceTest, BadDescriptionsFail) {
    EXPECT_THROW(MakeEntity(R"({"experience": {"type": "experience", "levels": [{}, {}]}})"), engine::KeyNotFoundError);
    EXPECT_THROW(MakeEntity(R"({"experience": {"type": "experience", "modifier": {"type": "single"},
        "levels": [{}]}})"), engine::ArgumentOutOfRangeError);
}

// Periods are fixed slices counted from "begin", so an amount written half a second before 86400
// is lost at that boundary.
TEST_F(ResourcesTest, ExpiringResetsAtThePeriodBoundaryEvenFromZero) {
    auto entity = MakeEntity(R"({"daily": {"type": "expiring_resource", "begin": 0, "period": 86400}})");
    auto& daily = Collection(*entity)["daily"];
    clock->now = 86399.5;
    daily.SetAmount(5);
    // The log starts after the write, so it holds only the resets.
    EventLog events(daily);
    EXPECT_EQ(daily.Amount(), 5);
    clock->now = 86400;
    EXPECT_EQ(daily.Amount(), 0);
    EXPECT_EQ(Saved(daily, "ts"), 86400);
    // 172799 still belongs to the period that began at 86400. At 172800 a reset happens again and
    // raises its events although the amount goes from 0 to 0, so listeners must be ready for an
    // unchanged value.
    clock->now = 172799;
    EXPECT_EQ(daily.Amount(), 0);
    clock->now = 172800;
    EXPECT_EQ(daily.Amount(), 0);
    EXPECT_EQ(events.entries, (std::vector<std::string>{"amount 5->0", "changed", "amount 0->0", "changed"}));
}

// Here the period runs from the last write and not from fixed boundaries. A write at 1000 lasts
// until 4600, with 4600 itself already expired.
TEST_F(ResourcesTest, ExpiringForTimeRestartsItsPeriodOnEveryWrite) {
    auto entity = MakeEntity(R"({"boost": {"type": "expiring_resource_for_time", "period": 3600}})");
    auto& boost = Collection(*entity).Get<ExpiringResourceForTime>("boost");
    clock->now = 1000;
    boost.SetAmount(7);
    clock->now = 4599;
    EXPECT_EQ(boost.TimeForEnd(), 1);
    EXPECT_EQ(boost.Amount(), 7);
    clock->now = 4600;
    EXPECT_EQ(boost.Amount(), 0);

    clock->now = 1000;
    boost.SetAmount(7);
    // Writing again at 4000, before the end at 4600, moves the end to 7600; the earlier write no
    // longer matters.
    clock->now = 4000;
    boost.SetAmount(8);
    clock->now = 7599;
    EXPECT_EQ(boost.Amount(), 8);
    clock->now = 7600;
    EXPECT_EQ(boost.Amount(), 0);
}

// "init" draws a value only when nothing was saved. A saved 7 must win, or the identity would
// change on each load.
TEST_F(ResourcesTest, StaticInitDrawsOnceAndKeepsASavedIdentity) {
    engine::ScopedRandomScript script;
    script.Script().PushInt(424242);
    auto drawn = MakeEntity(R"({"uid": {"type": "static_resource", "init": true}})");
    EXPECT_EQ(Collection(*drawn)["uid"].Amount(), 424242);
    // The script is empty now, so a second draw would fail.
    auto saved = MakeEntity(R"({"uid": {"type": "static_resource", "init": true}})", R"({"uid": {"amount": 7}})");
    EXPECT_EQ(Collection(*saved)["uid"].Amount(), 7);
}

// The upper bound is 100 + 20 = 120, so 130 is cut to 120. There is no lower bound, and -5 is
// stored as it is.
TEST_F(ResourcesTest, LimitedCapsAtMaximumPlusBoostWithNoFloor) {
    auto entity = MakeEntity(R"({"health": {"type": "limited_resource", "max_amount": 100}})",
                             R"({"health": {"boost": 20}})");
    auto& health = Collection(*entity).Get<LimitedResource>("health");
    health.SetAmount(130);
    EXPECT_EQ(health.Amount(), 120);
    health.SetAmount(-5);
    EXPECT_EQ(health.Amount(), -5);

    // Brings the amount to the full 120 before the handlers are connected, so that this write does
    // not appear in the log.
    health.SetAmount(120);
    engine::Connections connections;
    connections += health.BoostChanged().Subscribe([](IResource&, double o, double n) {
        Log().push_back("boost " + ToText(RawValue(o)) + "->" + ToText(RawValue(n)));
    });
    connections += health.Changed().Subscribe([](IResource&) { Log().push_back("changed"); });
    // Without the boost the bound falls to 100, but it applies only to later writes, so the amount
    // stays at 120. The boost event comes before the general one.
    health.SetBoostAmount(0);
    EXPECT_EQ(Log(), (std::vector<std::string>{"boost 20->0", "changed"}));
    EXPECT_EQ(health.Amount(), 120) << "a falling boost does not re-bound the amount";
    connections.DisconnectAll();
}

// Which writes raise: a write of the value already held, for each kind.
struct RaiseCase {
    const char* name;
    const char* description;
    // The saved state has to hold the same number as value, or the first write of the test would
    // be a real change.
    const char* init;
    double value;
    bool raises;
};

void PrintTo(const RaiseCase& c, std::ostream* os) { *os << c.name; }

class ResourceRaiseTest : public RulesTest, public ::testing::WithParamInterface<RaiseCase> {};

TEST_P(ResourceRaiseTest, WriteOfTheSameValue) {
    const auto& param = GetParam();
    // Matches the "ts" of 500 in the time-based cases, so that no recovery or expiry falls between
    // loading and writing.
    clock->now = 500;
    auto entity = MakeEntity(std::string(R"({"r": )") + param.description + "}", std::string(R"({"r": )") + param.init + "}");
    auto& collection = Collection(*entity);
    auto& resource = collection["r"];
    EventLog events(resource);
    auto connection = collection.Changed().Subscribe(
        [&](IResourceCollection&, IResource& changed) { events.entries.push_back("collection " + changed.Id()); });

    resource.SetAmount(param.value);
    const auto same = ToText(RawValue(param.value));
    // The collection subscribed first, so its event precedes this log's "changed"; it always follows
    // the amount event.
    const std::vector<std::string> raised = {"amount " + same + "->" + same, "collection r", "changed"};
    EXPECT_EQ(events.entries, param.raises ? raised : std::vector<std::string>{});

    events.entries.clear();
    // The contrast to the first write: a real change raises the amount, collection and general
    // events for the silent kinds too.
    resource.SetAmount(param.value - 1);
    EXPECT_EQ(events.entries.size(), 3u) << "a changing write raises for every kind";
    connection.Disconnect();
}

// Recovery, consumable and experience resources stay silent when a write leaves the value as it
// was; static, limited and both expiring kinds raise anyway. The amount of 3 is below the limits
// used here, so no case is decided by clamping.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ResourceRaiseTest,
    ::testing::Values(
        RaiseCase{"static", R"({"type": "static_resource"})", R"({"amount": 3})", 3, true},
        RaiseCase{"limited", R"({"type": "limited_resource", "max_amount": 10})", R"({"amount": 3})", 3, true},
        RaiseCase{"recovery", R"({"type": "recovery_resource", "max_amount": 10, "time_recovery": 60})",
                  R"({"amount": 3, "ts": 500})", 3, false},
        RaiseCase{"consumable", R"({"type": "consumable_resource", "period": 10, "step": 1, "maximum": 10})",
                  R"({"amount": 3})", 3, false},
        RaiseCase{"experience",
                  R"({"type": "experience", "modifier": {"type": "single"}, "levels": [{"experience": 10}, {"experience": 20}]})",
                  R"({"experience": 3})", 3, false},
        RaiseCase{"expiring", R"({"type": "expiring_resource", "period": 86400})", R"({"amount": 3, "ts": 500})", 3, true},
        RaiseCase{"expiring_for_time", R"({"type": "expiring_resource_for_time", "period": 60})",
                  R"({"amount": 3, "ts": 500})", 3, true}),
    [](const auto& info) { return std::string(info.param.name); });

// These values are used as divisors when time is split into periods, so zero and negative ones are
// refused when the resource is built and not at the first advance.
TEST_F(ResourcesTest, NonPositiveDivisorsAreRejectedNamingResourceAndKey) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"type": "recovery_resource", "max_amount": 5, "time_recovery": 0})", "time_recovery"},
        {R"({"type": "recovery_resource", "max_amount": 5, "time_recovery": -60})", "time_recovery"},
        {R"({"type": "consumable_resource", "period": 0, "step": 1, "maximum": 5})", "period"},
        {R"({"type": "expiring_resource", "period": 0})", "period"},
        {R"({"type": "expiring_resource", "period": -1})", "period"},
    };
    for (const auto& [description, key] : cases) {
        // A try block is used instead of EXPECT_THROW because the message is examined: it must
        // name both the resource and the key, in quotes. An exception of another type escapes and
        // fails the test.
        try {
            MakeEntity(R"({"gold_box": )" + description + "}");
            ADD_FAILURE() << description << " was accepted";
        } catch (const engine::FormatError& error) {
            EXPECT_NE(std::string(error.what()).find("\"gold_box\""), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find("\"" + key + "\""), std::string::npos) << error.what();
        }
    }
}

TEST_F(ResourcesTest, CollectionBuildsInOrderAndRoundTripsItsSave) {
    auto entity = MakeEntity(R"({"gold": {"type": "static_resource"},
        "energy": {"type": "recovery_resource", "max_amount": 5, "time_recovery": 60},
        "health": {"type": "limited_resource", "max_amount": 100}})",
                             R"({"gold": {"amount": 12}, "energy": {"amount": 1, "ts": 990}})");
    auto& collection = static_cast<ResourceCollection&>(Collection(*entity));
    std::vector<std::string> ids;
    // Iteration follows the order of the description, not an alphabetical one, which would put
    // "energy" first.
    for (const auto& [id, resource] : collection.Resources()) ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<std::string>{"gold", "energy", "health"}));

    collection["health"].SetAmount(40);
    // The save is compared as text, so the rebuilt collection must reproduce the same keys in the
    // same order as well as the same values.
    const auto saved = engine::Json::Write(collection.Serialize());
    auto rebuilt = MakeEntity(R"({"gold": {"type": "static_resource"},
        "energy": {"type": "recovery_resource", "max_amount": 5, "time_recovery": 60},
        "health": {"type": "limited_resource", "max_amount": 100}})", saved);
    EXPECT_EQ(engine::Json::Write(static_cast<ResourceCollection&>(Collection(*rebuilt)).Serialize()), saved);
    EXPECT_EQ(Collection(*rebuilt)["health"].Amount(), 40);
}

// The description lists "energy" first, yet "food" must report first: the order of advancing
// follows the kind and not the description.
TEST_F(ResourcesTest, CollectionAdvancesConsumablesBeforeRecoveries) {
    auto entity = MakeEntity(R"({"energy": {"type": "recovery_resource", "max_amount": 5, "time_recovery": 60},
        "food": {"type": "consumable_resource", "period": 10, "step": 1, "maximum": 10}})",
                             R"({"energy": {"amount": 0, "ts": 1000}})");
    auto& collection = static_cast<ResourceCollection&>(Collection(*entity));
    // A consumable that is not running ignores Advance and would leave no entry.
    collection.Get<ConsumableResource>("food").SetIsRunning(true);
    auto connection = collection.Changed().Subscribe(
        [](IResourceCollection&, IResource& changed) { Log().push_back(changed.Id()); });
    // The energy gains one unit, as 100 seconds hold one whole 60, so both resources have a change
    // to report.
    collection.Advance(1100);
    EXPECT_EQ(Log(), (std::vector<std::string>{"food", "energy"}));
    connection.Disconnect();
}

// A wrong id is a missing key, while an existing id asked for as another kind is a cast error. The
// last two fail while building: an entry that is not an object, and an unknown type name.
TEST_F(ResourcesTest, LookupFailures) {
    auto entity = MakeEntity(R"({"gold": {"type": "static_resource"}})");
    EXPECT_THROW(Collection(*entity)["silver"], engine::KeyNotFoundError);
    EXPECT_THROW(Collection(*entity).Get<LimitedResource>("gold"), engine::InvalidCastError);
    EXPECT_THROW(MakeEntity(R"({"gold": 5})"), engine::InvalidCastError);
    EXPECT_THROW(MakeEntity(R"({"gold": {"type": "golden"}})"), engine::KeyNotFoundError);
}

}  // namespace
