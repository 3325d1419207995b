/*
 * Drives small visual components through simulated frames and compares their state with values
 * worked out by hand: a material fader, a layered quad, a spinner and a wavy line. The fixture
 * owns a world and a driver that advances it by a thirtieth of a second a frame. Components do
 * their setup when they wake or on their first frame, so the order in which a test adds them,
 * fills their fields and runs a frame matters.
 */
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/null_render_device.h"
#include "engine/render/resources/shader.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/render/scene/scene_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/render/scene_effect_components.h"
#include "tests/engine/scene/world_driver.h"

namespace {

struct SceneEffects : ::testing::Test {
    // Starts with alpha 1 and three different colour channels, so a fade that touched more than
    // alpha would show.
    std::shared_ptr<engine::Material> Colored() {
        auto material = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Color"));
        material->SetColor("_Color", {0.2f, 0.4f, 0.6f, 1.0f});
        return material;
    }
    // A fader with two child renderers sharing one material.
    game::MaterialColorFader& Fader() {
        // The children come first and the fader is added last, so the renderers are already there
        // when it wakes.
        auto& root = world.CreateGameObject("fader");
        shared = Colored();
        for (const char* name : {"a", "b"}) {
            auto& child = world.CreateGameObject(name, &root.GetTransform());
            child.AddComponent<engine::MeshFilter>();
            children.push_back(&child.AddComponent<engine::MeshRenderer>(shared));
        }
        return root.AddComponent<game::MaterialColorFader>();
    }
    // Reads the renderer's own material, not the shared one, whose alpha stays at 1 throughout.
    float Alpha(int child) { return children[static_cast<std::size_t>(child)]->GetMaterial()->GetColor("_Color").a; }

    engine::World world;
    WorldDriver driver{world};
    std::shared_ptr<engine::Material> shared;
    std::vector<engine::MeshRenderer*> children;
};

TEST_F(SceneEffects, AFaderShownFromNothingStepsOneFifteenthAFrameAndStopsAtNinetenths) {
    auto& fader = Fader();
    driver.Frame();
    EXPECT_FALSE(children[0]->Enabled()) << "hidden when created";
    // A fader at rest counts as finished, also when it is hidden and has not yet faded.
    EXPECT_TRUE(fader.Finished());

    fader.ShowTrue();
    // ShowTrue switches the renderers on at once, before a frame has passed.
    EXPECT_TRUE(children[1]->Enabled());
    std::vector<float> alphas;
    // Each frame adds 0.15, so six frames reach 0.9. The other four show that it holds there and
    // does not go on to 1.
    for (int i = 0; i < 10; ++i) {
        driver.Frame();
        alphas.push_back(Alpha(0));
    }
    const std::vector<float> expected{0.15f, 0.3f, 0.45f, 0.6f, 0.75f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f};
    ASSERT_EQ(alphas.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(alphas[i], expected[i], 1e-5f) << "frame " << i;
    EXPECT_TRUE(fader.Finished());
    EXPECT_NEAR(fader.FadeAmount(), 0.9f, 1e-5f);
    EXPECT_FLOAT_EQ(Alpha(1), Alpha(0));
    EXPECT_FLOAT_EQ(shared->GetColor("_Color").a, 1.0f) << "each child fades its own material";
    EXPECT_FLOAT_EQ(children[0]->GetMaterial()->GetColor("_Color").g, 0.4f) << "colour kept";
}

TEST_F(SceneEffects, HidingAFaderMidwayReversesFromWhereItIsAndHidesTheChildrenAtTheEnd) {
    auto& fader = Fader();
    driver.Frame();
    fader.ShowTrue();
    // Three steps of 0.15 give 0.45; each frame after ShowFalse takes one step back, to 0.3, 0.15
    // and 0.
    driver.Frames(3);
    EXPECT_NEAR(Alpha(0), 0.45f, 1e-5f);
    fader.ShowFalse();
    driver.Frame();
    EXPECT_NEAR(Alpha(0), 0.3f, 1e-5f);
    driver.Frames(2);
    EXPECT_NEAR(Alpha(0), 0.0f, 1e-5f);
    // At 0 the renderers are still on. It takes one more step, below 0, to switch them off.
    EXPECT_TRUE(children[0]->Enabled());
    driver.Frame();
    EXPECT_FALSE(children[0]->Enabled()) << "below 0: hidden";
    EXPECT_TRUE(fader.Finished());
}

TEST_F(SceneEffects, TheQuadIsDrawnOnLayer28InClearBorderZoneOrderWhereverTheCameraLooks) {
    engine::NullRenderDevice device;
    auto& cameraObject = world.CreateGameObject("camera");
    // The camera stands far from the origin, where the quad's object is, and looks along +x away
    // from it. Ordinary view culling would drop the quad.
    cameraObject.GetTransform().SetPosition({500, 40, -300});
    cameraObject.GetTransform().LookAt({900, 40, -300});
    cameraObject.AddComponent<engine::Camera>();
    auto& quad = world.CreateGameObject("quad").AddComponent<game::QuadRender>();
    // The materials are filled in after the component is added but before the first frame.
    quad.ClearMaterial = Colored();
    quad.BorderMaterial = Colored();
    quad.ZoneMaterial = Colored();
    driver.Frame();
    ASSERT_NE(quad.Quad(), nullptr);
    EXPECT_EQ(quad.GetGameObject().Layer(), game::QuadRender::Layer);

    engine::SceneRenderer renderer(world);
    device.BeginFrame();
    renderer.RenderCameras(device);
    device.EndFrame();
    const auto draws = device.LastFrameOf<engine::DrawCommand>();
    // One draw for each material and nothing else. Their order is the point of the test, since
    // later draws cover earlier ones.
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0]->materialId, quad.ClearMaterial->Id());
    EXPECT_EQ(draws[1]->materialId, quad.BorderMaterial->Id());
    EXPECT_EQ(draws[2]->materialId, quad.ZoneMaterial->Id());
    // Two triangles of three indices.
    EXPECT_EQ(draws[0]->indexCount, 6u);

}

TEST_F(SceneEffects, RotateTurnsAHundredDegreesASecondAboutY) {
    auto& object = world.CreateGameObject("spinner");
    object.GetTransform().SetEulerAngles({10, 20, 0});
    object.AddComponent<game::Rotate>();
    // 100 degrees a second for 0.1 s is 10 degrees, which takes y from 20 to 30 and leaves x
    // alone.
    driver.Frames(3);  // 0.1 s
    const auto angles = object.GetTransform().EulerAngles();
    EXPECT_NEAR(angles.x, 10.0f, 1e-3f);
    EXPECT_NEAR(angles.y, 30.0f, 1e-3f);
}

TEST_F(SceneEffects, AShiftingLineAtLengthZeroIsTwoPointsAtItsOriginAndGrowsAWaveInTheMiddle) {
    auto& object = world.CreateGameObject("line");
    object.GetTransform().SetPosition({5, 6, 0});
    auto& line = object.AddComponent<engine::LineRenderer>();
    auto& effect = object.AddComponent<game::ShiftingEffectLine>();
    effect._lineRenderer = &line;
    // _lineRenderer is set after the component woke here; the scene sets it before.
    auto zero = effect.Points(0.0f, 1.0);
    ASSERT_EQ(zero.size(), 2u);
    for (const auto& p : zero) {
        EXPECT_FLOAT_EQ(p.x, 5.0f);
        EXPECT_FLOAT_EQ(p.y, 6.0f);
    }

    const auto full = effect.Points(200.0f, 0.0);
    // The count is 2 + 10 × length / 200, so full length gives 12 points with 11 gaps of about
    // 18.18 between them.
    ASSERT_EQ(full.size(), 12u);
    EXPECT_FLOAT_EQ(full.front().x, 5.0f) << "no wave at the ends";
    EXPECT_FLOAT_EQ(full.back().x, 5.0f);
    EXPECT_FLOAT_EQ(full.back().y, 206.0f);
    // The middle point (y 100 of 200 is between points 5 and 6): tent 100 - |100 - y|.
    const float y5 = 200.0f / 11.0f * 5.0f;
    // Point 5 lies at y = 90.9 along the line, where the tent is also 90.9. The sine is therefore
    // scaled by 0.909 × 25, and the object's x of 5 is added.
    EXPECT_NEAR(full[5].x, 5.0f + y5 / 100.0f * std::sin(y5 * 0.4f) * 25.0f, 1e-3f);
    EXPECT_EQ(effect.Points(100.0f, 0.0).size(), 7u) << "2 + 10 × half";
}

TEST_F(SceneEffects, AShiftingLineGrowsHoldsAndShrinksOnceWithItsColourFromTheSix) {
    auto& object = world.CreateGameObject("line");
    auto& line = object.AddComponent<engine::LineRenderer>();
    // An inactive object keeps the new component from waking until its line renderer is set;
    // SetActive(true) then runs the setup checked below.
    object.SetActive(false);
    auto& effect = object.AddComponent<game::ShiftingEffectLine>();
    effect._lineRenderer = &line;
    object.SetActive(true);
    EXPECT_EQ(line.SortingLayerName(), "Effects");
    EXPECT_EQ(line.SortingOrder(), 10000);
    EXPECT_FLOAT_EQ(line.Width, 30.0f);
    bool known = false;
    // The colour may be any entry of the list, so the test looks for a match on the three colour
    // channels and leaves alpha out.
    for (const auto& c : game::ShiftingEffectLine::Colors())
        known |= c.r == line.LineColor.r && c.g == line.LineColor.g && c.b == line.LineColor.b;
    EXPECT_TRUE(known);

    float longest = 0.0f;
    // Sixty frames are two seconds, enough for the whole cycle. The peak has to be caught on the
    // way, because the length is back at 0 by the end.
    for (int i = 0; i < 60; ++i) {
        driver.Frame();
        longest = std::max(longest, effect.CurrentLength());
    }
    EXPECT_FLOAT_EQ(longest, 200.0f);
    EXPECT_FLOAT_EQ(effect.CurrentLength(), 0.0f);
    EXPECT_FALSE(effect.Repositioning());
    // At length 0 the line is reduced to its two end points but stays enabled.
    EXPECT_EQ(line.Positions().size(), 2u);
    EXPECT_TRUE(line.Enabled());
}

}  // namespace
