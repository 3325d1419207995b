/*
 * Checks a planar reflection by drawing one small scene into a null device that records its
 * commands; the last test covers a component that puts a replacement shader on its camera. The
 * fixture builds the scene but leaves the controller uninitialised, so a test picks a quality
 * level, calls Init and then Frame. Draws afterwards sorts the recorded commands into mirror and
 * screen by their target. Frame only renders and does not advance the world, which matters
 * wherever an object's destruction is checked.
 */
#include <gtest/gtest.h>

#include "engine/render/null_render_device.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/light.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/render/scene/scene_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/render/effect_hosts.h"
#include "game/render/reflection_controller.h"

namespace game {
namespace {

using engine::Vector3;
using engine::Vector4;

// With dry ground reported, a mirror that appears at Ultra is due to the quality level and not to
// the location.
struct DryLocation : ILocationController {
    bool HasWetGround() const override { return false; }
};

class ReflectionTest : public ::testing::Test {
protected:
    ReflectionTest() {
        auto& object = world.CreateGameObject("view");
        object.GetTransform().SetPosition({1.0f, 6.0f, -8.0f});
        object.GetTransform().LookAt({0.0f, 0.0f, 2.0f});
        view = &object.AddComponent<engine::Camera>();
        reflection = &object.AddComponent<ReflectionController>();

        auto triangle = std::make_shared<engine::Mesh>();
        triangle->SetVertices({{-1, 0, 0}, {1, 0, 0}, {0, 2, 0}});
        triangle->SetIndices({0, 1, 2});
        auto& box = world.CreateGameObject("box");
        box.GetTransform().SetPosition({0, 0, 2});
        box.AddComponent<engine::MeshFilter>(triangle);
        box.AddComponent<engine::MeshRenderer>(std::make_shared<engine::Material>(engine::Shader::Find("Morvex/Object")));
    }
    // The world is declared first and so destroyed last, after the selection and the location that
    // Init was given. Disposing here releases them while they still exist. A test may have
    // disposed already, so a second call has to be harmless.
    ~ReflectionTest() override { reflection->Dispose(); }

    void Frame() {
        device.BeginFrame();
        renderer.RenderCameras(device);
        device.EndFrame();
    }
    // Draws of the last frame into the reflection texture, and into the screen.
    std::pair<int, int> Draws() const {
        // A null target is the screen. The target is tested for null first because
        // ReflectionTexture is null too once the mirror is freed, and screen draws would then
        // count as mirrored. Draws into another texture count as neither.
        int mirrored = 0, screen = 0;
        for (const auto* draw : device.LastFrameOf<engine::DrawCommand>()) {
            if (draw->target && draw->target == reflection->ReflectionTexture()) {
                // A reflection reverses the winding of triangles, so culling has to be inverted or
                // front faces would be dropped.
                EXPECT_TRUE(draw->invertCulling);
                ++mirrored;
            } else if (!draw->target) {
                EXPECT_FALSE(draw->invertCulling);
                ++screen;
            }
        }
        return {mirrored, screen};
    }

    engine::World world;
    // Odd in both directions, so the half size shows its rounding: 1281 / 2 gives 640 and 721 / 2
    // gives 360.
    engine::NullRenderDevice device{{1281, 721}};
    engine::SceneRenderer renderer{world};
    Selection<std::optional<GraphicsQuality>> quality;
    DryLocation location;
    engine::Camera* view = nullptr;
    ReflectionController* reflection = nullptr;
};

TEST_F(ReflectionTest, AtUltraTheMirroredSceneGoesIntoAHalfSizeTexture) {
    quality.SetItem(GraphicsQuality::Ultra);
    reflection->Init(quality, location);
    ASSERT_TRUE(reflection->Initialised());
    // Every layer bit except bit 4 is set.
    EXPECT_EQ(reflection->ReflectionCamera()->CullingMask(), ~0u & ~(1u << 4));
    // A disabled camera is not picked up by the renderer by itself, yet two cameras are counted
    // below: the mirror is rendered on behalf of the view.
    EXPECT_FALSE(reflection->ReflectionCamera()->Enabled());

    Frame();
    const auto& texture = reflection->ReflectionTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 640);
    EXPECT_EQ(texture->Height(), 360);
    EXPECT_EQ(device.GetGlobalTexture(engine::Shader::PropertyToID("_ReflectionTex")), texture);
    EXPECT_EQ(Draws(), std::make_pair(1, 1));
    EXPECT_EQ(renderer.LastStats().cameras, 2) << "the view and its mirror, nothing else";

    Frame();
    EXPECT_EQ(reflection->ReflectionTexture(), texture) << "made once";
}

TEST_F(ReflectionTest, TheMirrorIsThePlaneAtTheClipOffsetAndClipsWhatIsBelowIt) {
    // The plane is the normal followed by d, with n·p + d = 0. A point at height 1 lands at 2 ×
    // 0.07 - 1 = -0.86.
    const auto m = ReflectionController::CalculateReflectionMatrix({0.0f, 1.0f, 0.0f, -0.07f});
    // y = 0.07 is the mirror: heights flip about it, x and z stay.
    EXPECT_NEAR(glm::distance(Vector3(m * Vector4(2, 1, 3, 1)), Vector3(2, -0.86f, 3)), 0.0f, 1e-6f);
    // A tilted plane through the origin leaves its own points where they are.
    const Vector3 n = glm::normalize(Vector3(1, 2, -1));
    const auto tilted = ReflectionController::CalculateReflectionMatrix(Vector4(n, 0.0f));
    // A cross product with n is perpendicular to n, so the point satisfies n·p = 0 and lies on the
    // plane.
    const Vector3 onPlane = glm::cross(n, Vector3(0, 0, 1));
    EXPECT_LT(glm::distance(Vector3(tilted * Vector4(onPlane, 1)), onPlane), 1e-6f);

    quality.SetItem(GraphicsQuality::Ultra);
    reflection->Init(quality, location);
    Frame();
    const auto* mirror = reflection->ReflectionCamera();
    // The reflection stands on the right, so a world point is mirrored first and then seen by the
    // unmoved view camera.
    const auto expected = view->WorldToCameraMatrix() * m;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(mirror->WorldToCameraMatrix()[c][r], expected[c][r], 1e-5f);
    EXPECT_EQ(mirror->GetTransform().Position(), view->GetTransform().Position()) << "moved back after the render";

    // Seen through the mirror, a point on the plane lies on the near plane and one below it in front of
    // nothing: the oblique projection clips it.
    const auto clip = [&](Vector3 world) {
        // The parameter hides the fixture's world inside this lambda. After the division by w,
        // depth runs from -1 at the near plane.
        const Vector4 p = mirror->ProjectionMatrix() * mirror->WorldToCameraMatrix() * Vector4(world, 1.0f);
        return p.z / p.w;
    };
    EXPECT_NEAR(clip({0.0f, 0.07f, 2.0f}), -1.0f, 1e-3f);
    EXPECT_LT(clip({0.0f, -0.5f, 2.0f}), -1.0f);
    EXPECT_GT(clip({0.0f, 1.0f, 2.0f}), -1.0f);
}

TEST_F(ReflectionTest, BelowUltraTheMirrorIsFreedAndComesBackAtUltra) {
    quality.SetItem(GraphicsQuality::Ultra);
    reflection->Init(quality, location);
    Frame();
    // Taken now, because the controller gives no camera once the level drops.
    auto* firstCamera = &reflection->ReflectionCamera()->GetGameObject();

    quality.SetItem(GraphicsQuality::High);
    Frame();
    EXPECT_EQ(reflection->ReflectionTexture(), nullptr);
    EXPECT_EQ(reflection->ReflectionCamera(), nullptr);
    // Destruction is deferred and no world frame runs in this test, so the object can still be
    // asked.
    EXPECT_TRUE(firstCamera->IsDestroyPending());
    EXPECT_EQ(Draws(), std::make_pair(0, 1));

    quality.SetItem(GraphicsQuality::Ultra);
    Frame();
    ASSERT_NE(reflection->ReflectionTexture(), nullptr);
    EXPECT_NE(reflection->ReflectionCamera(), nullptr);
    EXPECT_EQ(Draws().first, 1);
}

TEST_F(ReflectionTest, OtherCamerasNeverMirrorAndDisposalUnhooks) {
    quality.SetItem(GraphicsQuality::Ultra);
    auto& other = world.CreateGameObject("minimap");
    // A second enabled camera without a controller of its own; it adds one to each camera count
    // below.
    other.AddComponent<engine::Camera>().SetDepth(5.0f);
    Frame();
    EXPECT_EQ(renderer.LastStats().cameras, 2) << "not initialised: nothing mirrored";

    reflection->Init(quality, location);
    Frame();
    EXPECT_EQ(renderer.LastStats().cameras, 3) << "one mirror, for the view camera only";

    reflection->Dispose();
    EXPECT_FALSE(reflection->Initialised());
    EXPECT_EQ(reflection->ReflectionTexture(), nullptr);
    Frame();
    EXPECT_EQ(renderer.LastStats().cameras, 2);
}

TEST(XRayReplacementTest, ItsCameraDrawsXRayTaggedObjectsWithTheShaderWhileEnabled) {
    engine::World world;
    auto& object = world.CreateGameObject("xray");
    auto& camera = object.AddComponent<engine::Camera>();
    auto& xray = object.AddComponent<XRayReplacement>();
    xray.XRayShader = engine::Shader::Find("Morvex/XRay");
    // The shader was assigned after the component was added, so it is switched off and on again
    // for the enabling to find it.
    xray.SetEnabled(false);
    EXPECT_EQ(camera.ReplacementShader(), nullptr);
    xray.SetEnabled(true);
    EXPECT_EQ(camera.ReplacementShader(), xray.XRayShader);
    EXPECT_EQ(camera.ReplacementTag(), "XRay");
    xray.SetEnabled(false);
    EXPECT_EQ(camera.ReplacementShader(), nullptr);
}

}  // namespace
}  // namespace game
