/*
 * Times path queries and navmesh building over one randomly filled arena. Three query benchmarks
 * share a single arena whose navmesh is built once, on first use and before any timed loop: one
 * asks for mostly fresh paths, one cycles through a few, and one calls Detour directly on the same
 * mesh. Each query benchmark reports its average corner count, so that results can be compared as
 * well as times. The build benchmark makes an arena of its own and times only the making of mesh
 * data from geometry gathered beforehand.
 */
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "engine/base/random.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/collider.h"
#include "engine/scene/world.h"

namespace {

using namespace engine;

// A 256 m x 256 m ground with walls, and 50 box and cylinder obstacles on its navmesh.
struct ArenaFixture {
    ArenaFixture() {
        // Centred at y -0.5 and 1 m thick, the ground has its top at y 0, the height of the query
        // points. Walls centred at y 1 and 2 m high stand exactly on it.
        Box(Vector3(0, -0.5f, 0), Vector3(256, 1, 256));
        // The fixed seed gives every arena in the process the same layout, so the shared one and
        // the one in the build benchmark are alike.
        XorShiftRandomSource random(11);
        for (int i = 0; i < 120; ++i)
            Box(Vector3(random.Range(-120.0f, 120.0f), 1, random.Range(-120.0f, 120.0f)),
                i % 2 ? Vector3(8, 2, 1) : Vector3(1, 2, 8));
        for (int i = 0; i < 50; ++i) {
            GameObject& object = world.CreateGameObject("obstacle");
            object.GetTransform().SetPosition(Vector3(random.Range(-120.0f, 120.0f), 1, random.Range(-120.0f, 120.0f)));
            auto& obstacle = object.AddComponent<NavMeshObstacle>();
            obstacle.SetShape(i % 2 ? NavMeshObstacle::Shape::Box : NavMeshObstacle::Shape::Cylinder);
            obstacle.SetSize(Vector3(3, 2, 3));
            obstacle.SetRadius(1.5f);
        }
        // More pairs than the navigation keeps recent paths of: every query in a cycle is fresh.
        for (int i = 0; i < 512; ++i)
            pairs.emplace_back(Vector3(random.Range(-120.0f, 120.0f), 0, random.Range(-120.0f, 120.0f)),
                               Vector3(random.Range(-120.0f, 120.0f), 0, random.Range(-120.0f, 120.0f)));
    }
    void Box(Vector3 position, Vector3 size) {
        GameObject& object = world.CreateGameObject("box");
        object.GetTransform().SetPosition(position);
        object.AddComponent<BoxCollider>().SetSize(size);
    }
    static NavMeshBuildSettings Settings() {
        NavMeshBuildSettings s;
        s.cellSize = 0.3f;
        s.tileSize = 48;
        return s;
    }
    // The function-local static runs its lambda on the first call only. Callers fetch the arena
    // ahead of their loops, which keeps the build out of the timings.
    static ArenaFixture& Built() {
        static std::unique_ptr<ArenaFixture> arena = [] {
            auto a = std::make_unique<ArenaFixture>();
            a->navigation.Build(Settings());
            return a;
        }();
        return *arena;
    }
    World world;
    // Bound from world, so it must stay declared after it: members are initialised in declaration
    // order.
    Navigation& navigation = Navigation::Of(world);
    std::vector<std::pair<Vector3, Vector3>> pairs;
};

void NavigationPathQuery(benchmark::State& state) {
    ArenaFixture& arena = ArenaFixture::Built();
    NavMeshPath path;
    std::size_t i = 0, corners = 0;
    for (auto _ : state) {
        const auto& [from, to] = arena.pairs[i++ % arena.pairs.size()];
        arena.navigation.CalculatePath(from, to, path);
        corners += path.corners.size();
    }
    state.counters["corners"] = static_cast<double>(corners) / static_cast<double>(state.iterations());
}
BENCHMARK(NavigationPathQuery)->Unit(benchmark::kMicrosecond);

// Each query asked again after a few dozen others, as bots re-plan with unchanged points.
void NavigationRepeatedPathQuery(benchmark::State& state) {
    ArenaFixture& arena = ArenaFixture::Built();
    NavMeshPath path;
    std::size_t i = 0, corners = 0;
    for (auto _ : state) {
        // Only the first 32 pairs are used, so a pair comes back after 31 others; iteration 40
        // asks pair 8 again.
        const auto& [from, to] = arena.pairs[i++ % 32];
        arena.navigation.CalculatePath(from, to, path);
        corners += path.corners.size();
    }
    state.counters["corners"] = static_cast<double>(corners) / static_cast<double>(state.iterations());
}
BENCHMARK(NavigationRepeatedPathQuery)->Unit(benchmark::kMicrosecond);

// The same queries straight on Detour: what the path query is measured against.
void BareDetourPathQuery(benchmark::State& state) {
    ArenaFixture& arena = ArenaFixture::Built();
    // The query comes from the data that Built() has prepared, so both sides search the same mesh.
    dtNavMeshQuery& query = arena.navigation.Data()->Query();
    dtQueryFilter filter;
    // Half extents: the nearest polygon is sought up to 2 m to each side and 4 m up and down.
    const float extents[3] = {2, 4, 2};
    // The buffers are made once, outside the timing. Their sizes must match the limits passed
    // below: 2048 polygons, and 512 corners of three floats each.
    std::vector<dtPolyRef> polys(2048);
    std::vector<float> straight(512 * 3);
    std::vector<unsigned char> flags(512);
    std::vector<dtPolyRef> straightPolys(512);
    std::size_t i = 0, corners = 0;
    for (auto _ : state) {
        const auto& [from, to] = arena.pairs[i++ % arena.pairs.size()];
        const float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z};
        dtPolyRef startRef = 0, endRef = 0;
        float start[3], end[3];
        query.findNearestPoly(a, extents, &filter, &startRef, start);
        query.findNearestPoly(b, extents, &filter, &endRef, end);
        // Reset for each query, so that one without a path adds no corners instead of the previous
        // count.
        int count = 0, straightCount = 0;
        query.findPath(startRef, endRef, start, end, &filter, polys.data(), &count, 2048);
        if (count > 0)
            query.findStraightPath(start, end, polys.data(), count, straight.data(), flags.data(), straightPolys.data(),
                                   &straightCount, 512, 0);
        corners += static_cast<std::size_t>(straightCount);
    }
    state.counters["corners"] = static_cast<double>(corners) / static_cast<double>(state.iterations());
}
BENCHMARK(BareDetourPathQuery)->Unit(benchmark::kMicrosecond);

void NavMeshBuildArena(benchmark::State& state) {
    ArenaFixture arena;
    // Gathered once before the loop, so collecting the colliders is not part of the measured
    // build.
    const NavMeshGeometry geometry = arena.navigation.CollectGeometry(ArenaFixture::Settings());
    for (auto _ : state) benchmark::DoNotOptimize(NavMeshData::Build(geometry, ArenaFixture::Settings()));
}
BENCHMARK(NavMeshBuildArena)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
