#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "game/ai/behaviour.h"

namespace ai_bench {

// One "ai" step of every bot per iteration; the counter reports the cost of one bot's step.
inline void StepEveryBot(benchmark::State& state, const std::vector<std::shared_ptr<game::IBehaviour>>& behaviours,
                         const std::vector<game::CharacterModel*>& bots, game::Player& player,
                         game::LocationModel& location) {
    for (auto _ : state) {
        for (std::size_t i = 0; i < behaviours.size(); ++i) behaviours[i]->Update(0.1, player, location, *bots[i]);
        benchmark::ClobberMemory();
    }
    state.counters["per_bot_step"] = benchmark::Counter(static_cast<double>(state.iterations() * bots.size()),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace ai_bench
