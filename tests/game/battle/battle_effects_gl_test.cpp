#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/render/gl/gl_render_device.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/light.h"
#include "engine/render/scene/scene_renderer.h"
#include "game/battle/battle_scene_effects.h"
#include "game/render/mobile_shadow.h"
#include "game/render/reflection_controller.h"
#include "tests/game/battle/battle_fixture.h"
#include "tests/support/gl_test_window.h"

namespace battle_test {
namespace {

// The arena's battle drawn in a window under Xvfb at each quality level.
class BattleEffectsGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        device = window.Open("battle effects test", 320, 180);
        if (!device) GTEST_SKIP() << "no display";
        engine::RenderDevice::SetMain(device);
        engine::Camera::SetScreenSize(device->ScreenSize());
        quality.SetItem(GraphicsQuality::Low);
        rig.quality = &quality;
        rig.Start();
        rig.Frame();
    }
    void TearDown() override {
        if (rig.battle) rig.battle->Dispose();
        engine::RenderDevice::SetMain(nullptr);
        window.Close();
        engine::RenderSettings::Reset();
    }

    // The battle's frame at a level with the shadows at full or no opacity; two frames, so that the
    // second samples the first's shadow map and mirror as the game does.
    engine::RasterImage Shot(GraphicsQuality level, float shadowOpacity, const char* name = nullptr) {
        quality.SetItem(level);
        rig.battle->Effects()->Shadow().ShadowOpacity = shadowOpacity;
        engine::SceneRenderer renderer(rig.world);
        std::optional<engine::RasterImage> image;
        for (int frame = 0; frame < 2; ++frame) {
            device->BeginFrame();
            device->SetRenderTarget(nullptr);
            renderer.RenderCameras(*device);
            device->SetRenderTarget(nullptr);
            image = device->ReadPixels();
            device->EndFrame();
        }
        EXPECT_TRUE(image.has_value());
        if (const char* folder = std::getenv("VORX_SCREENSHOT_DIR"); folder && name)
            image->WritePng(std::filesystem::path(folder) / (std::string("battle_") + name + ".png"));
        return *image;
    }

    // Pixels of b darker than a by more than the margin, summed over the channels.
    static int Darker(const engine::RasterImage& a, const engine::RasterImage& b, int margin) {
        int count = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                if (Sum(a.PixelAt(x, y)) - Sum(b.PixelAt(x, y)) > margin) ++count;
        return count;
    }
    // Pixels whose colour moved by more than the margin, summed over the channels' differences.
    static int Changed(const engine::RasterImage& a, const engine::RasterImage& b, int margin) {
        int count = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                const auto p = a.PixelAt(x, y), q = b.PixelAt(x, y);
                int moved = 0;
                for (int shift : {24, 16, 8}) moved += std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF));
                if (moved > margin) ++count;
            }
        return count;
    }
    static int Sum(std::uint32_t p) {
        return static_cast<int>(p >> 24) + static_cast<int>((p >> 16) & 0xFF) + static_cast<int>((p >> 8) & 0xFF);
    }

    test_support::GlTestWindow window;
    engine::GlRenderDevice* device = nullptr;
    Selection<std::optional<GraphicsQuality>> quality;
    BattleRig rig{false};
};

TEST_F(BattleEffectsGlTest, ShadowsShowAtHighAndUltraAndTheWetGroundMirrorsOnlyAtUltra) {
    const auto low = Shot(GraphicsQuality::Low, 1.0f, "low");
    const auto lowUnshadowed = Shot(GraphicsQuality::Low, 0.0f);
    const auto high = Shot(GraphicsQuality::High, 1.0f, "high");
    const auto highUnshadowed = Shot(GraphicsQuality::High, 0.0f);
    EXPECT_FALSE(rig.battle->Effects()->Reflection()->ReflectionTexture()) << "no mirror below Ultra";
    const auto ultra = Shot(GraphicsQuality::Ultra, 1.0f, "ultra");
    const auto ultraUnshadowed = Shot(GraphicsQuality::Ultra, 0.0f);
    const int pixels = low.width * low.height;

    EXPECT_EQ(Changed(low, lowUnshadowed, 0), 0) << "Low draws no shadows";
    // Seen from the follow camera, the player's body throws its shadow on the ground beside it.
    EXPECT_GT(Darker(highUnshadowed, high, 24), pixels / 2000) << "no shadows at High";
    EXPECT_GT(Darker(ultraUnshadowed, ultra, 24), pixels / 2000) << "no shadows at Ultra";
    // The mirror mixes the reflected sky into all the wet ground; soft shadows only move their edges.
    ASSERT_TRUE(rig.battle->Effects()->Reflection()->ReflectionTexture());
    EXPECT_EQ(rig.battle->Effects()->Reflection()->ReflectionTexture()->Width(), 160);
    EXPECT_GT(Changed(highUnshadowed, ultraUnshadowed, 12), pixels / 4) << "the ground looks the same at High and Ultra";
}

}  // namespace
}  // namespace battle_test
