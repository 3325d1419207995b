#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/gl/gl_render_device.h"
#include "engine/render/shaders/builtin_shaders.h"
#include "engine/render/shaders/effect_shaders.h"
#include "tests/support/effects_scene.h"
#include "tests/support/gl_test_window.h"

namespace game {
namespace {

struct Rgb {
    int r, g, b;
    int Sum() const { return r + g + b; }
};

// The one lit scene at each quality level, drawn in a window under Xvfb.
class EffectsGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        device = window.Open("effects test", 64, 48);
        if (!device)
            GTEST_SKIP() << "no display";
        engine::RenderDevice::SetMain(device);
    }
    void TearDown() override {
        engine::RenderDevice::SetMain(nullptr);
        window.Close();
        engine::RenderSettings::Reset();
    }

    // Two frames, so that the second samples the first's shadow map and reflection as a game would.
    engine::RasterImage Shot(test_support::EffectsScene& scene, GraphicsQuality level) {
        scene.quality.SetItem(level);
        std::optional<engine::RasterImage> image;
        for (int frame = 0; frame < 2; ++frame) {
            device->BeginFrame();
            scene.Draw(*device);
            device->SetRenderTarget(scene.target);
            image = device->ReadPixels();
            device->EndFrame();
        }
        EXPECT_TRUE(image.has_value());
        // Kept for a look when the test runs with a folder to put them in.
        if (const char* folder = std::getenv("VORX_SCREENSHOT_DIR"))
            image->WritePng(std::filesystem::path(folder) / (std::string("effects_") + Name(level) + ".png"));
        return *image;
    }
    static const char* Name(GraphicsQuality level) {
        return level == GraphicsQuality::Low ? "low" : level == GraphicsQuality::High ? "high" : "ultra";
    }
    static Rgb At(const engine::RasterImage& image, const engine::Camera& camera, engine::Vector3 world) {
        const auto screen = camera.WorldToScreenPoint(world);
        const auto p = image.PixelAt(static_cast<int>(screen.x), image.height - 1 - static_cast<int>(screen.y));
        return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF)};
    }

    test_support::GlTestWindow window;
    engine::GlRenderDevice* device = nullptr;
};

TEST_F(EffectsGlTest, EveryPassOfTheEffectShadersCompiles) {
    for (const auto& source : engine::EffectShaderSources()) {
        const auto shader = engine::Shader::Parse(source.text, source.name);
        for (int pass = 0; pass < shader->PassCount(); ++pass)
            EXPECT_TRUE(device->Compiles(shader, pass, 0)) << shader->Name() << " pass " << pass;
    }
}

TEST_F(EffectsGlTest, ShadowsShowFromHighAndTheMirrorOnlyAtUltra) {
    test_support::EffectsScene scene(160, 120);
    scene.Start();
    const auto low = Shot(scene, GraphicsQuality::Low);
    const auto high = Shot(scene, GraphicsQuality::High);
    const auto ultra = Shot(scene, GraphicsQuality::Ultra);
    const auto& view = *scene.view;

    // The ground beside the first box on the side away from the sun, and open ground well clear of it.
    const engine::Vector3 shaded{-1.0f, 0.0f, 0.2f};
    const engine::Vector3 open{3.5f, 0.0f, -2.5f};
    EXPECT_LT(At(high, view, shaded).Sum(), At(low, view, shaded).Sum() - 40) << "no shadow at High";
    EXPECT_LT(At(ultra, view, shaded).Sum(), At(low, view, shaded).Sum() - 40) << "no shadow at Ultra";
    EXPECT_NEAR(At(high, view, open).Sum(), At(low, view, open).Sum(), 6) << "open ground changed with the level";

    // The mirror mixes the reflected scene into the ground at Ultra only.
    int mirrored = 0;
    for (const engine::Vector3 p : {engine::Vector3{3.5f, 0, -2.5f}, engine::Vector3{0.0f, 0, -1.2f},
                                    engine::Vector3{-3.0f, 0, 1.5f}, engine::Vector3{2.6f, 0, 0.6f}}) {
        const Rgb a = At(high, view, p), b = At(ultra, view, p);
        if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 12)
            ++mirrored;
    }
    EXPECT_GE(mirrored, 3) << "the ground looks the same at High and Ultra";
    EXPECT_EQ(scene.reflection->ReflectionTexture()->Width(), 80);
    scene.Dispose();
}

// A view camera with the x-ray overlay after it, over boxes placed by the test; drawn once.
struct XRayScene {
    XRayScene() {
        eye.GetTransform().SetPosition({0.0f, 0.0f, -6.0f});
        view.SetBackgroundColor({0, 0, 0, 1});
        overlayObject.SetActive(false);
        auto& overlay = overlayObject.AddComponent<engine::Camera>();
        overlay.SetClearFlags(engine::CameraClearFlags::Nothing);
        overlay.SetDepth(1.0f);
        auto& xray = overlayObject.AddComponent<XRayReplacement>();
        xray.XRayShader = engine::Shader::Find("Morvex/XRay");
        overlayObject.SetActive(true);
        box->SetColors(std::vector<engine::Color>(box->VertexCount(), {1, 1, 1, 1}));
    }
    void Place(const char* name, engine::Vector3 at, engine::Vector3 scale, std::shared_ptr<const engine::Shader> shader,
               engine::Color color) {
        auto& object = world.CreateGameObject(name);
        object.GetTransform().SetPosition(at);
        object.GetTransform().SetLocalScale(scale);
        auto material = std::make_shared<engine::Material>(std::move(shader));
        material->SetMainColor(color);
        object.AddComponent<engine::MeshFilter>(box);
        object.AddComponent<engine::MeshRenderer>(material);
    }
    // The picture with the overlay on or off.
    engine::RasterImage Draw(engine::GlRenderDevice& device, bool xray) {
        overlayObject.SetActive(xray);
        engine::SceneRenderer renderer(world);
        device.BeginFrame();
        renderer.RenderCameras(device);
        device.SetRenderTarget(nullptr);
        auto image = device.ReadPixels();
        device.EndFrame();
        EXPECT_TRUE(image);
        return *image;
    }

    engine::World world;
    engine::GameObject& eye = world.CreateGameObject("view");
    engine::Camera& view = eye.AddComponent<engine::Camera>();
    engine::GameObject& overlayObject = world.CreateGameObject("xray", &eye.GetTransform());
    std::shared_ptr<engine::Mesh> box = test_support::EffectsScene::Box();
};

// The x-ray overlay draws over the view with the view's depth: a tagged object hidden behind a wall
// shows through it as a silhouette, and a tagged object in plain sight keeps its own colour.
TEST_F(EffectsGlTest, TheXRayOverlayTintsOnlyWhatIsHidden) {
    XRayScene scene;
    const auto tagged = engine::Shader::Parse(
        "@shader Test/XRayTagged\n@tag Queue Geometry\n@tag XRay On\n@common\nuniform mat4 u_Model;\n"
        "uniform mat4 u_ViewProjection;\nuniform vec4 _Color = vec4(1.0);\n@pass\n" +
            std::string(engine::VertexColorPassStages()),
        "test_xray_tagged");
    scene.Place("wall", {-1.5f, 0.0f, 0.0f}, {2.0f, 3.0f, 0.2f}, engine::Shader::Find("Unlit/Color"), {1, 0, 0, 1});
    scene.Place("hidden", {-1.5f, 0.0f, 2.0f}, {1.0f, 1.0f, 1.0f}, tagged, {0, 1, 0, 1});
    scene.Place("seen", {1.5f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, tagged, {0, 1, 0, 1});

    const auto image = scene.Draw(*device, true);
    const auto at = [&](engine::Vector3 p) { return At(image, scene.view, p); };
    const Rgb throughWall = at({-1.5f, 0.0f, -0.1f}), wall = at({-1.5f, 1.3f, -0.1f}), seen = at({1.5f, 0.0f, -0.5f});
    EXPECT_GT(wall.r, 200);
    EXPECT_LT(wall.b, 20) << "the wall away from the hidden box is untouched";
    EXPECT_GT(throughWall.b, 60) << "the hidden box shows through the wall";
    EXPECT_LT(throughWall.r, wall.r);
    EXPECT_GT(seen.g, 200);
    EXPECT_LT(seen.b, 20) << "a box in plain sight keeps its colour";
}

// A character in plain sight made of overlapping parts hides some of itself from the view, but only
// what the world hides is tinted: its picture is the same with the overlay as without, while a
// character behind the wall still shows through it.
TEST_F(EffectsGlTest, TheXRayLeavesACharactersOwnOverlappingPartsUntinted) {
    XRayScene scene;
    const auto character = engine::Shader::Find("Morvex/Character");
    // Drawn after the character in front of it: the queue puts the characters after the world.
    scene.Place("wall", {-1.5f, 0.0f, 0.0f}, {2.0f, 3.0f, 0.2f}, engine::Shader::Find("Unlit/Color"), {1, 0, 0, 1});
    scene.Place("behind the wall", {-1.5f, 0.0f, 2.0f}, {1.0f, 1.0f, 1.0f}, character, {0, 1, 0, 1});
    scene.Place("body", {1.5f, 0.0f, 0.5f}, {1.4f, 2.0f, 1.0f}, character, {0, 1, 0, 1});
    scene.Place("arm", {1.5f, 0.2f, -0.4f}, {0.5f, 0.5f, 0.6f}, character, {1, 1, 0, 1});

    const auto plain = scene.Draw(*device, false);
    const auto xray = scene.Draw(*device, true);
    for (const engine::Vector3 p : {engine::Vector3{1.5f, 0.2f, -0.7f}, engine::Vector3{1.5f, -0.7f, 0.0f},
                                    engine::Vector3{1.9f, 0.2f, -0.7f}}) {
        const Rgb a = At(plain, scene.view, p), b = At(xray, scene.view, p);
        EXPECT_NEAR(a.r, b.r, 2) << p.x << " " << p.y;
        EXPECT_NEAR(a.g, b.g, 2) << p.x << " " << p.y;
        EXPECT_NEAR(a.b, b.b, 2) << p.x << " " << p.y;
    }
    const Rgb wall = At(plain, scene.view, {-1.5f, 0.0f, -0.1f}), through = At(xray, scene.view, {-1.5f, 0.0f, -0.1f});
    EXPECT_GT(through.b, wall.b + 60) << "the character behind the wall shows through it";
}

}  // namespace
}  // namespace game
