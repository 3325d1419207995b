#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/resources/mesh.h"

namespace engine {

class AnimationClip;

struct ModelMaterial {
    std::string name;
    Color baseColor{1.0f, 1.0f, 1.0f, 1.0f};
};

// One mesh of the file: a sub-mesh per primitive, each with the index of its material (-1: none).
// A mesh with JOINTS_0 and WEIGHTS_0 is skinned: its bone indices are those of its node's skin, and
// its bind poses that skin's.
struct ModelMesh {
    std::string name;
    std::shared_ptr<Mesh> mesh;
    std::vector<int> materials;
};

// The bones of a skinned mesh: node indices, with the matrix from the mesh's space into each
// bone's at bind time (the mesh's BindPoses, in the same order).
struct ModelSkin {
    std::string name;
    std::vector<int> joints;
    std::vector<Matrix4> inverseBindMatrices;
};

struct ModelNode {
    std::string name;
    int parent = -1;
    std::vector<int> children;
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 scale{1.0f};
    int mesh = -1;
    int skin = -1;  // the mesh's bones; -1: an unskinned mesh
};

// A glTF 2.0 model: its node tree, meshes (positions, normals, first uvs, vertex colours as floats)
// and the base colours of its materials, its skins, and its animations as clips whose bone curves
// name the nodes they move (linear and step keys; cubic splines are refused; looping unless the
// animation's extras hold "loop": false; with the events its extras list as "events"); textures are
// not read. glTF is
// right-handed with counter-clockwise front faces, our world left-handed with clockwise ones: x is
// mirrored and each triangle turned over on the way in, which keeps the model's front (+z) in front
// and its faces facing out.
class Model {
public:
    std::string name;
    std::vector<ModelNode> nodes;
    std::vector<ModelMesh> meshes;
    std::vector<ModelMaterial> materials;
    std::vector<ModelSkin> skins;
    std::vector<std::shared_ptr<const AnimationClip>> animations;
    std::vector<int> roots;  // the nodes of the default scene

    // A .gltf (buffers inside it as data URIs, or files beside it) or a .glb. A missing file throws
    // KeyNotFoundError; a malformed one, or one that refers to files outside its folder, FormatError
    // naming it.
    static std::shared_ptr<const Model> Load(const std::filesystem::path& file);
    // A .gltf document whose buffers are all data URIs.
    static std::shared_ptr<const Model> Parse(std::string_view gltf, std::string_view sourceName);

    // The first node of that name; -1 when none.
    int FindNode(std::string_view nodeName) const;
};

}  // namespace engine
