#include "game/render/pixelate.h"
#include "game/shell/game_manager.h"

#include <gtest/gtest.h>

#include "engine/render/gl/gl_render_device.h"
#include "engine/render/resources/shader.h"
#include "engine/render/scene/scene_renderer.h"
#include "engine/scene/world.h"
#include "tests/engine/scene/world_driver.h"
#include "tests/support/gl_test_window.h"

namespace {

struct DryGround : game::ILocationController {
    bool HasWetGround() const override { return false; }
};

// The screen is copied into the low-resolution texture and the square drawn from it: tinted red, the
// copied blue turns black inside the square; a failed copy would leave it transparent and blue.
TEST(PixelateGl, TheSquareShowsTheCopiedScreenOverTheTarget) {
    test_support::GlTestWindow window;
    auto* device = window.Open("pixelate test", 256, 128);
    if (!device)
        GTEST_SKIP() << "no display";
    engine::World world;
    WorldDriver driver(world);
    auto& cameraObject = world.CreateGameObject("camera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetBackgroundColor({0, 0, 1, 1});
    auto& target = world.CreateGameObject("target");
    target.GetTransform().SetPosition({0, 0, 10});
    auto& pixelate = world.CreateGameObject("pixelate").AddComponent<game::CommandBufferPixelate>();
    pixelate.GameCamera = &camera;
    pixelate.GenTransform = &target;
    pixelate.Material = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Texture"));
    pixelate.Material->SetMainColor({1, 0, 0, 1});
    driver.Frame();
    game::Selection<std::optional<game::GraphicsQuality>> quality;
    quality.SetItem(game::GraphicsQuality::High);
    DryGround ground;
    engine::Camera::SetScreenSize(device->ScreenSize());
    pixelate.Init(quality, ground);
    ASSERT_NE(pixelate.GameTexture(), nullptr);
    EXPECT_EQ(pixelate.GameTexture()->Height(), 64);
    pixelate.Material->SetMainTexture(pixelate.GameTexture());
    pixelate.SetEnabled(true);

    engine::SceneRenderer renderer(world);
    device->BeginFrame();
    device->SetRenderTarget(nullptr);
    renderer.RenderCameras(*device);
    const auto image = device->ReadPixels();
    device->EndFrame();
    ASSERT_TRUE(image);
    const auto at = [&](int x, int y) { return image->PixelAt(x, image->height - 1 - y); };
    // Cells of 2 px: the square spans x 122..132 and y 60..66 around the centre.
    EXPECT_EQ(at(127, 63), 0x000000FFu);
    EXPECT_EQ(at(20, 20), 0x0000FFFFu);
    EXPECT_EQ(at(140, 63), 0x0000FFFFu);
    pixelate.Dispose();
}

}  // namespace
