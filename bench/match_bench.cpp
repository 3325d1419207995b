// A headless match of the arena with a hundred bots and the player idle, from the lobby on, against
// the stand-in server in the same process: simulated seconds of battle per wall second (only the
// battle's frames are timed) and the process's peak memory. The match runs until it ends or for
// the battle time given as the argument, whichever comes first.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/base/log.h"
#include "game/battle/battle_controller.h"
#include "game/characters/characters.h"
#include "game/core/ts_now.h"
#include "game/location/location_model.h"
#include "tests/support/arena_match.h"

namespace {

constexpr std::int32_t Seed = 5;

double PeakMemoryMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// The arena's four kinds of bots, a hundred in all, and a match that counts them all.
void HundredBots(engine::RawNode& document) {
    auto& arena = *document.At("locations").AsNode()->At("vorx_0").AsNode();
    auto& avatars = *arena.At("avatars").AsNode();
    // The arena starts no snipers of its own; the crowd has them in a gunner's entry.
    if (!avatars.Contains("bot_sniper")) {
        auto entry = avatars.At("bot_gunner").AsList()->At(0).AsNode()->DeepCopy();
        avatars.Set("bot_sniper", engine::RawList::Make({engine::RawValue(entry)}));
    }
    for (const auto& [avatar, amount] : {std::pair{"bot_brawler", 30}, std::pair{"bot_gunner", 25},
                                         std::pair{"bot_sniper", 20}, std::pair{"bot_scavenger", 25}}) {
        auto& entry = *avatars.At(avatar).AsList()->At(0).AsNode();
        entry.At("amount").AsNode()->Set("amount", std::int64_t{amount});
    }
    document.At("vorx").AsNode()->At("vorx_0").AsNode()->Set("enemy_count", std::int64_t{100});
}

// A fingerprint of where the match stands (every character's id, life and position to the
// millimetre), so a faster build can show it plays the same match for the seed.
std::uint32_t MatchFingerprint(const game::BattleController& battle) {
    std::uint32_t hash = 2166136261u;
    const auto mix = [&hash](std::int64_t value) {
        for (int i = 0; i < 8; ++i, value >>= 8) hash = (hash ^ static_cast<std::uint8_t>(value)) * 16777619u;
    };
    for (const auto& character : battle.Location()->Characters()->Values()) {
        for (const char c : character->Id()) mix(c);
        mix(character->IsDead() ? 1 : 0);
        const auto& position = character->Position();
        for (const float axis : {position.x, position.y, position.z}) mix(std::llround(axis * 1000.0));
    }
    return hash;
}

void BM_ArenaMatchOf100Bots(benchmark::State& state) {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    const double battleSeconds = static_cast<double>(state.range(0));
    const auto folder = std::filesystem::temp_directory_path() / ("vorx-match-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    double simulated = 0, wall = 0;
    std::size_t bots = 0;
    std::uint32_t fingerprint = 0;
    for (auto _ : state) {
        arena_match::ArenaServer arena(folder / "server", HundredBots);
        game::GameSession session(arena_match::Headless(arena, folder / "data", Seed));
        double start = -1;
        auto frameStart = std::chrono::steady_clock::now();
        arena_match::PlayIdleMatch(session, 3600, [&](const arena_match::Match& match) {
            const double now = match.battle->Services().Clock->Now();
            const auto frameEnd = std::chrono::steady_clock::now();
            if (start < 0) {
                start = now;
                bots = match.battle->Location()->Characters()->Values().size();
            } else {
                wall += std::chrono::duration<double>(frameEnd - frameStart).count();
            }
            simulated = now - start;
            fingerprint = MatchFingerprint(*match.battle);
            if (simulated >= battleSeconds) session.Manager().Quit();
            frameStart = std::chrono::steady_clock::now();
        });
    }
    std::filesystem::remove_all(folder);
    state.counters["bots"] = static_cast<double>(bots);
    state.counters["simulated_s"] = simulated;
    state.counters["sim_s_per_wall_s"] = wall > 0 ? simulated / wall : 0;
    state.counters["peak_MB"] = PeakMemoryMB();
    std::printf("match fingerprint %08x after %.3f s\n", fingerprint, simulated);
}

BENCHMARK(BM_ArenaMatchOf100Bots)->Arg(120)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
