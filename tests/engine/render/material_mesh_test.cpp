/*
 * Checks materials, meshes and textures as plain data, with no render device. The tests set
 * values, read them back and pass bad input, expecting an error where it is given. Mesh attribute
 * counts are the exception: a wrong count is accepted when set and refused by CheckDrawable, so
 * attributes can be replaced one after another.
 */
#include <gtest/gtest.h>

#include "engine/base/errors.h"
#include "engine/render/resources/material.h"
#include "engine/render/resources/mesh.h"
#include "engine/render/resources/shader.h"
#include "engine/render/resources/texture.h"

using namespace engine;

TEST(MaterialTest, KeepsTypedPropertiesByNameOrId) {
    Material material(Shader::Find("Unlit/Texture"));
    const auto texture = Texture2D::Solid(Color{1, 0, 0, 1}, 2, 2);
    material.SetColor("_Color", Color{0.1f, 0.2f, 0.3f, 0.4f});
    material.SetFloat(Shader::PropertyToID("_Cutoff"), 0.5f);
    material.SetTexture("_MainTex", texture);
    material.SetTextureOffset("_MainTex", {0.25f, 0.5f});
    material.SetTextureScale("_MainTex", {2.0f, 3.0f});

    EXPECT_FLOAT_EQ(material.GetColor("_Color").b, 0.3f);
    EXPECT_FLOAT_EQ(material.GetFloat("_Cutoff"), 0.5f);
    EXPECT_EQ(material.GetTexture("_MainTex"), texture);
    EXPECT_EQ(material.MainTexture(), texture);
    // Scale and offset live together in one vector under the texture's name plus _ST: scale in x
    // and y, offset in z and w.
    EXPECT_EQ(material.GetVector("_MainTex_ST"), Vector4(2.0f, 3.0f, 0.25f, 0.5f));
    EXPECT_EQ(material.GetTextureOffset("_MainTex"), Vector2(0.25f, 0.5f));
    // Unset, or asked as another kind: the neutral value.
    EXPECT_FALSE(material.HasProperty("_Glossiness"));
    // _Color holds a colour here, so asking for it as a float or a texture gives 0 or null and
    // does not throw.
    EXPECT_FLOAT_EQ(material.GetFloat("_Color"), 0.0f);
    EXPECT_EQ(material.GetTexture("_Color"), nullptr);
    EXPECT_EQ(material.GetTextureScale("_BumpMap"), Vector2(1.0f, 1.0f));
}

TEST(MaterialTest, CopiesAreIndependentInstances) {
    Material original(Shader::Find("Unlit/Color"));
    original.SetMainColor(Color{1, 0, 0, 1});
    original.EnableKeyword("FOG");
    Material instance(original);
    instance.SetMainColor(Color{0, 1, 0, 1});
    instance.DisableKeyword("FOG");

    // A copy gets an id of its own, so the two can be told apart even while their contents are
    // equal.
    EXPECT_NE(instance.Id(), original.Id());
    EXPECT_FLOAT_EQ(original.MainColor().r, 1.0f);
    EXPECT_TRUE(original.IsKeywordEnabled("FOG"));
    EXPECT_FALSE(instance.IsKeywordEnabled("FOG"));
}

TEST(MaterialTest, ChangesMoveTheVersionAndNullShadersAreRefused) {
    EXPECT_THROW(Material(nullptr), ArgumentNullError);
    Material material(Shader::Find("Unlit/Color"));
    auto version = material.Version();
    material.EnableKeyword("FOG");
    EXPECT_GT(material.Version(), version);
    version = material.Version();
    material.EnableKeyword("FOG");  // already on
    // The version moves on a real change only, so enabling a keyword twice does not look like a
    // new state to code that compares versions.
    EXPECT_EQ(material.Version(), version);
    EXPECT_THROW(material.SetShader(nullptr), ArgumentNullError);
    EXPECT_EQ(material.RenderQueue(), 2000);
    material.SetRenderQueue(3100);
    EXPECT_EQ(material.RenderQueue(), 3100);
    // A queue of -1 removes the material's own value, and the 2000 seen before any was set applies
    // again.
    material.SetRenderQueue(-1);
    EXPECT_EQ(material.RenderQueue(), 2000);
}

TEST(MaterialTest, KeywordMaskCombinesMaterialAndGlobalKeywordsTheShaderDeclares) {
    const auto shader = Shader::Parse(
        "@shader Test/Fog\n@keywords FOG HIGH ULTRA\n@pass\n@vertex\nvoid main() {}\n@fragment\nvoid main() {}\n",
        "fog.shader");
    Material material(shader);
    KeywordSet globals;
    EXPECT_EQ(material.KeywordMask(globals), 0u);
    material.EnableKeyword("ULTRA");
    material.EnableKeyword("UNDECLARED");
    globals.Enable("FOG");
    // Bits follow the order in which the shader declares its keywords: FOG is 1, HIGH is 2 and
    // ULTRA is 4, so FOG from the globals and ULTRA from the material give 5. UNDECLARED has no
    // bit and adds nothing, which is why the mask returns to 0 below while it is still enabled.
    EXPECT_EQ(material.KeywordMask(globals), 0b101u);
    globals.Disable("FOG");
    material.DisableKeyword("ULTRA");
    EXPECT_EQ(material.KeywordMask(globals), 0u);
}

TEST(MeshTest, ChecksIndicesAndAttributeCounts) {
    Mesh mesh;
    mesh.name = "quad";
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    // Three ways to fail: a count that is not a multiple of three, index 4 where four vertices end
    // at 3, and a submesh that does not exist yet.
    EXPECT_THROW(mesh.SetIndices({0, 1}), ArgumentOutOfRangeError);
    EXPECT_THROW(mesh.SetIndices({0, 1, 4}), ArgumentOutOfRangeError);
    EXPECT_THROW(mesh.SetIndices({0, 1, 2}, 1), ArgumentOutOfRangeError);
    mesh.SetIndices({0, 1, 2, 0, 2, 3});
    // Shrinking below the indices would leave them dangling.
    EXPECT_THROW(mesh.SetVertices({{0, 0, 0}}), ArgumentOutOfRangeError);

    // Three UVs for four vertices are stored without complaint; CheckDrawable is what finds the
    // mismatch.
    mesh.SetUVs({{0, 0}, {1, 0}, {1, 1}});
    EXPECT_THROW(mesh.CheckDrawable(), InvalidOperationError);
    mesh.SetUVs({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    EXPECT_NO_THROW(mesh.CheckDrawable());

    EXPECT_EQ(mesh.GetBounds().center, Vector3(0.5f, 0.5f, 0.0f));
    EXPECT_EQ(mesh.GetBounds().extents, Vector3(0.5f, 0.5f, 0.0f));

    mesh.Clear();
    EXPECT_EQ(mesh.VertexCount(), 0u);
    EXPECT_TRUE(mesh.Indices().empty());
    // The same single vertex was refused above. It is accepted now because Clear removed the
    // indices as well.
    EXPECT_NO_THROW(mesh.SetVertices({{0, 0, 0}}));
}

TEST(MeshTest, SubMeshesHoldTheirOwnIndices) {
    Mesh mesh;
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    mesh.SetSubMeshCount(2);
    mesh.SetIndices({0, 1, 2}, 0);
    mesh.SetIndices({0, 2, 3}, 1);
    EXPECT_EQ(mesh.Indices(1), (std::vector<std::uint32_t>{0, 2, 3}));
    // A mesh keeps at least one submesh. Lowering the count to 1 below drops the second one's
    // indices, so asking for them then throws.
    EXPECT_THROW(mesh.SetSubMeshCount(0), ArgumentOutOfRangeError);
    mesh.SetSubMeshCount(1);
    EXPECT_THROW(mesh.Indices(1), ArgumentOutOfRangeError);
}

TEST(TextureTest, PixelsKeepTheirSizeAndPngFilesLoad) {
    auto texture = Texture2D::Solid(Color{0, 0, 1, 1}, 2, 1);
    EXPECT_EQ(texture->GetImage().PixelAt(1, 0), 0x0000FFFFu);
    texture->SetPixel(0, 0, Color{1, 1, 1, 0.5f});
    // An alpha of 0.5 is 127.5 out of 255 and is stored rounded up, as 0x80.
    EXPECT_EQ(texture->GetImage().PixelAt(0, 0), 0xFFFFFF80u);
    // A 2 by 1 image at four bytes a pixel needs 8 bytes, so 4 are refused. Column 2 on the next
    // line is one past the last.
    EXPECT_THROW(texture->SetPixels(std::vector<std::uint8_t>(4)), ArgumentOutOfRangeError);
    EXPECT_THROW(texture->SetPixel(2, 0, Color{}), ArgumentOutOfRangeError);
    EXPECT_THROW(Texture2D::FromPixels(0, 1, {}), ArgumentOutOfRangeError);
    EXPECT_THROW(RenderTexture(4096 * 5, 1), ArgumentOutOfRangeError);
    EXPECT_THROW(Texture2D::FromFile("/nonexistent/texture.png"), KeyNotFoundError);
}
