/*
 * Awards damage and last-hit tracking rewards to full game characters and players rather than bare
 * entities. Each test parses a reward from JSON, calls Award on a model from the shared content
 * fixture, then reads back the model, the global reward log or the recorded analytics events.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/errors.h"
#include "game/rules/reward.h"
#include "game/shell/profile/player.h"
#include "tests/game/characters/character_fixture.h"

namespace character_test {
namespace {

using Strings = std::vector<std::string>;

std::shared_ptr<IReward> Reward(std::string_view json) { return BuildTyped<IReward>(engine::Json::ParseNode(json)); }

class RecordingAnalytics final : public IRuleAnalytics {
public:
    void CustomTrack(const std::string& category, const std::string& action, const std::string& label,
                     std::int32_t value) override {
        events.push_back(category + "/" + action + "/" + label + "/" + std::to_string(value));
    }
    Strings events;
};

class CharacterRewardsTest : public ::testing::Test {
protected:
    CharacterContent content;
};

TEST_F(CharacterRewardsTest, DamageHitsFromTheCharactersOwnPlaceAndAKillDropsTheLootOnce) {
    const auto damage = Reward(R"({"type": "damage", "amount": {"type": "single", "amount": 25.9}})");
    const auto bot = CharacterContent::Make("bot");
    // A non-zero position makes the later LastHitPosition check meaningful, since the reward
    // supplies no position of its own.
    bot->SetPosition({4, 0, 2}, true);
    damage->Award(bot.get(), nullptr);
    EXPECT_EQ((*bot->Stats())["health"].Amount(), 35);
    EXPECT_EQ(bot->LastHitPosition(), (engine::Vector3{4, 0, 2}));
    EXPECT_EQ(bot->AggressionLevel(), 0);
    RewardLog().clear();
    int drops = 0;
    bot->OnMakeDrop().Subscribe([&](CharacterModel&) { ++drops; });
    // The bot enters with 35 health, so one hit of about 25 leaves it alive and the second kills
    // it.
    damage->Award(bot.get(), nullptr);
    damage->Award(bot.get(), nullptr);
    EXPECT_TRUE(bot->IsDead());
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(bot->Inventories()->InventoryParts()[0]->Id(), "loot_9");
    EXPECT_EQ(RewardLog(), (Strings{"die:bot@profile/bot"}));
    EXPECT_THROW(damage->Award(content.profile.get(), nullptr), engine::InvalidCastError);
}

TEST_F(CharacterRewardsTest, LastHitAvatarTrackReportsWhoHitTheBattleCharacterLast) {
    const auto analytics = std::make_shared<RecordingAnalytics>();
    RuleServices::SetAnalytics(analytics);
    const auto track = Reward(R"({"type": "last_hit_avatar_track"})");
    Player player("0", content.Database(), *content.clock, RawNode::Make());
    EXPECT_THROW(track->Award(&player, nullptr), engine::KeyNotFoundError);
    player.InstantiateCharacter();
    // The event label is "wolf", the first of the two strings, not "Wolf".
    player.Character()->Hit(500, {0, 0, 0}, nullptr, 0, "wolf", "Wolf");
    track->Award(&player, nullptr);
    EXPECT_EQ(analytics->events, (Strings{"player/died/wolf/1"}));
    EXPECT_THROW(track->Award(player.Character().get(), nullptr), engine::InvalidCastError);
    // The sink is held in global state, so it is cleared before the next test runs.
    RuleServices::SetAnalytics(nullptr);
}

}  // namespace
}  // namespace character_test
