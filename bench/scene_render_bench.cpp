#include <benchmark/benchmark.h>

#include <memory>

#include "engine/base/source_tree.h"
#include "engine/render/gl/gl_render_device.h"
#include "engine/render/null_render_device.h"
#include "engine/render/render_device_factory.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/light.h"
#include "engine/render/scene/mesh_combine.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/render/scene/model_instance.h"
#include "engine/render/scene/scene_renderer.h"
#include "engine/resources/asset_store.h"
#include "engine/scene/world.h"

using namespace engine;

namespace {

// A walled town seen from above: four chunks of 10 × 10 wall slots with a wall in every other slot
// (200 walls), each wall its own object as placed, or merged per chunk as the building view does.
struct Town {
    explicit Town(bool combined) {
        auto& cameraObject = world.CreateGameObject("camera");
        cameraObject.GetTransform().SetPosition({0, 30, -22});
        cameraObject.GetTransform().LookAt({0, 0, 0});
        cameraObject.AddComponent<Camera>();
        auto& sun = world.CreateGameObject("sun");
        sun.GetTransform().LookAt({0.3f, -1, 0.4f});
        sun.AddComponent<Light>(LightType::Directional);

        AssetStore store(SourceTree() / "content");
        const auto wall = store.LoadModel("models/wall");
        auto material = std::make_shared<Material>(Shader::Find("Morvex/Structure"));
        const ModelMaterialFactory shared = [&](const ModelMaterial*) { return material; };
        for (int chunk = 0; chunk < 4; ++chunk) {
            auto& root = world.CreateGameObject("BuilderChunk");
            root.GetTransform().SetPosition({(chunk % 2) * 20.0f - 10, 0, (chunk / 2) * 20.0f - 10});
            root.AddComponent<MeshFilter>();
            root.AddComponent<MeshRenderer>(material);
            for (int x = 0; x < 10; ++x)
                for (int z = 0; z < 10; ++z) {
                    if ((x + z) % 2)
                        continue;
                    auto& piece = InstantiateModel(world, *wall, &root.GetTransform(), shared);
                    piece.GetTransform().SetLocalPosition({x * 2.0f - 9, 0, z * 2.0f - 9});
                }
            if (combined)
                CombineChildren(root);
        }
    }

    World world;
};

void SceneFrames(benchmark::State& state, RenderDevice& device) {
    Town town(state.range(0) != 0);
    SceneRenderer renderer(town.world);
    for (auto _ : state) {
        device.BeginFrame();
        renderer.RenderCameras(device);
        device.EndFrame();
    }
    state.counters["draw_calls"] = renderer.LastStats().drawCalls;
}

// Draw calls per frame before (0) and after (1) merging the chunks, on the recording device.
void BM_SceneFrameDrawCalls(benchmark::State& state) {
    NullRenderDevice device({1280, 720});
    SceneFrames(state, device);
}
BENCHMARK(BM_SceneFrameDrawCalls)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same frames through OpenGL (under Xvfb: Mesa's software renderer), when there is a display.
void BM_GlSceneFrame(benchmark::State& state) {
    if (ChooseRenderBackend(false) != RenderBackend::OpenGL) {
        state.SkipWithError("no display");
        return;
    }
    WindowSettings settings;
    settings.vsync = false;
    settings.resizable = false;
    auto device = GlRenderDevice::Create(settings);
    SceneFrames(state, *device);
}
BENCHMARK(BM_GlSceneFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
