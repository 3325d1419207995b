/*
 * Checks how a bone palette gets from a mesh and its bones to the screen. The recording device
 * shows what a skinned draw stores and which calls it refuses, the mesh itself is asked whether it
 * is drawable, and the renderer is asked for the palette it builds from live game objects. The
 * last tests go through OpenGL and read pixels back. SkinnedSquare supplies the mesh for these
 * tests, with its bone index and bind pose count chosen apart, so a test can make them disagree.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/base/errors.h"
#include "engine/render/gl/gl_render_device.h"
#include "engine/render/null_render_device.h"
#include "engine/render/resources/shader.h"
#include "engine/render/scene/skinned_mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "tests/support/gl_test_window.h"

using namespace engine;

namespace {

// A square of side `size` at the origin, wound clockwise as the screen camera sees it, every vertex
// moved by bone `bone` alone.
std::shared_ptr<Mesh> SkinnedSquare(float size, int bone, int bones) {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{0, 0, 0}, {size, 0, 0}, {size, size, 0}, {0, size, 0}});
    const Color red{1, 0, 0, 1};
    mesh->SetColors({red, red, red, red});
    mesh->SetIndices({0, 2, 1, 0, 3, 2});
    // Only the bone indices are set, so the square relies on the weights a new BoneWeight starts
    // with to give its first slot the whole pull.
    BoneWeight weight;
    weight.bone = {bone, 0, 0, 0};
    mesh->SetBoneWeights({weight, weight, weight, weight});
    mesh->SetBindPoses(std::vector<Matrix4>(static_cast<std::size_t>(bones), Matrix4(1.0f)));
    return mesh;
}

Matrix4 Translation(float x, float y) { return glm::translate(Matrix4(1.0f), Vector3(x, y, 0)); }

// The three refused calls lie between BeginFrame and EndFrame on purpose: the frame must still
// hold just the two good draws, so a refused call records nothing. The plain DrawMesh of the same
// skinned mesh is recorded with no bones.
TEST(SkinnedMesh, TheRecordingDeviceKeepsThePaletteAndChecksIt) {
    NullRenderDevice device;
    auto material = std::make_shared<Material>(Shader::Find("Morvex/Character"));
    const auto mesh = SkinnedSquare(1, 1, 2);
    const std::vector<Matrix4> palette = {Matrix4(1.0f), Translation(3, 0)};
    device.BeginFrame();
    device.DrawSkinnedMesh(mesh, Matrix4(1.0f), material, palette);
    device.DrawMesh(mesh, Matrix4(1.0f), material);
    EXPECT_THROW(device.DrawSkinnedMesh(mesh, Matrix4(1.0f), material, std::span(palette).first(1)),
                 ArgumentOutOfRangeError)
        << "fewer bones than bind poses";
    EXPECT_THROW(device.DrawSkinnedMesh(mesh, Matrix4(1.0f), material,
                                        std::vector<Matrix4>(RenderDevice::MaxBones + 1, Matrix4(1.0f))),
                 ArgumentOutOfRangeError);
    // A mesh without bone weights is refused too, even with a palette that would be long enough.
    auto plain = std::make_shared<Mesh>();
    plain->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    plain->SetIndices({0, 1, 2});
    EXPECT_THROW(device.DrawSkinnedMesh(plain, Matrix4(1.0f), material, palette), ArgumentOutOfRangeError);
    device.EndFrame();

    const auto draws = device.LastFrameOf<DrawCommand>();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0]->bones, palette);
    EXPECT_TRUE(draws[1]->bones.empty());
}

// With two bind poses the valid bones are 0 and 1, so bone 2 is the first index out of range.
TEST(SkinnedMesh, AWeightOnABoneWithoutABindPoseIsNotDrawable) {
    auto mesh = SkinnedSquare(1, 2, 2);
    EXPECT_THROW(mesh->CheckDrawable(), InvalidOperationError);
    mesh->SetBoneWeights(std::vector<BoneWeight>(3));
    EXPECT_THROW(mesh->CheckDrawable(), InvalidOperationError) << "three weights for four vertices";
    mesh->Clear();
    EXPECT_FALSE(mesh->IsSkinned());
    EXPECT_TRUE(mesh->BindPoses().empty());
}

// A palette entry is the bone's place relative to the renderer, times its bind pose. The body's x
// = 10 cancels out: the hips give Translation(0, 1), and the hand's (2, 0) meets its bind pose of
// (-2, 0) and gives the identity. These small whole numbers are exact in floats, so the matrices
// can be compared with EXPECT_EQ.
TEST(SkinnedMeshRenderer, ThePaletteIsInTheRenderersSpaceAndAGoneBoneHoldsTheBindPose) {
    World world;
    auto& body = world.CreateGameObject("body");
    body.GetTransform().SetPosition({10, 0, 0});
    auto& hips = world.CreateGameObject("hips", &body.GetTransform());
    auto& hand = world.CreateGameObject("hand", &body.GetTransform());
    hips.GetTransform().SetLocalPosition({0, 1, 0});
    hand.GetTransform().SetLocalPosition({2, 0, 0});
    auto& renderer = body.AddComponent<SkinnedMeshRenderer>();
    auto mesh = SkinnedSquare(1, 1, 2);
    mesh->SetBindPoses({Matrix4(1.0f), Translation(-2, 0)});
    renderer.SetSharedMesh(mesh);
    renderer.SetBones({Handle<GameObject>(hips), Handle<GameObject>(hand)});

    const auto palette = renderer.BonePalette();
    ASSERT_EQ(palette.size(), 2u);
    EXPECT_EQ(palette[0], Translation(0, 1));
    EXPECT_EQ(palette[1], Matrix4(1.0f)) << "the hand at its bind place";
    const auto drawn = renderer.MeshFor(CameraData{});
    ASSERT_TRUE(drawn.bones);
    EXPECT_EQ(drawn.model, body.GetTransform().LocalToWorldMatrix());

    // No frame is stepped here, so the queue is run by hand. A lost bone counted as an identity
    // transform would leave Translation(-2, 0) in the palette and drag its vertices away.
    world.Destroy(hand);
    world.RunDestroyQueue();
    EXPECT_EQ(renderer.BonePalette()[1], Matrix4(1.0f));
}

class SkinnedGlTest : public ::testing::Test {
protected:
    // A skip in SetUp keeps the test body from running, so the tests use the device without a null
    // check. TearDown still runs after a skip.
    void SetUp() override {
        device = window.Open("skinned test", 64, 48);
        if (!device) GTEST_SKIP() << "no display";
    }
    void TearDown() override { window.Close(); }

    test_support::GlTestWindow window;
    GlRenderDevice* device = nullptr;
};

TEST_F(SkinnedGlTest, TheCharacterShadersCompileInEveryVariant) {
    const auto character = Shader::Find("Morvex/Character");
    ASSERT_TRUE(character);
    // Each bit of the mask switches one keyword, so three keywords would give the eight masks 0 to
    // 7.
    for (std::uint32_t mask = 0; mask < (1u << character->Keywords().size()); ++mask)
        EXPECT_TRUE(device->Compiles(character, 0, mask)) << mask;
    // The shadow caster and the see-through pass skin as well, so shadows follow the pose.
    for (const char* name : {"Hidden/CharacterGenerator", "Morvex/ShadowBaker", "Morvex/XRay"})
        EXPECT_TRUE(device->Compiles(Shader::Find(name), 0, 0)) << name;
}

TEST_F(SkinnedGlTest, TheBonePaletteMovesTheVertices) {
    struct Case {
        const char* shader;
        std::uint32_t drawn;
    };
    for (const Case c : {Case{"Morvex/Character", 0xFF0000FFu}, Case{"Morvex/ShadowBaker", 0xFFFFFFFFu}}) {
        auto material = std::make_shared<Material>(Shader::Find(c.shader));
        auto target = std::make_shared<RenderTexture>(32, 16);
        device->BeginFrame();
        device->SetRenderTarget(target);
        device->SetCamera(CameraData::Screen(32, 16));
        device->Clear(true, true, Color{0, 0, 1, 1});
        // Bone 1 carries the 8 unit square from x 0..8, y 0..8 to x 20..28, y 4..12, clear of its
        // old place and inside the 32 x 16 target.
        device->DrawSkinnedMesh(SkinnedSquare(8, 1, 2), Matrix4(1.0f), material,
                                std::vector{Matrix4(1.0f), Translation(20, 4)});
        const auto image = device->ReadPixels();
        device->EndFrame();
        ASSERT_TRUE(image);
        // Turns the row over, so (2, 2) reads row 13 and (24, 8) reads row 7. Without it the first
        // probe would look at height 13, which the square misses even when unmoved, and would
        // prove nothing.
        const auto at = [&](int x, int y) { return image->PixelAt(x, image->height - 1 - y); };
        EXPECT_EQ(at(2, 2), 0x0000FFFFu) << c.shader << ": nothing left where the bind pose was";
        EXPECT_EQ(at(24, 8), c.drawn) << c.shader;
    }
}

}  // namespace
