#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/resources/render_resource.h"

namespace engine {

// Up to four bones move a skinned vertex; the weights of one vertex sum to 1 (unused slots weigh 0).
struct BoneWeight {
    std::array<int, 4> bone{0, 0, 0, 0};
    std::array<float, 4> weight{1.0f, 0.0f, 0.0f, 0.0f};
};

// Triangles built at run time. Normals, uvs and colours are optional (empty), otherwise one per
// position. Each sub-mesh is its own index list drawn with its own material.
class Mesh : public RenderResource {
public:
    std::string name;

    void Clear();

    // Fewer positions than the indices refer to throws ArgumentOutOfRangeError; call Clear first
    // to shrink a mesh.
    void SetVertices(std::vector<Vector3> positions);
    void SetNormals(std::vector<Vector3> normals);
    void SetUVs(std::vector<Vector2> uvs);
    void SetColors(std::vector<Color> colors);
    // Skinning: one weight per position, and for each bone the matrix from the mesh's space into
    // the bone's space at bind time. A draw's bone palette holds bone world matrices × bind poses.
    void SetBoneWeights(std::vector<BoneWeight> weights);
    void SetBindPoses(std::vector<Matrix4> bindPoses);
    const std::vector<BoneWeight>& BoneWeights() const { return _boneWeights; }
    const std::vector<Matrix4>& BindPoses() const { return _bindPoses; }
    bool IsSkinned() const { return !_boneWeights.empty(); }

    // A count that is not a multiple of three or an index past the positions throws ArgumentOutOfRangeError.
    void SetIndices(std::vector<std::uint32_t> indices, int subMesh = 0);
    void SetSubMeshCount(int count);
    // Every sub-mesh at once, one index list each (at least one sub-mesh, empty when none is given).
    void SetSubMeshes(std::vector<std::vector<std::uint32_t>> lists);

    // A mesh rewritten every frame (UI batches) keeps its buffers and updates them in place.
    void MarkDynamic() { _dynamic = true; }
    bool IsDynamic() const { return _dynamic; }

    const std::vector<Vector3>& Vertices() const { return _positions; }
    const std::vector<Vector3>& Normals() const { return _normals; }
    const std::vector<Vector2>& UVs() const { return _uvs; }
    const std::vector<Color>& Colors() const { return _colors; }
    const std::vector<std::uint32_t>& Indices(int subMesh = 0) const;
    int SubMeshCount() const { return static_cast<int>(_subMeshes.size()); }
    std::size_t VertexCount() const { return _positions.size(); }

    Bounds GetBounds() const { return _bounds; }
    void RecalculateBounds();
    // Bounds of the caller's choice (until the positions change): a full-screen quad's reach everywhere.
    void SetBounds(const Bounds& bounds) { _bounds = bounds; }

    // Throws InvalidOperationError when an optional attribute's count differs from the positions', or
    // a bone weight names a bone the bind poses lack; devices call it before drawing.
    void CheckDrawable() const;

private:
    std::vector<Vector3> _positions;
    std::vector<Vector3> _normals;
    std::vector<Vector2> _uvs;
    std::vector<Color> _colors;
    std::vector<BoneWeight> _boneWeights;
    std::vector<Matrix4> _bindPoses;
    std::vector<std::vector<std::uint32_t>> _subMeshes = {{}};
    std::size_t _indexLimit = 0;  // highest referenced index + 1
    Bounds _bounds;
    bool _dynamic = false;
};

}  // namespace engine
