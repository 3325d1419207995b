/*
 * Checks the pixelated square that hides a target, from the grid arithmetic up to the recorded
 * render commands. A quality level, together with wet ground, decides which cameras carry the
 * command buffer that shrinks their picture into a small texture. The square itself is a separate
 * draw that samples that texture over the target. So the tests vary the quality, the ground, the
 * component's enabled state and the picture size separately.
 */
#include "game/render/pixelate.h"
#include "game/shell/game_manager.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/render/null_render_device.h"
#include "engine/render/resources/shader.h"
#include "engine/render/scene/scene_renderer.h"
#include "engine/scene/world.h"
#include "tests/engine/scene/world_driver.h"

namespace {

using game::GraphicsQuality;

// The square reaches from three columns before the snapped cell to two after it, and from two rows
// before to one after. Edges are computed from the fractional cell size and then rounded, and they
// may lie outside the picture: at the origin x runs from -3 × 11.03 = -33 to 2 × 11.03 = 22.
TEST(PixelateQuad, FiveCellsWideThreeHighSnappedToTheGrid) {
    struct Case {
        engine::Vector2 screen;
        int width, height;
        // The cell size is the height divided by 64 in whole numbers, 720 / 64 = 11, and the
        // columns and rows are how many whole cells fit: 1280 / 11 = 116 and 720 / 11 = 65. The
        // last four are edges in pixels.
        int cell, columns, rows, x0, x1, y0, y1;
    };
    const Case cases[] = {
        // 1280 × 720: cells of 11 px, 116 × 65 of them, each 11.03 × 11.08
        {{640, 360}, 1280, 720, 11, 116, 65, 607, 662, 343, 377},
        {{0, 0}, 1280, 720, 11, 116, 65, -33, 22, -22, 11},
        // 640 × 640 gives 10 px cells; 10.5 and 5.5 round half to even, to cells 10 and 6
        {{105, 55}, 640, 640, 10, 64, 64, 70, 120, 40, 70},
        {{10, 10}, 64, 64, 1, 64, 64, 7, 12, 8, 11},
    };
    for (const auto& c : cases) {
        const auto q = game::PixelateQuad(c.screen, c.width, c.height);
        ASSERT_TRUE(q) << c.width << "x" << c.height;
        EXPECT_EQ(q->cellSize, c.cell);
        EXPECT_EQ(q->columns, c.columns);
        EXPECT_EQ(q->rows, c.rows);
        EXPECT_EQ(q->x0, c.x0) << c.screen.x;
        EXPECT_EQ(q->x1, c.x1);
        EXPECT_EQ(q->y0, c.y0);
        EXPECT_EQ(q->y1, c.y1);
    }
    const auto q = game::PixelateQuad({640, 360}, 1280, 720);
    // The whole number of cells is stretched to fill the picture, 1280 / 116 and 720 / 65, so a
    // cell is slightly larger than 11 px and not quite square.
    EXPECT_NEAR(q->cellWidth, 11.03f, 0.01f);
    EXPECT_NEAR(q->cellHeight, 11.08f, 0.01f);
    EXPECT_FALSE(game::PixelateQuad({10, 10}, 640, 63)) << "under 64 px high the cells would be empty";
}

// Both cameras draw into 1280 × 720 textures, so the numbers of the first quad case apply again.
// Nothing is attached until a test sets a quality and calls Init.
struct Pixelate : ::testing::Test {
    struct Location : game::ILocationController {
        bool wet = false;
        bool HasWetGround() const override { return wet; }
    };

    Pixelate() {
        auto& gameObject = world.CreateGameObject("game camera");
        game = &gameObject.AddComponent<engine::Camera>();
        game->SetTargetTexture(std::make_shared<engine::RenderTexture>(1280, 720));
        auto& reflectionObject = world.CreateGameObject("reflection camera");
        reflection = &reflectionObject.AddComponent<engine::Camera>();
        reflection->SetTargetTexture(std::make_shared<engine::RenderTexture>(1280, 720));
        reflection->SetEnabled(false);
        target = &world.CreateGameObject("player");
        pixelate = &world.CreateGameObject("pixelate").AddComponent<game::CommandBufferPixelate>();
        pixelate->GameCamera = game;
        pixelate->ReflectionCamera = reflection;
        pixelate->GenTransform = target;
        pixelate->Material = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Texture"));
    }
    // Counts the command buffers at the one camera event the component uses, which tells whether
    // its pass is attached and whether it was added twice.
    static std::size_t Passes(const engine::Camera* camera) {
        return camera->GetCommandBuffers(engine::CameraEvent::AfterForwardAlpha).size();
    }

    engine::World world;
    WorldDriver driver{world};
    engine::Camera* game = nullptr;
    engine::Camera* reflection = nullptr;
    engine::GameObject* target = nullptr;
    game::CommandBufferPixelate* pixelate = nullptr;
    game::Selection<std::optional<GraphicsQuality>> quality;
    Location location;
};

TEST_F(Pixelate, ThePassesFollowTheQualityAndTheWetGround) {
    EXPECT_FALSE(pixelate->Enabled()) << "disabled when created";
    quality.SetItem(GraphicsQuality::Low);
    location.wet = true;
    // Init applies the level already selected, and Low gives no pass even on wet ground.
    pixelate->Init(quality, location);
    EXPECT_EQ(Passes(game), 0u);

    quality.SetItem(GraphicsQuality::High);
    quality.SetItem(GraphicsQuality::High);
    EXPECT_EQ(Passes(game), 1u) << "applying High twice leaves one pass";
    EXPECT_EQ(Passes(reflection), 0u) << "no reflection pass at High, even on wet ground";
    ASSERT_NE(pixelate->GameTexture(), nullptr);
    EXPECT_EQ(pixelate->GameTexture()->Width(), 116);
    EXPECT_EQ(pixelate->GameTexture()->Height(), 65);
    EXPECT_FALSE(pixelate->GameTexture()->HasDepth());
    EXPECT_EQ(pixelate->GameTexture()->Filter(), engine::FilterMode::Point);
    EXPECT_EQ(pixelate->CellSize(), 11);

    quality.SetItem(GraphicsQuality::Ultra);
    EXPECT_EQ(Passes(game), 1u);
    EXPECT_EQ(Passes(reflection), 1u);
    location.wet = false;
    // Changing the flag in the stub notifies nobody. Selecting the same level again makes the
    // component read the ground anew, so a repeated value must still be announced.
    quality.SetItem(GraphicsQuality::Ultra);
    EXPECT_EQ(Passes(reflection), 0u) << "dry ground: no reflection pass";

    quality.SetItem(std::nullopt);
    EXPECT_EQ(Passes(game), 1u) << "an unknown level changes nothing";
    // Low also drops the small texture, not just the pass.
    quality.SetItem(GraphicsQuality::Low);
    EXPECT_EQ(Passes(game), 0u);
    EXPECT_EQ(pixelate->GameTexture(), nullptr);

    pixelate->Dispose();
    quality.SetItem(GraphicsQuality::High);
    EXPECT_EQ(Passes(game), 0u) << "disposed: no longer follows the quality";
}

TEST_F(Pixelate, AFrameCopiesTheScreenSmallThenDrawsTheSquareOverTheTargetInPixels) {
    engine::NullRenderDevice device;
    engine::SceneRenderer renderer(world);
    // Moves the camera back so that the target, left at the origin, is straight ahead and lands in
    // the middle of the picture.
    game->GetTransform().SetPosition({0, 0, -10});
    quality.SetItem(GraphicsQuality::High);
    pixelate->Init(quality, location);
    pixelate->SetEnabled(true);
    driver.Frame();

    device.BeginFrame();
    renderer.RenderCameras(device);
    device.EndFrame();
    const auto blits = device.LastFrameOf<engine::BlitCommand>();
    ASSERT_EQ(blits.size(), 2u);
    // The copy takes two blits: the camera's picture into a temporary of the same size, then that
    // into the 116 × 65 texture.
    EXPECT_EQ(blits[0]->source, game->TargetTexture());
    EXPECT_EQ(blits[0]->destination->Width(), 1280) << "a temporary of the camera's size";
    EXPECT_EQ(blits[1]->source, blits[0]->destination);
    EXPECT_EQ(blits[1]->destination, pixelate->GameTexture());
    EXPECT_EQ(device.GetGlobalTexture(engine::Shader::PropertyToID("_PixelateTexture")), pixelate->GameTexture());
    EXPECT_EQ(device.Temporaries().InUseCount(), 0u) << "the temporary is released";

    const auto draws = device.LastFrameOf<engine::DrawCommand>();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]->materialId, pixelate->Material->Id());
    EXPECT_EQ(draws[0]->target, game->TargetTexture());
    // The target is at the centre of the picture: the square of the 1280 × 720 case.
    const engine::Vector4 corner = draws[0]->viewProjection * engine::Vector4(607, 343, 0, 1);
    // The square's vertices are in pixels, so the matrix must map 0 to 1280 and 0 to 720 onto -1
    // to 1: x 607 gives about -0.052 and y 343 about -0.047.
    EXPECT_NEAR(corner.x, 607.0f / 640.0f - 1.0f, 1e-4f);
    EXPECT_NEAR(corner.y, 343.0f / 360.0f - 1.0f, 1e-4f);
    EXPECT_EQ(draws[0]->vertexCount, 4u);
    EXPECT_EQ(device.LastFrameOf<engine::DiscardContentsCommand>().size(), 1u);

    // Enabling governs only the square. The copy belongs to the command buffer on the camera,
    // which follows the quality, so its two blits go on.
    pixelate->SetEnabled(false);
    device.BeginFrame();
    renderer.RenderCameras(device);
    device.EndFrame();
    EXPECT_TRUE(device.LastFrameOf<engine::DrawCommand>().empty()) << "disabled: no square";
    EXPECT_EQ(device.LastFrameOf<engine::BlitCommand>().size(), 2u) << "the copy stays until the passes go";
}

TEST_F(Pixelate, AScreenCameraCopiesTheScreenAndATinyPictureGetsNoPass) {
    engine::NullRenderDevice device;
    engine::SceneRenderer renderer(world);
    game->SetTargetTexture(nullptr);
    quality.SetItem(GraphicsQuality::High);
    // The component is left disabled here, since the copy does not depend on it.
    pixelate->Init(quality, location);
    device.BeginFrame();
    renderer.RenderCameras(device);
    device.EndFrame();
    const auto blits = device.LastFrameOf<engine::BlitCommand>();
    ASSERT_EQ(blits.size(), 2u);
    EXPECT_EQ(blits[0]->source, nullptr) << "from the screen";

    game->SetTargetTexture(std::make_shared<engine::RenderTexture>(100, 40));
    // The level is selected again so that the new size is looked at: 40 / 64 is 0 in whole
    // numbers, there is no cell to draw, and the pass attached earlier must be gone.
    quality.SetItem(GraphicsQuality::High);
    EXPECT_EQ(Passes(game), 0u);
}

}  // namespace
