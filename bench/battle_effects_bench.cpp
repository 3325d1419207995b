// The arena's battle as the "Vorx" scene draws it, with its rendering effects at each quality level
// (0 Low, 1 High, 2 Ultra) and thirty characters in view: the player, the location's bots and more
// bots placed among them. Frames of the scene through OpenGL under a display (fps), and the same
// frames on the recording device, the effects' own cost on the CPU.

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

#include "engine/base/source_tree.h"
#include "engine/render/gl/gl_render_device.h"
#include "engine/render/null_render_device.h"
#include "engine/render/render_device_factory.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/light.h"
#include "engine/render/scene/scene_renderer.h"
#include "engine/resources/asset_store.h"
#include "engine/scene/frame_time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/battle/battle_controller.h"
#include "game/battle/battle_scene.h"
#include "game/characters/character_services.h"
#include "game/characters/characters.h"
#include "game/core/engine.h"
#include "game/core/ts_now.h"
#include "game/rules/rule_services.h"
#include "game/shell/profile/player.h"
#include "bench/game_content.h"

namespace {

constexpr int Crowd = 30;

game::GraphicsQuality Level(std::int64_t arg) {
    return arg == 0 ? game::GraphicsQuality::Low : arg == 1 ? game::GraphicsQuality::High : game::GraphicsQuality::Ultra;
}

struct Battle {
    explicit Battle(game::GraphicsQuality level) {
        auto& references = bench_support::TheGameContent().references;
        game::RuleServices::SetClock(clock);
        game::CharacterServices::SetCurrentPlayer([this] { return player.get(); });
        quality.SetItem(level);
        battle = &game::BuildBattleScene(world, 4242, [](engine::GameObject& root) -> game::BattleController& {
            return root.AddComponent<game::BattleController>();
        });
        game::BattleServices services;
        services.Player = player;
        services.Engine = std::make_shared<game::Engine>();
        services.References = &references;
        services.Clock = clock;
        services.Assets = &assets;
        services.Quality = &quality;
        battle->Init(std::move(services), "vorx_0");
        // More bots round the arena's centre, each with its view, until thirty stand in view.
        auto& characters = *battle->Location()->Characters();
        for (int i = static_cast<int>(battle->Characters().size()); i < Crowd; ++i) {
            const engine::Vector3 at{static_cast<float>(i % 6) * 12.0f - 30.0f, 0.0f, static_cast<float>(i / 6) * 12.0f - 24.0f};
            characters.CreateCharacter("bot_brawler", at, player.get(), 0.0f, "", 0);
        }
        for (std::uint64_t frame = 1; frame <= 3; ++frame) {
            engine::FrameTime time;
            time.frameCount = frame;
            time.deltaTime = time.unscaledDeltaTime = 1.0 / 30.0;
            world.Step(time);
        }
    }
    ~Battle() {
        battle->Dispose();
        game::CharacterServices::SetCurrentPlayer(nullptr);
        game::RuleServices::SetClock(nullptr);
    }

    // Characters whose position the battle's camera sees.
    int InView() const {
        const auto* camera = battle->LocationCamera();
        int count = 0;
        for (const auto& [model, view] : battle->Characters()) {
            const auto p = camera->WorldToViewportPoint(model->Position());
            if (p.z > 0 && p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1) ++count;
        }
        return count;
    }

    engine::AssetStore assets{engine::SourceTree() / "content"};
    std::shared_ptr<game::TsNow> clock = std::make_shared<game::TsNow>(1000.0, game::TsNow::DefaultMaxAberration);
    std::shared_ptr<game::Player> player =
        std::make_shared<game::Player>("0", bench_support::TheGameContent().references, *clock, game::RawNode::Make());
    game::Selection<std::optional<game::GraphicsQuality>> quality;
    engine::World world;
    game::BattleController* battle = nullptr;
};

void BattleFrames(benchmark::State& state, engine::RenderDevice& device) {
    engine::RenderDevice::SetMain(&device);
    engine::Camera::SetScreenSize(device.ScreenSize());
    {
        Battle scene(Level(state.range(0)));
        engine::SceneRenderer renderer(scene.world);
        for (auto _ : state) {
            device.BeginFrame();
            renderer.RenderCameras(device);
            device.EndFrame();
        }
        state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["characters_in_view"] = scene.InView();
        state.counters["cameras"] = renderer.LastStats().cameras;
        state.counters["draw_calls"] = renderer.LastStats().drawCalls;
    }
    engine::RenderDevice::SetMain(nullptr);
    engine::RenderSettings::Reset();
}

// Through OpenGL (under Xvfb: Mesa's software renderer), when there is a display.
void BM_GlBattleFrame(benchmark::State& state) {
    if (engine::ChooseRenderBackend(false) != engine::RenderBackend::OpenGL) {
        state.SkipWithError("no display");
        return;
    }
    engine::WindowSettings settings;
    settings.width = 1280;
    settings.height = 720;
    settings.vsync = false;
    settings.resizable = false;
    auto device = engine::GlRenderDevice::Create(settings);
    BattleFrames(state, *device);
}
BENCHMARK(BM_GlBattleFrame)->DenseRange(0, 2)->UseRealTime()->Unit(benchmark::kMillisecond);

// The same frames on the recording device: the scene's and the effects' cost on the CPU.
void BM_BattleFrameCommands(benchmark::State& state) {
    engine::NullRenderDevice device({1280, 720});
    BattleFrames(state, device);
}
BENCHMARK(BM_BattleFrameCommands)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
