#include <benchmark/benchmark.h>

#include "engine/render/gl/gl_render_device.h"
#include "engine/render/null_render_device.h"
#include "engine/render/render_device_factory.h"
#include "tests/support/effects_scene.h"

using namespace engine;

namespace {

// Frames per second of the lit scene at each quality level (0 Low, 1 High, 2 Ultra), with the shadow
// map, the fog and, at Ultra, the ground's mirror, on a small scene of thirty models in rows: the
// effects alone, beside battle_effects_bench's whole battle.
constexpr int Crowd = 30;

game::GraphicsQuality Level(std::int64_t arg) {
    return arg == 0 ? game::GraphicsQuality::Low : arg == 1 ? game::GraphicsQuality::High : game::GraphicsQuality::Ultra;
}

void EffectFrames(benchmark::State& state, RenderDevice& device) {
    RenderDevice::SetMain(&device);
    const Vector2Int screen = device.ScreenSize();
    test_support::EffectsScene scene(screen.x, screen.y, Crowd);
    scene.quality.SetItem(Level(state.range(0)));
    scene.Start();
    for (auto _ : state) {
        device.BeginFrame();
        scene.Draw(device);
        device.EndFrame();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["cameras"] = scene.renderer.LastStats().cameras;
    state.counters["draw_calls"] = scene.renderer.LastStats().drawCalls;
    scene.Dispose();
    RenderDevice::SetMain(nullptr);
}

// Through OpenGL (under Xvfb: Mesa's software renderer), when there is a display.
void BM_GlEffectsFrame(benchmark::State& state) {
    if (ChooseRenderBackend(false) != RenderBackend::OpenGL) {
        state.SkipWithError("no display");
        return;
    }
    WindowSettings settings;
    settings.width = 640;
    settings.height = 360;
    settings.vsync = false;
    settings.resizable = false;
    auto device = GlRenderDevice::Create(settings);
    EffectFrames(state, *device);
}
BENCHMARK(BM_GlEffectsFrame)->DenseRange(0, 2)->UseRealTime()->Unit(benchmark::kMillisecond);

// The effects' own cost on the CPU: the same frames on the recording device.
void BM_EffectsFrameCommands(benchmark::State& state) {
    NullRenderDevice device({640, 360});
    EffectFrames(state, device);
}
BENCHMARK(BM_EffectsFrameCommands)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
