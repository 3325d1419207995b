#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/camera_data.h"
#include "engine/render/resources/material.h"
#include "engine/render/resources/mesh.h"
#include "engine/scene/component.h"

namespace engine {

// Something the scene pass draws: a mesh per camera, sub-mesh i with material i (the last material for
// the sub-meshes past the list). Materials are shared unless the renderer was asked for its own copy.
// Within a render queue, sorting layers (in the order of SortingLayers()) and then the sorting order
// decide before the distance does.
class Renderer : public Component {
public:
    // What a renderer draws for one camera; a null mesh draws nothing.
    struct Drawn {
        Drawn() = default;
        Drawn(std::shared_ptr<Mesh> mesh, const Matrix4& model,
              std::shared_ptr<const std::vector<Matrix4>> bones = nullptr)
            : mesh(std::move(mesh)), model(model), bones(std::move(bones)) {}

        std::shared_ptr<Mesh> mesh;
        Matrix4 model{1.0f};
        // A skinned mesh's bone palette, in the model's space; null for an unskinned draw.
        std::shared_ptr<const std::vector<Matrix4>> bones;
    };

    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return _materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // The first material; null when there is none.
    std::shared_ptr<Material> SharedMaterial() const { return _materials.empty() ? nullptr : _materials.front(); }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own copy of its first material, made on first use, so that changing it leaves the
    // other renderers of the shared one alone. Null when the renderer has no material.
    std::shared_ptr<Material> GetMaterial();
    bool HasOwnMaterial() const { return _ownMaterial != nullptr; }
    // The material drawn for a sub-mesh; null when there is none.
    const std::shared_ptr<Material>& MaterialFor(int subMesh) const;

    const std::string& SortingLayerName() const { return _sortingLayer; }
    void SetSortingLayerName(std::string name) { _sortingLayer = std::move(name); }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    // The rank of the renderer's sorting layer: its place in SortingLayers(); an unknown name ranks as
    // "Default".
    int SortingLayerRank() const;

    // The sorting layers from back to front; "Default" is always one of them.
    static const std::vector<std::string>& SortingLayers();
    static void SetSortingLayers(std::vector<std::string> layers);

    // The mesh to draw for a camera, in world space through its model matrix. Renderers that build
    // their geometry every frame (facing the camera, following points) build it here.
    virtual Drawn MeshFor(const CameraData& camera) = 0;

    static Bounds TransformBounds(const Bounds& bounds, const Matrix4& matrix);

private:
    std::vector<std::shared_ptr<Material>> _materials;
    std::shared_ptr<Material> _ownMaterial;
    std::string _sortingLayer = "Default";
    int _sortingOrder = 0;
};

// Refills a mesh that a renderer rebuilds every frame, creating it on first use.
void UploadDynamicMesh(std::shared_ptr<Mesh>& mesh, std::vector<Vector3> vertices, std::vector<Vector2> uvs,
                       std::vector<Color> colors, std::vector<std::uint32_t> indices);

}  // namespace engine
