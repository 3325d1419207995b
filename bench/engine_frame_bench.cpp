#include <benchmark/benchmark.h>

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

void HeadlessFrame(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    engine::Application application;
    engine::World world;
    engine::FrameClock clock(1.0 / 30);
    engine::MainLoop loop(world, clock, application);
    for (int i = 0; i < count; ++i) world.CreateGameObject("unit").AddComponent<Mover>();
    loop.RunFrame();
    for (auto _ : state) loop.RunFrame();
    state.counters["per_component"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(HeadlessFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
