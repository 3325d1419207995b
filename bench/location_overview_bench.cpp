// The arena's overview as the "vorx" scene shows it: the generated location with its buildings and
// objects under the fixed camera. Draw calls of one frame before the end-of-frame merges (every
// structure its own object) and after them (one mesh per chunk), on the recording device; and,
// under a display, frames per second of the merged overview through OpenGL.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

#include "engine/base/source_tree.h"
#include "engine/render/gl/gl_render_device.h"
#include "engine/render/null_render_device.h"
#include "engine/render/render_device_factory.h"
#include "engine/render/scene/scene_renderer.h"
#include "engine/resources/asset_store.h"
#include "engine/scene/frame_time.h"
#include "engine/scene/world.h"
#include "game/buildings/view/builder_controller.h"
#include "game/core/entity.h"
#include "game/core/references.h"
#include "game/core/ts_now.h"
#include "game/rules/rule_services.h"
#include "game/location/views/location_overview.h"
#include "bench/game_content.h"

namespace {

class StillClock final : public game::ITsNow {
public:
    double Now() const override { return 0; }
};

// The chests' contents are drawn by rules that also read the clock.
game::References& TheReferences() {
    auto& content = bench_support::TheGameContent();
    game::RuleServices::SetClock(std::make_shared<StillClock>());
    return content.references;
}

struct Overview {
    explicit Overview(bool merged) {
        overview = game::BuildLocationOverview(world.CreateGameObject("Battle").GetTransform(), TheReferences(),
                                               &assets, nullptr, std::make_shared<StillClock>(), &player, "vorx_0", 4242);
        if (!merged) return;
        // The chunk merges wait for the end of a frame, the roof for its search on the worker.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (std::uint64_t frame = 1; std::chrono::steady_clock::now() < until; ++frame) {
            engine::FrameTime time;
            time.frameCount = frame;
            time.deltaTime = time.unscaledDeltaTime = 1.0 / 30.0;
            world.Step(time);
            if (frame > 2 && !overview.BuilderView->RoofSearchRunning() && !overview.BuilderView->LastRoof().empty()) break;
            std::this_thread::yield();
        }
    }
    ~Overview() { overview.Dispose(); }

    engine::AssetStore assets{engine::SourceTree() / "content"};
    game::Entity player{"player"};
    engine::World world;
    game::LocationOverview overview;
};

void OverviewFrames(benchmark::State& state, engine::RenderDevice& device) {
    Overview scene(state.range(0) != 0);
    engine::SceneRenderer renderer(scene.world);
    for (auto _ : state) {
        device.BeginFrame();
        renderer.RenderCameras(device);
        device.EndFrame();
    }
    state.counters["draw_calls"] = renderer.LastStats().drawCalls;
    state.counters["visible"] = renderer.LastStats().visible;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Before (0) and after (1) the merges, on the recording device.
void BM_OverviewDrawCalls(benchmark::State& state) {
    engine::NullRenderDevice device({1280, 720});
    OverviewFrames(state, device);
}
BENCHMARK(BM_OverviewDrawCalls)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The merged overview through OpenGL (under Xvfb: Mesa's software renderer), when there is a display.
void BM_OverviewGlFrame(benchmark::State& state) {
    if (engine::ChooseRenderBackend(false) != engine::RenderBackend::OpenGL) {
        state.SkipWithError("no display");
        return;
    }
    engine::WindowSettings settings;
    settings.vsync = false;
    settings.resizable = false;
    auto device = engine::GlRenderDevice::Create(settings);
    OverviewFrames(state, *device);
}
BENCHMARK(BM_OverviewGlFrame)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
