/*
 * Loads glTF 2.0 models, from a file or from text in memory, and converts them into the engine's
 * Model. Both entry points set up a tinygltf loader whose file access runs through the Sandbox
 * callbacks, then hand the parsed document to Finish, which throws on a parse error or lets a
 * Reader build the result. The Reader checks references and sizes as it converts, mirrors x to
 * change handedness, and reports what it refuses as a FormatError carrying the source's name.
 * Materials, meshes, skins and animations are read before the nodes, because nodes are checked
 * against those lists and pass their skin's bind poses to their mesh.
 */
#include "engine/resources/model.h"

#include <tiny_gltf.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>
#include <fstream>
#include <iterator>

#include "engine/animation/animation_clip.h"
#include "engine/base/errors.h"

namespace engine {

namespace {

// Only files inside the model's own folder may be read: a model is content, and content never
// reaches outside its root.
struct Sandbox {
    // Must be absolute and normalised, since Allows compares paths as text only. Empty means that
    // nothing may be read.
    std::filesystem::path folder;

    bool Allows(const std::string& file) const {
        if (folder.empty())
            return false;
        // With the folder /m, the file /m/a/../b.bin normalises to /m/b.bin, which is b.bin
        // relative to the folder and passes; /m/../x.bin becomes ../x.bin and is refused.
        // Normalising first matters, because a ".." in the middle of a path would not show up as
        // the first part.
        const auto normal = std::filesystem::path(file).lexically_normal();
        const auto relative = normal.lexically_relative(folder);
        // An empty result means that no relative form exists, for example when one path is
        // absolute and the other is not.
        return !relative.empty() && *relative.begin() != ".." && !relative.is_absolute();
    }
};

bool SandboxExists(const std::string& file, void* user) {
    // The user pointer is the Sandbox given to SetFsCallbacks. The path is tested first, so the
    // disk is not touched for a refused file, which simply looks absent to the loader.
    return static_cast<Sandbox*>(user)->Allows(file) && std::filesystem::is_regular_file(file);
}

// The path comes back unchanged: no home directory or environment variable is filled in, so the
// path that gets checked is the one that gets opened.
std::string SandboxExpand(const std::string& file, void*) { return file; }

// Repeats the sandbox test instead of relying on an earlier SandboxExists call. The error string
// may be null, hence the tests before each message.
bool SandboxRead(std::vector<unsigned char>* out, std::string* err, const std::string& file, void* user) {
    if (!static_cast<Sandbox*>(user)->Allows(file)) {
        if (err)
            *err += "refused to read " + file + " outside the model's folder\n";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (err)
            *err += "cannot read " + file + "\n";
        return false;
    }
    // Replaces whatever the vector held. The stream is binary, as line-ending translation would
    // change the bytes and their count on some platforms.
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool SandboxWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err)
        *err += "models are never written\n";
    return false;
}

// Textures are not used: every model is vertex-coloured.
bool IgnoreImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
    // True tells the loader that the image was handled, so a model that carries images still
    // loads; false would make the whole load fail.
    return true;
}

// Converts one parsed document. It keeps only a reference to that document, and its views point
// into the document's buffers, so the document must outlive the Reader. The methods are const and
// share no state apart from the document and the source name; Read is the entry point and calls
// the others.
class Reader {
public:
    Reader(const tinygltf::Model& gltf, std::string source) : _gltf(gltf), _source(std::move(source)) {}

    // Being noreturn, it lets the code after a check rely on the checked condition without a
    // return or an else branch.
    [[noreturn]] void Fail(const std::string& what) const { throw FormatError(_source + ": " + what); }

    // A bounds-checked window on the elements of one accessor. It owns nothing: the bytes belong
    // to a buffer of the document.
    struct View {
        const unsigned char* data = nullptr;
        // Bytes from the start of one element to the start of the next. It exceeds the element's
        // own size when attributes are interleaved: float positions and normals stored together
        // give 24 for a 12-byte element.
        std::size_t stride = 0;
        std::size_t count = 0;
        int components = 0;
        int componentType = 0;
        bool normalized = false;
    };

    // Follows the chain from accessor to buffer view to buffer, testing each index before it is
    // used, then proves that the elements lie within the bytes. Component and Indices rely on this
    // and do no range checks on the data themselves. The text in what serves only for the
    // messages.
    View Access(int index, const char* what) const {
        if (index < 0 || static_cast<std::size_t>(index) >= _gltf.accessors.size())
            Fail(std::string(what) + " refers to accessor " + std::to_string(index) + ", which does not exist");
        const auto& accessor = _gltf.accessors[static_cast<std::size_t>(index)];
        // A sparse accessor keeps replacement values apart from its base data, so reading the base
        // alone would give wrong elements.
        if (accessor.sparse.isSparse)
            Fail(std::string(what) + ": sparse accessors are not supported");
        if (accessor.bufferView < 0 || static_cast<std::size_t>(accessor.bufferView) >= _gltf.bufferViews.size())
            Fail(std::string(what) + ": accessor " + std::to_string(index) + " has no buffer view");
        const auto& view = _gltf.bufferViews[static_cast<std::size_t>(accessor.bufferView)];
        if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= _gltf.buffers.size())
            Fail(std::string(what) + ": buffer view " + std::to_string(accessor.bufferView) + " has no buffer");
        const auto& buffer = _gltf.buffers[static_cast<std::size_t>(view.buffer)];
        const int components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor.type));
        const int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(accessor.componentType));
        // When the view gives no stride, this is the tightly packed element size; an unusable
        // combination gives a value below 1, which the next check refuses.
        const int stride = accessor.ByteStride(view);
        if (components <= 0 || size <= 0 || stride <= 0)
            Fail(std::string(what) + ": accessor " + std::to_string(index) + " has an unknown type");
        const std::size_t element = static_cast<std::size_t>(components) * static_cast<std::size_t>(size);
        // Every element must lie inside the view and the view inside its buffer.
        if (view.byteOffset > buffer.data.size() || view.byteLength > buffer.data.size() - view.byteOffset)
            Fail(std::string(what) + ": buffer view " + std::to_string(accessor.bufferView) + " runs past its buffer");
        // The last element needs only its own size, not a full stride. Three float vectors in 36
        // bytes pass: 0 + 2 × 12 + 12 = 36; a fourth would end at 48 and fails. The division comes
        // before the multiplication, so that a huge count is refused before it could overflow the
        // product. An accessor without elements has nothing to check.
        if (accessor.count > 0 &&
            (accessor.byteOffset > view.byteLength ||
             (accessor.count - 1) > (view.byteLength - accessor.byteOffset) / static_cast<std::size_t>(stride) ||
             accessor.byteOffset + (accessor.count - 1) * static_cast<std::size_t>(stride) + element > view.byteLength))
            Fail(std::string(what) + ": accessor " + std::to_string(index) + " runs past its buffer view");
        View result;
        result.data = buffer.data.data() + view.byteOffset + accessor.byteOffset;
        result.stride = static_cast<std::size_t>(stride);
        result.count = accessor.count;
        result.components = components;
        result.componentType = accessor.componentType;
        result.normalized = accessor.normalized;
        return result;
    }

    // Reads component c of element i as a float. The caller must keep i below the view's count and
    // c below its components.
    static float Component(const View& view, std::size_t i, int c) {
        const unsigned char* p = view.data + i * view.stride;
        switch (view.componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                float v;
                // Copied instead of read through a cast pointer, because the bytes need not be
                // aligned for a float.
                std::memcpy(&v, p + c * 4, 4);
                return v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: {
                // A normalised byte maps 0..255 to 0..1, so 128 becomes about 0.502. Without the
                // flag it stays 128, which is what joint numbers need.
                const float v = p[c];
                return view.normalized ? v / 255.0f : v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t v;
                std::memcpy(&v, p + c * 2, 2);
                return view.normalized ? v / 65535.0f : static_cast<float>(v);
            }
            // Callers check the component type beforehand, so a view of another type does not get
            // here.
            default: return 0.0f;
        }
    }

    // Access plus a check that the values can be read as floats. Bytes and shorts pass only when
    // the caller allows them and the accessor is marked normalised; plain integers are refused.
    // The component range lets colours come with or without alpha, while the other callers ask for
    // one exact number.
    View Floats(int index, const char* what, int minComponents, int maxComponents, bool allowNormalized) const {
        const View view = Access(index, what);
        const bool typeOk = view.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT ||
                            (allowNormalized && view.normalized &&
                             (view.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                              view.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT));
        if (!typeOk || view.components < minComponents || view.components > maxComponents)
            Fail(std::string(what) + " has a component type or count it may not have");
        return view;
    }

    // Gives a primitive's indices counted from its own first vertex; ReadMesh moves them to their
    // place in the merged mesh.
    std::vector<std::uint32_t> Indices(int index, std::size_t vertexCount) const {
        std::vector<std::uint32_t> out;
        // A primitive without indices uses its vertices in order: six vertices give 0 to 5, two
        // triangles.
        if (index < 0) {
            for (std::size_t i = 0; i < vertexCount; ++i)
                out.push_back(static_cast<std::uint32_t>(i));
        } else {
            const View view = Access(index, "indices");
            if (view.components != 1)
                Fail("indices must be scalars");
            for (std::size_t i = 0; i < view.count; ++i) {
                const unsigned char* p = view.data + i * view.stride;
                std::uint32_t v = 0;
                switch (view.componentType) {
                    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: v = p[0]; break;
                    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                        std::uint16_t s;
                        std::memcpy(&s, p, 2);
                        v = s;
                        break;
                    }
                    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: std::memcpy(&v, p, 4); break;
                    default: Fail("indices must be unsigned integers");
                }
                // Checked against this primitive alone. Once ReadMesh has added the base, index 5
                // of a four-vertex primitive would quietly point into the next primitive's
                // vertices.
                if (v >= vertexCount)
                    Fail("index " + std::to_string(v) + " past the primitive's " + std::to_string(vertexCount) +
                         " vertices");
                out.push_back(v);
            }
        }
        // ReadMesh turns triangles over in steps of three, so a leftover index would belong to no
        // triangle.
        if (out.size() % 3 != 0)
            Fail("a triangle list of " + std::to_string(out.size()) + " indices");
        return out;
    }

    // Merges the primitives into one mesh: their vertices are appended to common arrays, and each
    // primitive becomes one submesh with one material entry. The arrays run in parallel, so an
    // attribute must be either absent throughout or present for each vertex.
    ModelMesh ReadMesh(const tinygltf::Mesh& source) const {
        ModelMesh result;
        result.name = source.name;
        std::vector<Vector3> positions, normals;
        std::vector<Vector2> uvs;
        std::vector<Color> colors;
        bool anyNormals = false, anyUVs = false, anyColors = false;
        // A first pass finds which attributes occur at all, because filler may be needed for
        // primitives that come before the first one with the attribute. If four vertices without
        // normals precede six with them, the normals must still number ten.
        for (const auto& p : source.primitives) {
            anyNormals |= p.attributes.count("NORMAL") > 0;
            anyUVs |= p.attributes.count("TEXCOORD_0") > 0;
            anyColors |= p.attributes.count("COLOR_0") > 0;
        }
        std::vector<std::vector<std::uint32_t>> subMeshes;
        for (const auto& p : source.primitives) {
            // A mode of -1 means that the file gave none, and the glTF default is a triangle list.
            if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1)
                Fail("mesh " + source.name + " has a primitive that is not a triangle list");
            const auto at = p.attributes.find("POSITION");
            if (at == p.attributes.end())
                Fail("mesh " + source.name + " has a primitive without positions");
            const View pos = Floats(at->second, "POSITION", 3, 3, false);
            // The number of vertices already merged, taken before this primitive's positions are
            // added.
            const auto base = static_cast<std::uint32_t>(positions.size());
            // x mirrored: glTF is right-handed.
            for (std::size_t i = 0; i < pos.count; ++i)
                positions.emplace_back(-Component(pos, i, 0), Component(pos, i, 1), Component(pos, i, 2));

            const auto attribute = [&](const char* key) -> int {
                const auto it = p.attributes.find(key);
                return it == p.attributes.end() ? -1 : it->second;
            };
            // A shorter or longer attribute would shift the values of the primitives that follow
            // onto the wrong vertices.
            const auto sameCount = [&](const View& v, const char* key) {
                if (v.count != pos.count)
                    Fail(std::string(key) + " of mesh " + source.name + " has " + std::to_string(v.count) +
                         " elements for " + std::to_string(pos.count) + " positions");
            };
            if (anyNormals) {
                if (const int n = attribute("NORMAL"); n >= 0) {
                    const View v = Floats(n, "NORMAL", 3, 3, false);
                    sameCount(v, "NORMAL");
                    for (std::size_t i = 0; i < v.count; ++i)
                        normals.emplace_back(-Component(v, i, 0), Component(v, i, 1), Component(v, i, 2));
                } else {
                    // Filler normals point straight up, one for each position of this primitive.
                    normals.insert(normals.end(), pos.count, Vector3(0, 1, 0));
                }
            }
            if (anyUVs) {
                if (const int n = attribute("TEXCOORD_0"); n >= 0) {
                    const View v = Floats(n, "TEXCOORD_0", 2, 2, true);
                    sameCount(v, "TEXCOORD_0");
                    // glTF puts v = 0 at the top of an image, our textures at the bottom.
                    for (std::size_t i = 0; i < v.count; ++i)
                        uvs.emplace_back(Component(v, i, 0), 1.0f - Component(v, i, 1));
                } else {
                    uvs.insert(uvs.end(), pos.count, Vector2(0.0f));
                }
            }
            if (anyColors) {
                if (const int n = attribute("COLOR_0"); n >= 0) {
                    // Colours may have three components; the missing alpha then counts as 1, fully
                    // opaque.
                    const View v = Floats(n, "COLOR_0", 3, 4, true);
                    sameCount(v, "COLOR_0");
                    for (std::size_t i = 0; i < v.count; ++i)
                        colors.push_back({Component(v, i, 0), Component(v, i, 1), Component(v, i, 2),
                                          v.components == 4 ? Component(v, i, 3) : 1.0f});
                } else {
                    // White leaves the colour unchanged wherever it is multiplied in.
                    colors.insert(colors.end(), pos.count, Color{1, 1, 1, 1});
                }
            }
            // With a base of 4, the triangle 0, 1, 2 becomes 4, 5, 6 and, after the swap below, 4,
            // 6, 5.
            auto indices = Indices(p.indices, pos.count);
            for (auto& i : indices)
                i += base;
            // Mirroring keeps how a face looks from outside, counter-clockwise; our front faces are
            // clockwise, so each triangle turns over.
            for (std::size_t t = 0; t + 2 < indices.size(); t += 3)
                std::swap(indices[t + 1], indices[t + 2]);
            subMeshes.push_back(std::move(indices));
            // Only the upper end is tested: -1 stands for no material and is kept as it is.
            if (p.material >= static_cast<int>(_gltf.materials.size()))
                Fail("mesh " + source.name + " refers to material " + std::to_string(p.material) +
                     ", which does not exist");
            // Entry n belongs to submesh n, so both lists must grow together.
            result.materials.push_back(p.material);
        }
        // Runs after the loop above, which has already refused primitives without positions, and
        // visits the primitives in the same order, so weight i belongs to vertex i.
        std::vector<BoneWeight> weights = ReadWeights(source);
        auto mesh = std::make_shared<Mesh>();
        mesh->name = source.name;
        mesh->SetBoneWeights(std::move(weights));
        mesh->SetVertices(std::move(positions));
        mesh->SetNormals(std::move(normals));
        mesh->SetUVs(std::move(uvs));
        mesh->SetColors(std::move(colors));
        mesh->SetSubMeshes(std::move(subMeshes));
        result.mesh = std::move(mesh);
        return result;
    }

    // Every primitive's JOINTS_0 and WEIGHTS_0, or none when no primitive has them; each vertex's
    // weights scaled to sum 1.
    std::vector<BoneWeight> ReadWeights(const tinygltf::Mesh& source) const {
        std::vector<BoneWeight> weights;
        bool any = false;
        // JOINTS_0 alone decides whether the mesh is skinned.
        for (const auto& p : source.primitives) any |= p.attributes.count("JOINTS_0") > 0;
        if (!any) return weights;
        for (const auto& p : source.primitives) {
            const auto joints = p.attributes.find("JOINTS_0");
            const auto amounts = p.attributes.find("WEIGHTS_0");
            // Once one primitive is skinned, the others must be too, or the weights would no
            // longer line up with the merged vertices.
            if (joints == p.attributes.end() || amounts == p.attributes.end())
                Fail("mesh " + source.name + " has a primitive without JOINTS_0 and WEIGHTS_0");
            const View j = Access(joints->second, "JOINTS_0");
            const View w = Floats(amounts->second, "WEIGHTS_0", 4, 4, true);
            // Joints are whole numbers that select an entry in a skin's joint list, so a
            // normalised type, which would scale them to 0..1, makes no sense here.
            if (j.components != 4 || j.normalized ||
                (j.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
                 j.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT))
                Fail("JOINTS_0 of mesh " + source.name + " must be four unsigned bytes or shorts");
            // The lookup with at relies on ReadMesh having found POSITION in each primitive.
            const View pos = Access(p.attributes.at("POSITION"), "POSITION");
            if (j.count != pos.count || w.count != pos.count)
                Fail("JOINTS_0 or WEIGHTS_0 of mesh " + source.name + " has another count than its positions");
            for (std::size_t i = 0; i < j.count; ++i) {
                BoneWeight bone;
                float total = 0;
                for (int k = 0; k < 4; ++k) {
                    bone.bone[static_cast<std::size_t>(k)] = static_cast<int>(Component(j, i, k));
                    // Negative weights count as 0, so they cannot cancel others in the total.
                    bone.weight[static_cast<std::size_t>(k)] = std::max(0.0f, Component(w, i, k));
                    total += bone.weight[static_cast<std::size_t>(k)];
                }
                // Must come before the division: four zero weights leave nothing to scale.
                if (total <= 0) Fail("a vertex of mesh " + source.name + " weighs nothing");
                // Weights of 0.5, 0.25, 0 and 0 total 0.75 and become about 0.667, 0.333, 0 and 0.
                for (auto& v : bone.weight) v /= total;
                weights.push_back(bone);
            }
        }
        return weights;
    }

    // Joints are kept as node indices in the file's order, and matrix i belongs to joint i. The
    // order must not change, since the vertices' bone numbers count along this list.
    ModelSkin ReadSkin(const tinygltf::Skin& source) const {
        ModelSkin skin;
        skin.name = source.name;
        const int count = static_cast<int>(_gltf.nodes.size());
        for (int joint : source.joints) {
            if (joint < 0 || joint >= count) Fail("skin " + source.name + " has a joint that is not a node");
            skin.joints.push_back(joint);
        }
        // Without an accessor, glTF takes each inverse bind matrix as the identity.
        if (source.inverseBindMatrices < 0) {
            skin.inverseBindMatrices.assign(skin.joints.size(), Matrix4(1.0f));
            return skin;
        }
        const View m = Access(source.inverseBindMatrices, "inverseBindMatrices");
        if (m.components != 16 || m.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT || m.count != skin.joints.size())
            Fail("skin " + source.name + " needs one float matrix per joint");
        // x mirrored on both sides: S × M × S with S = diag(-1, 1, 1).
        const Matrix4 mirror = glm::scale(Matrix4(1.0f), Vector3(-1, 1, 1));
        for (std::size_t i = 0; i < m.count; ++i) {
            Matrix4 matrix;
            // Both glTF and glm store matrices column by column: component 13 goes to column 3,
            // row 1, the y of the translation.
            for (int c = 0; c < 16; ++c) matrix[c / 4][c % 4] = Component(m, i, c);
            // Flips the sign of entries where exactly one of row and column is x: a translation of
            // 2 along x becomes -2, while the scale along x keeps its sign. This matches the
            // mirrored positions of the vertices.
            skin.inverseBindMatrices.push_back(mirror * matrix * mirror);
        }
        return skin;
    }

    // Collects the channels into one curve per node name, since a node's translation, rotation and
    // scale arrive as separate channels, and then builds the clip from the curves.
    std::shared_ptr<AnimationClip> ReadAnimation(const tinygltf::Animation& source, std::size_t index) const {
        // An unnamed animation is called after its position, so the third one becomes animation2.
        const std::string name = source.name.empty() ? "animation" + std::to_string(index) : source.name;
        std::map<std::string, BoneCurve> curves;
        float length = 0;
        for (const auto& channel : source.channels) {
            if (channel.sampler < 0 || static_cast<std::size_t>(channel.sampler) >= source.samplers.size())
                Fail("animation " + name + " has a channel without a sampler");
            if (channel.target_node < 0 || static_cast<std::size_t>(channel.target_node) >= _gltf.nodes.size())
                Fail("animation " + name + " moves a node that does not exist");
            const auto& sampler = source.samplers[static_cast<std::size_t>(channel.sampler)];
            // Cubic splines store three values per key, two of them tangents, which would not fit
            // the one value per time expected below.
            if (sampler.interpolation == "CUBICSPLINE")
                Fail("animation " + name + ": cubic spline keys are not supported");
            const View in = Floats(sampler.input, "animation input", 1, 1, false);
            std::vector<float> times;
            for (std::size_t i = 0; i < in.count; ++i) times.push_back(Component(in, i, 0));
            // The clip lasts as long as its longest channel: last keys at 1.0 and 2.5 give 2.5.
            // Taking the last key relies on glTF's rule that key times rise.
            if (!times.empty()) length = std::max(length, times.back());
            auto& curve = curves[_gltf.nodes[static_cast<std::size_t>(channel.target_node)].name];
            // Reads the output only once the target path is known, because the path decides how
            // many components a key has. The keys must match the times one to one.
            const auto values = [&](int components) {
                const View out = Floats(sampler.output, "animation output", components, components, true);
                if (out.count != times.size()) Fail("animation " + name + " has as many keys as times");
                return out;
            };
            if (channel.target_path == "translation") {
                const View out = values(3);
                curve.positionTimes = times;
                for (std::size_t i = 0; i < out.count; ++i)
                    curve.positions.emplace_back(-Component(out, i, 0), Component(out, i, 1), Component(out, i, 2));
            } else if (channel.target_path == "rotation") {
                const View out = values(4);
                // glTF stores x, y, z, w, but the constructor takes w first. Mirroring x reverses
                // turns about y and z and leaves those about x alone: a quarter turn about y, (0,
                // 0.707, 0, 0.707), gets y = -0.707. Normalising removes the rounding error of
                // keys stored as integers.
                curve.rotationTimes = times;
                for (std::size_t i = 0; i < out.count; ++i)
                    curve.rotations.push_back(glm::normalize(Quaternion(Component(out, i, 3), Component(out, i, 0),
                                                                        -Component(out, i, 1), -Component(out, i, 2))));
            } else if (channel.target_path == "scale") {
                // Scale factors have no direction, so mirroring x does not change them.
                const View out = values(3);
                curve.scaleTimes = times;
                for (std::size_t i = 0; i < out.count; ++i)
                    curve.scales.emplace_back(Component(out, i, 0), Component(out, i, 1), Component(out, i, 2));
            }
        }
        // glTF has no wrap of its own: a clip loops unless its extras say "loop": false.
        const bool loop = !(source.extras.IsObject() && source.extras.Has("loop") &&
                            source.extras.Get("loop").IsBool() && !source.extras.Get("loop").Get<bool>());
        // Anything other than a boolean false under "loop" also leaves the clip looping.
        auto clip = std::make_shared<AnimationClip>(name, length, loop ? WrapMode::Loop : WrapMode::Once);
        // Turns a value the clip rejects as out of range into a FormatError that names the model.
        try {
            for (auto& [bone, curve] : curves) clip->SetBoneCurve(bone, std::move(curve));
            if (source.extras.IsObject() && source.extras.Has("events"))
                for (auto& event : ReadEvents(source.extras.Get("events"), name)) clip->AddEvent(std::move(event));
        } catch (const ArgumentOutOfRangeError& e) {
            Fail(e.what());
        }
        return clip;
    }

    // glTF has no clip events either: an animation's extras may list them as
    // {"time": t, "function": "Name", "float": f, "int": i, "string": "s"}, the last three optional.
    std::vector<AnimationEvent> ReadEvents(const tinygltf::Value& list, const std::string& clip) const {
        if (!list.IsArray()) Fail("the events of animation " + clip + " are no list");
        std::vector<AnimationEvent> events;
        for (std::size_t i = 0; i < list.ArrayLen(); ++i) {
            const auto& item = list.Get(static_cast<int>(i));
            // Null both for a missing key and for an entry that is not an object, so such an entry
            // fails the check for time and function below.
            const auto field = [&item](const char* key) -> const tinygltf::Value* {
                return item.IsObject() && item.Has(key) ? &item.Get(key) : nullptr;
            };
            const auto* time = field("time");
            const auto* function = field("function");
            if (!time || !time->IsNumber() || !function || !function->IsString() || function->Get<std::string>().empty())
                Fail("an event of animation " + clip + " needs a time and a function");
            AnimationEvent event(static_cast<float>(time->GetNumberAsDouble()), function->Get<std::string>());
            // An optional field that is absent leaves the event's own default in place; one that
            // is present with the wrong type is an error and is not skipped.
            if (const auto* f = field("float")) {
                if (!f->IsNumber()) Fail("event " + event.function + " of animation " + clip + " has a float that is no number");
                event.floatParameter = static_cast<float>(f->GetNumberAsDouble());
            }
            if (const auto* n = field("int")) {
                if (!n->IsInt()) Fail("event " + event.function + " of animation " + clip + " has an int that is no integer");
                event.intParameter = n->GetNumberAsInt();
            }
            if (const auto* text = field("string")) {
                if (!text->IsString()) Fail("event " + event.function + " of animation " + clip + " has a string that is no text");
                event.stringParameter = text->Get<std::string>();
            }
            events.push_back(std::move(event));
        }
        return events;
    }

    // Builds the whole model or throws; a half-read model is not returned.
    std::shared_ptr<Model> Read(std::string name) const {
        auto model = std::make_shared<Model>();
        model->name = std::move(name);
        for (const auto& m : _gltf.materials) {
            ModelMaterial material;
            material.name = m.name;
            const auto& f = m.pbrMetallicRoughness.baseColorFactor;
            // A factor of another length leaves the material's default colour.
            if (f.size() == 4)
                material.baseColor = {static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]),
                                      static_cast<float>(f[3])};
            model->materials.push_back(material);
        }
        for (const auto& m : _gltf.meshes)
            model->meshes.push_back(ReadMesh(m));
        for (const auto& skin : _gltf.skins)
            model->skins.push_back(ReadSkin(skin));
        for (std::size_t a = 0; a < _gltf.animations.size(); ++a)
            model->animations.push_back(ReadAnimation(_gltf.animations[a], a));

        const int count = static_cast<int>(_gltf.nodes.size());
        // Sized in full before the loop, because a node may name a child that comes later in the
        // list. It also keeps the references to node and child valid, as the vector does not grow
        // again.
        model->nodes.resize(_gltf.nodes.size());
        for (int i = 0; i < count; ++i) {
            const auto& source = _gltf.nodes[static_cast<std::size_t>(i)];
            auto& node = model->nodes[static_cast<std::size_t>(i)];
            node.name = source.name;
            if (source.mesh >= static_cast<int>(model->meshes.size()))
                Fail("node " + source.name + " refers to mesh " + std::to_string(source.mesh) + ", which does not exist");
            node.mesh = source.mesh;
            if (source.skin >= static_cast<int>(model->skins.size()))
                Fail("node " + source.name + " refers to skin " + std::to_string(source.skin) + ", which does not exist");
            // A skin matters only together with a mesh, so it is dropped from a node that has
            // none.
            node.skin = source.mesh >= 0 ? source.skin : -1;
            if (node.skin >= 0) {
                auto& mesh = *model->meshes[static_cast<std::size_t>(source.mesh)].mesh;
                if (!mesh.IsSkinned()) Fail("node " + source.name + " has a skin for a mesh without weights");
                // The check that follows needs the weights and the bind poses together, so it can
                // run only now and not in ReadMesh.
                mesh.SetBindPoses(model->skins[static_cast<std::size_t>(node.skin)].inverseBindMatrices);
                try {
                    mesh.CheckDrawable();
                } catch (const InvalidOperationError& e) {
                    Fail(e.what());
                }
            }
            // A matrix would have to be split into position, rotation and scale, the only form a
            // node holds here.
            if (!source.matrix.empty())
                Fail("node " + source.name + " has a matrix; give it translation, rotation and scale");
            // Parts the file leaves out are empty, and the node then keeps its defaults.
            if (source.translation.size() == 3)
                node.position = {-static_cast<float>(source.translation[0]), static_cast<float>(source.translation[1]),
                                 static_cast<float>(source.translation[2])};
            if (source.rotation.size() == 4)  // (x, y, z, w); mirrored x turns the rotation about y and z over
                node.rotation = glm::normalize(Quaternion(
                    static_cast<float>(source.rotation[3]), static_cast<float>(source.rotation[0]),
                    -static_cast<float>(source.rotation[1]), -static_cast<float>(source.rotation[2])));
            if (source.scale.size() == 3)
                node.scale = {static_cast<float>(source.scale[0]), static_cast<float>(source.scale[1]),
                              static_cast<float>(source.scale[2])};
            for (int child : source.children) {
                if (child < 0 || child >= count || child == i)
                    Fail("node " + source.name + " has a child " + std::to_string(child) + " it may not have");
                auto& c = model->nodes[static_cast<std::size_t>(child)];
                // Also catches a child listed twice by the same node. A single parent per node is
                // what makes the walk to the root below a single path.
                if (c.parent >= 0)
                    Fail("node " + std::to_string(child) + " has two parents");
                c.parent = i;
                node.children.push_back(child);
            }
        }
        // Every node reaches a root within as many steps as there are nodes, or the tree has a cycle.
        for (int i = 0; i < count; ++i) {
            // With nodes 0 and 1 as each other's parent, the walk goes 0, 1, 0 and then stops when
            // steps reaches 3, more than the two nodes there are. Left in, a cycle would have no
            // root, and following its children would never end.
            int at = i;
            for (int steps = 0; at >= 0; ++steps) {
                if (steps > count)
                    Fail("the node tree has a cycle");
                at = model->nodes[static_cast<std::size_t>(at)].parent;
            }
        }
        // A file that names no default scene uses its first one. If that does not exist either,
        // the nodes without a parent become the roots.
        const int scene = _gltf.defaultScene >= 0 ? _gltf.defaultScene : 0;
        if (static_cast<std::size_t>(scene) < _gltf.scenes.size()) {
            for (int n : _gltf.scenes[static_cast<std::size_t>(scene)].nodes) {
                // A node that has a parent is already reached through it and would appear twice if
                // it were a root as well.
                if (n < 0 || n >= count || model->nodes[static_cast<std::size_t>(n)].parent >= 0)
                    Fail("the scene lists node " + std::to_string(n) + ", which is not a root node");
                model->roots.push_back(n);
            }
        } else {
            for (int i = 0; i < count; ++i)
                if (model->nodes[static_cast<std::size_t>(i)].parent < 0)
                    model->roots.push_back(i);
        }
        return model;
    }

private:
    // Not owned; Finish keeps the document alive for the whole of Read.
    const tinygltf::Model& _gltf;
    std::string _source;
};

// The common end of Load and Parse. Any error text counts as failure even when the loader reports
// success, and a failure without text gets a general message.
std::shared_ptr<const Model> Finish(bool ok, const tinygltf::Model& gltf, const std::string& err,
                                    const std::string& source, std::string name) {
    if (!ok || !err.empty())
        throw FormatError(source + ": " + (err.empty() ? std::string("not a glTF 2.0 model") : err));
    return Reader(gltf, source).Read(std::move(name));
}

}  // namespace

// A missing file gives KeyNotFoundError, while one that cannot be read as a model gives
// FormatError, so callers can tell the two apart.
std::shared_ptr<const Model> Model::Load(const std::filesystem::path& file) {
    if (!std::filesystem::is_regular_file(file))
        throw KeyNotFoundError("No model file " + file.string());
    // Made absolute and normalised just like the path passed to the loader below; if the two forms
    // differed, Allows would refuse the model's own files.
    Sandbox sandbox{std::filesystem::absolute(file).parent_path().lexically_normal()};
    tinygltf::TinyGLTF loader;
    // The callbacks receive the sandbox by address, so it has to stay alive while the loader
    // works. They must be set before loading starts.
    loader.SetFsCallbacks({&SandboxExists, &SandboxExpand, &SandboxRead, &SandboxWrite, &sandbox});
    loader.SetImageLoader(&IgnoreImage, nullptr);
    tinygltf::Model gltf;
    std::string err, warn;
    const auto absolute = std::filesystem::absolute(file).lexically_normal().string();
    // The extension alone picks the binary or the text loader; the content is not examined first.
    const bool ok = file.extension() == ".glb" ? loader.LoadBinaryFromFile(&gltf, &err, &warn, absolute)
                                                : loader.LoadASCIIFromFile(&gltf, &err, &warn, absolute);
    // Errors show the path as the caller gave it, while the model is named after the file alone:
    // props/tree.glb becomes tree.
    return Finish(ok, gltf, err, file.string(), file.stem().string());
}

// Takes the text form of glTF only. Buffers have to be embedded in the text as data URIs, since
// the sandbox refuses external files.
std::shared_ptr<const Model> Model::Parse(std::string_view text, std::string_view sourceName) {
    Sandbox sandbox;  // no folder: no file may be read
    tinygltf::TinyGLTF loader;
    loader.SetFsCallbacks({&SandboxExists, &SandboxExpand, &SandboxRead, &SandboxWrite, &sandbox});
    loader.SetImageLoader(&IgnoreImage, nullptr);
    tinygltf::Model gltf;
    std::string err, warn;
    const bool ok = loader.LoadASCIIFromString(&gltf, &err, &warn, text.data(), static_cast<unsigned>(text.size()), "");
    return Finish(ok, gltf, err, std::string(sourceName), std::string(sourceName));
}

// Compares names exactly, in node order, so the lowest index wins when several nodes share a name;
// -1 means that none matches.
int Model::FindNode(std::string_view nodeName) const {
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == nodeName)
            return static_cast<int>(i);
    return -1;
}

}  // namespace engine
