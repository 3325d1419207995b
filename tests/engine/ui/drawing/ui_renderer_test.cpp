/*
 * Checks which draw commands the UiRenderer issues for a scene, using a device that records
 * commands and needs no window. A test adds images, labels or raw images to the scene, calls
 * Frame, and inspects the recorded draws: their order, texture, shader, scissor and mesh. Graphics
 * are drawn in the order they were added unless canvases differ in sorting order, and neighbours
 * that share texture, material and clip end up in one draw. Later changes to a component show in
 * the draws of the next Frame call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/base/log.h"
#include "engine/render/null_render_device.h"
#include "engine/render/resources/shader.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/drawing/ui_renderer.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "test_atlas.h"
#include "ui_scene.h"

using namespace engine;

namespace {

class UiRendererTest : public ::testing::Test {
protected:
    // Two atlases mean two textures, so a test can force a batch to break by switching between a
    // lobby sprite and the coin. The lobby texture is 16 + 16 + 20 = 52 pixels wide.
    void SetUp() override {
        atlases.Add(MakeAtlas("lobby", {{.name = "red", .color = {1, 0, 0, 1}},
                                        {.name = "green", .color = {0, 1, 0, 1}},
                                        {.name = "panel", .width = 20, .height = 20, .border = {4, 4, 4, 4}}}));
        atlases.Add(MakeAtlas("icons", {{.name = "coin", .color = {1, 1, 0, 1}}}));
    }

    // Draws one complete frame and returns its draw commands in order. They belong to the frame
    // just drawn, so call this again after changing the scene.
    std::vector<const DrawCommand*> Frame() {
        device.BeginFrame();
        renderer.DrawWorld(device, scene.world);
        device.EndFrame();
        return device.LastFrameOf<DrawCommand>();
    }

    static std::shared_ptr<Texture> TextureOf(const DrawCommand& draw) { return draw.material->MainTexture(); }
    const std::shared_ptr<Texture2D>& AtlasTexture(const char* name) const {
        return atlases.FindAtlas(name)->Texture();
    }
    // The lower left and upper right corners of a draw's whole mesh, which may hold several
    // batched graphics. The starting values are inverted so that the first vertex replaces both.
    static std::pair<Vector2, Vector2> Extent(const DrawCommand& draw) {
        Vector2 lo(1e9f), hi(-1e9f);
        for (const Vector3& p : draw.mesh->Vertices()) {
            lo = glm::min(lo, Vector2(p));
            hi = glm::max(hi, Vector2(p));
        }
        return {lo, hi};
    }

    // Must be declared before the renderer, which is constructed from it. SetUp adds the atlases
    // only after that, and the renderer still finds them.
    SpriteAtlasRegistry atlases;
    UiRenderer renderer{atlases};
    // The device and the scene's canvas have the same size, so mesh positions can be read as
    // screen pixels.
    NullRenderDevice device{{320, 240}};
    UiScene scene{{320, 240}};
};

}  // namespace

TEST_F(UiRendererTest, BatchesConsecutiveGraphicsOfOneTextureAndKeepsTheOrder) {
    scene.AddImage("A", {40, 40}, {20, 20}, {.sprite = "red"});
    scene.AddImage("B", {80, 40}, {20, 20}, {.sprite = "green"});
    scene.AddImage("C", {120, 40}, {20, 20}, {.sprite = "coin"});
    scene.AddImage("D", {160, 40}, {20, 20}, {.sprite = "red"});
    scene.AddImage("E", {200, 40}, {20, 20}, {.sprite = "red", .material = "Unlit/Color"});

    // A and B share the lobby texture and become one draw. C needs another texture; D cannot join
    // the first batch without being drawn ahead of C; E has D's texture but another material. Five
    // items thus give four draws.
    const auto draws = Frame();
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_EQ(TextureOf(*draws[0]), AtlasTexture("lobby"));
    EXPECT_EQ(draws[0]->vertexCount, 8u);
    EXPECT_EQ(draws[0]->indexCount, 12u);
    EXPECT_EQ(TextureOf(*draws[1]), AtlasTexture("icons"));
    EXPECT_EQ(TextureOf(*draws[2]), AtlasTexture("lobby"));
    EXPECT_EQ(draws[2]->material->GetShader()->Name(), "UI/Default");
    EXPECT_EQ(draws[3]->material->GetShader()->Name(), "Unlit/Color");
    for (const auto* draw : draws) EXPECT_FALSE(draw->scissor.has_value());
    EXPECT_EQ(renderer.LastStats().draws, 4);
    EXPECT_EQ(renderer.LastStats().items, 5);

    // The image at (40, 40) lies where the overlay's pixel space puts it, with the sprite's corner of the atlas.
    const auto [lo, hi] = Extent(*draws[0]);
    // The batch reaches from A's left edge, 40 - 10, to B's right edge, 80 + 10.
    EXPECT_NEAR(lo.x, 30, 1e-3f);
    EXPECT_NEAR(lo.y, 30, 1e-3f);
    EXPECT_NEAR(hi.x, 90, 1e-3f);
    EXPECT_EQ(draws[0]->viewProjection, CameraData::Screen(320, 240).ViewProjection());
    float maxU = 0;
    // The first four vertices are A's quad, since vertices follow the order of the graphics.
    for (int i = 0; i < 4; ++i) maxU = std::max(maxU, draws[0]->mesh->UVs()[i].x);
    EXPECT_NEAR(maxU, 16.0f / 52.0f, 1e-5f);  // "red" is the first 16 of the atlas's 52 columns
}

TEST_F(UiRendererTest, AMissingSpriteDrawsWhiteAndIsLoggedOnce) {
    std::vector<std::string> warnings;
    // Collects warnings while the frames are drawn. The sink refers to the local vector, so the
    // previous one is put back before the assertions, which could leave the test early.
    const auto previous = Log::SetSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Warning) warnings.emplace_back(line);
    });
    scene.AddImage("Lost", {40, 40}, {20, 20}, {.sprite = "nowhere"});
    scene.AddImage("Plain", {80, 40}, {20, 20});
    auto draws = Frame();
    // The second frame shows that the warning is not repeated each time the image is drawn.
    draws = Frame();
    Log::SetSink(previous);

    ASSERT_EQ(draws.size(), 1u);  // both white: one batch
    EXPECT_EQ(TextureOf(*draws[0]), renderer.WhiteTexture());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("\"nowhere\""), std::string::npos);
}

TEST_F(UiRendererTest, CanvasGroupAlphaReachesTheVertexColours) {
    GameObject& panel = scene.Node("Panel", {160, 120}, {200, 200});
    auto& group = panel.AddComponent<CanvasGroup>();
    group.SetAlpha(0.5f);
    scene.AddImage("Faded", {160, 120}, {20, 20}, {.sprite = "red", .color = {1, 1, 1, 0.8f}}, &panel);
    auto draws = Frame();
    ASSERT_EQ(draws.size(), 1u);
    // The group's 0.5 times the image's own 0.8.
    for (const Color& c : draws[0]->mesh->Colors()) EXPECT_NEAR(c.a, 0.4f, 1e-6f);

    group.SetAlpha(0.0f);
    // At zero alpha the graphics are left out altogether; no transparent quads are sent.
    draws = Frame();
    EXPECT_TRUE(draws.empty());
}

TEST_F(UiRendererTest, ScrollViewContentIsClippedToItsViewport) {
    // A scroll view of 100x60 pixels centred at (160, 120): its viewport spans x 110..210, y 90..150.
    GameObject& view = scene.AddImage("Scroll", {160, 120}, {100, 60}, {.sprite = "coin"});
    GameObject& content = scene.Node("Content", {160, 120}, {100, 200}, &view);
    auto& scroll = view.AddComponent<ScrollRect>();
    scroll.content = &RectTransform::Of(content);
    scene.AddImage("Row1", {160, 140}, {90, 20}, {.sprite = "red"}, &content);
    // Row2 spans y 50 to 70 and lies wholly below the viewport. Its quad is still in the mesh, and
    // only the scissor hides it.
    scene.AddImage("Row2", {160, 60}, {90, 20}, {.sprite = "red"}, &content);
    // A child of the canvas added after the scroll view, so it shows that the clip ends with the
    // view's content.
    scene.AddImage("Outside", {20, 20}, {10, 10}, {.sprite = "red"});

    const auto draws = Frame();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_FALSE(draws[0]->scissor.has_value());  // the view's own background
    ASSERT_TRUE(draws[1]->scissor.has_value());
    // Left, bottom, width and height: 160 - 50 and 120 - 30, then the view's own size.
    EXPECT_EQ(*draws[1]->scissor, (RectInt{110, 90, 100, 60}));
    EXPECT_EQ(draws[1]->vertexCount, 8u);  // both rows: one clip, one batch
    EXPECT_FALSE(draws[2]->scissor.has_value());
    // The renderer leaves no scissor set on the device after the frame.
    EXPECT_FALSE(device.Scissor().has_value());

    // A viewport of its own narrows the clip; one off screen clips everything below it away.
    scroll.viewport = &RectTransform::Of(scene.Node("Viewport", {140, 120}, {40, 40}, &view));
    // The rows must hang below the viewport to be clipped by it, so the content moves there along
    // with its children.
    content.GetTransform().SetParent(&scroll.viewport->GetTransform());
    auto clipped = Frame();
    ASSERT_EQ(clipped.size(), 3u);
    // A 40x40 viewport centred on (140, 120) starts at (120, 100).
    EXPECT_EQ(*clipped[1]->scissor, (RectInt{120, 100, 40, 40}));
    scroll.viewport->GetTransform().SetLocalPosition({1000, 1000, 0});
    // The rows' draw is gone; the view's background and the outside image remain.
    EXPECT_EQ(Frame().size(), 2u);
}

TEST_F(UiRendererTest, SlicedAndFilledImagesUseTheSpriteBorderAndFill) {
    scene.AddImage("Panel", {160, 120}, {100, 50}, {.sprite = "panel", .type = ImageType::Sliced});
    auto draws = Frame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]->vertexCount, 36u);
    std::set<int> xs;
    // Rounded to whole pixels to compare as a set: the edges at 110 and 210, and the borders 4
    // pixels inside them at 114 and 206.
    for (const Vector3& p : draws[0]->mesh->Vertices()) xs.insert(static_cast<int>(std::lround(p.x)));
    EXPECT_EQ(xs, (std::set<int>{110, 114, 206, 210}));

    // Hides the panel so that the bar is the single draw of the next frame.
    scene.world.Find("Panel")->SetActive(false);
    scene.AddImage("Bar", {160, 120}, {100, 20},
                   {.sprite = "red", .type = ImageType::Filled, .fillOrigin = 1, .fillAmount = 0.25f});
    draws = Frame();
    ASSERT_EQ(draws.size(), 1u);
    // Origin 1 fills from the right, so a quarter of the 100 pixels runs from 210 - 25 = 185 to
    // 210.
    const auto [lo, hi] = Extent(*draws[0]);
    EXPECT_NEAR(lo.x, 185, 1e-3f);
    EXPECT_NEAR(hi.x, 210, 1e-3f);
}

TEST_F(UiRendererTest, LabelsDrawGlyphQuadsFromTheGlyphAtlas) {
    scene.AddLabel("Title", {160, 120}, {200, 60},
                   {.text = "A <color=#FF0000>B</color>",
                    .fontSize = 30,
                    .alignment = TextAnchor::MiddleCenter,
                    .color = {1, 1, 1, 0.5f}});
    const auto draws = Frame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]->vertexCount, 8u);  // A and B; the space has no pixels
    EXPECT_EQ(renderer.LastStats().glyphs, 2);
    const auto texture = std::dynamic_pointer_cast<Texture2D>(TextureOf(*draws[0]));
    ASSERT_TRUE(texture);
    // The label samples the very texture the renderer keeps for the default font, not a copy.
    EXPECT_EQ(texture, renderer.GlyphsFor(*Font::Default()).Texture());
    const auto& pixels = texture->GetImage().pixels;
    int covered = 0;
    // Starts at the fourth byte and steps by four to read the alpha of each RGBA pixel. Enough
    // pixels over half coverage show that the glyphs were really rasterised into the atlas.
    for (std::size_t i = 3; i < pixels.size(); i += 4) covered += pixels[i] > 128;
    EXPECT_GT(covered, 100);

    // Four vertices per glyph: 0 to 3 are A in the label's white, 4 to 7 are B.
    const auto& colors = draws[0]->mesh->Colors();
    EXPECT_NEAR(colors[0].g, 1.0f, 1e-6f);
    EXPECT_NEAR(colors[4].g, 0.0f, 1e-6f);  // the rich-text colour
    EXPECT_NEAR(colors[4].r, 1.0f, 1e-6f);
    EXPECT_NEAR(colors[4].a, 0.5f, 1e-6f);  // keeps the label's alpha

    // Centred: the glyphs' box sits in the middle of the rect (60..260, 90..150).
    const auto [lo, hi] = Extent(*draws[0]);
    // The extent is that of the two glyph quads, not of the line of text, so it only comes near
    // the centre.
    EXPECT_NEAR((lo.x + hi.x) * 0.5f, 160.0f, 4.0f);
    EXPECT_NEAR((lo.y + hi.y) * 0.5f, 120.0f, 6.0f);
    // The glyphs keep their own size and are not stretched to the 200 pixel wide rect.
    EXPECT_LT(hi.x - lo.x, 60.0f);
}

TEST_F(UiRendererTest, TextBetweenImagesBreaksTheBatchAndWrapsInItsRect) {
    scene.AddImage("Back", {160, 120}, {300, 200}, {.sprite = "red"});
    scene.AddLabel("Body", {160, 120}, {100, 200}, {.text = "one two three four", .fontSize = 20, .wordWrap = true});
    scene.AddImage("Front", {160, 120}, {20, 20}, {.sprite = "green"});
    const auto draws = Frame();
    // Back and Front share an atlas, but the text must cover one and be covered by the other, so
    // they cannot be merged.
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(TextureOf(*draws[0]), AtlasTexture("lobby"));
    EXPECT_EQ(TextureOf(*draws[2]), AtlasTexture("lobby"));
    const auto [lo, hi] = Extent(*draws[1]);
    // The label's rect spans x 110 to 210; a glyph quad may stick out by up to one pixel.
    EXPECT_GE(lo.x, 110.0f - 1.0f);
    EXPECT_LE(hi.x, 210.0f + 1.0f);
    EXPECT_GT(hi.y - lo.y, 30.0f);  // more than one line of 20
}

TEST_F(UiRendererTest, CanvasesDrawCamerasFirstThenOverlaysBySortingOrder) {
    scene.AddImage("Under", {40, 40}, {20, 20}, {.sprite = "coin"});
    // A second root canvas in the same world. Its order of 5 beats the 1 given to the scene's
    // canvas below, so it is drawn last, on top.
    GameObject& topObject = scene.world.CreateGameObject("Top");
    auto& top = topObject.AddComponent<Canvas>();
    top.SetScreenSize({320, 240});
    top.SetSortingOrder(5);
    scene.AddImage("Over", {40, 40}, {20, 20}, {.sprite = "red"}, &topObject);
    scene.canvas->SetSortingOrder(1);
    auto draws = Frame();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(TextureOf(*draws[0]), AtlasTexture("icons"));
    EXPECT_EQ(TextureOf(*draws[1]), AtlasTexture("lobby"));
    EXPECT_EQ(renderer.LastStats().canvases, 2);

    // Now 9 against 5: the scene's canvas moves behind Top's in the draw order, without any object
    // being rebuilt.
    scene.canvas->SetSortingOrder(9);
    draws = Frame();
    EXPECT_EQ(TextureOf(*draws[0]), AtlasTexture("lobby"));
}

TEST_F(UiRendererTest, RawImagesDrawTheirOwnTextureWithTheirUvRectBetweenTheSprites) {
    scene.AddImage("Before", {40, 40}, {20, 20}, {.sprite = "red"});
    auto target = std::make_shared<RenderTexture>(64, 64, false);
    auto& raw = scene.Node("Radar", {160, 120}, {100, 80}).AddComponent<RawImage>();
    raw.SetTexture(target);
    raw.SetUvRect({0.25f, 0.5f, 0.5f, 0.5f});
    raw.SetColor({1, 1, 1, 0.5f});
    auto& blank = scene.Node("Blank", {260, 120}, {20, 20}).AddComponent<RawImage>();
    scene.AddImage("After", {40, 200}, {20, 20}, {.sprite = "red"});

    auto draws = Frame();
    ASSERT_EQ(draws.size(), 4u) << "a raw image breaks the sprites' batch and batches with nothing else";
    EXPECT_EQ(TextureOf(*draws[0]), AtlasTexture("lobby"));
    EXPECT_EQ(TextureOf(*draws[1]), target);
    EXPECT_EQ(TextureOf(*draws[2]), renderer.WhiteTexture()) << "a raw image without a texture is white";
    EXPECT_EQ(TextureOf(*draws[3]), AtlasTexture("lobby"));
    EXPECT_EQ(draws[1]->material->GetShader()->Name(), "UI/Default");

    // The whole rect, showing only the chosen part of the texture, in the graphic's colour.
    const auto [lo, hi] = Extent(*draws[1]);
    // The rect is centred on (160, 120) with half sizes 50 and 40.
    EXPECT_EQ(lo, Vector2(110, 80));
    EXPECT_EQ(hi, Vector2(210, 160));
    Vector2 uvLo(1e9f), uvHi(-1e9f);
    for (const Vector2& uv : draws[1]->mesh->UVs()) {
        uvLo = glm::min(uvLo, uv);
        uvHi = glm::max(uvHi, uv);
    }
    // The UV rect is an origin and a size, so u runs from 0.25 to 0.25 + 0.5 and v from 0.5 to 0.5
    // + 0.5.
    EXPECT_EQ(uvLo, Vector2(0.25f, 0.5f));
    EXPECT_EQ(uvHi, Vector2(0.75f, 1.0f));
    for (const Color& c : draws[1]->mesh->Colors()) EXPECT_FLOAT_EQ(c.a, 0.5f);

    // A disabled raw image draws nothing; a new texture is drawn from the next frame on.
    blank.SetEnabled(false);
    auto other = std::make_shared<RenderTexture>(32, 32, false);
    raw.SetTexture(other);
    draws = Frame();
    // Without Blank three draws are left. Before and After still do not merge, as the raw image
    // lies between them.
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(TextureOf(*draws[1]), other);
}
