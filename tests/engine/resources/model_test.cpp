/*
 * Checks how glTF models are read, refused and turned into game objects. The first tests use a
 * one-triangle document made by Triangle, either with its buffer inside the text or with a link to
 * a file, and break it piece by piece. Others load from disk: one through Model::Load in a temp
 * folder, the rest through an AssetStore on the repository's own content, where geometry, colours
 * and the instantiated node tree are examined.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/base/base64.h"
#include "engine/base/errors.h"
#include "engine/base/source_tree.h"
#include "engine/io/files.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/render/scene/model_instance.h"
#include "engine/resources/asset_store.h"
#include "engine/resources/model.h"
#include "engine/scene/world.h"
#include "../io/temp_folder.h"

using namespace engine;

namespace {

// One triangle, (0,0,0) (1,0,0) (0,1,0) counter-clockwise seen from +z, with ubyte indices.
std::string TriangleBuffer(std::uint8_t lastIndex = 2) {
    std::vector<std::uint8_t> bytes(40, 0);
    const float positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    std::memcpy(bytes.data(), positions, sizeof positions);
    bytes[36] = 0, bytes[37] = 1, bytes[38] = lastIndex;
    return "data:application/octet-stream;base64," + Base64::Encode(bytes);
}

// The two buffer views match the layout of TriangleBuffer. Another `uri` changes only where the
// bytes come from, so a file named there has to hold the same 40 bytes.
std::string Triangle(const std::string& uri = TriangleBuffer()) {
    return R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],
"nodes":[{"name":"Root","translation":[2,0,0],"rotation":[0,0.7071068,0,0.7071068],"children":[1]},
         {"name":"Part","mesh":0}],
"meshes":[{"name":"Tri","primitives":[{"attributes":{"POSITION":0},"indices":1,"mode":4}]}],
"accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[1,1,0]},
             {"bufferView":1,"componentType":5121,"count":3,"type":"SCALAR"}],
"bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":3}],
"buffers":[{"byteLength":40,"uri":")" +
           uri + R"("}]})";
}

// A missing piece is reported but the text is still returned, so the calling test carries on and
// shows its other failures too.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

TEST(ModelTest, ReadsNodesAndMirrorsIntoTheLeftHandedWorld) {
    const auto model = Model::Parse(Triangle(), "triangle");
    ASSERT_EQ(model->nodes.size(), 2u);
    EXPECT_EQ(model->roots, std::vector<int>{0});
    const auto& root = model->nodes[0];
    EXPECT_EQ(root.children, std::vector<int>{1});
    EXPECT_EQ(model->nodes[1].parent, 0);
    EXPECT_EQ(root.position, Vector3(-2, 0, 0));
    // A quarter turn about y turns the other way once x is mirrored.
    const Vector3 forward = root.rotation * Vector3(0, 0, 1);
    EXPECT_NEAR(forward.x, -1.0f, 1e-5);
    const auto& mesh = *model->meshes[0].mesh;
    EXPECT_EQ(mesh.Vertices()[1], Vector3(-1, 0, 0));
    // Mirroring x alone would reverse the way the triangle winds, so its last two corners change
    // places to keep the same side in front.
    EXPECT_EQ(mesh.Indices(), (std::vector<std::uint32_t>{0, 2, 1}));  // turned over
    // A primitive that names no material is listed as -1.
    EXPECT_EQ(model->meshes[0].materials, std::vector<int>{-1});
}

TEST(ModelTest, MalformedModelsAreRefusedWithTheirName) {
    struct Case {
        const char* what;
        std::string text;
    };
    const std::string good = Triangle();
    // The sizes show why these fail: 4 positions of 12 bytes need 48 of a 36 byte view, an index
    // accessor moved by 1 ends at byte 4 of a 3 byte view, and a view from 36 with 30 bytes ends
    // at 66 of 40. In the case with two parents, node 1 is claimed by Root and by itself. Parse
    // gets only text and no folder, so even a plain file name beside it is refused.
    const std::vector<Case> cases = {
        {"not JSON", "{\"asset\":"},
        {"an index past the vertices", Triangle(TriangleBuffer(3))},
        {"an index accessor out of line", Replaced(good, R"("count":3,"type":"SCALAR")", R"("count":3,"type":"SCALAR","byteOffset":1)")},
        {"an accessor past its view", Replaced(good, R"("count":3,"type":"VEC3")", R"("count":4,"type":"VEC3")")},
        {"a view past its buffer", Replaced(good, R"("byteOffset":36,"byteLength":3)", R"("byteOffset":36,"byteLength":30)")},
        {"lines instead of triangles", Replaced(good, R"("mode":4)", R"("mode":1)")},
        {"a node that is its own parent", Replaced(good, R"("children":[1])", R"("children":[0])")},
        {"a child with two parents", Replaced(good, R"({"name":"Part","mesh":0})", R"({"name":"Part","mesh":0,"children":[1]})")},
        {"a missing mesh", Replaced(good, R"("name":"Part","mesh":0)", R"("name":"Part","mesh":5)")},
        {"a file beside it", Triangle("triangle.bin")},
        {"a file outside", Triangle("../../etc/passwd")},
    };
    // Only FormatError is caught. Another exception leaves the loop and fails the test, and the
    // cases after it do not run.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            Model::Parse(c.text, "broken.gltf");
            ADD_FAILURE() << "accepted";
        } catch (const FormatError& e) {
            EXPECT_NE(std::string(e.what()).find("broken.gltf"), std::string::npos) << e.what();
        }
    }
}

TEST(ModelTest, AFileReadsItsBuffersOnlyFromItsOwnFolder) {
    TempFolder temp;
    const auto folder = temp.Path() / "models";
    std::filesystem::create_directories(folder);
    std::vector<std::uint8_t> bytes(40, 0);
    const float positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    std::memcpy(bytes.data(), positions, sizeof positions);
    bytes[37] = 1, bytes[38] = 2;
    Files::WriteAllBytes(folder / "triangle.bin", bytes);
    // The file outside really exists and holds good bytes, so the refusal below comes from its
    // place and not from a failed read.
    Files::WriteAllBytes(temp.Path() / "outside.bin", bytes);
    Files::WriteAllText(folder / "beside.gltf", Triangle("triangle.bin"));
    Files::WriteAllText(folder / "escape.gltf", Triangle("../outside.bin"));

    EXPECT_EQ(Model::Load(folder / "beside.gltf")->meshes[0].mesh->VertexCount(), 3u);
    EXPECT_THROW(Model::Load(folder / "escape.gltf"), FormatError);
    // A model file that is not there is a missing key, not a malformed model.
    EXPECT_THROW(Model::Load(folder / "missing.gltf"), KeyNotFoundError);
}

// Every face of our models faces out: with front faces clockwise in our left-handed world, the face
// normal (b - a) x (c - a) must agree with the stored vertex normal.
TEST(ModelTest, TheContentModelsLoadWithOutwardFacesAndFloatColours) {
    // The root is given outright, so the environment variable that moves the default root has no
    // say here.
    AssetStore store(SourceTree() / "content");
    for (const char* name : {"chest", "bush", "tree", "rock", "wall", "door"}) {
        SCOPED_TRACE(name);
        const auto model = store.LoadModel(std::string("models/") + name);
        EXPECT_EQ(store.LoadModel(std::string("models/") + name), model);  // loaded once
        ASSERT_FALSE(model->meshes.empty());
        for (const auto& part : model->meshes) {
            const auto& mesh = *part.mesh;
            ASSERT_EQ(mesh.Colors().size(), mesh.VertexCount());
            // These counts have to hold before the loop below may use vertex indices to look up
            // normals, hence ASSERT and not EXPECT.
            ASSERT_EQ(mesh.Normals().size(), mesh.VertexCount());
            const auto& v = mesh.Vertices();
            const auto& i = mesh.Indices();
            int inward = 0;
            for (std::size_t t = 0; t < i.size(); t += 3) {
                // The mirrored triangle from above shows the rule: corners (0,0,0), (0,1,0),
                // (-1,0,0) give (0,1,0) x (-1,0,0) = (0,0,1), the side it faced in glTF. Only the
                // first corner's normal is compared.
                const Vector3 face = glm::cross(v[i[t + 1]] - v[i[t]], v[i[t + 2]] - v[i[t]]);
                // A triangle without area has a zero cross product, so it counts as inward and
                // fails the test too.
                if (glm::dot(face, mesh.Normals()[i[t]]) <= 0.0f)
                    ++inward;
            }
            EXPECT_EQ(inward, 0) << part.name;
            for (const auto& c : mesh.Colors())
                ASSERT_TRUE(c.r >= 0 && c.r <= 1 && c.a == 1.0f);
        }
    }
    EXPECT_THROW(store.LoadModel("models/none"), KeyNotFoundError);
}

// The instance's root takes the model's name, and the file's own nodes hang below it, which is why
// the paths start with "Chest". Materials and meshes are compared by pointer: the two parts must
// share one material, and the lid must use the model's mesh itself and not a copy.
TEST(ModelTest, AnInstanceIsTheNodeTreeWithRenderersAndHingedParts) {
    AssetStore store(SourceTree() / "content");
    World world;
    const auto model = store.LoadModel("models/chest");
    GameObject& chest = InstantiateModel(world, *model);
    EXPECT_EQ(chest.Name(), "chest");
    Transform* lid = chest.GetTransform().Find("Chest/Lid");
    ASSERT_NE(lid, nullptr);
    // The lid sits on its hinge at the back of the base, so turning it opens the chest.
    EXPECT_NEAR(lid->LocalPosition().y, 0.45f, 1e-6);
    EXPECT_NEAR(lid->LocalPosition().z, -0.3f, 1e-6);
    auto* base = chest.GetTransform().Find("Chest/Base")->GetGameObject().GetComponent<MeshRenderer>();
    auto* top = lid->GetGameObject().GetComponent<MeshRenderer>();
    ASSERT_NE(base, nullptr);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(base->SharedMaterial()->GetShader()->Name(), "Morvex/Object");
    EXPECT_EQ(base->SharedMaterial(), top->SharedMaterial());  // one material per model material
    // The lid has to be the second mesh in the content file, so reordering the meshes there breaks
    // this line.
    EXPECT_EQ(lid->GetGameObject().GetComponent<MeshFilter>()->SharedMesh(), model->meshes[1].mesh);
}

}  // namespace
