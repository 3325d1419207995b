/*
 * Draws small UI scenes through the OpenGL device into a real window and compares the pixels read
 * back with exact colours. The fixture opens the window and registers three plain sprites; a test
 * then builds its scene, clears the screen to blue, lets the UiRenderer draw the world and reads
 * the image before the frame ends. Blue therefore marks places where nothing was drawn. Without a
 * display the tests are skipped.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "engine/render/gl/gl_render_device.h"
#include "engine/render/gl/screenshot.h"
#include "engine/render/render_device_factory.h"
#include "engine/scene/game_object.h"
#include "engine/ui/drawing/ui_renderer.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "test_atlas.h"
#include "tests/support/gl_test_window.h"
#include "ui_scene.h"
#include "tests/support/temp_path.h"

using namespace engine;

namespace {

class UiRendererGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        device = window.Open("ui test", 160, 120);
        // A skip here keeps the test body from running, so the tests may use device without a null
        // check. TearDown still runs after it.
        if (!device) GTEST_SKIP() << "no display";
        atlases.Add(MakeAtlas("test", {{.name = "red", .color = {1, 0, 0, 1}},
                                       {.name = "green", .color = {0, 1, 0, 1}},
                                       {.name = "white", .color = {1, 1, 1, 1}}}));
    }
    void TearDown() override { window.Close(); }

    // Pixel (x, y) from the bottom row, as the UI's screen space counts.
    static std::uint32_t At(const RasterImage& image, int x, int y) { return image.PixelAt(x, image.height - 1 - y); }

    test_support::GlTestWindow window;
    GlRenderDevice* device = nullptr;
    SpriteAtlasRegistry atlases;
};

}  // namespace

TEST_F(UiRendererGlTest, DrawsSpritesTextAndClipsOnTheScreen) {
    // Positions are derived from the size the device reports, not from the size asked for, so the
    // checks below must be derived from it too.
    const Vector2Int size = device->ScreenSize();
    ASSERT_GT(size.x, 0);
    UiScene scene(size);
    // Red on the left quarter, a "W" left of the middle, and a scroll view on the right whose green
    // content overflows its viewport.
    scene.AddImage("Left", {size.x * 0.125f, size.y * 0.5f}, {size.x * 0.25f, static_cast<float>(size.y)},
                   {.sprite = "red"});
    GameObject& view = scene.Node("View", {size.x * 0.75f, size.y * 0.5f}, {40, 40});
    GameObject& content = scene.Node("Content", {size.x * 0.75f, size.y * 0.5f}, {40, 40}, &view);
    view.AddComponent<ScrollRect>().content = &RectTransform::Of(content);
    scene.AddImage("Overflow", {size.x * 0.75f, size.y * 0.5f}, {80, 80}, {.sprite = "green"}, &content);
    scene.AddLabel("Text", {size.x * 0.375f, size.y * 0.5f}, {40, 40},
                   {.text = "W", .fontSize = 32, .alignment = TextAnchor::MiddleCenter, .color = {1, 1, 1, 1}});

    UiRenderer renderer(atlases);
    device->BeginFrame();
    device->Clear(true, true, Color{0, 0, 1, 1});
    renderer.DrawWorld(*device, scene.world);
    // The pixels and the screenshot are both taken between drawing and EndFrame, so they show the
    // same frame and can be compared byte for byte below.
    const auto image = device->ReadPixels();
    const auto path = test_support::ProcessTempPath("ui_gl_screenshot.png");
    const ScreenshotResult shot = TakeScreenshot(*device, path);
    device->EndFrame();

    ASSERT_TRUE(image.has_value());
    const int cx = size.x * 3 / 4, cy = size.y / 2;
    // Pixels are packed with red in the highest byte and alpha in the lowest, so this is opaque
    // red.
    EXPECT_EQ(At(*image, 4, cy), 0xFF0000FFu);
    EXPECT_EQ(At(*image, cx, cy), 0x00FF00FFu);
    // One pixel inside the viewport's corner, which lies 20 pixels from its centre. The probes at
    // 30 pixels are outside the viewport but still within the 80 pixel wide image, so only the
    // clip can keep them blue.
    EXPECT_EQ(At(*image, cx - 19, cy + 19), 0x00FF00FFu);
    // Outside the 40x40 viewport the overflowing content is cut away.
    EXPECT_EQ(At(*image, cx - 30, cy), 0x0000FFFFu);
    EXPECT_EQ(At(*image, cx, cy + 30), 0x0000FFFFu);
    // The glyph lit some pixels white in the middle, and left the corners of its box blue.
    int lit = 0;
    const int tx = size.x * 3 / 8;
    // Adds one for each fully white pixel in the label's 40x40 box; blended edge pixels do not
    // count.
    for (int y = cy - 20; y < cy + 20; ++y)
        for (int x = tx - 20; x < tx + 20; ++x) lit += At(*image, x, y) == 0xFFFFFFFFu;
    EXPECT_GT(lit, 20);
    EXPECT_EQ(At(*image, tx - 19, cy - 19), 0x0000FFFFu);

    ASSERT_TRUE(shot.written) << shot.message;
    // PNG is lossless, so the file must give back exactly the pixels read from the device.
    const auto read = RasterImage::ReadPng(path);
    EXPECT_EQ(read.width, size.x);
    EXPECT_EQ(read.pixels, image->pixels);
    std::filesystem::remove(path);
}

TEST_F(UiRendererGlTest, RawImagesShowARenderTargetTheRightWayUp) {
    const Vector2Int size = device->ScreenSize();
    ASSERT_GT(size.x, 0);
    // A target drawn green with a red lower-left quadrant, as a camera would leave it.
    auto target = std::make_shared<RenderTexture>(32, 32, false, FilterMode::Point);
    UiScene scene(size);
    const float cy = size.y * 0.5f;
    scene.Node("Whole", {40, cy}, {40, 40}).AddComponent<RawImage>().SetTexture(target);
    auto& right = scene.Node("RightHalf", {100, cy}, {40, 40}).AddComponent<RawImage>();
    right.SetTexture(target);
    // Starts at u 0.5 and is 0.5 wide, at full height: the green half of the target.
    right.SetUvRect({0.5f, 0.0f, 0.5f, 1.0f});

    UiRenderer renderer(atlases);
    device->BeginFrame();
    // The target is filled within the same frame, before the UI samples it. Resetting it to null
    // sends the following clear and the UI to the screen again.
    device->SetRenderTarget(target);
    device->Clear(true, false, Color{0, 1, 0, 1});
    device->ClearRect({0, 0, 16, 16}, true, false, Color{1, 0, 0, 1});
    device->SetRenderTarget(nullptr);
    device->Clear(true, true, Color{0, 0, 1, 1});
    renderer.DrawWorld(*device, scene.world);
    const auto image = device->ReadPixels();
    device->EndFrame();

    ASSERT_TRUE(image.has_value());
    const int y = static_cast<int>(cy);
    // The first rect spans x 20 to 60, so x 30 samples the target's left half and x 50 its right
    // half; 10 pixels below and above the centre fall into the lower and upper halves.
    EXPECT_EQ(At(*image, 30, y - 10), 0xFF0000FFu) << "the target's lower left lies at the rect's lower left";
    EXPECT_EQ(At(*image, 30, y + 10), 0x00FF00FFu);
    EXPECT_EQ(At(*image, 50, y - 10), 0x00FF00FFu);
    EXPECT_EQ(At(*image, 10, y), 0x0000FFFFu) << "nothing drawn outside the rect";
    // The right half of the target only: no red anywhere in the second rect.
    for (int x = 82; x < 118; x += 4)
        for (int dy = -18; dy < 18; dy += 4) EXPECT_EQ(At(*image, x, y + dy), 0x00FF00FFu) << x << "," << dy;
}
