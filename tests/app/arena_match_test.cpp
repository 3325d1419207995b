// Whole matches of the arena with the player idle, from the lobby to their end: what the bots do,
// where they stand when the zone has shrunk, and that a seed plays the same match again; once
// with the whole field playing, once as the game plays it, with the far-character cull.

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "game/characters/character_model.h"
#include "game/characters/characters.h"
#include "game/location/location_model.h"
#include "game/rules/resources/resource_collection.h"
#include "game/rules/resources/static_resource.h"
#include "game/shell/profile/player.h"
#include "game/ui/dialogs/vorx_reward_notify_dialog.h"
#include "game/zone/vorx.h"
#include "tests/game/shell/requests/shell_test_support.h"
#include "tests/support/arena_match.h"

namespace {

using game::testing::ScratchFolder;

constexpr double Timeout = 240;
// The cull's reach: characters farther than this from the player are "far".
constexpr float FarDistanceSqr = 80;
// A zone hit of the arena takes 5; a bot healthier than that dying with no attacker was culled.
constexpr double ZoneHit = 5;

// What one match showed: its result log (each counted death with its time and the place), and what
// was seen on the way.
struct Played {
    std::string log;
    bool ended = false;
    double time = 0;
    int stagesEnded = 0;
    // Living bots found outside the blue circle when a stage's shrink had ended, with the time.
    std::vector<std::string> outside;
    float startRadius = 0, endRadius = 0;
    int lootedByBots = 0;
    // Bots' deaths by what did it: "bot", "player", "cull", "zone".
    std::map<std::string, int> deaths;
    // Bots that once stood near the player, as the cull spares them.
    int cameNear = 0;
    // Hits bots took from other bots.
    int fightHits = 0;
    bool playerDied = false;
    int place = 0;
};

std::string Cause(const game::CharacterModel& bot, double healthBefore) {
    const auto& by = bot.LastAvatarId();
    if (by == "player") return "player";
    if (by.rfind("bot_", 0) == 0) return "bot";
    return healthBefore > ZoneHit ? "cull" : "zone";
}

double Health(const game::CharacterModel& character) {
    return character.Stats()->Get<game::LimitedResource>("health").Amount();
}

// Each counted death with its time and the place.
std::string ResultLog(const game::VorxController& zone) {
    std::string log;
    char line[96];
    for (const auto& death : zone.Result().Deaths) {
        std::snprintf(line, sizeof line, "death %.3f %s%s\n", death.Time, death.AvatarId.c_str(), death.ByPlayer ? " by player" : "");
        log += line;
    }
    std::snprintf(line, sizeof line, "end %.3f place %d\n", zone.Result().Time, zone.Result().Place);
    return log + line;
}

Played Play(const std::filesystem::path& folder, std::int32_t seed, game::FarCull cull) {
    arena_match::ArenaServer arena(folder);
    game::GameSession session(arena_match::Headless(arena, folder / "data", seed, cull));
    Played played;
    bool shrinking = false;
    std::map<const game::CharacterModel*, double> alive;
    std::map<const game::CharacterModel*, bool> near;
    const auto bots = [](const arena_match::Match& match) { return match.battle->Location()->Characters()->Values(); };
    played.ended = arena_match::PlayIdleMatch(session, Timeout, [&](const arena_match::Match& match) {
        const auto& vorx = *match.battle->Vorx();
        const auto& blue = vorx.BlueVorxZone();
        const auto& player = *match.battle->Character();
        if (played.startRadius == 0) played.startRadius = blue.Radius();
        for (const auto& bot : bots(match)) {
            const auto found = alive.find(bot.get());
            if (bot->IsDead()) {
                if (found == alive.end()) continue;
                ++played.deaths[Cause(*bot, found->second)];
                alive.erase(found);
                continue;
            }
            if (found != alive.end() && Health(*bot) < found->second && bot->LastAvatarId().rfind("bot_", 0) == 0) ++played.fightHits;
            alive[bot.get()] = Health(*bot);
            const auto d = bot->Position() - player.Position();
            if (d.x * d.x + d.z * d.z <= FarDistanceSqr && !near[bot.get()]) {
                near[bot.get()] = true;
                ++played.cameNear;
            }
        }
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
        played.playerDied = player.IsDead();
        for (const auto& bot : bots(match))
            played.lootedByBots += static_cast<int>(bot->LootedObjects.size() + bot->BuildingLootedObjects.size());
    });
    const auto match = arena_match::FindMatch(session.Manager());
    if (!match.zone) return played;
    played.log = ResultLog(*match.zone);
    played.time = match.zone->Result().Time;
    played.place = match.zone->Result().Place;
    return played;
}

// The figures of a match, for the message of a failed expectation.
std::string Figures(const Played& played) {
    std::string text = "time " + std::to_string(played.time) + ", place " + std::to_string(played.place) + ", stages " +
                       std::to_string(played.stagesEnded) + ", near " + std::to_string(played.cameNear) + ", looted " +
                       std::to_string(played.lootedByBots) + ", hits " + std::to_string(played.fightHits) +
                       (played.playerDied ? ", player died" : ", player lived");
    for (const auto& [cause, count] : played.deaths) text += ", " + cause + " " + std::to_string(count);
    return text;
}

TEST(ArenaMatch, AnIdlePlayersMatchHasBotsLootFightAndDieInsideTheShrinkingZoneAndASeedPlaysItAgain) {
    ScratchFolder folder("arena_match");
    const auto first = Play(folder.path / "first", 5, game::FarCull::Without);
    ASSERT_TRUE(first.ended) << "the match ends of itself";
    EXPECT_GE(first.stagesEnded, 1) << "the zone shrank";
    EXPECT_LT(first.endRadius, first.startRadius);
    EXPECT_GT(first.lootedByBots, 0) << "bots emptied chests";
    EXPECT_TRUE(first.deaths.contains("bot")) << "bots killed each other";
    EXPECT_NE(first.log.find("death"), std::string::npos);
    EXPECT_TRUE(first.outside.empty()) << first.outside.front();

    const auto second = Play(folder.path / "second", 5, game::FarCull::Without);
    EXPECT_EQ(second.log, first.log) << "the same seed plays the same match";
}

// The game's own match: the cull keeps the fight near the player, so the arena brings its bots
// there over the minutes of the match, and the idle player meets its end in the closing zone.
TEST(ArenaMatch, TheGamesOwnMatchWithTheCullLastsMinutesWhileBotsComeToTheIdlePlayerLootAndFight) {
    ScratchFolder folder("arena_match_cull");
    for (const std::int32_t seed : {5, 11}) {
        const auto path = folder.path / std::to_string(seed);
        const auto first = Play(path / "first", seed, game::FarCull::With);
        SCOPED_TRACE("seed " + std::to_string(seed) + ": " + Figures(first));
        ASSERT_TRUE(first.ended) << "the match ends of itself";
        EXPECT_GE(first.time, 150) << "a few minutes";
        EXPECT_GE(first.stagesEnded, 2) << "the zone shrank twice";
        EXPECT_LT(first.endRadius, first.startRadius);
        EXPECT_GT(first.lootedByBots, 0) << "bots emptied chests";
        EXPECT_GT(first.fightHits, 0) << "bots struck each other";
        EXPECT_GE(first.cameNear, 10) << "bots came to the player";
        const auto count = [&](const char* cause) { return first.deaths.contains(cause) ? first.deaths.at(cause) : 0; };
        EXPECT_GT(count("cull"), 0) << "far bots ended";
        EXPECT_EQ(count("player"), 0) << "an idle player kills nobody";
        EXPECT_TRUE(first.outside.empty()) << first.outside.front();
        EXPECT_TRUE(first.playerDied) << "the idle player falls before the last opponents";
        EXPECT_GT(first.place, 1);
        if (seed != 5) continue;
        const auto second = Play(path / "second", seed, game::FarCull::With);
        EXPECT_EQ(second.log, first.log) << "the same seed plays the same match";
    }
}

// Two matches of a seed in one run of the game, the second after the first's result took the player
// back to the lobby: the world, the profile, the content and every cache are the first match's, and
// nothing of them may set the second apart. Only the zone's circles are drawn from the clock, which
// the second match reads later, so the edit keeps them centred.
TEST(ArenaMatch, ASecondMatchOfASeedInTheSameRunPlaysAsTheFirst) {
    ScratchFolder folder("arena_match_again");
    arena_match::ArenaServer arena(folder.path, [](engine::RawNode& document) {
        const auto zone = document.At("vorx").AsNode()->At("vorx_0").AsNode()->At("zone").AsNode();
        for (const auto& stage : *zone->At("behaviours_info").AsList()) stage.AsNode()->Set("offset", std::int64_t{0});
    });
    game::GameSession session(arena_match::Headless(arena, folder.path / "data", 5, game::FarCull::With));
    auto& manager = session.Manager();
    std::vector<std::string> logs;
    for (int match = 0; match < 2; ++match) {
        ASSERT_TRUE(arena_match::PlayIdleMatch(session, Timeout)) << "match " << match;
        logs.push_back(ResultLog(*arena_match::FindMatch(manager).zone));
        auto* dialog = manager.GetWorld().FindObjectOfType<game::VorxRewardNotifyDialogContoller>();
        ASSERT_TRUE(dialog && dialog->IsShow());
        ASSERT_TRUE(session.RunUntil([&] { return !dialog->IsLocked(); }, 0, Timeout));
        dialog->ConfirmButton->OnClick.Raise();
    }
    EXPECT_NE(logs[0].find("death"), std::string::npos);
    EXPECT_EQ(logs[1], logs[0]);
}

// The harness keeps what it found while it stays live and looks again once it does not: a kept
// object disabled or destroyed gives way to the world's next one of its type.
TEST(ArenaMatch, TheHarnessKeepsAFoundObjectOnlyWhileItIsLive) {
    struct Marker : engine::Component {};
    engine::World world;
    auto& first = world.CreateGameObject("first").AddComponent<Marker>();
    auto& second = world.CreateGameObject("second").AddComponent<Marker>();
    engine::Handle<Marker> kept;
    EXPECT_EQ(arena_match::KeptObjectOfType(world, kept), &first);

    first.GetGameObject().SetActive(false);
    EXPECT_EQ(arena_match::KeptObjectOfType(world, kept), &second);
    // Kept while live, though the first is the world's first again.
    first.GetGameObject().SetActive(true);
    EXPECT_EQ(arena_match::KeptObjectOfType(world, kept), &second);

    world.Destroy(second);
    EXPECT_EQ(arena_match::KeptObjectOfType(world, kept), &first);
    world.Destroy(first);
    EXPECT_EQ(arena_match::KeptObjectOfType(world, kept), nullptr);
}

}  // namespace
