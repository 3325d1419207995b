// Building the arena's terrain headless: the ground chunks with their noise colours, and the
// grass, each step on its own and the five terrain steps together.

#include <benchmark/benchmark.h>

#include "engine/base/random.h"
#include "engine/base/source_tree.h"
#include "engine/io/files.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/scene/world.h"
#include "game/core/factory_manager.h"
#include "game/location/location_controller.h"
#include "game/location/location_description.h"
#include "game/location/location_model.h"
#include "game/location/location_view_description.h"
#include "tests/game/location/location_test_support.h"

namespace {

// Time stands at 0, so nothing the model reads from this clock can differ between runs.
class StillClock final : public game::ITsNow {
public:
    double Now() const override { return 0; }
};

// The global References instance points at a member of this object, so an Arena has to stay where
// it was built for as long as game code may use that instance; the static in TheArena sees to
// that.
struct Arena {
    Arena() {
        game::FactoryManager::Init();
        game::References::SetInstance(&references);
        references.LoadFromText(engine::Files::ReadAllText(engine::SourceTree() / "content/content.json"));
        description = references.Locations().At("vorx_0");
        view = references.LocationsView().At("vorx_0");
        model = std::make_shared<game::LocationModel>("vorx_0", references, std::make_shared<StillClock>(),
                                                      game::RawNode::Make());
    }
    // Declared ahead of references, which is constructed with it: members are built in this order
    // and destroyed in reverse.
    game::testing::NoRequests requests;
    game::References references{requests, [](std::string_view) { return std::string(); }};
    std::shared_ptr<const game::LocationDescription> description;
    std::shared_ptr<const game::LocationViewDescription> view;
    std::shared_ptr<game::LocationModel> model;
};

const Arena& TheArena() {
    static const Arena arena;
    return arena;
}

// One battle's world with the generator set up on the arena.
struct Scene {
    Scene() {
        const auto& arena = TheArena();
        controller.SetTerrainInputs(arena.model, arena.description, arena.view, root.GetTransform());
        // Reseeded for every Scene, so each iteration starts from the same random sequence and
        // generates the same terrain, whatever ran before it.
        engine::Random::InitState(12345);
    }
    // The world comes first because the two references below are bound to objects created in it,
    // and the constructor body already uses both.
    engine::World world;
    engine::GameObject& root = world.CreateGameObject("Location");
    game::LocationController& controller = world.CreateGameObject("Generator").AddComponent<game::LocationController>();
};

// A blade takes four vertices, so a chunk mesh of 400 vertices counts as 100 blades. Chunks
// without a grass mesh add nothing.
std::size_t GrassBlades(const game::LocationController& controller) {
    std::size_t blades = 0;
    for (int x = 0; x < controller.ChunksCountX(); ++x)
        for (int z = 0; z < controller.ChunksCountZ(); ++z)
            if (const auto& mesh = controller.ChunkAt(x, z).GrassMesh) blades += mesh->VertexCount() / 4;
    return blades;
}

void ArenaGroundChunks(benchmark::State& state) {
    for (auto _ : state) {
        Scene scene;
        scene.controller.PrepareShaders();
        scene.controller.GenerateZones();
        scene.controller.GenerateChunks();
        benchmark::DoNotOptimize(scene.controller.ChunkAt(0, 0));
    }
    const auto& d = *TheArena().description;
    state.counters["chunks"] = d.ChunksCountX() * d.ChunksCountZ();
    // Worked out from the description, not read from the meshes: with 4 by 4 chunks and a
    // resolution of 10 it would be 4 * 4 * 10 * 10 = 1600.
    state.counters["vertices"] = d.ChunksCountX() * d.ChunksCountZ() * d.ChunkRes() * d.ChunkRes();
}
BENCHMARK(ArenaGroundChunks)->Unit(benchmark::kMillisecond);

void ArenaGrass(benchmark::State& state) {
    std::size_t blades = 0;
    for (auto _ : state) {
        // Grass is generated on top of finished zones and chunks, so these are prepared with the
        // timer stopped, in the same order as in ArenaGroundChunks.
        state.PauseTiming();
        Scene scene;
        scene.controller.PrepareShaders();
        scene.controller.GenerateZones();
        scene.controller.GenerateChunks();
        state.ResumeTiming();
        scene.controller.GenerateGrass();
        blades = GrassBlades(scene.controller);
    }
    state.counters["blades"] = static_cast<double>(blades);
}
BENCHMARK(ArenaGrass)->Unit(benchmark::kMillisecond);

// The Scene is built with the timer running, as in ArenaGroundChunks, so the difference between
// the two comes from the generation steps and not from the setup.
void ArenaTerrain(benchmark::State& state) {
    for (auto _ : state) {
        Scene scene;
        scene.controller.GenerateTerrain();
        benchmark::DoNotOptimize(scene.controller.GrassMaterial());
    }
}
BENCHMARK(ArenaTerrain)->Unit(benchmark::kMillisecond);

}  // namespace
