#include <benchmark/benchmark.h>

#include <memory>

#include "engine/animation/animator.h"
#include "engine/animation/skeleton_binding.h"
#include "engine/base/source_tree.h"
#include "engine/render/null_render_device.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/light.h"
#include "engine/render/scene/model_instance.h"
#include "engine/render/scene/scene_renderer.h"
#include "engine/render/scene/skinned_mesh_renderer.h"
#include "engine/resources/asset_store.h"
#include "engine/scene/world.h"
#include "engine/ui/drawing/ui_frame.h"
#include "game/battle/presentation/character_generation_controller.h"

using namespace engine;

namespace {

const char* const Shown[] = {"head_iron_helmet", "chest_leather_vest", "legs_empty", "boots_leather_boots"};

// Characters in a 6 × 5 grid seen from the follow camera's angle, each walking (animated) or
// standing in its rest pose, one part per group shown.
struct Crowd {
    Crowd(int count, bool animated) {
        auto& cameraObject = world.CreateGameObject("camera");
        cameraObject.GetTransform().SetPosition({-12, 20, -12});
        cameraObject.GetTransform().LookAt({0, 0, 0});
        cameraObject.AddComponent<Camera>();
        auto& sun = world.CreateGameObject("sun");
        sun.GetTransform().LookAt({0.3f, -1, 0.4f});
        sun.AddComponent<Light>(LightType::Directional);

        AssetStore store(SourceTree() / "content");
        model = store.LoadModel("models/character");
        std::shared_ptr<const AnimationClip> walk;
        for (const auto& clip : model->animations)
            if (clip->Name() == "walk") walk = clip;
        auto controller = std::make_shared<AnimatorController>();
        controller->layers = {AnimatorLayerDescription{}};
        controller->layers[0].states = {{"walk", "", animated ? walk : nullptr}};
        std::vector<std::string> bones;
        for (int joint : model->skins.at(0).joints) bones.push_back(model->nodes[static_cast<std::size_t>(joint)].name);
        for (int i = 0; i < count; ++i) {
            auto& root = InstantiateModel(world, *model);
            root.GetTransform().SetPosition({(i % 6) * 2.0f - 5, 0, (i / 6) * 2.0f - 4});
            for (auto* child : root.GetTransform().Find("Character")->Children())
                if (child->GetGameObject().GetComponent<SkinnedMeshRenderer>())
                    child->GetGameObject().SetActive(false);
            for (const char* part : Shown) root.GetTransform().Find(std::string("Character/") + part)->GetGameObject().SetActive(true);
            auto& animator = root.AddComponent<Animator>();
            animator.SetController(controller);
            animator.SetSkeleton(SkeletonBinding::FromHierarchy(root.GetTransform(), bones));
            animators.push_back(&animator);
        }
    }

    void Frame(RenderDevice& device, SceneRenderer& renderer) {
        for (auto* a : animators) a->Advance(1.0 / 30.0);
        device.BeginFrame();
        renderer.RenderCameras(device);
        device.EndFrame();
    }

    World world;
    std::shared_ptr<const Model> model;
    std::vector<Animator*> animators;
};

void CrowdFrames(benchmark::State& state, RenderDevice& device) {
    Crowd crowd(30, state.range(0) != 0);
    SceneRenderer renderer(crowd.world);
    for (auto _ : state) crowd.Frame(device, renderer);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = renderer.LastStats().drawCalls;
}

// 30 characters posed (1) or standing (0) and drawn on the recording device: the animation's share.
void BM_CharacterCrowdFrame(benchmark::State& state) {
    NullRenderDevice device({1280, 720});
    CrowdFrames(state, device);
}
BENCHMARK(BM_CharacterCrowdFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same frames through OpenGL (under Xvfb: Mesa's software renderer), when there is a display.
void BM_GlCharacterCrowdFrame(benchmark::State& state) {
    const auto device = MakeWindowDevice({1280, 720});
    if (!device) {
        state.SkipWithError("no display");
        return;
    }
    CrowdFrames(state, *device);
}
BENCHMARK(BM_GlCharacterCrowdFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

struct Parts {
    Parts() {
        AssetStore store(SourceTree() / "content");
        model = store.LoadModel("models/character");
        auto generation = std::make_shared<game::CharacterGenerationContainerSO>();
        for (const char* part : Shown) {
            game::CharacterGenerationBodypartsGroup group;
            group.GroupId = part;
            for (const auto& mesh : model->meshes)
                if (mesh.name == part) group.Bodyparts.push_back({mesh.mesh, nullptr, nullptr});
            generation->BodypartsGroups.push_back(group);
        }
        auto& object = world.CreateGameObject("body");
        controller = &object.AddComponent<game::CharacterGenerationController>();
        controller->GenerationContainer = generation;
        renderer = &object.AddComponent<SkinnedMeshRenderer>();
    }
    World world;
    std::shared_ptr<const Model> model;
    game::CharacterGenerationController* controller;
    SkinnedMeshRenderer* renderer;
};

// One body merge of four parts (head, chest, legs, boots of the character model).
void BM_BodyMerge(benchmark::State& state) {
    Parts parts;
    const std::vector<int> view = {0, 0, 0, 0};
    for (auto _ : state) {
        parts.controller->CombineMesh({parts.renderer}, view);
        benchmark::DoNotOptimize(parts.renderer->SharedMesh().get());
    }
    state.counters["vertices"] = static_cast<double>(parts.renderer->SharedMesh()->VertexCount());
}
BENCHMARK(BM_BodyMerge)->Unit(benchmark::kMicrosecond);

// The anchor: copying the same parts' positions into one list, the least a merge must do.
void BM_CopyPartPositions(benchmark::State& state) {
    Parts parts;
    for (auto _ : state) {
        std::vector<Vector3> positions;
        for (const auto& group : parts.controller->GenerationContainer->BodypartsGroups) {
            const auto& v = group.Bodyparts.front().BodypartMesh->Vertices();
            positions.insert(positions.end(), v.begin(), v.end());
        }
        benchmark::DoNotOptimize(positions.data());
    }
}
BENCHMARK(BM_CopyPartPositions)->Unit(benchmark::kMicrosecond);

}  // namespace
