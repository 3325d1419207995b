#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/resources/mesh.h"

namespace engine {

class GameObject;

struct CombineInstance {
    std::shared_ptr<const Mesh> mesh;
    Matrix4 transform{1.0f};
    int subMesh = -1;  // -1: all of them
};

// One mesh of every part with its matrix applied: many static objects drawn in one call. Normals
// follow the matrices, a mirroring matrix keeps its part's faces facing out, and parts without
// normals, uvs or colours get up, zero and white where others have them. Merged: one sub-mesh;
// otherwise one sub-mesh per part. Parts without a mesh are skipped.
std::shared_ptr<Mesh> CombineMeshes(const std::vector<CombineInstance>& parts, bool mergeSubMeshes = true);

// Merges the meshes of the root's descendants, relative to the root, into the root's own MeshFilter
// (added, with a renderer, when missing) and switches the merged objects' renderers off. Skipped:
// objects tagged skipTag, those without a mesh, and inactive ones unless asked for. The root's
// renderer is switched on. Returns how many meshes were merged.
int CombineChildren(GameObject& root, bool includeInactive = false, std::string_view skipTag = {});

}  // namespace engine
