/*
 * Holds the CPU side of a triangle mesh. The setters take whole arrays and replace the old ones,
 * then call Touch, which moves on the version that devices compare with their GPU copy. Positions
 * go in before indices, because SetIndices checks each index against them, and _indexLimit later
 * keeps SetVertices from dropping below what the indices use. The lengths of the other attributes
 * are compared only in CheckDrawable, so those can be set in whatever order suits the caller.
 */
#include "engine/render/resources/mesh.h"

#include <algorithm>

#include "engine/base/errors.h"

namespace engine {

// Empties the index lists but keeps their number, so the sub-mesh count survives. Resetting
// _indexLimit to 0 is what lets the next SetVertices bring fewer positions.
void Mesh::Clear() {
    _positions.clear();
    _normals.clear();
    _uvs.clear();
    _colors.clear();
    _boneWeights.clear();
    _bindPoses.clear();
    for (auto& indices : _subMeshes)
        indices.clear();
    _indexLimit = 0;
    _bounds = Bounds{};
    Touch();
}

void Mesh::SetVertices(std::vector<Vector3> positions) {
    // The limit is the highest index plus one: indices 0 to 3 give 4, so 4 positions pass and 3
    // throw. The check comes before the move, so a throw leaves the mesh as it was.
    if (positions.size() < _indexLimit)
        throw ArgumentOutOfRangeError("Mesh " + name + ": " + std::to_string(positions.size()) +
                                      " vertices, but the indices refer to " + std::to_string(_indexLimit));
    _positions = std::move(positions);
    RecalculateBounds();
    Touch();
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    _normals = std::move(normals);
    Touch();
}

void Mesh::SetUVs(std::vector<Vector2> uvs) {
    _uvs = std::move(uvs);
    Touch();
}

void Mesh::SetColors(std::vector<Color> colors) {
    _colors = std::move(colors);
    Touch();
}

void Mesh::SetBoneWeights(std::vector<BoneWeight> weights) {
    _boneWeights = std::move(weights);
    Touch();
}

void Mesh::SetBindPoses(std::vector<Matrix4> bindPoses) {
    _bindPoses = std::move(bindPoses);
    Touch();
}

void Mesh::SetSubMeshCount(int count) {
    if (count < 1)
        throw ArgumentOutOfRangeError("A mesh has at least one sub-mesh");
    // Growing appends empty lists; shrinking drops the last ones with their indices. A dropped
    // list may have held the highest index, so the limit is counted afresh from those that remain.
    _subMeshes.resize(static_cast<std::size_t>(count));
    _indexLimit = 0;
    for (const auto& indices : _subMeshes)
        for (auto index : indices)
            _indexLimit = std::max<std::size_t>(_indexLimit, std::size_t{index} + 1);
    Touch();
}

void Mesh::SetIndices(std::vector<std::uint32_t> indices, int subMesh) {
    if (subMesh < 0 || subMesh >= SubMeshCount())
        throw ArgumentOutOfRangeError("Mesh " + name + " has no sub-mesh " + std::to_string(subMesh));
    if (indices.size() % 3 != 0)
        throw ArgumentOutOfRangeError("Mesh " + name + ": index count " + std::to_string(indices.size()) +
                                      " is not a multiple of three");
    for (auto index : indices)
        if (index >= _positions.size())
            throw ArgumentOutOfRangeError("Mesh " + name + ": index " + std::to_string(index) + " past " +
                                          std::to_string(_positions.size()) + " vertices");
    _subMeshes[static_cast<std::size_t>(subMesh)] = std::move(indices);
    // Starts from 0 over all the lists, since the list just replaced may have been the one with
    // the highest index.
    _indexLimit = 0;
    for (const auto& list : _subMeshes)
        for (auto index : list)
            _indexLimit = std::max<std::size_t>(_indexLimit, std::size_t{index} + 1);
    Touch();
}

void Mesh::SetSubMeshes(std::vector<std::vector<std::uint32_t>> lists) {
    SetSubMeshCount(std::max<int>(1, static_cast<int>(lists.size())));
    for (std::size_t s = 0; s < lists.size(); ++s)
        SetIndices(std::move(lists[s]), static_cast<int>(s));
}

const std::vector<std::uint32_t>& Mesh::Indices(int subMesh) const {
    if (subMesh < 0 || subMesh >= SubMeshCount())
        throw ArgumentOutOfRangeError("Mesh " + name + " has no sub-mesh " + std::to_string(subMesh));
    return _subMeshes[static_cast<std::size_t>(subMesh)];
}

void Mesh::RecalculateBounds() {
    if (_positions.empty()) {
        _bounds = Bounds{};
        return;
    }
    // Starting from a real position, not from zero, keeps the origin out of the box of a mesh that
    // lies away from it.
    Vector3 lo = _positions.front(), hi = _positions.front();
    for (const auto& p : _positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Extents are half the size: x from 2 to 6 gives center 4 and extent 2.
    _bounds.center = (lo + hi) * 0.5f;
    _bounds.extents = (hi - lo) * 0.5f;
}

void Mesh::CheckDrawable() const {
    const auto check = [&](std::size_t count, const char* what) {
        if (count != 0 && count != _positions.size())
            throw InvalidOperationError("Mesh " + name + " has " + std::to_string(count) + " " + what + " for " +
                                        std::to_string(_positions.size()) + " vertices");
    };
    check(_normals.size(), "normals");
    check(_uvs.size(), "uvs");
    check(_colors.size(), "colours");
    check(_boneWeights.size(), "bone weights");
    // Slots of weight 0 are skipped, so their bone number may be anything. Without bind poses, the
    // first non-zero weight throws.
    for (const auto& w : _boneWeights)
        for (std::size_t i = 0; i < w.bone.size(); ++i)
            if (w.weight[i] != 0.0f && (w.bone[i] < 0 || static_cast<std::size_t>(w.bone[i]) >= _bindPoses.size()))
                throw InvalidOperationError("Mesh " + name + " weighs bone " + std::to_string(w.bone[i]) + " of " +
                                            std::to_string(_bindPoses.size()) + " bind poses");
}

}  // namespace engine
