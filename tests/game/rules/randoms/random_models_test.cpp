/*
 * Tests a seeded random model whose value is computed from its seed alone, and the collection that
 * keeps one model per table entry and saves the seeds. A ranged draw first advances the seed and
 * then computes from it, so a saved seed is enough to continue the same sequence. The collection
 * mirrors each seed change into its save node before raising its own Changed event. Fresh seeds
 * come from the process-wide engine::Random, which some tests replace and the fixture resets after
 * each test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/errors.h"
#include "engine/base/random.h"
#include "engine/json/json.h"
#include "game/core/factory_manager.h"
#include "game/rules/randoms/random_models.h"

namespace game {
namespace {

RawNodePtr Node(std::string_view json) { return engine::Json::ParseNode(json); }

// Answers integer draws with a fixed value and remembers the ranges asked for.
class RecordingIntSource final : public engine::RandomSource {
public:
    explicit RecordingIntSource(std::int32_t value) : _value(value) {}
    void InitState(std::int32_t) override {}
    float Value() override { return 0.0f; }
    float Range(float min, float) override { return min; }
    std::int32_t Range(std::int32_t min, std::int32_t max) override {
        // The asked range is stored, but the answer isn't limited to it; the installed value comes
        // back whatever the bounds are.
        ranges.emplace_back(min, max);
        return _value;
    }
    engine::Vector2 InsideUnitCircle() override { return {}; }

    std::vector<std::pair<std::int32_t, std::int32_t>> ranges;

private:
    std::int32_t _value;
};

class RandomModelsTest : public ::testing::Test {
protected:
    void SetUp() override { FactoryManager::Init(); }
    // The source is global, so one left installed would answer the draws of later tests.
    void TearDown() override { engine::Random::SetSource(nullptr); }

    RecordingIntSource& InstallSource(std::int32_t value) {
        auto source = std::make_unique<RecordingIntSource>(value);
        // The reference is taken before the pointer is moved away. The object then belongs to
        // engine::Random, and the reference is good only until the next SetSource.
        auto& ref = *source;
        engine::Random::SetSource(std::move(source));
        return ref;
    }

    static Descriptions<RandomModelsDescription> Table(std::string_view json) {
        return BuildDictionaryDescription<RandomModelsDescription>(Node(json));
    }
};

TEST_F(RandomModelsTest, SinValuesDependOnlyOnTheSeed) {
    // Compared without tolerance, because saved seeds have to go on giving the same numbers; a
    // change to the formula would alter the draws of existing saves. Passing false leaves the seed
    // alone, so the second call repeats the first.
    const std::vector<std::pair<std::int32_t, double>> cases = {
        {1, 0.6424560546875}, {2, 0.716156005859375}, {12345, 0.182037353515625}};
    for (const auto& [seed, value] : cases) {
        SinRandomModel model("box", seed);
        EXPECT_EQ(model.GetDouble(false), value) << "seed " << seed;
        EXPECT_EQ(model.GetDouble(false), value) << "seed " << seed << " again";
        EXPECT_EQ(model.Seed(), seed);
    }
}

TEST_F(RandomModelsTest, EveryFromRangeAdvancesTheSeedFirstAndRaisesChanged) {
    SinRandomModel model("box", 1);
    std::vector<std::int32_t> raised;
    auto connection = model.Changed().Subscribe([&](RandomModel& changed) { raised.push_back(changed.Seed()); });

    // The model starts at seed 1 but returns the value of seed 2, because the step comes before
    // the computation. The next two calls use seeds 3 and 4, checked against separate models that
    // start there.
    EXPECT_EQ(model.FromRange(0.0, 1.0), 0.716156005859375);
    EXPECT_EQ(model.Seed(), 2);
    EXPECT_EQ(model.FromRange(0.0f, 1.0f), static_cast<float>(SinRandomModel("x", 3).GetDouble(false)));
    // The integer form scales the value by the span of 10, cuts off the fraction and adds the
    // minimum, so 5 can come out and 15 can't.
    EXPECT_EQ(model.FromRange(5, 15), 5 + static_cast<std::int32_t>(10 * SinRandomModel("x", 4).GetDouble(false)));
    EXPECT_EQ(raised, (std::vector<std::int32_t>{2, 3, 4}));
    connection.Disconnect();
}

TEST_F(RandomModelsTest, GetIntTruncatesAndRefusesANegativeMaximum) {
    SinRandomModel model("box", 1);
    // The value for seed 1 is about 0.642, so a maximum of 10 gives 6.42, cut to 6. The maximum
    // itself is excluded, which is why 1 gives 0; a maximum of 0 is accepted and gives 0 too.
    EXPECT_EQ(model.GetInt(10, false), 6);
    EXPECT_EQ(model.GetInt(0, false), 0);
    EXPECT_EQ(model.GetInt(1, false), 0);
    // Written as try and catch because the message is checked too: it must name the rule and the
    // refused number.
    try {
        model.GetInt(-1, false);
        FAIL() << "a negative max must fail";
    } catch (const engine::ArgumentOutOfRangeError& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("max must be >= 0"));
        EXPECT_THAT(error.what(), ::testing::HasSubstr("-1"));
    }
    EXPECT_EQ(model.Seed(), 1) << "without incSeed nothing advances";
}

TEST_F(RandomModelsTest, SeedsAndSpansAtTheIntLimitsAreDefined) {
    SinRandomModel top("box", std::numeric_limits<std::int32_t>::max());
    // The step from the largest seed wraps to the smallest. A plain signed increment would be
    // undefined behaviour in C++ at this point.
    top.NextSeed();
    EXPECT_EQ(top.Seed(), std::numeric_limits<std::int32_t>::min());

    SinRandomModel model("box", 7);
    // The span here is 4294967295, which no 32-bit signed integer can hold.
    EXPECT_THROW(model.FromRange(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()),
                 engine::ArgumentOutOfRangeError)
        << "a span beyond the int range is refused, not overflowed";
    // A span of 3 right below the limit is fine: the result is one of the three numbers under the
    // maximum, and adding the minimum doesn't overflow.
    const auto value = model.FromRange(std::numeric_limits<std::int32_t>::max() - 3,
                                       std::numeric_limits<std::int32_t>::max());
    EXPECT_GE(value, std::numeric_limits<std::int32_t>::max() - 3);
    EXPECT_LT(value, std::numeric_limits<std::int32_t>::max());
}

// Zero stands for "no seed yet", so a model can't be started with seed 0. The lower bound of 1
// keeps the roll itself from giving zero again.
TEST_F(RandomModelsTest, AZeroSeedIsReplacedByARollFromOneToBelowFiftyThousand) {
    auto& source = InstallSource(777);
    SinRandomModel fresh("box", 0);
    EXPECT_EQ(fresh.Seed(), 777);
    ASSERT_EQ(source.ranges.size(), 1u);
    EXPECT_EQ(source.ranges[0], std::make_pair(1, 50000));

    SinRandomModel saved("box", 5);
    EXPECT_EQ(source.ranges.size(), 1u) << "a saved seed draws nothing";
}

TEST_F(RandomModelsTest, ModelsComeFromTheTableWithSavedSeedsAndDrawnSeedsAreSavedAtOnce) {
    InstallSource(4242);
    const auto table = Table(R"({"box": {"type": "sin"}, "chest": {"type": "sin"}, "new": {"type": "sin"}})");
    // Covers the three ways an id can arrive: "box" has a saved seed, "chest" has a zero and "new"
    // is missing from the save, so the last two both get the rolled 4242. "gone" has no table
    // entry and gets no model.
    const RandomModels models(table, Node(R"({"box": 1, "chest": 0, "gone": 9})"));

    EXPECT_EQ(models["box"].Seed(), 1);
    EXPECT_EQ(models["chest"].Seed(), 4242);
    EXPECT_EQ(models["new"].Seed(), 4242);
    // No number has been drawn yet, so the rolled seeds must have entered the save during
    // construction. Otherwise a reload would roll different ones.
    EXPECT_EQ(engine::Json::Write(models.Serialize()), R"({"box":1,"chest":4242,"new":4242})")
        << "table order, drawn seeds included, ids the table lost dropped";
    EXPECT_FALSE(models.ContainsKey("gone"));
    EXPECT_THROW(models["gone"], engine::KeyNotFoundError);
    EXPECT_NE(dynamic_cast<SinRandomModel*>(&models["box"]), nullptr);
}

TEST_F(RandomModelsTest, ASeedChangeIsWrittenToTheSaveNodeBeforeChangedIsRaised) {
    const auto table = Table(R"({"box": {"type": "sin"}})");
    RandomModels models(table, Node(R"({"box": 10})"));
    const auto save = models.Serialize();
    std::vector<std::int64_t> seen;
    // Reads the save node inside the event, so the numbers 11 and 12 prove that the write came
    // first. A missing entry would show up as -1.
    auto connection = models.Changed().Subscribe([&] { seen.push_back(GetLong(save, "box", -1)); });

    models["box"].FromRange(0.0, 1.0);
    models["box"].NextSeed();
    EXPECT_EQ(seen, (std::vector<std::int64_t>{11, 12}));
    // Compares the pointers and not the contents: Serialize hands out the node the collection
    // keeps updating, so whoever holds it sees later seeds.
    EXPECT_EQ(models.Serialize(), save) << "the live node, not a copy";
    connection.Disconnect();
}

TEST_F(RandomModelsTest, ANullSavedNodeReadsAsEmptyAndAnUnknownTypeFails) {
    InstallSource(3);
    const RandomModels models(Table(R"({"box": {"type": "sin"}})"), nullptr);
    EXPECT_EQ(models["box"].Seed(), 3);
    // The saved state is fine here, and only the model kind "cos" is unregistered, so the failure
    // comes from the table.
    EXPECT_THROW(RandomModels(Table(R"({"box": {"type": "cos"}})"), Node("{}")), engine::KeyNotFoundError);
    EXPECT_EQ(FactoryManager::Factory().Keys("RandomModel"), (std::vector<std::string>{"sin"}));
}

}  // namespace
}  // namespace game
