/*
 * Renders a small world with a view camera and a sun through the null device and checks the shadow
 * map that the component on the view camera makes. Most tests assign the sun, call Frame, and then
 * compare the component's own geometry with the commands and shader globals the device recorded.
 * Settings changed on the component are looked for after the next Frame, while enabling and
 * disabling are checked at once.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/null_render_device.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/light.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/render/scene/scene_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/render/mobile_shadow.h"

namespace game {
namespace {

using engine::Vector3;

// The sun exists from the start but is not assigned to the component, so each test chooses when
// shadows can begin. The raw pointers refer to objects living in the world and are not owned here.
class MobileShadowTest : public ::testing::Test {
protected:
    MobileShadowTest() {
        // Set before the view camera is created, and equal to the device's size, so camera and
        // device agree on a 4:3 picture.
        engine::Camera::SetScreenSize({800, 600});
        viewObject = &world.CreateGameObject("view");
        viewObject->GetTransform().SetPosition({3.0f, 10.0f, -12.0f});
        viewObject->GetTransform().LookAt({3.0f, 0.0f, 4.0f});
        view = &viewObject->AddComponent<engine::Camera>();
        shadow = &viewObject->AddComponent<MobileShadow>();
        // A bit mask with only layer 0 in it.
        shadow->CastShadowLayers = 1u;
        auto& sunObject = world.CreateGameObject("sun");
        sunObject.GetTransform().LookAt({0.4f, -1.0f, 0.6f});
        sun = &sunObject.AddComponent<engine::Light>(engine::LightType::Directional);
    }

    void Frame() {
        device.BeginFrame();
        renderer.RenderCameras(device);
        device.EndFrame();
    }
    template <class T>
    std::vector<const T*> Last() const {
        return device.LastFrameOf<T>();
    }
    bool Published(const char* name) const {
        return device.GlobalValues().Find(engine::Shader::PropertyToID(name)) != nullptr;
    }
    // The unsnapped centre in the light's plane, in texels.
    Vector3 LightTexels() const {
        Vector3 sum(0.0f);
        for (const auto& c : shadow->FrustumCorners())
            sum += c;
        // Roll is dropped, leaving pitch and yaw. The texel grid is laid along these axes, so the
        // moving test has to build its axis from the same two angles.
        const Vector3 euler = glm::eulerAngles(sun->GetTransform().Rotation());
        const engine::Quaternion snap(Vector3(euler.x, euler.y, 0.0f));
        // Texels per world unit: the map spans twice the focus radius, so 256 texels over a radius
        // of 16 would give 256 / 32 = 8.
        const float k = static_cast<float>(shadow->TextureSize) / (2.0f * shadow->FocusRadius());
        return glm::inverse(snap) * (sum / 8.0f) * k;
    }

    engine::World world;
    engine::NullRenderDevice device{{800, 600}};
    engine::SceneRenderer renderer{world};
    engine::GameObject* viewObject = nullptr;
    engine::Camera* view = nullptr;
    MobileShadow* shadow = nullptr;
    engine::Light* sun = nullptr;
};

TEST_F(MobileShadowTest, WithoutASunNothingIsMadeAndItIsRetriedEachFrame) {
    // The sun is still unassigned. The frame must pass without a camera, a texture, a published
    // global or a blit.
    Frame();
    EXPECT_EQ(shadow->ShadowCamera(), nullptr);
    EXPECT_EQ(shadow->ShadowTexture(), nullptr);
    EXPECT_FALSE(Published("_LightMapDynamic"));
    EXPECT_FALSE(Published("_shadowMatrix"));
    EXPECT_EQ(Last<engine::BlitCommand>().size(), 0u);

    // Nothing but the assignment happens before the next frame, so the component has to look for
    // its sun again by itself.
    shadow->SunLight = sun;
    Frame();
    ASSERT_NE(shadow->ShadowCamera(), nullptr);
    const auto* camera = shadow->ShadowCamera();
    EXPECT_TRUE(camera->Orthographic());
    EXPECT_FALSE(camera->Enabled());
    EXPECT_EQ(camera->CullingMask(), 1u);
    EXPECT_EQ(camera->ReplacementTag(), "CustomShadow");
    EXPECT_EQ(device.GetGlobalTexture(engine::Shader::PropertyToID("_LightMapDynamic")), shadow->ShadowTexture());
}

TEST_F(MobileShadowTest, TheMapCoversTheSliceAtTheShadowDistance) {
    shadow->SunLight = sun;
    Frame();
    const Vector3 eye = viewObject->GetTransform().Position();
    const Vector3 forward = viewObject->GetTransform().Forward();
    // Depth is measured along the view direction, not as distance from the eye. Corners 0 to 3 lie
    // at 22.5 and 4 to 7 at 25, so the slice is the last tenth of the shadow distance.
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(glm::dot(shadow->FrustumCorners()[static_cast<std::size_t>(i)] - eye, forward), i < 4 ? 22.5f : 25.0f,
                    1e-3f)
            << "corner " << i;
    // The radius is half the diagonal from a corner of the near face to one of the far face.
    EXPECT_NEAR(shadow->FocusRadius(), glm::distance(shadow->FrustumCorners()[0], shadow->FrustumCorners()[6]) / 2, 1e-4f);

    // The camera stands 4r back along the light from the centre and sees 8r deep.
    const auto* camera = shadow->ShadowCamera();
    const float r = shadow->FocusRadius();
    const Vector3 light = sun->GetTransform().Forward();
    // Standing 4r back with a depth of 8r puts the centre exactly halfway, leaving as much room
    // for casters in front of it as behind.
    EXPECT_LT(glm::distance(camera->GetTransform().Position(), shadow->FrustumCenter() - light * (4 * r)), 1e-3f);
    EXPECT_FLOAT_EQ(camera->FarClipPlane(), 8 * r);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 2 * r);
}

TEST_F(MobileShadowTest, TheMatrixIsBiasTimesOrthographicTimesTheLightsView) {
    shadow->SunLight = sun;
    Frame();
    const float r = shadow->FocusRadius();
    // The projection spans one radius to each side, so the focus sphere fills the map's width; the
    // depth range matches the camera's far plane of 8r.
    const auto expected = MobileShadow::BiasMatrix() * glm::ortho(-r, r, -r, r, 0.0f, 8 * r) *
                          shadow->ShadowCamera()->WorldToCameraMatrix();
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row)
            EXPECT_NEAR(shadow->ShadowMatrix()[c][row], expected[c][row], 1e-5f);
    const auto published = device.GetGlobalMatrix(engine::Shader::PropertyToID("_shadowMatrix"));
    ASSERT_TRUE(published.has_value());
    EXPECT_EQ(*published, shadow->ShadowMatrix());

    // The bias takes clip space's −1…1 to the texture's 0…1, and the focus lands in the map's middle.
    const auto bias = MobileShadow::BiasMatrix();
    EXPECT_EQ(bias * engine::Vector4(-1, -1, -1, 1), engine::Vector4(0, 0, 0, 1));
    EXPECT_EQ(bias * engine::Vector4(1, 1, 1, 1), engine::Vector4(1, 1, 1, 1));
    // The centre is on the camera's axis at depth 4r of 8r, which is 0 in clip space on all three
    // axes and 0.5 after the bias.
    const auto middle = shadow->ShadowMatrix() * engine::Vector4(shadow->FrustumCenter(), 1.0f);
    EXPECT_NEAR(middle.x, 0.5f, 1e-4f);
    EXPECT_NEAR(middle.y, 0.5f, 1e-4f);
    EXPECT_NEAR(middle.z, 0.5f, 1e-4f);
}

TEST_F(MobileShadowTest, TheFocusMovesInWholeTexels) {
    shadow->SunLight = sun;
    // The smallest size gives the widest texels, so the moves below stay well above float
    // rounding.
    shadow->TextureSize = MobileShadow::Dimension::x256;
    Frame();
    const Vector3 snapped = shadow->FrustumCenter();
    const Vector3 position = shadow->ShadowCamera()->GetTransform().Position();
    const float texel = 2.0f * shadow->FocusRadius() / 256.0f;
    // Along the light's x axis in world space, towards the middle of the texel the centre is in.
    const Vector3 euler = glm::eulerAngles(sun->GetTransform().Rotation());
    const Vector3 axis = engine::Quaternion(Vector3(euler.x, euler.y, 0.0f)) * Vector3(1, 0, 0);
    // Position inside the current texel, from 0 up to 1. A step of 0.3 towards the middle cannot
    // leave it: 0.1 becomes 0.4 and 0.8 becomes 0.5.
    const float fraction = LightTexels().x - std::floor(LightTexels().x);
    const float towardsMiddle = fraction < 0.5f ? 0.3f : -0.3f;

    viewObject->GetTransform().Translate(axis * (texel * towardsMiddle));
    Frame();
    // Only float rounding of the unsnapped depth along the light is left, far under the tolerance.
    EXPECT_LT(glm::distance(shadow->FrustumCenter(), snapped), 1e-4f);
    EXPECT_EQ(shadow->ShadowCamera()->GetTransform().Position(), position) << "the camera was not touched";

    // Two and a third texels further: exactly two or three whole texels on.
    viewObject->GetTransform().Translate(axis * (texel * 2.33f));
    Frame();
    // The first move left the fraction between 0.2 and 0.8, so 2.33 more crosses two or three
    // edges: 0.4 ends at 2.73, two texels on, and 0.75 at 3.08, three on.
    const float moved = glm::dot(shadow->FrustumCenter() - snapped, axis) / texel;
    EXPECT_NEAR(moved, std::round(moved), 1e-2f);
    EXPECT_GE(std::round(moved), 2.0f);
}

TEST_F(MobileShadowTest, ASizeChangeTakesEffectOnTheNextFrame) {
    shadow->SunLight = sun;
    Frame();
    const auto first = shadow->ShadowTexture();
    ASSERT_EQ(first->Width(), 512);

    shadow->TextureSize = MobileShadow::Dimension::x1024;
    // The setting alone must not replace the texture, which keeps its old size until the component
    // next renders.
    EXPECT_EQ(shadow->ShadowTexture()->Width(), 512);
    Frame();
    EXPECT_EQ(shadow->ShadowTexture()->Width(), 1024);
    EXPECT_EQ(shadow->ShadowTexture()->Height(), 1024);
    EXPECT_NE(shadow->ShadowTexture(), first);
    // Drawn at the new size in that same frame.
    const auto blits = Last<engine::BlitCommand>();
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_EQ(blits[0]->destination, shadow->ShadowTexture());
    // The source must have grown as well, or the map would be drawn at the old size and stretched.
    EXPECT_EQ(blits[0]->source->Width(), 1024);
}

TEST_F(MobileShadowTest, SoftShadowsBlurTwiceThenFadeAndEveryTemporaryGoesBack) {
    shadow->SunLight = sun;
    shadow->ShadowOpacity = 0.6f;
    Frame();
    auto blits = Last<engine::BlitCommand>();
    // Without soft shadows there is no blur, and the single blit is the fade, pass 2.
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_EQ(blits[0]->pass, 2);
    EXPECT_EQ(device.Temporaries().InUseCount(), 0u);
    EXPECT_FLOAT_EQ(*device.GetGlobalFloat(engine::Shader::PropertyToID("_ShadowOpacity")), 0.6f);

    shadow->SoftShadow = true;
    shadow->BlurSize = 1.2f;
    Frame();
    // Fetched again because the earlier list describes the previous frame.
    blits = Last<engine::BlitCommand>();
    ASSERT_EQ(blits.size(), 3u);
    EXPECT_EQ(blits[0]->pass, 0);
    EXPECT_EQ(blits[1]->pass, 1);
    EXPECT_EQ(blits[2]->pass, 2);
    // The passes form a chain, each reading what the one before wrote, and only the last writes
    // the texture that is published.
    EXPECT_EQ(blits[1]->source, blits[0]->destination);
    EXPECT_EQ(blits[2]->source, blits[1]->destination);
    EXPECT_EQ(blits[2]->destination, shadow->ShadowTexture());
    EXPECT_FLOAT_EQ(blits[0]->material->GetFloat("_MobileShadowBlur"), 1.2f);
    EXPECT_EQ(Last<engine::DiscardContentsCommand>().size(), 1u);
    EXPECT_EQ(device.Temporaries().InUseCount(), 0u);
    EXPECT_EQ(shadow->ShadowCamera()->TargetTexture(), nullptr) << "the camera is detached after its render";
}

TEST_F(MobileShadowTest, OnlyTaggedCastersOfTheCastLayersAreDrawnIntoTheMap) {
    shadow->SunLight = sun;
    auto cube = std::make_shared<engine::Mesh>();
    // A single triangle is enough, since the test counts draws and not pixels.
    cube->SetVertices({{-1, 0, -1}, {1, 0, -1}, {0, 1, 1}});
    cube->SetIndices({0, 1, 2});
    const auto place = [&](const char* shader, int layer) {
        auto& object = world.CreateGameObject(shader);
        // The point the view camera looks at, about 18.9 units from the eye and so within the
        // shadow distance of 25.
        object.GetTransform().SetPosition({3.0f, 0.0f, 4.0f});
        object.SetLayer(layer);
        object.AddComponent<engine::MeshFilter>(cube);
        object.AddComponent<engine::MeshRenderer>(std::make_shared<engine::Material>(engine::Shader::Find(shader)));
    };
    place("Morvex/Object", 0);
    place("Morvex/Terrain", 0);     // receives, never casts
    // Layer 3 is bit 8 of the mask, and 8 & 1 is 0.
    place("Morvex/Structure", 3);   // outside the cast layers
    Frame();
    int intoMap = 0;
    // The objects are also drawn by the view camera, so a draw counts only if it has a texture as
    // target, other than the finished map, and uses the replacement shader. Of the three objects
    // only the first should qualify.
    for (const auto* draw : Last<engine::DrawCommand>())
        if (draw->target && draw->target != shadow->ShadowTexture() && draw->material->GetShader()->Name() == "Morvex/ShadowBaker")
            ++intoMap;
    EXPECT_EQ(intoMap, 1);
}

TEST_F(MobileShadowTest, DisablingReleasesEverythingAndEnablingBuildsItAgain) {
    shadow->SunLight = sun;
    Frame();
    auto* firstObject = shadow->ShadowCameraObject();
    ASSERT_NE(firstObject, nullptr);
    shadow->SetEnabled(false);
    EXPECT_EQ(shadow->ShadowCamera(), nullptr);
    EXPECT_EQ(shadow->ShadowTexture(), nullptr);
    // Asked before another frame: the old camera object is already marked for destruction when
    // SetEnabled returns.
    EXPECT_TRUE(firstObject->IsDestroyPending());
    Frame();
    EXPECT_EQ(Last<engine::BlitCommand>().size(), 0u);

    shadow->SetEnabled(true);
    // Enabling builds the camera at once, without waiting for a frame, because the sun is still
    // assigned.
    ASSERT_NE(shadow->ShadowCamera(), nullptr);
    EXPECT_NE(shadow->ShadowCameraObject(), firstObject);
    Frame();
    EXPECT_EQ(Last<engine::BlitCommand>().size(), 1u);
}

}  // namespace
}  // namespace game
