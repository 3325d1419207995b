/*
 * Rebuilds the ribbon on each MeshFor call, with two vertices per point and two triangles per
 * segment, and uploads it into the mesh kept in _mesh.
 */
#include "engine/render/scene/line_renderer.h"

#include <cstdint>

namespace engine {

Renderer::Drawn LineRenderer::MeshFor(const CameraData&) {
    if (_positions.size() < 2)
        return {};
    std::vector<Vector3> vertices;
    std::vector<Color> colors;
    std::vector<Vector2> uvs;
    std::vector<std::uint32_t> indices;
    for (std::size_t i = 0; i < _positions.size(); ++i) {
        // An inner point takes its direction from both neighbours, an end point from its single
        // segment.
        const Vector3 a = _positions[i > 0 ? i - 1 : i];
        const Vector3 b = _positions[i + 1 < _positions.size() ? i + 1 : i];
        Vector3 along = b - a;
        along -= Normal * glm::dot(along, Normal);
        const float length = glm::length(along);
        // Relies on a unit Normal, so that the cross product is as long as along. Coinciding
        // neighbours or a run straight along Normal give no side, and the ribbon pinches to zero
        // width there.
        const Vector3 side = length > 0.0f ? glm::cross(along, Normal) / length * (Width * 0.5f) : Vector3(0.0f);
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
    return {_mesh, Matrix4(1.0f)};
}

}  // namespace engine
