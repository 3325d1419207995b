#include <vector>

#include <benchmark/benchmark.h>

#include "engine/base/random.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/world.h"

namespace {

using namespace engine;

// Hears the trigger reports of its object, so that its pairs are followed.
struct TriggerCount final : Component, ITriggerHandler {
    void OnTriggerEnter(Collider&) override { ++reports; }
    void OnTriggerExit(Collider&) override { ++reports; }
    int reports = 0;
};

// A world at frame time 0.02 s, so that movers and fixed steps agree.
struct PhysicsFixture {
    PhysicsFixture() {
        FrameTime time;
        time.frameCount = 1;
        time.deltaTime = time.unscaledDeltaTime = PhysicsWorld::FixedStep;
        world.BeginFrame(time);
        GameObject& floor = world.CreateGameObject("floor");
        floor.GetTransform().SetPosition(Vector3(0, -0.5f, 0));
        floor.AddComponent<BoxCollider>().SetSize(Vector3(400, 1, 400));
    }
    BoxCollider& Box(Vector3 position, Vector3 size, int layer) {
        GameObject& object = world.CreateGameObject("box");
        object.SetLayer(layer);
        object.GetTransform().SetPosition(position);
        auto& box = object.AddComponent<BoxCollider>();
        box.SetSize(size);
        return box;
    }
    World world;
    PhysicsWorld& physics = PhysicsWorld::Of(world);
    XorShiftRandomSource random{7};
};

// One ray among a thousand walls and crates, half of them on the masked layer.
void RaycastThousandColliders(benchmark::State& state) {
    PhysicsFixture f;
    for (int i = 0; i < 1000; ++i)
        f.Box(Vector3(f.random.Range(-100.0f, 100.0f), 1, f.random.Range(-100.0f, 100.0f)),
              Vector3(f.random.Range(0.5f, 4.0f), 2, f.random.Range(0.5f, 4.0f)), i % 2 ? 8 : 9);
    std::vector<Ray> rays;
    for (int i = 0; i < 256; ++i) {
        const Vector2 d = f.random.InsideUnitCircle();
        rays.push_back(Ray{Vector3(f.random.Range(-100.0f, 100.0f), 0.6f, f.random.Range(-100.0f, 100.0f)),
                           Vector3(d.x, 0, d.y)});
    }
    const std::uint32_t mask = 1u << 8;
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        const Ray& ray = rays[i++ % rays.size()];
        const auto hit = f.physics.Raycast(ray, 30, mask);
        hits += hit ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(RaycastThousandColliders)->Unit(benchmark::kMicrosecond);

// A hundred characters walking among walls, each making its move, then one fixed step; with the
// argument 1 each carries a trigger capsule of its own that nothing hears, as the arena's bodies do.
void HundredCapsulesOneStep(benchmark::State& state) {
    PhysicsFixture f;
    for (int i = 0; i < 200; ++i)
        f.Box(Vector3(f.random.Range(-60.0f, 60.0f), 1, f.random.Range(-60.0f, 60.0f)), Vector3(3, 2, 0.5f), 0);
    std::vector<CharacterController*> movers;
    std::vector<Vector3> speeds;
    for (int i = 0; i < 100; ++i) {
        GameObject& hero = f.world.CreateGameObject("hero");
        // Just above the floor, where a character set down on the ground rests.
        hero.GetTransform().SetPosition(Vector3(f.random.Range(-50.0f, 50.0f), 1.002f, f.random.Range(-50.0f, 50.0f)));
        movers.push_back(&hero.AddComponent<CharacterController>());
        if (state.range(0) != 0) {
            auto& mark = f.world.CreateGameObject("mark", &hero.GetTransform()).AddComponent<CapsuleCollider>();
            mark.SetIsTrigger(true);
        }
        const Vector2 d = f.random.InsideUnitCircle();
        speeds.emplace_back(d.x * 4, 0, d.y * 4);
    }
    int frame = 0;
    for (auto _ : state) {
        // Walk back and forth so the crowd stays among the walls.
        const float sign = (frame++ / 100) % 2 ? -1.0f : 1.0f;
        for (std::size_t i = 0; i < movers.size(); ++i) movers[i]->SimpleMove(speeds[i] * sign);
        f.physics.Simulate();
    }
}
BENCHMARK(HundredCapsulesOneStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A thousand objects moved by their transforms through forty trigger zones: the per-frame pair
// bookkeeping with its enters and exits.
void TriggerBookkeepingThousandObjects(benchmark::State& state) {
    PhysicsFixture f;
    for (int i = 0; i < 40; ++i) {
        auto& zone = f.Box(Vector3(f.random.Range(-80.0f, 80.0f), 1, f.random.Range(-80.0f, 80.0f)), Vector3(12, 4, 12), 0);
        zone.SetIsTrigger(true);
        zone.GetGameObject().AddComponent<TriggerCount>();
    }
    std::vector<Transform*> objects;
    std::vector<Vector3> velocities;
    for (int i = 0; i < 1000; ++i) {
        GameObject& object = f.world.CreateGameObject("walker");
        object.GetTransform().SetPosition(Vector3(f.random.Range(-90.0f, 90.0f), 1, f.random.Range(-90.0f, 90.0f)));
        object.AddComponent<SphereCollider>().SetRadius(0.4f);
        objects.push_back(&object.GetTransform());
        const Vector2 d = f.random.InsideUnitCircle();
        velocities.emplace_back(d.x * 0.2f, 0, d.y * 0.2f);
    }
    int frame = 0;
    for (auto _ : state) {
        const float sign = (frame++ / 200) % 2 ? -1.0f : 1.0f;
        for (std::size_t i = 0; i < objects.size(); ++i) objects[i]->Translate(velocities[i] * sign);
        f.physics.Simulate();
    }
    state.counters["pairs"] = static_cast<double>(f.physics.TriggerPairCount());
}
BENCHMARK(TriggerBookkeepingThousandObjects)->Unit(benchmark::kMicrosecond);

// Four hundred overlapping trigger volumes (thousands of touching pairs) of which a tenth move each
// step: the step's cost follows what moved, not how many pairs stand.
void TriggerCrowdTenthMoving(benchmark::State& state) {
    PhysicsFixture f;
    std::vector<Transform*> volumes;
    for (int i = 0; i < 400; ++i) {
        GameObject& object = f.world.CreateGameObject("volume");
        object.GetTransform().SetPosition(Vector3(f.random.Range(-30.0f, 30.0f), 1, f.random.Range(-30.0f, 30.0f)));
        auto& sphere = object.AddComponent<SphereCollider>();
        sphere.SetRadius(4.0f);
        sphere.SetIsTrigger(true);
        object.AddComponent<TriggerCount>();
        volumes.push_back(&object.GetTransform());
    }
    int frame = 0;
    for (auto _ : state) {
        const float sign = (frame / 50) % 2 ? -1.0f : 1.0f;
        for (std::size_t i = static_cast<std::size_t>(frame % 10); i < volumes.size(); i += 10)
            volumes[i]->Translate(Vector3(0.1f * sign, 0, 0));
        ++frame;
        f.physics.Simulate();
    }
    state.counters["pairs"] = static_cast<double>(f.physics.TriggerPairCount());
}
BENCHMARK(TriggerCrowdTenthMoving)->Unit(benchmark::kMicrosecond);

}  // namespace
