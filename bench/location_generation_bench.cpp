// One generation of the arena's location headless, split into its parts: the terrain steps, the
// placement steps and the navigation mesh of the generated world; and the whole of it.

#include <benchmark/benchmark.h>

#include "engine/navigation/navigation.h"
#include "game/location/placement/location_navigation.h"
#include "tests/game/location/arena_content_support.h"
#include "tests/game/location/generator_test_support.h"

namespace {

struct ArenaScene : game::testing::ArenaScene {
    ArenaScene() : game::testing::ArenaScene(4242) {}
};

void ArenaGenerationTerrain(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        ArenaScene scene;
        scene.controller.SetInputs(scene.Inputs());
        state.ResumeTiming();
        scene.controller.GenerateTerrain();
    }
}
BENCHMARK(ArenaGenerationTerrain)->Unit(benchmark::kMillisecond);

void ArenaGenerationPlacement(benchmark::State& state) {
    std::size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ArenaScene scene;
        scene.controller.SetInputs(scene.Inputs());
        scene.controller.GenerateTerrain();
        state.ResumeTiming();
        scene.controller.GeneratePlacement();
        objects = scene.controller.Resources().size() + scene.controller.Bushes().size() + scene.controller.Loots().size();
    }
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(ArenaGenerationPlacement)->Unit(benchmark::kMillisecond);

void ArenaGenerationNavMesh(benchmark::State& state) {
    int tiles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ArenaScene scene;
        scene.controller.Init(scene.Inputs());
        state.ResumeTiming();
        game::BuildLocationNavMesh(scene.controller);
        tiles = engine::Navigation::Of(scene.world).Data()->TileCount();
    }
    state.counters["tiles"] = tiles;
}
BENCHMARK(ArenaGenerationNavMesh)->Unit(benchmark::kMillisecond);

void ArenaGenerationWhole(benchmark::State& state) {
    for (auto _ : state) {
        ArenaScene scene;
        scene.controller.Init(scene.Inputs());
        game::BuildLocationNavMesh(scene.controller);
        benchmark::DoNotOptimize(engine::Navigation::Of(scene.world).IsReady());
    }
}
BENCHMARK(ArenaGenerationWhole)->Unit(benchmark::kMillisecond);

// The arena of the game's own content as a battle builds it: the location model from content.json
// filled for the player, its world generated, and the navigation mesh over it.
void ArenaOfTheGameContent(benchmark::State& state) {
    for (auto _ : state) {
        game::testing::GameArena arena(4242);
        game::BuildLocationNavMesh(arena.controller);
        benchmark::DoNotOptimize(engine::Navigation::Of(arena.world).IsReady());
    }
}
BENCHMARK(ArenaOfTheGameContent)->Unit(benchmark::kMillisecond);

}  // namespace
