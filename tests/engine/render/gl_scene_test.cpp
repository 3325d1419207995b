/*
 * Renders small scenes with real OpenGL and judges them by pixels read back, after first compiling
 * each variant of the world shaders. The fixture supplies the window and device, and skips the
 * test where no window opens. Two tests drive the device directly to pin down winding and partial
 * clears. The last builds a world with camera, sun, ground and chest and lets SceneRenderer draw
 * it into a texture.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "engine/base/source_tree.h"
#include "engine/render/gl/gl_render_device.h"
#include "engine/render/render_device_factory.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/light.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/render/scene/model_instance.h"
#include "engine/render/scene/scene_renderer.h"
#include "engine/render/shaders/world_shaders.h"
#include "engine/resources/asset_store.h"
#include "engine/scene/world.h"
#include "tests/support/gl_test_window.h"

using namespace engine;

namespace {

class GlSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        device = window.Open("scene test", 64, 48);
        if (!device)
            GTEST_SKIP() << "no display";
    }
    void TearDown() override {
        window.Close();
        // The ambient light set by the scene test is shared by the whole process, so it is put
        // back here to keep it from reaching later tests.
        RenderSettings::Reset();
    }

    struct Rgb {
        int r, g, b;
    };
    // x from the left, y from the bottom, as the device counts.
    static Rgb At(const RasterImage& image, int x, int y) {
        // Packed pixels hold red in the top byte, then green, blue and alpha; alpha is dropped.
        const auto p = image.PixelAt(x, image.height - 1 - y);
        return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF)};
    }

    test_support::GlTestWindow window;
    GlRenderDevice* device = nullptr;
};

TEST_F(GlSceneTest, EveryVariantOfTheWorldShadersCompiles) {
    for (const auto& source : WorldShaderSources()) {
        const auto shader = Shader::Parse(source.text, source.name);
        // Each keyword is one bit of the mask, so a shader with 3 keywords has 8 variants, masks 0
        // to 7, and each is compiled for each pass.
        const std::uint32_t variants = 1u << shader->Keywords().size();
        for (int pass = 0; pass < shader->PassCount(); ++pass)
            for (std::uint32_t mask = 0; mask < variants; ++mask)
                EXPECT_TRUE(device->Compiles(shader, pass, mask)) << shader->Name() << " variant " << mask;
    }
}

TEST_F(GlSceneTest, FrontFacesAreTheClockwiseOnes) {
    const auto triangle = [](std::vector<std::uint32_t> indices) {
        auto mesh = std::make_shared<Mesh>();
        mesh->SetVertices({{-1, -1, 0}, {0, 1, 0}, {1, -1, 0}});  // clockwise seen from -z
        mesh->SetIndices(std::move(indices));
        return mesh;
    };
    auto material = std::make_shared<Material>(Shader::Find("Unlit/Color"));
    material->SetMainColor({1, 0, 0, 1});
    auto target = std::make_shared<RenderTexture>(16, 16);
    // The camera stands on the -z side and looks along +z, the side from which the vertex order 0,
    // 1, 2 runs clockwise.
    const CameraData camera = CameraData::Perspective(60, 1, 0.1f, 10, {0, 0, -3}, Quaternion(1, 0, 0, 0));
    std::vector<int> reds;
    for (bool invert : {false, true})
        for (const auto& indices : {std::vector<std::uint32_t>{0, 1, 2}, std::vector<std::uint32_t>{0, 2, 1}}) {
            device->BeginFrame();
            device->SetRenderTarget(target);
            device->SetCamera(camera);
            device->Clear(true, true, {0, 0, 0, 1});
            device->SetInvertCulling(invert);
            device->DrawMesh(triangle(indices), Matrix4(1.0f), material);
            const auto image = device->ReadPixels();
            device->EndFrame();
            // Pixel (8, 6) lies inside the triangle, so its red is 255 when the face is drawn and
            // 0 when it is culled. The loops give normal culling with both windings, then inverted
            // culling with both: the clockwise face shows first, and inversion swaps the two.
            reds.push_back(At(*image, 8, 6).r);
        }
    EXPECT_EQ(reds, (std::vector<int>{255, 0, 0, 255}));
}

TEST_F(GlSceneTest, AClearRectClearsOnlyItsPart) {
    auto target = std::make_shared<RenderTexture>(16, 16);
    device->BeginFrame();
    device->SetRenderTarget(target);
    device->Clear(true, true, {0, 0, 1, 1});
    device->ClearRect({8, 8, 8, 8}, true, true, {1, 0, 0, 1});
    const auto image = device->ReadPixels();
    device->EndFrame();
    // The rectangle is the upper right quarter. The next two points lie left of it and below it,
    // so a rectangle with its axes or origin mixed up would fail.
    EXPECT_EQ(At(*image, 12, 12).r, 255);
    EXPECT_EQ(At(*image, 4, 12).b, 255);
    EXPECT_EQ(At(*image, 12, 4).r, 0);
}

TEST_F(GlSceneTest, ASmallSceneIsDrawnLitWithItsModels) {
    World world;
    SceneRenderer renderer(world);
    auto target = std::make_shared<RenderTexture>(96, 64);

    auto& cameraObject = world.CreateGameObject("camera");
    cameraObject.GetTransform().SetPosition({0, 2.5f, -4});
    cameraObject.GetTransform().LookAt({0, 0.3f, 0});
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.SetTargetTexture(target);
    camera.SetBackgroundColor({0.5f, 0.7f, 0.9f, 1});

    auto& sun = world.CreateGameObject("sun");
    // The object is at the origin, so looking at this point aims the light downwards and a little
    // to the side.
    sun.GetTransform().LookAt({0.3f, -1, 0.5f});
    sun.AddComponent<Light>(LightType::Directional).SetIntensity(0.9f);
    RenderSettings::Current().ambientLight = {0.35f, 0.35f, 0.4f, 1};

    // Ground weighted to its first layer (red), a flat quad the size of the view.
    auto ground = std::make_shared<Mesh>();
    ground->SetVertices({{-20, 0, -20}, {-20, 0, 20}, {20, 0, 20}, {20, 0, -20}});
    ground->SetNormals(std::vector<Vector3>(4, {0, 1, 0}));
    ground->SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    ground->SetColors(std::vector<Color>(4, {1, 0, 0, 1}));
    ground->SetIndices({0, 1, 2, 0, 2, 3});
    auto& groundObject = world.CreateGameObject("ground");
    groundObject.AddComponent<MeshFilter>(ground);
    groundObject.AddComponent<MeshRenderer>(std::make_shared<Material>(Shader::Find("Morvex/Terrain")));

    AssetStore store(SourceTree() / "content");
    InstantiateModel(world, *store.LoadModel("models/chest"));

    device->BeginFrame();
    renderer.RenderCameras(*device);
    // ReadPixels reads the current target, so the camera's texture is made current after the
    // cameras have been rendered.
    device->SetRenderTarget(target);
    const auto image = device->ReadPixels();
    device->EndFrame();
    ASSERT_TRUE(image.has_value());

    std::set<std::uint32_t> colours;
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x)
            colours.insert(image->PixelAt(x, y));
    // Sky, ground and the chest's faces at least: flat shading gives one colour a face.
    EXPECT_GE(colours.size(), 4u) << "a blank picture";

    // The top row of the picture, above the ground and the chest. The background's blue of 0.9 is
    // 229.5 out of 255, stored as 230; lighting applied to the background would change it.
    const Rgb sky = At(*image, 48, 63);
    EXPECT_EQ(sky.b, 230);  // the background, untouched
    const Rgb grass = At(*image, 5, 2);
    EXPECT_GT(grass.g, grass.r);
    EXPECT_GT(grass.g, grass.b);
    // The chest's wood, where the chest's middle lands on the screen.
    const Vector3 chest = camera.WorldToScreenPoint({0.2f, 0.25f, 0});
    const Rgb wood = At(*image, static_cast<int>(chest.x), static_cast<int>(chest.y));
    EXPECT_GT(wood.r, wood.g);
    EXPECT_GT(wood.g, wood.b);
    EXPECT_GT(wood.r, 60) << "unlit";
}

}  // namespace
