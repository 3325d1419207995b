/*
 * Generates the character_stat amount for a bot before and after a hit, and checks which error an
 * entity of another kind or an unknown stat gives.
 */
#include <gtest/gtest.h>

#include "engine/base/errors.h"
#include "game/rules/amount.h"
#include "tests/game/characters/character_fixture.h"

namespace character_test {
namespace {

TEST(CharacterAmountsTest, CharacterStatReadsTheStatOfACharacterOnly) {
    CharacterContent content;
    const auto stat = BuildTyped<IAmount>(engine::Json::ParseNode(R"({"type": "character_stat", "stat": "health"})"));
    const auto bot = CharacterContent::Make("bot");
    EXPECT_EQ(stat->Generate(bot.get(), nullptr), 60);
    // The amount keeps no copy of the stat: after the hit the same object gives 60 - 15 = 45.
    bot->Hit(15, {0, 0, 0}, nullptr, 0, "", "");
    EXPECT_EQ(stat->Generate(bot.get(), nullptr), 45);
    EXPECT_THROW(stat->Generate(content.profile.get(), nullptr), engine::InvalidCastError);
    const auto absent = BuildTyped<IAmount>(engine::Json::ParseNode(R"({"type": "character_stat", "stat": "mana"})"));
    EXPECT_THROW(absent->Generate(bot.get(), nullptr), engine::KeyNotFoundError);
}

}  // namespace
}  // namespace character_test
