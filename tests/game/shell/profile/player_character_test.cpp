/*
 * Tests how a player gets its battle character from the content: InstantiateCharacter needs the
 * "default" entry of "characters" and the "player" entry of "avatars". The player then offers the
 * model both through Character() and as its "character" property. The two part on disposal, which
 * clears only the first.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/errors.h"
#include "game/shell/profile/player.h"
#include "tests/game/characters/character_fixture.h"

namespace character_test {
namespace {

using Strings = std::vector<std::string>;

class PlayerCharacterTest : public ::testing::Test {
protected:
    Player Make(const References& references) {
        return Player("0", references, clock, engine::Json::ParseNode(R"({"name": "Hero"})"));
    }

    CharacterContent content;
    FixedClock clock;
};

TEST_F(PlayerCharacterTest, TheBattleCharacterIsBuiltFromTheDefaultBodyAsThePlayerKind) {
    auto player = Make(content.Database());
    EXPECT_FALSE(player.Character());
    // Emptied after the player is made, so the log compared below holds only what building the
    // character adds.
    RewardLog().clear();
    player.InstantiateCharacter();
    const auto character = player.Character();
    ASSERT_TRUE(character);
    EXPECT_EQ(character->Id(), "character");
    EXPECT_EQ(character->AvatarId(), "player");
    EXPECT_EQ(character->Name(), "Hero");
    EXPECT_EQ(character->TsCreate(), player.TimeNow());
    EXPECT_TRUE(character->IsPlayerCreated());
    EXPECT_EQ(character->PrefabIndex(), 0);
    EXPECT_EQ(player.Get<CharacterModel>("character"), character);
    EXPECT_EQ(RewardLog(), (Strings{"created:player@character"}));

    // A second call builds a new model instead of reusing the first, and the property follows it.
    player.InstantiateCharacter();
    EXPECT_NE(player.Character(), character);
    EXPECT_EQ(player.Get<CharacterModel>("character"), player.Character());
}

TEST_F(PlayerCharacterTest, DisposingForgetsTheCharacterWhileThePropertyKeepsTheLastOne) {
    auto player = Make(content.Database());
    player.InstantiateCharacter();
    const auto character = player.Character();
    player.DisposeCharacter();
    EXPECT_FALSE(player.Character());
    EXPECT_EQ(player.Get<CharacterModel>("character"), character);
}

TEST_F(PlayerCharacterTest, ADocumentWithoutTheDefaultBodyOrThePlayerKindFails) {
    NoRequests requests;
    for (const auto* section : {"characters", "avatars"}) {
        References bare(requests, nullptr);
        const auto document = CharacterContent::Document();
        // Each pass takes out one of the two required entries and leaves the other in place.
        GetNode(document, section)->Remove(std::string(section) == "characters" ? "default" : "player");
        bare.LoadFromText(engine::Json::Write(document));
        // The shared instance must show the reduced content as well. It is set back before this
        // pass ends, because "bare" is destroyed there and the pointer would be left dangling.
        References::SetInstance(&bare);
        auto player = Make(bare);
        EXPECT_THROW(player.InstantiateCharacter(), engine::KeyNotFoundError) << section;
        // A failed build leaves no half-made character behind.
        EXPECT_FALSE(player.Character());
        References::SetInstance(&content.Database());
    }
}

}  // namespace
}  // namespace character_test
