/*
 * Keeps a renderer's material list in step with its private copy, ranks renderers by sorting
 * layer, and holds the helpers that move bounds and refill rebuilt meshes. The layer list is one
 * static list behind all renderers, so replacing it changes their ranks from the next query on.
 */
#include "engine/render/scene/renderer.h"

#include <algorithm>

namespace engine {

namespace {

std::vector<std::string>& Layers() {
    static std::vector<std::string> layers{"Default"};
    return layers;
}

}  // namespace

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    _materials = std::move(materials);
    // The copy belonged to the old list; if it were kept, GetMaterial would hand out a material
    // that is no longer drawn.
    _ownMaterial.reset();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (_materials.empty())
        _materials.push_back(std::move(material));
    else
        _materials.front() = std::move(material);
    _ownMaterial.reset();
}

std::shared_ptr<Material> Renderer::GetMaterial() {
    if (_ownMaterial)
        return _ownMaterial;
    if (_materials.empty() || !_materials.front())
        return nullptr;
    _ownMaterial = std::make_shared<Material>(*_materials.front());
    _ownMaterial->name = _materials.front()->name + " (Instance)";
    // The copy takes the first slot so that MaterialFor draws it and changes to it show.
    _materials.front() = _ownMaterial;
    return _ownMaterial;
}

const std::shared_ptr<Material>& Renderer::MaterialFor(int subMesh) const {
    static const std::shared_ptr<Material> none;
    if (_materials.empty())
        return none;
    // With two materials, sub-mesh 5 gives min(5, 1) = 1, the last one, and -1 gives 0.
    const auto index = std::min<std::size_t>(static_cast<std::size_t>(std::max(subMesh, 0)), _materials.size() - 1);
    return _materials[index];
}

const std::vector<std::string>& Renderer::SortingLayers() { return Layers(); }

void Renderer::SetSortingLayers(std::vector<std::string> layers) {
    // SortingLayerRank falls back to "Default", so the list must contain it. When it is left out
    // it goes in front, at rank 0, and the given layers move up by one.
    if (std::find(layers.begin(), layers.end(), "Default") == layers.end())
        layers.insert(layers.begin(), "Default");
    Layers() = std::move(layers);
}

int Renderer::SortingLayerRank() const {
    const auto& layers = Layers();
    auto found = std::find(layers.begin(), layers.end(), _sortingLayer);
    if (found == layers.end())
        found = std::find(layers.begin(), layers.end(), "Default");
    return static_cast<int>(found - layers.begin());
}

Bounds Renderer::TransformBounds(const Bounds& bounds, const Matrix4& matrix) {
    // The box of the transformed box: each world axis gathers the absolute reach of the local ones.
    const Vector3 center = Vector3(matrix * Vector4(bounds.center, 1.0f));
    // A quarter turn about z makes extents (2, 1, 1) into (1, 2, 1). Without the absolute values,
    // axes of opposite sign would cancel and the box would come out too small.
    Vector3 extents(0.0f);
    for (int axis = 0; axis < 3; ++axis)
        extents += glm::abs(Vector3(matrix[axis])) * bounds.extents[axis];
    return {center, extents};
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

}  // namespace engine
