#include "engine/render/scene/renderer.h"

#include <algorithm>

#include "engine/render/render_device.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace engine {

void MeshRenderer::Render(RenderDevice& device) const {
    if (!_mesh || !SharedMaterial() || _mesh->VertexCount() == 0) return;
    for (int sub = 0; sub < _mesh->SubMeshCount(); ++sub)
        device.DrawMesh(_mesh, GetTransform().LocalToWorldMatrix(), SharedMaterial(), sub);
}

void LineRenderer::Render(RenderDevice& device) const {
    if (!SharedMaterial() || _positions.size() < 2) return;
    std::vector<Vector3> vertices;
    std::vector<Color> colors;
    std::vector<Vector2> uvs;
    std::vector<std::uint32_t> indices;
    for (std::size_t i = 0; i < _positions.size(); ++i) {
        const Vector3 a = _positions[i > 0 ? i - 1 : i];
        const Vector3 b = _positions[i + 1 < _positions.size() ? i + 1 : i];
        Vector3 along = b - a;
        along.y = 0.0f;
        const float length = glm::length(along);
        const Vector3 side = length > 0.0f ? Vector3(-along.z, 0.0f, along.x) / length * (Width * 0.5f) : Vector3(0.0f);
        vertices.push_back(_positions[i] - side);
        vertices.push_back(_positions[i] + side);
        const float u = static_cast<float>(i) / static_cast<float>(_positions.size() - 1);
        uvs.push_back({u, 0.0f});
        uvs.push_back({u, 1.0f});
        colors.push_back(LineColor);
        colors.push_back(LineColor);
        if (i + 1 < _positions.size()) {
            const auto k = static_cast<std::uint32_t>(i * 2);
            indices.insert(indices.end(), {k, k + 2, k + 1, k + 1, k + 2, k + 3});
        }
    }
    UploadDynamicMesh(_mesh, std::move(vertices), std::move(uvs), std::move(colors), std::move(indices));
    device.DrawMesh(_mesh, Matrix4(1.0f), SharedMaterial());
}

void UploadDynamicMesh(std::shared_ptr<Mesh>& mesh, std::vector<Vector3> vertices, std::vector<Vector2> uvs,
                       std::vector<Color> colors, std::vector<std::uint32_t> indices) {
    if (!mesh) {
        mesh = std::make_shared<Mesh>();
        mesh->MarkDynamic();
    }
    mesh->Clear();
    mesh->SetVertices(std::move(vertices));
    mesh->SetUVs(std::move(uvs));
    mesh->SetColors(std::move(colors));
    mesh->SetIndices(std::move(indices));
}

void SceneRenderer::Draw(RenderDevice& device, const World& world) {
    std::vector<Renderer*> renderers = world.FindObjectsOfType<Renderer>();
    renderers.erase(std::remove_if(renderers.begin(), renderers.end(), [](Renderer* r) { return !r->SharedMaterial(); }),
                    renderers.end());
    std::stable_sort(renderers.begin(), renderers.end(), [](const Renderer* a, const Renderer* b) {
        const int qa = a->SharedMaterial()->RenderQueue(), qb = b->SharedMaterial()->RenderQueue();
        return qa != qb ? qa < qb : a->SortingOrder() < b->SortingOrder();
    });
    for (const Renderer* renderer : renderers) renderer->Render(device);
}

}  // namespace engine
