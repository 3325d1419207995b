#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/null_render_device.h"
#include "engine/render/resources/shader.h"
#include "engine/render/scene/line_renderer.h"
#include "engine/render/scene/weapon_trail.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

using namespace engine;

namespace {

// A UI-like frame: 1000 quads, each its own dynamic mesh, drawn with a handful of shared materials
// and a scissor change now and then, as a scroll view would.
void BM_NullDeviceUiFrame(benchmark::State& state) {
    const int quadCount = static_cast<int>(state.range(0));
    NullRenderDevice device({1280, 720});
    std::vector<std::shared_ptr<Material>> materials;
    for (int i = 0; i < 4; ++i) {
        auto material = std::make_shared<Material>(Shader::Find("UI/Default"));
        material->SetMainTexture(Texture2D::Solid(Color{1, 1, 1, 1}));
        materials.push_back(material);
    }
    std::vector<std::shared_ptr<Mesh>> quads;
    for (int i = 0; i < quadCount; ++i) {
        auto mesh = std::make_shared<Mesh>();
        mesh->MarkDynamic();
        const float x = static_cast<float>(i % 40) * 32.0f, y = static_cast<float>(i / 40) * 28.0f;
        mesh->SetVertices({{x, y, 0}, {x + 30, y, 0}, {x + 30, y + 26, 0}, {x, y + 26, 0}});
        mesh->SetUVs({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        mesh->SetColors({Color{1, 1, 1, 1}, Color{1, 1, 1, 1}, Color{1, 1, 1, 1}, Color{1, 1, 1, 1}});
        mesh->SetIndices({0, 1, 2, 0, 2, 3});
        quads.push_back(mesh);
    }
    const auto camera = CameraData::Screen(1280, 720);

    for (auto _ : state) {
        device.BeginFrame();
        device.SetCamera(camera);
        device.Clear(true, true, Color{0, 0, 0, 1});
        for (int i = 0; i < quadCount; ++i) {
            if (i % 100 == 0)
                device.SetScissor(i % 200 == 0 ? std::optional<RectInt>(RectInt{0, 0, 640, 720}) : std::nullopt);
            const auto index = static_cast<std::size_t>(i);
            device.DrawMesh(quads[index], Matrix4(1.0f), materials[index % materials.size()]);
        }
        device.EndFrame();
        benchmark::DoNotOptimize(device.LastFrame().data());
    }
    state.SetItemsProcessed(state.iterations() * quadCount);
}
BENCHMARK(BM_NullDeviceUiFrame)->Arg(1000);

// One frame of 30 blades swinging with their trails on: each trail samples its blade and rebuilds
// its ribbon of 24 samples (arg 1); with the trails stopped (arg 0) the frame is their cost when off.
void BM_WeaponTrailFrame(benchmark::State& state) {
    const bool on = state.range(0) != 0;
    World world;
    std::vector<WeaponTrail*> trails;
    for (int i = 0; i < 30; ++i) {
        auto& trail = world.CreateGameObject("Blade").AddComponent<WeaponTrail>();
        trail.Lifetime = 1.0f;
        if (on) trail.Play();
        trails.push_back(&trail);
    }
    const CameraData camera;
    float angle = 0.0f;
    for (auto _ : state) {
        angle += 0.1f;
        for (WeaponTrail* trail : trails) {
            trail->GetTransform().SetRotation(glm::angleAxis(angle, Vector3(0, 1, 0)));
            trail->Advance(1.0f / 60.0f);
            benchmark::DoNotOptimize(trail->MeshFor(camera).mesh);
        }
    }
    state.SetItemsProcessed(state.iterations() * 30);
}
BENCHMARK(BM_WeaponTrailFrame)->Arg(0)->Arg(1);

// The anchor: 30 line renderers of as many points as a full trail has vertices, rebuilt each frame.
void BM_LineRibbonFrame(benchmark::State& state) {
    World world;
    std::vector<LineRenderer*> lines;
    for (int i = 0; i < 30; ++i) lines.push_back(&world.CreateGameObject("Line").AddComponent<LineRenderer>());
    const CameraData camera;
    float angle = 0.0f;
    for (auto _ : state) {
        angle += 0.1f;
        for (LineRenderer* line : lines) {
            std::vector<Vector3> points(48);
            for (std::size_t k = 0; k < points.size(); ++k)
                points[k] = {std::cos(angle + static_cast<float>(k) * 0.01f), 0.0f, static_cast<float>(k) * 0.01f};
            line->SetPositions(std::move(points));
            benchmark::DoNotOptimize(line->MeshFor(camera).mesh);
        }
    }
    state.SetItemsProcessed(state.iterations() * 30);
}
BENCHMARK(BM_LineRibbonFrame);

}  // namespace
