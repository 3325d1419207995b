/*
 * Takes the bone palette from the live bone transforms at each draw and pairs it with the
 * renderer's own world matrix.
 */
#include "engine/render/scene/skinned_mesh_renderer.h"

#include "engine/scene/game_object.h"

namespace engine {

std::vector<Matrix4> SkinnedMeshRenderer::BonePalette() const {
    std::vector<Matrix4> palette;
    if (!_mesh) return palette;
    const Matrix4 toRenderer = GetTransform().WorldToLocalMatrix();
    const auto& bindPoses = _mesh->BindPoses();
    palette.reserve(bindPoses.size());
    for (std::size_t i = 0; i < bindPoses.size(); ++i) {
        auto* bone = i < _bones.size() ? _bones[i].Get() : nullptr;
        // The draw applies the renderer's world matrix again, so toRenderer takes it out here.
        // Bind poses past the end of the bone list get the identity too.
        palette.push_back(bone ? toRenderer * bone->GetTransform().LocalToWorldMatrix() * bindPoses[i] : Matrix4(1.0f));
    }
    return palette;
}

Renderer::Drawn SkinnedMeshRenderer::MeshFor(const CameraData&) {
    if (!_mesh) return {};
    Drawn drawn{_mesh, GetTransform().LocalToWorldMatrix(), nullptr};
    if (_mesh->IsSkinned()) drawn.bones = std::make_shared<const std::vector<Matrix4>>(BonePalette());
    return drawn;
}

}  // namespace engine
