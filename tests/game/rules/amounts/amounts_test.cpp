/*
 * Builds amounts from JSON content and checks the number each kind generates or the error it
 * raises. Most tests go through the two static helpers of the fixture: one parses the text and
 * builds the amount, the other also generates once with an optional entity and argument bag. Kinds
 * that depend on time read the fixture's clock. Range kinds draw from the source installed in
 * engine::Random, while random_weight instances are seeded through ReseedInstances, so tests that
 * need repeatable draws set one or the other first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/base/errors.h"
#include "engine/base/random.h"
#include "game/rules/amounts/random_weight_amount.h"
#include "game/rules/gameplay_seed.h"
#include "game/rules/arguments.h"
#include "tests/game/rules/support/rule_test_support.h"

namespace {

using namespace rules_test;

class AmountsTest : public RulesTest {
protected:
    static std::shared_ptr<IAmount> Build(std::string_view json) { return BuildTyped<IAmount>(Node(json)); }
    // Builds a fresh amount at every call, so nothing an amount keeps between draws carries over.
    // Tests about sequences call Build and hold on to the object.
    static double Generate(std::string_view json, const IEntity* entity = nullptr,
                           const IArguments* arguments = nullptr) {
        return Build(json)->Generate(entity, arguments);
    }
};

// Remembers the bounds of integer draws and answers with the upper bound minus one.
class BoundsSource final : public engine::RandomSource {
public:
    void InitState(std::int32_t) override {}
    float Value() override { return 0.0f; }
    float Range(float min, float) override { return min; }
    // This is the highest number a draw with an exclusive upper bound can give. A range of 1 to 6
    // that passed its maximum unchanged would get 5 here.
    std::int32_t Range(std::int32_t min, std::int32_t max) override {
        bounds.emplace_back(min, max);
        return max - 1;
    }
    engine::Vector2 InsideUnitCircle() override { return {}; }
    std::vector<std::pair<std::int32_t, std::int32_t>> bounds;
};

TEST_F(AmountsTest, PlainArithmetic) {
    EXPECT_EQ(Generate(R"({"type": "single", "amount": 2.5})"), 2.5);
    // A sum without "amounts" is an empty sum, not a content error.
    EXPECT_EQ(Generate(R"({"type": "sum"})"), 0);
    EXPECT_EQ(Generate(R"({"type": "sum", "amounts": [{"type": "single", "amount": 1.5}, {"type": "single", "amount": 2}]})"),
              3.5);
    EXPECT_EQ(Generate(R"({"type": "mult", "first": {"type": "single", "amount": 3}, "second": {"type": "single", "amount": -2}})"),
              -6);
    EXPECT_EQ(Generate(R"({"type": "ts_now"})"), 1000);
    // The missing "second" is what fails; a "single" without "amount" builds. The error comes
    // while building, before anything is generated.
    EXPECT_THROW(Build(R"({"type": "mult", "first": {"type": "single"}})"), engine::KeyNotFoundError);
    EXPECT_THROW(Build(R"({"type": "sum", "amounts": [{"type": "nothing"}]})"), engine::KeyNotFoundError);
}

TEST_F(AmountsTest, FirstEnterGivesTheFirstLaunchTimeOfTheProfile) {
    FakeProfile profile(5000);
    clock->now = 9000;
    EXPECT_EQ(Generate(R"({"type": "first_enter_elapsed_time"})", &profile), 5000) << "the time itself, not the time since";
    // 9000 + (-1 * 5000) = 4000: content gets the elapsed time by subtracting the launch time from
    // now.
    EXPECT_EQ(Generate(R"({"type": "sum", "amounts": [{"type": "ts_now"},
        {"type": "mult", "first": {"type": "single", "amount": -1}, "second": {"type": "first_enter_elapsed_time"}}]})",
                       &profile),
              4000);
    // An entity that is no profile and a missing entity are told apart by the error type.
    Entity other("bot");
    EXPECT_THROW(Generate(R"({"type": "first_enter_elapsed_time"})", &other), engine::InvalidCastError);
    EXPECT_THROW(Generate(R"({"type": "first_enter_elapsed_time"})"), engine::NullReferenceError);
}

TEST_F(AmountsTest, RangeIncludesItsMaximum) {
    auto source = std::make_unique<BoundsSource>();
    // SetSource takes ownership, so the raw pointer is kept to read the recorded bounds. It
    // dangles once the previous source is put back, which is why the bounds are compared before
    // that.
    auto* bounds = source.get();
    auto previous = engine::Random::SetSource(std::move(source));
    EXPECT_EQ(Generate(R"({"type": "range", "min": 1, "max": 6})"), 6);
    EXPECT_EQ(bounds->bounds, (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 7}}));
    engine::Random::SetSource(std::move(previous));

    // The fixed seed makes the 500 draws the same at every run, enough for every face of the die
    // to turn up.
    engine::Random::SetSource(std::make_unique<engine::XorShiftRandomSource>(11));
    // Equal ends are a valid range: the draw goes over 3 up to but excluding 4.
    const auto single = Build(R"({"type": "range", "min": 3, "max": 3})");
    const auto die = Build(R"({"type": "range", "min": 1, "max": 6})");
    std::set<double> seen;
    for (int i = 0; i < 500; ++i) {
        EXPECT_EQ(single->Generate(nullptr, nullptr), 3);
        seen.insert(die->Generate(nullptr, nullptr));
    }
    EXPECT_EQ(seen, (std::set<double>{1, 2, 3, 4, 5, 6}));
}

TEST_F(AmountsTest, FloatRangeStaysWithinBothEnds) {
    engine::Random::SetSource(std::make_unique<engine::XorShiftRandomSource>(5));
    const auto amount = Build(R"({"type": "float_range", "min": -1.5, "max": 2.5})");
    for (int i = 0; i < 200; ++i) {
        const double value = amount->Generate(nullptr, nullptr);
        EXPECT_GE(value, -1.5);
        EXPECT_LE(value, 2.5);
    }
}

TEST_F(AmountsTest, RandomWeightPicksByRunningShare) {
    const auto amount = std::dynamic_pointer_cast<RandomWeightAmount>(Build(
        R"({"type": "random_weight", "amounts": [{"amount": 10, "weight": 1}, {"amount": 20, "weight": 3}]})"));
    ASSERT_TRUE(amount);
    // Weights 1 and 3 give running shares of 0.25 and 1. A draw equal to a share still picks that
    // entry, so 0.25 gives 10 and the next larger double gives 20.
    EXPECT_EQ(amount->Pick(0.0), 10);
    EXPECT_EQ(amount->Pick(0.25), 10);
    EXPECT_EQ(amount->Pick(std::nextafter(0.25, 1.0)), 20);
    EXPECT_EQ(amount->Pick(0.999), 20);

    const auto zero = std::dynamic_pointer_cast<RandomWeightAmount>(Build(
        R"({"type": "random_weight", "amounts": [{"amount": 1}, {"amount": 2}, {"amount": 3}]})"));
    EXPECT_EQ(zero->Pick(0.0), 3) << "all weights 0: every comparison fails and the last is given";
    const auto single = std::dynamic_pointer_cast<RandomWeightAmount>(
        Build(R"({"type": "random_weight", "amounts": [{"amount": 7, "weight": 0.5}]})"));
    // Shares are relative to the total: 0.5 of 0.5 covers the whole span, so a draw above 0.5
    // still finds the entry.
    EXPECT_EQ(single->Pick(0.999), 7);
    // With no entries there is no last one to fall back on, so this raises an error where an empty
    // sum gives 0.
    EXPECT_THROW(Generate(R"({"type": "random_weight"})"), engine::InvalidOperationError);
}

TEST_F(AmountsTest, RandomWeightInstancesDrawIndependentSequences) {
    constexpr auto json = R"({"type": "random_weight", "amounts": [{"amount": 0, "weight": 1}, {"amount": 1, "weight": 1}]})";
    // Records 64 draws as a string of bits. Each call continues the instance's own sequence, and
    // two unrelated sequences agree by chance only once in 2^64.
    auto sequence = [](const IAmount& amount) {
        std::string bits;
        for (int i = 0; i < 64; ++i) bits += amount.Generate(nullptr, nullptr) == 0 ? '0' : '1';
        return bits;
    };
    // Made back to back, in the same millisecond.
    const auto first = Build(json);
    const auto second = Build(json);
    EXPECT_NE(sequence(*first), sequence(*second));

    // Reseeding restarts the hand-out of seeds, so it has to come before every build that should
    // repeat the sequence; without it the next instance would get a different seed.
    RandomWeightAmount::ReseedInstances(99);
    const auto again = sequence(*Build(json));
    RandomWeightAmount::ReseedInstances(99);
    EXPECT_EQ(sequence(*Build(json)), again);
    // A seeded run of the game seeds them too.
    SeedGameplay(99);
    EXPECT_EQ(sequence(*Build(json)), again);
    // The seed goes to the first amount that draws, not to the first one built: building one
    // draws nothing, so tables built on several threads hand out no seeds in a racing order.
    RandomWeightAmount::ReseedInstances(99);
    const auto builtFirst = Build(json);
    // This later amount draws first and takes the first seed; builtFirst then gets the next one.
    EXPECT_EQ(sequence(*Build(json)), again);
    EXPECT_NE(sequence(*builtFirst), again);
}

TEST_F(AmountsTest, ArgumentNeedsABag) {
    Arguments bag;
    bag.AddLong("ticks", 7);
    EXPECT_EQ(Generate(R"({"type": "argument", "argument": "ticks"})", nullptr, &bag), 7);
    // A name the bag lacks reads as 0; only a missing bag is an error.
    EXPECT_EQ(Generate(R"({"type": "argument", "argument": "other"})", nullptr, &bag), 0);
    EXPECT_THROW(Generate(R"({"type": "argument", "argument": "ticks"})"), engine::NullReferenceError);
}

// "condition" and "critical" share their rule under different keys.
struct BranchCase {
    const char* name;
    // Holds the bare word RESULT where a JSON boolean belongs, so it parses only after the test
    // has replaced it.
    const char* json;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in its messages
// instead of raw bytes.
void PrintTo(const BranchCase& c, std::ostream* os) { *os << c.name; }

class BranchAmountTest : public AmountsTest, public ::testing::WithParamInterface<BranchCase> {};

TEST_P(BranchAmountTest, GeneratesOnlyTheChosenBranch) {
    auto build = [&](bool holds) {
        std::string json = GetParam().json;
        // 6 is the length of "RESULT". Only the first occurrence is replaced, so a case must hold
        // the word exactly once.
        json.replace(json.find("RESULT"), 6, holds ? "true" : "false");
        return Build(json);
    };
    // No scripted draws: generating the random branch would fail the test.
    engine::ScopedRandomScript script;
    EXPECT_EQ(build(true)->Generate(nullptr, nullptr), 5);
    // Pushed only now, so the true branch above ran with an empty script. Between 0 and 1 the
    // value comes out unchanged.
    script.Script().PushValue(0.75f);
    EXPECT_EQ(build(false)->Generate(nullptr, nullptr), 0.75f);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BranchAmountTest,
    ::testing::Values(
        BranchCase{"condition", R"({"type": "condition", "requirement": {"type": "recording", "result": RESULT},
            "true_amount": {"type": "single", "amount": 5}, "false_amount": {"type": "float_range", "min": 0, "max": 1}})"},
        BranchCase{"critical", R"({"type": "critical", "requirement": {"type": "recording", "result": RESULT},
            "critical": {"type": "single", "amount": 5}, "regular": {"type": "float_range", "min": 0, "max": 1}})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AmountsTest, BranchesPassEntityAndBagOn) {
    auto entity = MakeEntity(R"({"gold": {"type": "static_resource"}})", R"({"gold": {"amount": 40}})");
    Arguments bag;
    bag.AddDouble("bonus", 2);
    // 40 gold + 2 bonus = 42. The bag has to reach the requirement as well, or the false branch
    // would be chosen.
    EXPECT_EQ(Generate(R"({"type": "condition", "requirement": {"type": "not", "requirement": {"type": "null_argument"}},
        "true_amount": {"type": "sum", "amounts": [{"type": "resource", "resource": "gold"}, {"type": "argument", "argument": "bonus"}]},
        "false_amount": {"type": "single"}})", entity.get(), &bag),
              42);
}

TEST_F(AmountsTest, ResourceReadsTheCurrentAmount) {
    auto entity = MakeEntity(R"({"energy": {"type": "recovery_resource", "max_amount": 5, "time_recovery": 60}})",
                             R"({"energy": {"amount": 1, "ts": 1000}})");
    const auto amount = Build(R"({"type": "resource", "resource": "energy"})");
    EXPECT_EQ(amount->Generate(entity.get(), nullptr), 1);
    // 125 seconds at 60 per unit are two whole units: 1 + 2 = 3, still below the maximum of 5.
    clock->now = 1125;
    EXPECT_EQ(amount->Generate(entity.get(), nullptr), 3) << "reading advances the recovery to now";
    EXPECT_THROW(Generate(R"({"type": "resource", "resource": "gems"})", entity.get()), engine::KeyNotFoundError);
    const Entity bare("bare");
    EXPECT_THROW(amount->Generate(&bare, nullptr), engine::KeyNotFoundError);
    EXPECT_THROW(amount->Generate(nullptr, nullptr), engine::NullReferenceError);
}

}  // namespace
