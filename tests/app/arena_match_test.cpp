// A whole match of the arena with the player idle, from the lobby to its end: what the bots do,
// where they stand when the zone has shrunk, and that a seed plays the same match again.

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/characters/character_model.h"
#include "game/characters/characters.h"
#include "game/location/location_model.h"
#include "game/shell/profile/player.h"
#include "game/zone/vorx.h"
#include "tests/game/shell/requests/shell_test_support.h"
#include "tests/support/arena_match.h"

namespace {

using game::testing::ScratchFolder;

constexpr double Timeout = 240;
constexpr std::int32_t Seed = 5;

// What one match showed: its result log (each counted death with its time and the place), and what
// was seen on the way.
struct Played {
    std::string log;
    bool ended = false;
    int stagesEnded = 0;
    // Living bots found outside the blue circle when a stage's shrink had ended, with the time.
    std::vector<std::string> outside;
    float startRadius = 0, endRadius = 0;
    int lootedByBots = 0;
    int botKills = 0;
};

Played Play(const std::filesystem::path& folder) {
    arena_match::ArenaServer arena(folder);
    game::GameSession session(arena_match::Headless(arena, folder / "data", Seed));
    Played played;
    bool shrinking = false;
    const auto bots = [](const arena_match::Match& match) { return match.battle->Location()->Characters()->Values(); };
    played.ended = arena_match::PlayIdleMatch(session, Timeout, [&](const arena_match::Match& match) {
        const auto& vorx = *match.battle->Vorx();
        const auto& blue = vorx.BlueVorxZone();
        if (played.startRadius == 0 && vorx.IsChanged()) played.startRadius = blue.Radius();
        if (shrinking && !vorx.IsChanged()) {
            ++played.stagesEnded;
            for (const auto& bot : bots(match))
                if (!bot->IsDead() && !blue.CheckInZone(bot->Position().x, bot->Position().z, 0)) {
                    char line[96];
                    std::snprintf(line, sizeof line, "%s at %.1f, %.1f after stage %d", bot->AvatarId().c_str(),
                                  bot->Position().x, bot->Position().z, played.stagesEnded);
                    played.outside.push_back(line);
                }
        }
        shrinking = vorx.IsChanged();
        played.endRadius = blue.Radius();
        if (!match.zone->Ended()) return;
        for (const auto& bot : bots(match)) {
            played.lootedByBots += static_cast<int>(bot->LootedObjects.size() + bot->BuildingLootedObjects.size());
            const auto& by = bot->LastAvatarId();
            if (bot->IsDead() && by.rfind("bot_", 0) == 0) ++played.botKills;
        }
    });
    const auto match = arena_match::FindMatch(session.Manager());
    if (!match.zone) return played;
    char line[96];
    for (const auto& death : match.zone->Result().Deaths) {
        std::snprintf(line, sizeof line, "death %.3f %s%s\n", death.Time, death.AvatarId.c_str(), death.ByPlayer ? " by player" : "");
        played.log += line;
    }
    std::snprintf(line, sizeof line, "end %.3f place %d\n", match.zone->Result().Time, match.zone->Result().Place);
    played.log += line;
    return played;
}

TEST(ArenaMatch, AnIdlePlayersMatchHasBotsLootFightAndDieInsideTheShrinkingZoneAndASeedPlaysItAgain) {
    ScratchFolder folder("arena_match");
    const auto first = Play(folder.path / "first");
    ASSERT_TRUE(first.ended) << "the match ends of itself";
    EXPECT_GE(first.stagesEnded, 1) << "the zone shrank";
    EXPECT_LT(first.endRadius, first.startRadius);
    EXPECT_GT(first.lootedByBots, 0) << "bots emptied chests";
    EXPECT_GT(first.botKills, 0) << "bots killed each other";
    EXPECT_NE(first.log.find("death"), std::string::npos);
    EXPECT_TRUE(first.outside.empty()) << first.outside.front();

    const auto second = Play(folder.path / "second");
    EXPECT_EQ(second.log, first.log) << "the same seed plays the same match";
}

}  // namespace
