#pragma once

#include <memory>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/resources/material.h"
#include "engine/render/resources/mesh.h"
#include "engine/scene/component.h"

namespace engine {

// Holds the mesh its object's renderer draws.
class MeshFilter : public Component {
public:
    MeshFilter() = default;
    explicit MeshFilter(std::shared_ptr<Mesh> mesh) : _mesh(std::move(mesh)) {}

    const std::shared_ptr<Mesh>& SharedMesh() const { return _mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }

private:
    std::shared_ptr<Mesh> _mesh;
};

enum class ShadowCastingMode { Off, On };

// Draws its object's MeshFilter: sub-mesh i with material i (the last material for the sub-meshes
// past the list). Materials are shared unless the renderer was asked for its own copy.
class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }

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

    ShadowCastingMode ShadowCasting() const { return _shadowCasting; }
    void SetShadowCasting(ShadowCastingMode mode) { _shadowCasting = mode; }
    bool ReceiveShadows() const { return _receiveShadows; }
    void SetReceiveShadows(bool receive) { _receiveShadows = receive; }

    // The mesh's bounds moved into world space (empty at the origin without a mesh).
    Bounds WorldBounds() const;
    static Bounds TransformBounds(const Bounds& bounds, const Matrix4& matrix);

private:
    std::vector<std::shared_ptr<Material>> _materials;
    std::shared_ptr<Material> _ownMaterial;
    ShadowCastingMode _shadowCasting = ShadowCastingMode::On;
    bool _receiveShadows = true;
};

}  // namespace engine
