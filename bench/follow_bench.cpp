// 100 bots following ten moving targets over a navigation mesh with walls for 10 s of game time
// at 30 fps through the "action" system, each starting a new follow whenever the last one ended;
// reported as the cost per bot per second of game time. A plain path query on the same mesh is
// measured beside it.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "game/characters/actions/follow_actions.h"
#include "game/core/engine.h"
#include "game/core/systems/action_system.h"
#include "tests/game/characters/actions/attack_fixture.h"

namespace {

using namespace game;
using attack_test::AttackWorld;
using engine::Vector3;

constexpr int Bots = 100;
constexpr int Targets = 10;
constexpr double Seconds = 10;
constexpr double Frame = 1.0 / 30.0;

// A 40 m square floor with a row of walls across it, and its mesh installed for the actions.
struct FollowScene {
    FollowScene() {
        scene.Box({0, -0.5f, 0}, {40, 1, 40});
        for (int i = -2; i <= 2; ++i) scene.Box({static_cast<float>(i) * 7, 1, 0}, {4, 2, 1});
        scene.BuildMesh(0.25f, 48);
    }

    AttackWorld battle;
    attack_test::NavScene scene;
};

Vector3 TargetPosition(int index, double time) {
    const double angle = time * 0.5 + index * 0.6;
    return {static_cast<float>(std::cos(angle) * (6 + index)), 0, static_cast<float>(std::sin(angle) * (6 + index))};
}

void FollowMovingTargets(benchmark::State& state) {
    FollowScene world;
    for (auto _ : state) {
        state.PauseTiming();
        engine::Random::InitState(3);
        std::vector<std::shared_ptr<CharacterModel>> targets, bots;
        for (int i = 0; i < Targets; ++i) targets.push_back(AttackWorld::Bot("bot", TargetPosition(i, 0)));
        auto actions = std::make_shared<ActionSystem<CharacterModel>>();
        for (int i = 0; i < Bots; ++i) {
            const float x = static_cast<float>(i % 10) * 3.5f - 16;
            const float z = i < 50 ? -15.0f : 15.0f;
            bots.push_back(AttackWorld::Bot("bot", {x, 0, z + static_cast<float>(i / 10 % 5)}));
            actions->Add(bots.back());
        }
        Engine engine;
        engine.Add(actions);
        state.ResumeTiming();

        double time = 0;
        for (int frame = 0; frame < static_cast<int>(Seconds / Frame); ++frame) {
            time += Frame;
            for (int i = 0; i < Targets; ++i)
                targets[static_cast<std::size_t>(i)]->SetPosition(TargetPosition(i, time), false);
            for (int i = 0; i < Bots; ++i) {
                auto& bot = *bots[static_cast<std::size_t>(i)];
                if (bot.Actions()->Peek()->Type() != "idle") continue;
                auto follow = std::make_shared<FollowAction>(bot, targets[static_cast<std::size_t>(i % Targets)].get(),
                                                             1.0f, false);
                follow->Init();
                bot.Actions()->Add(follow);
            }
            engine.Update(Frame);
        }
        benchmark::DoNotOptimize(bots.front()->Position());
    }
    state.counters["per_bot_second"] =
        benchmark::Counter(Bots * Seconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    ActionServices::SetPaths(nullptr);
}
BENCHMARK(FollowMovingTargets)->Unit(benchmark::kMillisecond)->Iterations(3);

void FollowPathQuery(benchmark::State& state) {
    FollowScene world;
    for (auto _ : state) benchmark::DoNotOptimize(FindPath({-15, 0, -15}, {12, 0, 14}));
    ActionServices::SetPaths(nullptr);
}
BENCHMARK(FollowPathQuery)->Unit(benchmark::kMicrosecond);

}  // namespace
