/*
 * Builds "weight" and "pandora_box_random" rewards from JSON text, awards them and reads the
 * outcome from the shared log, where requirements write "check:", a global draw writes "draw" and
 * the chosen reward writes "award:". The "weight" tests must queue their number with InstallDraws
 * before Award. The "pandora_box_random" tests install no source, because the number comes from
 * the seed stored in the entity's "randoms" property. The log is one static vector, so tests that
 * award in a loop clear it in each round.
 */
#include <gtest/gtest.h>

#include "engine/base/errors.h"
#include "game/rules/randoms/random_models.h"
#include "tests/game/rules/rewards/reward_test_support.h"

namespace {

using namespace rules_test;
using Strings = std::vector<std::string>;

// Weighted entries "a", "b", ... of recording rewards; a weight below 0 marks an entry whose
// requirement fails.
std::string Entries(const std::vector<float>& weights) {
    std::string json = "[";
    for (std::size_t i = 0; i < weights.size(); ++i) {
        const std::string label(1, static_cast<char>('a' + i));
        const bool eligible = weights[i] >= 0;
        // A failing entry gets weight 100 in place of its negative marker, so only its requirement
        // keeps it out of the choice.
        json += std::string(i ? "," : "") + R"({"requirement": {"type": "recording", "label": ")" + label +
                R"(", "result": )" + (eligible ? "true" : "false") + R"(}, "reward": {"type": "recording", "label": ")" +
                label + R"("}, "weight": )" + ToText(RawValue(eligible ? weights[i] : 100.0f)) + "}";
    }
    return json + "]";
}

// Each MakePlayer call replaces table and randoms, so randoms points at the models of the player
// made last.
class WeightRewardsTest : public RewardsTest {
protected:
    // The entity's random models: "box" with the saved seed.
    std::shared_ptr<Entity> MakePlayer(std::int32_t seed) {
        auto player = std::make_shared<Entity>("player");
        table = BuildDictionaryDescription<RandomModelsDescription>(Node(R"({"box": {"type": "sin"}})"));
        randoms = player->AddProperty(
            "randoms", std::make_shared<RandomModels>(table, Node(R"({"box": )" + std::to_string(seed) + "}")));
        return player;
    }

    Descriptions<RandomModelsDescription> table;
    std::shared_ptr<RandomModels> randoms;
};

TEST_F(WeightRewardsTest, EveryRequirementIsCheckedBeforeTheDraw) {
    // With b out, a holds 1 of 2, a share of 0.5. The draw of 0.9 is past it, so c wins.
    InstallDraws({0.9f});
    Build(R"({"type": "weight", "rewards": )" + Entries({1, -1, 1}) + "}")->Award(nullptr, nullptr);
    EXPECT_EQ(Log(), (Strings{"check:a", "check:b", "check:c", "draw", "award:c"}));
}

TEST_F(WeightRewardsTest, TheChoiceFollowsTheRunningShareAndTheLastEligibleTakesTheRest) {
    struct Case {
        std::vector<float> weights;
        float draw;
        const char* chosen;
    };
    // The first entry whose running share reaches the draw wins. Four weights of 1 give 0.25, 0.5,
    // 0.75, so 0.74 lands on c. With all weights 0 the share is NaN, which compares false with any
    // draw.
    const std::vector<Case> cases = {
        {{1, 3}, 0.25f, "a"},          // r equal to the share is enough
        {{1, 3}, 0.2501f, "b"},
        {{1, 3}, 1.0f, "b"},
        {{0, 1}, 0.0f, "a"},           // a leading weight 0 wins only a draw of exactly 0
        {{0, 1}, 0.0001f, "b"},
        {{0, 0, 0}, 0.0f, "c"},        // 0 / 0 reaches nothing: the last one
        {{5}, 1.0f, "a"},              // a single eligible entry without comparing
        {{1, -1, 1}, 0.6f, "c"},       // the failing entry's weight does not count
        {{-1, 1, -1}, 0.0f, "b"},      // the only eligible entry, whatever follows
        {{1, 1, 1, 1}, 0.74f, "c"},
    };
    for (const auto& c : cases) {
        // A new source in each round holds exactly one value, so a second draw within one Award
        // would throw.
        InstallDraws({c.draw});
        Log().clear();
        Build(R"({"type": "weight", "rewards": )" + Entries(c.weights) + "}")->Award(nullptr, nullptr);
        EXPECT_EQ(Log().back(), std::string("award:") + c.chosen) << Entries(c.weights) << " at " << c.draw;
    }
}

TEST_F(WeightRewardsTest, NoEligibleEntryStillDrawsThenFailsAwardingNothing) {
    for (const char* entries : {"[]", R"([{"requirement": {"type": "false"}, "reward": {"type": "recording"},
                                          "weight": 1}])"}) {
        // The draw happens even with no candidates, so a value must be queued or the source itself
        // would throw std::logic_error.
        InstallDraws({0.5f});
        Log().clear();
        EXPECT_THROW(Build(std::string(R"({"type": "weight", "rewards": )") + entries + "}")->Award(nullptr, nullptr),
                     engine::Error);
        EXPECT_EQ(Log(), (Strings{"draw"})) << entries;
    }
}

TEST_F(WeightRewardsTest, ThePandoraBoxDrawsFromTheEntitysSeededModel) {
    auto player = MakePlayer(1);
    int changes = 0;
    auto connection = randoms->Changed().Subscribe([&] { ++changes; });
    const auto reward = Build(R"({"type": "pandora_box_random", "random": "box", "rewards": )" + Entries({1, 1}) + "}");

    // Seed 1 advances to 2 before the draw: 0.716..., beyond the first half.
    EXPECT_EQ(reward->Award(player.get(), nullptr)->Type(), "recording");
    // No "draw" entry appears, because the global source is not used.
    EXPECT_EQ(Log(), (Strings{"check:a", "check:b", "award:b"}));
    // The fallback -1 tells a missing "box" apart from a saved seed.
    EXPECT_EQ(GetInt(randoms->Serialize(), "box", -1), 2);
    EXPECT_EQ(changes, 1);

    // The same saved seed chooses the same entry, every time.
    for (int i = 0; i < 3; ++i) {
        // The same reward object is awarded to new players, so this also shows that it carries
        // nothing over from earlier awards.
        auto again = MakePlayer(1);
        Log().clear();
        reward->Award(again.get(), nullptr);
        EXPECT_EQ(Log().back(), "award:b");
    }
    // The handler captures the local counter by reference, so it is detached before the counter
    // goes away.
    connection.Disconnect();
}

TEST_F(WeightRewardsTest, APandoraBoxWithNothingEligibleFailsAfterTheSeedAdvancedAndWasSaved) {
    auto player = MakePlayer(41);
    int changes = 0;
    auto connection = randoms->Changed().Subscribe([&] { ++changes; });
    const auto reward = Build(R"({"type": "pandora_box_random", "random": "box", "rewards": )" + Entries({-1, -1}) + "}");

    EXPECT_THROW(reward->Award(player.get(), nullptr), engine::Error);
    EXPECT_EQ(Log(), (Strings{"check:a", "check:b"}));
    // The seed moves from 41 to 42 although nothing was awarded, so a failed attempt still uses up
    // a step.
    EXPECT_EQ(GetInt(randoms->Serialize(), "box", -1), 42);
    EXPECT_EQ(changes, 1) << "the profile was marked for saving";
    connection.Disconnect();
}

TEST_F(WeightRewardsTest, APandoraBoxNeedsTheNamedModelOfTheEntity) {
    auto player = MakePlayer(1);
    // The entry is eligible, so the missing "chest" model is what fails here. Below, the entity
    // has no "randoms" property at all, and the error type is the same.
    EXPECT_THROW(Build(R"({"type": "pandora_box_random", "random": "chest", "rewards": )" + Entries({1}) + "}")
                     ->Award(player.get(), nullptr),
                 engine::KeyNotFoundError);
    Entity bare("bare");
    EXPECT_THROW(Build(R"({"type": "pandora_box_random", "random": "box", "rewards": )" + Entries({1}) + "}")
                     ->Award(&bare, nullptr),
                 engine::KeyNotFoundError);
}

}  // namespace
