/*
 * Times one world step for a crowd of skinned characters in the phase picked by the benchmark
 * argument. Setup builds the crowd and, for the two dead phases, starts every death; the frozen
 * phase also steps the world untimed until the first character's ragdoll has frozen. The timed
 * loop then runs the same step in every phase.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/game_content.h"
#include "engine/base/source_tree.h"
#include "engine/physics/physics_world.h"
#include "engine/render/null_render_device.h"
#include "engine/resources/asset_store.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "game/battle/presentation/character_animator_controller.h"
#include "game/battle/presentation/character_looks.h"
#include "game/battle/presentation/skinned_character.h"

namespace {

// The benchmark argument is cast straight to this, so the order here must match the Arg values at
// the registration.
enum class Phase { Alive, Falling, Frozen };

// 30 drawn characters as the battle builds them, 2.5 m apart, each frame the world's step
// (animators, rigs, physics) without a draw: alive (0, the rigs off), falling as ragdolls (1, put
// back on before they freeze, outside the timing) or frozen (2).
void BM_RagdollCrowdStep(benchmark::State& state) {
    const auto phase = static_cast<Phase>(state.range(0));
    engine::NullRenderDevice device({1280, 720});
    engine::RenderDevice::SetMain(&device);
    {
        // This scope closes before the main device is cleared, so the world, the looks and the
        // store are destroyed while the device is still set.
        engine::AssetStore store(engine::SourceTree() / "content");
        const auto looks = game::CharacterLooks::Load(store, bench_support::TheGameContent().references);
        engine::World world;
        auto& physics = engine::PhysicsWorld::Of(world);
        std::vector<game::CharacterAnimatorController*> characters;
        for (int i = 0; i < 30; ++i) {
            auto& root = world.CreateGameObject("Character");
            // Rows of six: character 13 stands at column 1, row 2, which is x 2.5 and z 5.
            root.GetTransform().SetPosition({static_cast<float>(i % 6) * 2.5f, 0.0f, static_cast<float>(i / 6) * 2.5f});
            auto* controller = game::BuildSkinnedCharacter(root, looks).Animator;
            controller->Init();
            characters.push_back(controller);
        }
        engine::FrameTime time;
        const auto step = [&] {
            time.frameCount++;
            time.deltaTime = time.unscaledDeltaTime = 1.0 / 60.0;
            // Derived from the frame count instead of summed, so rounding errors do not build up
            // over a long run.
            time.time = time.unscaledTime = static_cast<double>(time.frameCount) / 60.0;
            world.Step(time);
        };
        if (phase != Phase::Alive)
            for (auto* c : characters) c->PlayDeath(nullptr);
        if (phase == Phase::Frozen)
            while (!characters.front()->RagdollFrozen()) step();
        for (auto _ : state) {
            // Asked before each step, with the first character speaking for the whole crowd.
            if (phase == Phase::Falling && characters.front()->RagdollFrozen()) {
                state.PauseTiming();
                for (auto* c : characters) c->SetRagdoll(true, nullptr);
                state.ResumeTiming();
            }
            step();
        }
        state.counters["colliders_in_physics"] = static_cast<double>(physics.ColliderCount());
    }
    engine::RenderDevice::SetMain(nullptr);
}
BENCHMARK(BM_RagdollCrowdStep)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
