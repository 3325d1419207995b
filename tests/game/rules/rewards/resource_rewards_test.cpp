/*
 * Checks rewards that change an entity's resources, experience, stats and states. The tests create
 * entities from a JSON description and optional saved values, award a reward to them, and read the
 * resource back through the entity's collection. Plain resource rewards use the default collection
 * and stat rewards the one named "stats", while health refills first step from the player to its
 * character. The experience tests also follow the chain from a gained amount through crossed
 * levels to the rewards of those levels, including what happens when such a reward feeds back into
 * the same resource.
 */
#include <gtest/gtest.h>

#include "engine/base/errors.h"
#include "game/core/references.h"
#include "game/core/state.h"
#include "game/core/states.h"
#include "game/rules/resources/experience_resource.h"
#include "game/rules/resources/static_resource.h"
#include "tests/game/rules/rewards/reward_test_support.h"

namespace {

using namespace rules_test;
using Strings = std::vector<std::string>;

class ResourceRewardsTest : public RewardsTest {};

// The stored value is limited by the resource, but the result repeats the configured number. From
// 8 with a maximum of 10, adding 5 stores 10 and reports 5, and setting 20 stores 10 and reports
// 20. Code that shows the result to a player is therefore not showing the real change.
TEST_F(ResourceRewardsTest, AddAndSetReportTheConfiguredAmountWhateverTheSetterMadeOfIt) {
    struct Case {
        const char* json;
        double stored;
        double reported;
    };
    for (const auto& c : {Case{R"({"type": "static_resource", "resource": "cap", "amount": 5})", 10, 5},
                          Case{R"({"type": "resource", "resource": "cap", "amount": -3})", 5, -3},
                          Case{R"({"type": "expiring_resource", "resource": "cap", "amount": 1})", 9, 1},
                          Case{R"({"type": "resource_set", "resource": "cap", "amount": 20})", 10, 20},
                          Case{R"({"type": "resource_set", "resource": "cap"})", 0, 0}}) {
        // A new entity for each case makes every one start from 8, independent of the case before
        // it.
        auto entity = MakeEntity(R"({"cap": {"type": "limited_resource", "max_amount": 10}})",
                                 R"({"cap": {"amount": 8}})");
        const auto result = Build(c.json)->Award(entity.get(), nullptr);
        EXPECT_EQ(Collection(*entity)["cap"].Amount(), c.stored) << c.json;
        const auto* record = dynamic_cast<const StaticResourceRewardResult*>(result.get());
        ASSERT_NE(record, nullptr) << c.json;
        EXPECT_EQ(record->ResourceId(), "cap");
        EXPECT_EQ(record->Amount(), c.reported) << c.json;
        // The three adding kinds share behaviour, so the type in the result is what still tells
        // them apart.
        EXPECT_EQ(record->Type(), TypeOf(Node(c.json)));
    }
}

TEST_F(ResourceRewardsTest, CounterAndCooldownKinds) {
    auto entity = MakeEntity(R"({"gold": {"type": "static_resource"}, "cooldown": {"type": "static_resource"}})",
                             R"({"gold": {"amount": 4}})");
    auto& gold = Collection(*entity)["gold"];
    auto& cooldown = Collection(*entity)["cooldown"];

    // The amount here is a nested calculation node rather than a plain number, and its fraction is
    // kept: 4 + 2.5 = 6.5.
    Build(R"({"type": "static_resource_amount", "resource": "gold", "amount": {"type": "single", "amount": 2.5}})")
        ->Award(entity.get(), nullptr);
    EXPECT_EQ(gold.Amount(), 6.5);
    Build(R"({"type": "clear_counter_static_resource", "resource": "gold"})")->Award(entity.get(), nullptr);
    EXPECT_EQ(gold.Amount(), 0);

    // The fake clock is fixed at a fractional time so that the stamp can be compared exactly:
    // 1000.5 + 30 = 1030.5, the moment the cooldown ends.
    clock->now = 1000.5;
    const auto stamp = Build(R"({"type": "cooldown_static_resource", "resource": "cooldown", "period": 30})");
    stamp->Award(entity.get(), nullptr);
    EXPECT_EQ(cooldown.Amount(), 1030.5);
    // Comparing addresses proves that Resource returns the entity's own object and not an equal
    // copy.
    EXPECT_EQ(&dynamic_cast<const CooldownStaticResourceReward&>(*stamp).Resource(entity.get()), &cooldown);
    // The stamp replaces the old value and does not add to it, so the resource goes back from
    // 1030.5 to 1000.5.
    Build(R"({"type": "cooldown_static_resource", "resource": "cooldown"})")->Award(entity.get(), nullptr);
    EXPECT_EQ(cooldown.Amount(), 1000.5) << "period 0 stamps now";

    // The amount node is required while building, unlike the plain "amount" of "resource_set",
    // which may be left out.
    EXPECT_THROW(Build(R"({"type": "static_resource_amount", "resource": "gold"})"), engine::KeyNotFoundError);
    EXPECT_THROW(Build(R"({"type": "clear_counter_static_resource", "resource": "x"})")->Award(entity.get(), nullptr),
                 engine::KeyNotFoundError);
}

// The reward's JSON names no resource; it works on the one called "energy". That resource must be
// of the recovery kind, so a plain static resource under the same name raises an InvalidCastError
// instead of being filled.
TEST_F(ResourceRewardsTest, FullEnergyFillsTheRecoveryResourceAndRefusesAnotherKind) {
    auto entity = MakeEntity(R"({"energy": {"type": "recovery_resource", "max_amount": 5, "time_recovery": 60}})",
                             R"({"energy": {"amount": 2, "ts": 1000}})");
    Build(R"({"type": "full_energy"})")->Award(entity.get(), nullptr);
    EXPECT_EQ(Collection(*entity)["energy"].Amount(), 5);

    auto wrong = MakeEntity(R"({"energy": {"type": "static_resource"}})");
    EXPECT_THROW(Build(R"({"type": "full_energy"})")->Award(wrong.get(), nullptr), engine::InvalidCastError);
}

class ExperienceRewardTest : public RewardsTest {
protected:
    // Builds a player whose level thresholds are 100, 300, 600 and 601. The first three levels log
    // their own label when awarded. The last has no reward and keeps 600 as the second-to-last
    // threshold, which is the cap on the amount. The modifier multiplies gained experience, so the
    // default of 1 leaves amounts as given.
    std::shared_ptr<Entity> MakePlayer(double experience, double modifier = 1) {
        return MakeEntity(R"({"experience": {"type": "experience", "modifier": {"type": "single", "amount": )" +
                              ToText(RawValue(modifier)) + R"(},
            "levels": [{"experience": 100, "reward": {"type": "recording", "label": "l0"}},
                       {"experience": 300, "reward": {"type": "recording", "label": "l1"}},
                       {"experience": 600, "reward": {"type": "recording", "label": "l2"}},
                       {"experience": 601}]}})",
                          R"({"experience": {"experience": )" + ToText(RawValue(experience)) + "}}");
    }
    static ExperienceResource& Experience(const Entity& entity) {
        return Collection(entity).Get<ExperienceResource>("experience");
    }
};

TEST_F(ExperienceRewardTest, CrossingSeveralLevelsAwardsEachLevelsRewardInOrder) {
    auto player = MakePlayer(50);
    std::vector<std::pair<int, int>> levelChanges;
    auto connection = Experience(*player).LevelChanged().Subscribe(
        [&](ExperienceResource&, std::int32_t oldIndex, std::int32_t newIndex) { levelChanges.emplace_back(oldIndex, newIndex); });

    // 50 + 300 = 350 passes 100 and 300 in one step, so the index goes from 0 to 2 and both level
    // rewards are given, lowest first.
    const auto result = Build(R"({"type": "experience", "amount": 300})")->Award(player.get(), nullptr);
    EXPECT_EQ(Experience(*player).Amount(), 350);
    EXPECT_EQ(Experience(*player).CurrentLevelIndex(), 2);
    EXPECT_EQ(Log(), (Strings{"award:l0", "award:l1"}));
    // Listeners get one notification for the whole jump, from 0 to 2, not one for each level
    // crossed.
    EXPECT_EQ(levelChanges, (std::vector<std::pair<int, int>>{{0, 2}}));
    EXPECT_EQ(result->Type(), "experience");

    Log().clear();
    Build(R"({"type": "experience", "amount": 10})")->Award(player.get(), nullptr);
    EXPECT_TRUE(Log().empty()) << "no threshold passed";
    // The amount stops at exactly 600, and reaching a threshold counts as passing it, so l2 is
    // still awarded.
    Build(R"({"type": "experience", "amount": 100000})")->Award(player.get(), nullptr);
    EXPECT_EQ(Experience(*player).Amount(), 600) << "capped at the second-to-last threshold";
    EXPECT_EQ(Log(), (Strings{"award:l2"}));
    connection.Disconnect();
}

// A level reward that grants experience would re-enter the level-up that is awarding it. That is
// refused both for a small direct grant and for a large one inside a composite, with an error
// naming the resource to look at.
TEST_F(ExperienceRewardTest, ALevelRewardGivingExperienceEndsInAContentErrorNamingTheResource) {
    FactoryManager::Init();
    for (const char* levelReward : {R"({"type": "experience", "amount": 5})",
                                    R"({"type": "composite", "rewards": [{"type": "experience", "amount": 500}]})"}) {
        auto player = MakeEntity(R"({"experience": {"type": "experience", "modifier": {"type": "single", "amount": 1},
            "levels": [{"experience": 10, "reward": )" + std::string(levelReward) + R"(},
                       {"experience": 20}, {"experience": 30}, {"experience": 31}]}})");
        try {
            // 15 lies between the first two thresholds, 10 and 20, so exactly the first level's
            // reward is triggered, and it leads back into the same resource.
            BuildTyped<IReward>(Node(R"({"type": "experience", "amount": 15})"))->Award(player.get(), nullptr);
            ADD_FAILURE() << levelReward << ": no error";
        } catch (const ContentError& error) {
            EXPECT_EQ(error.Table(), "resources") << levelReward;
            EXPECT_EQ(error.EntryId(), "experience") << levelReward;
        }
        // The failed level-up leaves the resource usable.
        auto& experience = Experience(*player);
        // The exception left before the new level was recorded, so the index is still 0 although
        // the gain was enough to pass the first threshold.
        EXPECT_EQ(experience.CurrentLevelIndex(), 0);
        EXPECT_NO_THROW(experience.LevelUp(player.get(), 0)) << "the guard is released after the failure";
    }
}

// The product is rounded down, not towards zero: 3 x 1.5 = 4.5 adds 4, and 3 x -0.5 = -1.5 adds
// -2, where truncation would give -1. Starting at 10 keeps the totals between 8 and 14, away from
// zero and from the first threshold at 100.
TEST_F(ExperienceRewardTest, TheAddedAmountIsTheFlooredProductWithTheModifier) {
    struct Case {
        double modifier;
        int amount;
        double added;
    };
    for (const auto& c : {Case{1.5, 3, 4}, Case{0, 50, 0}, Case{0.5, 3, 1}, Case{-0.5, 3, -2}}) {
        auto player = MakePlayer(10, c.modifier);
        Build(R"({"type": "experience", "amount": )" + std::to_string(c.amount) + "}")->Award(player.get(), nullptr);
        EXPECT_EQ(Experience(*player).Amount(), 10 + c.added) << c.modifier << " x " << c.amount;
    }
}

// A level may leave out its reward. It then gets an EmptyReward instead of a null pointer, so the
// level-up code can award each level without a check.
TEST_F(ExperienceRewardTest, ExperienceLevelsWithoutARewardBuildFromTheRealRegistry) {
    FactoryManager::Init();
    auto player = MakeEntity(R"({"experience": {"type": "experience", "modifier": {"type": "single", "amount": 1},
        "levels": [{"experience": 10}, {"experience": 20}, {"experience": 30}]}})");
    auto& experience = Experience(*player);
    for (const auto& level : experience.Levels()) {
        EXPECT_NE(std::dynamic_pointer_cast<EmptyReward>(level->Reward()), nullptr);
        EXPECT_EQ(level->Reward()->Type(), "") << "built under \"empty\" from a node without a type";
    }
    // A gain of 25 passes the thresholds 10 and 20 but not 30, which gives index 2.
    BuildTyped<IReward>(Node(R"({"type": "experience", "amount": 25})"))->Award(player.get(), nullptr);
    EXPECT_EQ(experience.CurrentLevelIndex(), 2);
}

class StatRewardsTest : public RewardsTest {
protected:
    // The health is a static resource without a maximum, so any limit seen in these tests comes
    // from the reward and not from the resource.
    std::shared_ptr<Entity> MakeCharacter(double health) {
        return MakeEntity(R"({"health": {"type": "static_resource"}})",
                          R"({"health": {"amount": )" + ToText(RawValue(health)) + "}}", "stats");
    }
    static double Health(const Entity& entity) { return Collection(entity, "stats")["health"].Amount(); }
};

// "stat" and "set_stat" clamp at 0: 5 - 8 is stored as 0, and setting -3 stores 0. "stat_by_time"
// multiplies ticks by the amount per tick without a clamp: 2 x -4 = -8 takes 5 down to -3.
TEST_F(StatRewardsTest, StatFloorsAtZeroWhileStatByTimeDoesNot) {
    struct Case {
        const char* json;
        double start;
        double expected;
    };
    const std::vector<Case> cases = {
        {R"({"type": "stat", "resource": "health", "amount": {"type": "single", "amount": -8}})", 5, 0},
        {R"({"type": "stat", "resource": "health", "amount": {"type": "single", "amount": 3}})", 5, 8},
        {R"({"type": "set_stat", "resource": "health", "amount": {"type": "single", "amount": -3}})", 5, 0},
        {R"({"type": "set_stat", "resource": "health", "amount": {"type": "single", "amount": 7}})", 5, 7},
        {R"({"type": "stat_by_time", "resource": "health", "tick_left_key": "tick_left",
             "per_tick_amount": {"type": "single", "amount": -4}})", 5, -3},
        {R"({"type": "stat_by_time", "resource": "health", "tick_left_key": "missing",
             "per_tick_amount": {"type": "single", "amount": -4}})", 5, 5},
    };
    Arguments arguments;
    arguments.AddDouble("tick_left", 2);
    for (const auto& c : cases) {
        auto character = MakeCharacter(c.start);
        const auto result = Build(c.json)->Award(character.get(), &arguments);
        EXPECT_EQ(Health(*character), c.expected) << c.json;
        EXPECT_NE(dynamic_cast<const EmptyRewardResult*>(result.get()), nullptr);
    }
}

// This kind is a pure calculation: 3 ticks x 2.5 gives 7.5 in the result, and the character's
// health stays at 5. Callers must read the amount from the result, as nothing is applied.
TEST_F(StatRewardsTest, CalcByTimeReportsTicksTimesThePerTickAmountAndChangesNothing) {
    auto character = MakeCharacter(5);
    const auto reward = Build(R"({"type": "calc_by_time", "tick_left_key": "tick_left",
        "per_tick_amount": {"type": "single", "amount": 2.5}})");
    Arguments arguments;
    arguments.AddDouble("tick_left", 3);
    const auto result = reward->Award(character.get(), &arguments);
    EXPECT_EQ(dynamic_cast<const AmountRewardResult&>(*result).Amount(), 7.5);
    EXPECT_EQ(result->Type(), "calc_by_time");
    EXPECT_EQ(Health(*character), 5);

    // An arguments object without the key yields 0 ticks and an amount of 0, unlike a null
    // pointer, which is an error.
    Arguments empty;
    EXPECT_EQ(dynamic_cast<const AmountRewardResult&>(*reward->Award(character.get(), &empty)).Amount(), 0);
}

// Both kinds build without a tick key, and the failure comes at award time when the arguments
// pointer is null. The error text is checked because it names the parameter at fault.
TEST_F(StatRewardsTest, TheByTimeKindsNeedArguments) {
    auto character = MakeCharacter(5);
    for (const char* json : {R"({"type": "calc_by_time", "per_tick_amount": {"type": "single"}})",
                             R"({"type": "stat_by_time", "resource": "health", "per_tick_amount": {"type": "single"}})"}) {
        try {
            Build(json)->Award(character.get(), nullptr);
            FAIL() << json;
        } catch (const engine::ArgumentNullError& error) {
            EXPECT_STREQ(error.what(), "arguments");
        }
    }
    EXPECT_THROW(Build(R"({"type": "stat_by_time", "resource": "health"})"), engine::KeyNotFoundError);
}

// Health is filled to the maximum plus the boost, 100 + 20 = 120, and not just to 100. The reward
// expects the player and goes through its "character" property, so awarding it directly to the
// character fails on the lookup.
TEST_F(StatRewardsTest, FullHealthFillsTheCharactersHealthToMaximumAndBoost) {
    auto player = std::make_shared<Entity>("player");
    auto character = MakeEntity(R"({"health": {"type": "limited_resource", "max_amount": 100}})",
                                R"({"health": {"amount": 10, "boost": 20}})", "stats");
    player->AddProperty("character", character);
    Build(R"({"type": "full_health"})")->Award(player.get(), nullptr);
    EXPECT_EQ(Health(*character), 120);
    EXPECT_THROW(Build(R"({"type": "full_health"})")->Award(character.get(), nullptr), engine::KeyNotFoundError);
}

TEST_F(StatRewardsTest, StateKindsSwitchTheEntitysStates) {
    Descriptions<IStateDescription> descriptions;
    descriptions.Set("hidden", BuildTyped<IStateDescription>("hidden", Node(R"({"type": "simple"})")));
    auto character = std::make_shared<Entity>("character");
    // The returned handle points at the States held by the entity, so the checks below see what
    // the rewards change.
    auto states = character->AddProperty(
        "states", std::make_shared<States>(character.get(), descriptions, std::vector<std::string>{"hidden"},
                                           RawNode::Make()));

    Build(R"({"type": "activate_state", "state": "hidden"})")->Award(character.get(), nullptr);
    EXPECT_TRUE(states->Values().At("hidden")->Activated());
    Build(R"({"type": "deactivate_state", "state": "hidden"})")->Award(character.get(), nullptr);
    EXPECT_FALSE(states->Values().At("hidden")->Activated());
    EXPECT_THROW(Build(R"({"type": "activate_state", "state": "other"})")->Award(character.get(), nullptr),
                 engine::KeyNotFoundError);
    // An entity that has no "states" property raises the same error as an unknown state id;
    // neither is skipped silently.
    Entity bare("bare");
    EXPECT_THROW(Build(R"({"type": "activate_state", "state": "hidden"})")->Award(&bare, nullptr),
                 engine::KeyNotFoundError);
}

}  // namespace
