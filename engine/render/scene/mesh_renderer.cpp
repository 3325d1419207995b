#include "engine/render/scene/mesh_renderer.h"

#include <algorithm>

#include "engine/scene/game_object.h"

namespace engine {

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    _materials = std::move(materials);
    _ownMaterial.reset();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (_materials.empty())
        _materials.push_back(std::move(material));
    else
        _materials.front() = std::move(material);
    _ownMaterial.reset();
}

std::shared_ptr<Material> MeshRenderer::GetMaterial() {
    if (_ownMaterial)
        return _ownMaterial;
    if (_materials.empty() || !_materials.front())
        return nullptr;
    _ownMaterial = std::make_shared<Material>(*_materials.front());
    _ownMaterial->name = _materials.front()->name + " (Instance)";
    _materials.front() = _ownMaterial;
    return _ownMaterial;
}

const std::shared_ptr<Material>& MeshRenderer::MaterialFor(int subMesh) const {
    static const std::shared_ptr<Material> none;
    if (_materials.empty())
        return none;
    const auto index = std::min<std::size_t>(static_cast<std::size_t>(std::max(subMesh, 0)), _materials.size() - 1);
    return _materials[index];
}

Bounds MeshRenderer::TransformBounds(const Bounds& bounds, const Matrix4& matrix) {
    // The box of the transformed box: each world axis gathers the absolute reach of the local ones.
    const Vector3 center = Vector3(matrix * Vector4(bounds.center, 1.0f));
    Vector3 extents(0.0f);
    for (int axis = 0; axis < 3; ++axis)
        extents += glm::abs(Vector3(matrix[axis])) * bounds.extents[axis];
    return {center, extents};
}

Bounds MeshRenderer::WorldBounds() const {
    const auto* filter = GetGameObject().GetComponent<MeshFilter>();
    const Matrix4 model = GetTransform().LocalToWorldMatrix();
    if (!filter || !filter->SharedMesh())
        return {Vector3(model[3]), Vector3(0.0f)};
    return TransformBounds(filter->SharedMesh()->GetBounds(), model);
}

}  // namespace engine
