/*
 * Times the drawing of thirty characters and the merging of body parts into one mesh. The crowd
 * benchmarks share a scene and a frame loop and differ only in the device, so their runs separate
 * the work of issuing a frame from that of rendering it. The battle benchmark instead builds its
 * scene with the game's own builders and steps the whole world before each draw. The merge
 * benchmark and its plain copy start from the same parts. Scenes, assets and devices are built
 * before the timed loop, and the counters are read after it.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/game_content.h"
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
#include "engine/scene/game_object.h"
#include "game/battle/presentation/character_animator_controller.h"
#include "game/battle/presentation/character_generation_controller.h"
#include "game/battle/presentation/character_looks.h"
#include "game/battle/presentation/skinned_character.h"

using namespace engine;

namespace {

// Each name serves twice: as a child object under "Character" in Crowd and as a mesh name in
// Parts. Crowd uses the result of Find unchecked, so every name has to exist in the model's
// hierarchy.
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
        // The store is local to this constructor, so the member is what keeps a hold on the model
        // afterwards.
        model = store.LoadModel("models/character");
        // Stays null when no clip is called "walk"; the animated run would then have the same
        // empty state as the standing one.
        std::shared_ptr<const AnimationClip> walk;
        for (const auto& clip : model->animations)
            if (clip->Name() == "walk") walk = clip;
        auto controller = std::make_shared<AnimatorController>();
        controller->layers = {AnimatorLayerDescription{}};
        // Both runs get the state, and only its clip differs. The standing run therefore still
        // advances thirty animators, and the gap between the two runs is the cost of having a clip
        // to play.
        controller->layers[0].states = {{"walk", "", animated ? walk : nullptr}};
        // Bone names are listed in the joint order of the model's first skin, which the skeleton
        // binding below is built from. A model with no skin makes at(0) throw.
        std::vector<std::string> bones;
        for (int joint : model->skins.at(0).joints) bones.push_back(model->nodes[static_cast<std::size_t>(joint)].name);
        for (int i = 0; i < count; ++i) {
            auto& root = InstantiateModel(world, *model);
            // The column is i % 6 and the row i / 6 by integer division: i = 0 stands at (-5, -4)
            // and i = 29 at (5, 4) in x and z. Higher counts add rows, not columns.
            root.GetTransform().SetPosition({(i % 6) * 2.0f - 5, 0, (i / 6) * 2.0f - 4});
            for (auto* child : root.GetTransform().Find("Character")->Children())
                if (child->GetGameObject().GetComponent<SkinnedMeshRenderer>())
                    child->GetGameObject().SetActive(false);
            // Showing has to follow the hiding above, which switches off every skinned child. In
            // the reverse order nothing would be drawn.
            for (const char* part : Shown) root.GetTransform().Find(std::string("Character/") + part)->GetGameObject().SetActive(true);
            auto& animator = root.AddComponent<Animator>();
            animator.SetController(controller);
            animator.SetSkeleton(SkeletonBinding::FromHierarchy(root.GetTransform(), bones));
            // The list only borrows the animators, which belong to objects in this crowd's world.
            animators.push_back(&animator);
        }
    }

    // Advances the animators directly instead of stepping the world, by a fixed 1/30 s however
    // long the frame really took, so each iteration moves the walk equally far. Posing comes
    // before drawing so that the frame shows the new pose.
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
    // Declared after the crowd, so it is destroyed before the world it was given.
    SceneRenderer renderer(crowd.world);
    for (auto _ : state) crowd.Frame(device, renderer);
    // A rate counter is divided by the measured time: 600 iterations in 2 s show as 300 fps. That
    // time is CPU time unless the benchmark was registered with UseRealTime.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // The draw calls of the last frame alone, not a sum over the run.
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
    // The return is needed as well as the error, because the code below dereferences the device.
    if (!device) {
        state.SkipWithError("no display");
        return;
    }
    CrowdFrames(state, *device);
}
// Wall time also counts rendering done outside the calling thread, which that thread's CPU time
// would leave out.
BENCHMARK(BM_GlCharacterCrowdFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The looks the game's content dresses characters in, loaded once for the whole run.
const std::shared_ptr<const game::CharacterLooks>& Looks() {
    // Both statics are set up on the first call, in this order, and destroyed in reverse, so the
    // store outlives the looks loaded from it. The first call comes before a timed loop, so
    // loading is not measured.
    static engine::AssetStore store(engine::SourceTree() / "content");
    static const auto looks = game::CharacterLooks::Load(store, bench_support::TheGameContent().references);
    return looks;
}

const std::vector<int> Helmeted = {22, 32, 0, 0, -1, -1, -1};

// The battle's own characters: 30 of them built as the battle builds them (skeleton, the battle's
// animator state machine walking or running, dressed by the body generator, half of them in helmets)
// in a 6 × 5 block before the follow camera's rig (25 away at pitch 55 and yaw 45); each frame the
// world's step (animators, presentation) and the draw through OpenGL (under Xvfb: Mesa's software
// renderer), wall time.
void BM_GlBattleCharacterFrame(benchmark::State& state) {
    const auto device = MakeWindowDevice({1280, 720});
    if (!device) {
        state.SkipWithError("no display");
        return;
    }
    // The inner block makes the world and the renderer go away while the main device is still set
    // and alive.
    engine::RenderDevice::SetMain(device.get());
    {
        engine::World world;
        auto& rig = world.CreateGameObject("CameraSystem");
        rig.GetTransform().SetPosition({0.0f, 0.75f, 0.0f});
        rig.GetTransform().SetEulerAngles({55.0f, 45.0f, 0.0f});
        auto& eye = world.CreateGameObject("Camera", &rig.GetTransform());
        // The eye is a child of the rig, so turning the rig swings it around the rig's position at
        // a constant distance of 25.
        eye.GetTransform().SetLocalPosition({0.0f, 0.0f, -25.0f});
        auto& camera = eye.AddComponent<engine::Camera>();
        camera.SetFieldOfView(50.0f);
        auto& sun = world.CreateGameObject("Sun");
        sun.GetTransform().SetEulerAngles({50.0f, -35.0f, 0.0f});
        sun.AddComponent<engine::Light>(engine::LightType::Directional);
        auto& generator = world.CreateGameObject("Generator").AddComponent<game::CharacterGenerationController>();
        generator.GenerationContainer = Looks()->Generation;
        int drawn = 0;
        for (int i = 0; i < 30; ++i) {
            auto& root = world.CreateGameObject("Character");
            root.GetTransform().SetPosition({static_cast<float>(i % 6) * 2.5f - 6.0f, 0.0f, static_cast<float>(i / 6) * 2.5f - 5.0f});
            const auto character = game::BuildSkinnedCharacter(root, Looks());
            character.Animator->Init();
            // Odd characters get 0.3 and even ones 1.0, fifteen of each, so one frame mixes both
            // speeds.
            character.Animator->SetMoveSpeed(i % 2 ? 0.3f : 1.0f);
            // i % 3 is zero for 0, 3, ... 27, so ten characters get the list written here and the
            // other twenty get Helmeted.
            generator.GenerateBody({character.Body}, i % 3 ? Helmeted : std::vector<int>{20, 30, 0, 0, -1, -1, -1}, true,
                                   false, nullptr);
            // Tests the character's root point only, once, before the first frame. The depth test
            // is needed because a point behind the camera can still project into the 0 to 1 range.
            const auto at = camera.WorldToViewportPoint(root.GetTransform().Position());
            drawn += at.z > 0 && at.x > 0 && at.x < 1 && at.y > 0 && at.y < 1 ? 1 : 0;
        }
        engine::SceneRenderer renderer(world);
        engine::FrameTime time;
        for (auto _ : state) {
            time.frameCount++;
            time.deltaTime = time.unscaledDeltaTime = 1.0 / 60.0;
            // Time is derived from the frame count, not summed, so rounding errors do not build
            // up: frame 60 is at exactly 1 s.
            time.time = time.unscaledTime = static_cast<double>(time.frameCount) / 60.0;
            world.Step(time);
            device->BeginFrame();
            device->SetRenderTarget(nullptr);
            device->Clear(true, true, {0.4f, 0.6f, 0.4f, 1.0f});
            renderer.RenderCameras(*device);
            device->EndFrame();
        }
        state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["characters_in_view"] = drawn;
        state.counters["draw_calls"] = renderer.LastStats().drawCalls;
    }
    // Reset before the device is destroyed at the end of the function, so the main device never
    // points at a dead one.
    engine::RenderDevice::SetMain(nullptr);
}
BENCHMARK(BM_GlBattleCharacterFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

struct Parts {
    Parts() {
        AssetStore store(SourceTree() / "content");
        model = store.LoadModel("models/character");
        auto generation = std::make_shared<game::CharacterGenerationContainerSO>();
        // Builds one group for each shown name, in that order, from the meshes of the same name. A
        // name without a mesh would leave its group empty, and BM_CopyPartPositions calls front()
        // on every group.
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
        // Merges into the same renderer every time, so from the second iteration on it already
        // holds the previous result.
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
        // A new vector without a reserve, so allocation and regrowth count towards the copy's
        // time.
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
