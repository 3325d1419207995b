/*
 * Turns each root canvas into batches through the batch builder, then moves each batch that has
 * indices into a pooled mesh and draws it with a cached material. DrawWorld resets the stats,
 * settles the order of the canvases and hands them one by one to Draw, which only adds to the
 * stats. The mesh pool and the material cache outlive a call, and the count of meshes in use
 * restarts when the device's frame count changes.
 */
#include "engine/ui/drawing/ui_renderer.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/render/render_device.h"
#include "engine/render/resources/shader.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {

constexpr const char* DefaultMaterial = "UI/Default";

}  // namespace

UiRenderer::UiRenderer(const SpriteAtlasRegistry& atlases)
    : _builder(atlases), _white(Texture2D::Solid(Color{1, 1, 1, 1}, 4, 4)) {
    _white->name = "UI white";
}

UiRenderer::~UiRenderer() = default;

void UiRenderer::DrawWorld(RenderDevice& device, const World& world) {
    _stats = {};
    std::vector<Canvas*> canvases;
    for (Canvas* canvas : world.FindObjectsOfType<Canvas>())
        if (canvas->IsRootCanvas()) canvases.push_back(canvas);
    // Later canvases cover earlier ones, so an overlay with sorting order 0 still comes after a
    // camera canvas with order 5. Equal canvases keep the order in which the world listed them.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        const bool aOverlay = a->GetRenderMode() == RenderMode::ScreenSpaceOverlay;
        const bool bOverlay = b->GetRenderMode() == RenderMode::ScreenSpaceOverlay;
        if (aOverlay != bOverlay) return bOverlay;
        return a->SortingOrder() < b->SortingOrder();
    });
    for (const Canvas* canvas : canvases) Draw(device, *canvas);
}

void UiRenderer::Draw(RenderDevice& device, const Canvas& canvas) {
    const Vector2Int target = device.TargetSize();
    const CameraData camera = UiBatchBuilder::CameraFor(canvas, target);
    _batches.clear();
    _builder.Build(canvas, camera, target, _batches, _stats);

    // Meshes are handed out per frame, not per canvas: if the first canvas used meshes 0 to 2, the
    // next one goes on at 3 and leaves those already submitted untouched.
    if (_meshFrame != device.FrameCount()) {
        _meshFrame = device.FrameCount();
        _meshesUsed = 0;
    }
    device.SetCamera(camera);
    for (UiBatch& batch : _batches) {
        if (batch.indices.empty()) continue;
        std::shared_ptr<Texture> texture = _white;
        if (batch.glyphs)
            texture = batch.glyphs->Texture();
        else if (batch.atlas)
            texture = batch.atlas->Texture();
        else if (batch.texture)
            texture = batch.texture;
        if (_meshesUsed == _meshes.size()) {
            auto mesh = std::make_shared<Mesh>();
            mesh->name = "UI batch";
            mesh->MarkDynamic();
            _meshes.push_back(std::move(mesh));
        }
        const std::shared_ptr<Mesh>& mesh = _meshes[_meshesUsed++];
        mesh->Clear();
        // Counted before the positions are moved out of the batch.
        _stats.vertices += batch.positions.size();
        mesh->SetVertices(std::move(batch.positions));
        mesh->SetUVs(std::move(batch.uvs));
        mesh->SetColors(std::move(batch.colors));
        mesh->SetIndices(std::move(batch.indices));
        if (device.Scissor() != batch.clip) device.SetScissor(batch.clip);
        device.DrawMesh(mesh, Matrix4(1.0f), MaterialFor(batch.material, texture));
        ++_stats.draws;
    }
    if (device.Scissor()) device.SetScissor(std::nullopt);
}

std::shared_ptr<Material> UiRenderer::MaterialFor(const std::string& name, const std::shared_ptr<Texture>& texture) {
    // The separator keeps name "A1" with id 2 apart from name "A" with id 12.
    const std::string key = name + '\n' + std::to_string(texture->Id());
    if (const auto it = _materials.find(key); it != _materials.end()) return it->second;
    auto shader = Shader::Find(name);
    if (!shader) {
        if (std::find(_warned.begin(), _warned.end(), name) == _warned.end()) {
            _warned.push_back(name);
            Log::Warning("UI material \"" + name + "\" has no shader; drawn with " + DefaultMaterial);
        }
        shader = Shader::Find(DefaultMaterial);
    }
    // Textures come and go (a grown glyph atlas); a bounded cache never holds many dead ones.
    if (_materials.size() > 512) _materials.clear();
    auto material = std::make_shared<Material>(shader);
    material->name = name;
    material->SetMainTexture(texture);
    // A material on the fallback shader is also kept under the requested name, so later draws with
    // this texture skip the shader lookup.
    _materials.emplace(key, material);
    return material;
}

}  // namespace engine
