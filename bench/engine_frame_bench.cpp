#include <benchmark/benchmark.h>

#include <vector>

#include "engine/app/frame_clock.h"
#include "engine/app/main_loop.h"
#include "engine/platform/application.h"
#include "engine/scene/world.h"

namespace {

// A typical small per-frame step: move along, and look at the time.
struct Mover : engine::Component {
    float speed = 1.0f;

protected:
    void Update() override {
        auto& transform = GetTransform();
        transform.SetLocalPosition(transform.LocalPosition() +
                                   engine::Vector3(0, 0, speed * static_cast<float>(Time().deltaTime)));
    }
    void LateUpdate() override { speed = -speed; }
};

// Frames of a world that `populate` filled with `count` objects, per component of the count.
template <class Populate>
void RunFrames(benchmark::State& state, Populate populate) {
    const auto count = static_cast<int>(state.range(0));
    engine::Application application;
    engine::World world;
    engine::FrameClock clock(1.0 / 30);
    engine::MainLoop loop(world, clock, application);
    for (int i = 0; i < count; ++i) populate(world, i);
    loop.RunFrame();
    for (auto _ : state) loop.RunFrame();
    state.counters["per_component"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void HeadlessFrame(benchmark::State& state) {
    RunFrames(state, [](engine::World& world, int) { world.CreateGameObject("unit").AddComponent<Mover>(); });
}
BENCHMARK(HeadlessFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Most components of a scene (colliders, renderers, markers) have no per-frame step of their own.
struct Marker : engine::Component {};

void HeadlessFrameMostlyIdle(benchmark::State& state) {
    RunFrames(state, [](engine::World& world, int i) {
        auto& object = world.CreateGameObject("prop");
        object.AddComponent<Marker>();
        if (i % 10 == 0) object.AddComponent<Mover>();
    });
}
BENCHMARK(HeadlessFrameMostlyIdle)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Characters as chains of bones: each frame the root moves, then the bones' world poses are read a
// few times over (physics mirrors them, sight and aim read them).
void WorldPoseReads(benchmark::State& state) {
    constexpr int Characters = 100, Depth = 6, Reads = 3;
    engine::World world;
    std::vector<engine::Transform*> roots, bones;
    for (int c = 0; c < Characters; ++c) {
        engine::Transform* parent = &world.CreateGameObject("character").GetTransform();
        roots.push_back(parent);
        for (int d = 0; d < Depth; ++d) {
            auto& bone = world.CreateGameObject("bone", parent).GetTransform();
            bone.SetLocalPosition({0, 0.3f, 0.1f});
            bone.SetLocalRotation(glm::angleAxis(0.2f, engine::Vector3(1, 0, 0)));
            bones.push_back(&bone);
            parent = &bone;
        }
    }
    float step = 0;
    for (auto _ : state) {
        step += 0.01f;
        for (auto* root : roots) root->SetLocalPosition({step, 0, 0});
        for (int r = 0; r < Reads; ++r)
            for (const auto* bone : bones) {
                benchmark::DoNotOptimize(bone->Position());
                benchmark::DoNotOptimize(bone->Rotation());
                benchmark::DoNotOptimize(bone->TransformPoint({0, 0, 1}));
            }
    }
    state.counters["per_bone"] = benchmark::Counter(static_cast<double>(bones.size()),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}
BENCHMARK(WorldPoseReads)->Unit(benchmark::kMicrosecond);

}  // namespace
