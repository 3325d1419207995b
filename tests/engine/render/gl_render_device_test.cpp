/*
 * Draws small known shapes with the OpenGL device and compares single pixels read back from it.
 * The fixture opens a 64 by 48 window for each test and skips the test where there is none. Each
 * test sets a target, clears it, draws and calls ReadPixels before EndFrame. Colours are compared
 * as packed values with red in the highest byte and alpha in the lowest.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "engine/render/gl/gl_render_device.h"
#include "engine/render/render_device_factory.h"
#include "engine/render/resources/shader.h"
#include "tests/support/gl_test_window.h"

using namespace engine;

namespace {

class GlRenderDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        device = window.Open("render test", 64, 48);
        if (!device)
            GTEST_SKIP() << "no display";
    }

    // GoogleTest runs TearDown after a skip in SetUp too, so Close is also called when Open gave
    // no device.
    void TearDown() override { window.Close(); }

    static std::shared_ptr<Mesh> Rect(float x, float y, float w, float h, Color color) {
        auto mesh = std::make_shared<Mesh>();
        mesh->SetVertices({{x, y, 0}, {x + w, y, 0}, {x + w, y + h, 0}, {x, y + h, 0}});
        mesh->SetUVs({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        mesh->SetColors({color, color, color, color});
        mesh->SetIndices({0, 1, 2, 0, 2, 3});
        return mesh;
    }

    // Pixel (x, y) counted from the bottom row, as the device's coordinates are.
    static std::uint32_t At(const RasterImage& image, int x, int y) { return image.PixelAt(x, image.height - 1 - y); }

    test_support::GlTestWindow window;
    // Borrowed from window: the fixture never deletes it, and it must not be used after Close.
    GlRenderDevice* device = nullptr;
    // Built with the fixture, before SetUp runs, so finding the shader does not wait for a device.
    std::shared_ptr<Material> ui = std::make_shared<Material>(Shader::Find("UI/Default"));
};

}  // namespace

TEST_F(GlRenderDeviceTest, DrawsClipsAndReadsBackARenderTexture) {
    auto target = std::make_shared<RenderTexture>(32, 16);
    device->BeginFrame();
    device->SetRenderTarget(target);
    device->SetCamera(CameraData::Screen(32, 16));
    device->Clear(true, true, Color{0, 0, 1, 1});
    device->DrawMesh(Rect(0, 0, 16, 16, Color{1, 0, 0, 1}), Matrix4(1.0f), ui);
    // The scissor spans x 16 to 24 and y 0 to 8, a quarter of the green square drawn next. Of the
    // points checked below, (18, 12) is above it and (28, 2) is to its right, so both keep the
    // blue of the clear.
    device->SetScissor(RectInt{16, 0, 8, 8});
    device->DrawMesh(Rect(16, 0, 16, 16, Color{0, 1, 0, 1}), Matrix4(1.0f), ui);
    const auto image = device->ReadPixels();
    device->EndFrame();

    ASSERT_TRUE(image.has_value());
    ASSERT_EQ(image->width, 32);
    ASSERT_EQ(image->height, 16);
    EXPECT_EQ(At(*image, 2, 2), 0xFF0000FFu);
    EXPECT_EQ(At(*image, 18, 2), 0x00FF00FFu);   // inside the scissor
    EXPECT_EQ(At(*image, 18, 12), 0x0000FFFFu);  // clipped
    EXPECT_EQ(At(*image, 28, 2), 0x0000FFFFu);
}

TEST_F(GlRenderDeviceTest, TexturesKeywordsAndGlobalsReachTheShader) {
    const auto shader = Shader::Parse(R"(@shader Test/Tint
@keywords TINT
@common
uniform mat4 u_Model;
uniform mat4 u_ViewProjection;
uniform sampler2D _MainTex;
uniform vec4 _GlobalTint = vec4(0.0, 0.0, 0.0, 1.0);
@pass
@cull off
@vertex
in vec3 a_Position;
in vec2 a_UV;
out vec2 v_UV;
void main() { v_UV = a_UV; gl_Position = u_ViewProjection * u_Model * vec4(a_Position, 1.0); }
@fragment
in vec2 v_UV;
out vec4 o_Color;
void main() {
#ifdef TINT
    o_Color = _GlobalTint;
#else
    o_Color = texture(_MainTex, v_UV);
#endif
}
)",
                                      "tint.shader");
    auto checker = std::make_shared<Texture2D>(2, 2, FilterMode::Point);
    checker->SetPixel(0, 0, Color{1, 1, 0, 1});  // top left
    checker->SetPixel(1, 1, Color{1, 0, 1, 1});  // bottom right
    auto material = std::make_shared<Material>(shader);
    material->SetMainTexture(checker);
    // The copy is made before the keyword is enabled, so the two materials share shader and
    // texture but draw with different variants: the first samples the checker, the second takes
    // the global colour.
    auto tinted = std::make_shared<Material>(*material);
    tinted->EnableKeyword("TINT");
    device->SetGlobalColor("_GlobalTint", Color{0, 1, 1, 1});

    auto target = std::make_shared<RenderTexture>(16, 8, false);
    device->BeginFrame();
    device->SetRenderTarget(target);
    device->SetCamera(CameraData::Screen(16, 8));
    device->Clear(true, false, Color{0, 0, 0, 1});
    // Each of the four texels covers 4 by 4 pixels of this square, and point filtering keeps them
    // unmixed, so one pixel inside each is enough to check.
    device->DrawMesh(Rect(0, 0, 8, 8, Color{}), Matrix4(1.0f), material);
    device->DrawMesh(Rect(8, 0, 8, 8, Color{}), Matrix4(1.0f), tinted);
    const auto image = device->ReadPixels();
    device->EndFrame();

    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(At(*image, 1, 6), 0xFFFF00FFu);  // the image's top left shows at the top left
    EXPECT_EQ(At(*image, 6, 1), 0xFF00FFFFu);
    EXPECT_EQ(At(*image, 6, 6), 0x00000000u);  // unset pixels are transparent black, drawn unblended
    EXPECT_EQ(At(*image, 12, 4), 0x00FFFFFFu);
}

TEST_F(GlRenderDeviceTest, BlitsARenderTextureToTheScreen) {
    auto offscreen = std::make_shared<RenderTexture>(8, 8);
    device->BeginFrame();
    device->SetRenderTarget(offscreen);
    device->Clear(true, true, Color{1, 0.5f, 0, 1});
    // A null target is the screen. It is cleared to black first, so the orange found at its centre
    // can only have come from the blit.
    device->SetRenderTarget(nullptr);
    device->Clear(true, true, Color{0, 0, 0, 1});
    device->Blit(offscreen, nullptr);
    // The size is asked of the device instead of assuming the 64 by 48 requested.
    const auto size = device->ScreenSize();
    device->SetCamera(CameraData::Screen(size.x, size.y));
    device->DrawMesh(Rect(0, 0, 4, 4, Color{1, 1, 1, 0.5f}), Matrix4(1.0f), ui);
    const auto image = device->ReadPixels();
    device->EndFrame();

    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, size.x);
    EXPECT_EQ(image->height, size.y);
    const auto centre = At(*image, image->width / 2, image->height / 2);
    EXPECT_EQ(centre >> 24, 0xFFu);
    EXPECT_NEAR(static_cast<int>((centre >> 16) & 0xFF), 128, 1);
    EXPECT_EQ((centre >> 8) & 0xFF, 0u);
    // Half white over the orange, and opaque as the screen shows it.
    const auto corner = At(*image, 1, 1);
    EXPECT_EQ(corner >> 24, 0xFFu);
    // Green is half of 255 plus half of 128, about 192. Blue is half of 255 plus nothing, about
    // 128.
    EXPECT_NEAR(static_cast<int>((corner >> 16) & 0xFF), 192, 1);
    EXPECT_NEAR(static_cast<int>((corner >> 8) & 0xFF), 128, 1);
    EXPECT_EQ(corner & 0xFF, 0xFFu);
}
