/*
 * Checks how a lighting system turns the selected quality level into shadow map settings and
 * global shader keywords, and how it publishes fog distances and daylight. A null render device is
 * installed as the main one, so globals set by the components can be read back from it. Init
 * applies the current level and follows the selection from then on, until Dispose or the
 * destruction of the system's object. The last two tests build their own worlds, for a lamp switch
 * and for teardown without Dispose.
 */
#include <gtest/gtest.h>

#include "engine/render/null_render_device.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/light.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/render/effect_hosts.h"
#include "game/render/mobile_shadow.h"
#include "game/render/sun_light_system.h"
#include "tests/engine/scene/world_driver.h"

namespace game {
namespace {

// Stands for a battle that has no location camera; Init has to cope with null.
struct NoBattle : IBattleController {
    engine::Camera* LocationCamera() const override { return nullptr; }
};

class SunLight : public ::testing::Test {
protected:
    SunLight() {
        // The main device is set before the components are created, since they reach it through
        // that global and are not handed one.
        engine::RenderDevice::SetMain(&device);
        auto& view = world.CreateGameObject("view");
        view.AddComponent<engine::Camera>();
        shadow = &view.AddComponent<MobileShadow>();
        auto& sunObject = world.CreateGameObject("sun");
        sun = &sunObject.AddComponent<engine::Light>(engine::LightType::Directional);
        // The sun is given to the shadow component alone. The system reaches it from there, as the
        // daylight test shows by reading the sun's colour.
        shadow->SunLight = sun;
        auto& lamp = world.CreateGameObject("lamp");
        point = &lamp.AddComponent<engine::Light>(engine::LightType::Point);
        system = &world.CreateGameObject("SunLightSystem").AddComponent<SunLightSystem>();
        system->MobileShadow = shadow;
        system->PointLight = point;
    }
    ~SunLight() override {
        // Dispose leaves the selection while it still exists. The main device and the render
        // settings are global to the process, so they are put back or the next test would inherit
        // a dangling device and this scene's ambient light.
        system->Dispose();
        engine::RenderDevice::SetMain(nullptr);
        engine::RenderSettings::Reset();
    }

    float Global(const char* name) const {
        // A global that was never set reads as -999, which no test expects, so it cannot pass for
        // a real 0.
        return device.GetGlobalFloat(engine::Shader::PropertyToID(name)).value_or(-999.0f);
    }
    bool Keyword(const char* name) const { return device.IsGlobalKeywordEnabled(name); }

    engine::NullRenderDevice device;
    engine::World world;
    Selection<std::optional<GraphicsQuality>> quality;
    NoBattle battle;
    MobileShadow* shadow = nullptr;
    engine::Light* sun = nullptr;
    engine::Light* point = nullptr;
    SunLightSystem* system = nullptr;
};

// One row of the table: a level, then the shadow map size and switches that it has to produce.
struct LevelCase {
    GraphicsQuality level;
    MobileShadow::Dimension size;
    bool soft, fog, high, ultra;
};

class SunLightLevels : public SunLight, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(SunLightLevels, ALevelSetsTheShadowMapAndSwitchesTheKeywords) {
    const auto& c = GetParam();
    // Start from the opposite of everything, so that each switch is seen to move.
    for (const char* k : {"FOG", "HIGH", "ULTRA"})
        device.EnableGlobalKeyword(k);
    // Turned to the wrong value on purpose, like the keywords above. Low and High have to clear it
    // and Ultra has to set it.
    shadow->SoftShadow = !c.soft;
    quality.SetItem(c.level);
    // The level was selected before Init, so this checks that Init applies the current one without
    // waiting for a change.
    system->Init(quality, battle);
    EXPECT_EQ(shadow->TextureSize, c.size);
    EXPECT_EQ(shadow->SoftShadow, c.soft);
    EXPECT_EQ(Keyword("FOG"), c.fog);
    EXPECT_EQ(Keyword("HIGH"), c.high);
    EXPECT_EQ(Keyword("ULTRA"), c.ultra);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SunLightLevels,
    ::testing::Values(LevelCase{GraphicsQuality::Low, MobileShadow::Dimension::x256, false, false, false, false},
                      LevelCase{GraphicsQuality::High, MobileShadow::Dimension::x512, false, true, true, false},
                      LevelCase{GraphicsQuality::Ultra, MobileShadow::Dimension::x1024, true, true, true, true}),
    [](const ::testing::TestParamInfo<LevelCase>& info) {
        // These become the test names, which have to be unique within the suite. A further level
        // in the table needs its own case here, or it would be named Ultra a second time.
        switch (info.param.level) {
            case GraphicsQuality::Low: return "Low";
            case GraphicsQuality::High: return "High";
            default: return "Ultra";
        }
    });

TEST_F(SunLight, LevelsFollowTheSelectionUntilDisposedAndUltraToHighKeepsTheBlur) {
    quality.SetItem(GraphicsQuality::Ultra);
    system->Init(quality, battle);
    EXPECT_FLOAT_EQ(shadow->BlurSize, 1.2f);

    quality.SetItem(GraphicsQuality::High);
    // No frame runs in between: the system reacts during SetItem itself.
    EXPECT_FALSE(shadow->SoftShadow);
    // High turns the soft shadow off but leaves the blur size as Ultra set it.
    EXPECT_FLOAT_EQ(shadow->BlurSize, 1.2f);
    EXPECT_FALSE(Keyword("ULTRA"));
    EXPECT_EQ(shadow->TextureSize, MobileShadow::Dimension::x512);

    // No level: nothing changes.
    quality.SetItem(std::nullopt);
    EXPECT_EQ(shadow->TextureSize, MobileShadow::Dimension::x512);
    EXPECT_TRUE(Keyword("HIGH"));

    system->Dispose();
    // Low would give a 256 map and switch FOG off. Both keep their values from High, so the change
    // did not arrive.
    quality.SetItem(GraphicsQuality::Low);
    EXPECT_EQ(shadow->TextureSize, MobileShadow::Dimension::x512);
    EXPECT_TRUE(Keyword("FOG"));
}

TEST_F(SunLight, FogDistancesArePublishedAndScaledFromTheSetting) {
    system->Init(quality, battle);
    EXPECT_FLOAT_EQ(Global("_FogNearDistance"), 25.0f);
    EXPECT_FLOAT_EQ(Global("_FogFarDistance"), 35.0f);
    // Z is -1 / (far - near) = -1 / 10 and W is far / (far - near) = 35 / 10. Distance × Z + W
    // then falls from 1 at 25 to 0 at 35.
    EXPECT_FLOAT_EQ(Global("_FogParamZ"), -0.1f);
    EXPECT_FLOAT_EQ(Global("_FogParamW"), 3.5f);

    system->SetFogDistanceScale(2.0f);
    EXPECT_FLOAT_EQ(Global("_FogNearDistance"), 50.0f);
    EXPECT_FLOAT_EQ(Global("_FogFarDistance"), 70.0f);
    // Scaled by 2 the range is 50 to 70, so Z is -1 / 20. W is 70 / 20, again 3.5, because the
    // scale cancels out.
    EXPECT_FLOAT_EQ(Global("_FogParamZ"), -0.05f);
    EXPECT_FLOAT_EQ(Global("_FogParamW"), 3.5f);

    // Scales apply to the setting, never to the last published values.
    system->SetFogDistanceScale(2.0f);
    // The same scale again gives 50 and not 100.
    EXPECT_FLOAT_EQ(Global("_FogNearDistance"), 50.0f);
    system->Dispose();
    EXPECT_FLOAT_EQ(Global("_FogFarDistance"), 70.0f) << "fog stays global after disposal";
}

TEST_F(SunLight, InitLightsTheDayAndHandsTheSunToTheShadowMap) {
    system->DayLightColor = {1.0f, 0.9f, 0.8f, 1.0f};
    system->DayAmbientColor = {0.3f, 0.4f, 0.5f, 1.0f};
    // Set beforehand so that the false after Init is seen to come from Init.
    shadow->OverrideRotation = true;
    system->Init(quality, battle);
    EXPECT_FLOAT_EQ(sun->GetColor().g, 0.9f);
    EXPECT_FLOAT_EQ(engine::RenderSettings::Current().ambientLight.b, 0.5f);
    // By day the lamp is both disabled and at zero intensity.
    EXPECT_FALSE(point->Enabled());
    EXPECT_FLOAT_EQ(point->Intensity(), 0.0f);
    EXPECT_FLOAT_EQ(shadow->ShadowOpacity, 1.0f);
    EXPECT_FALSE(shadow->OverrideRotation);
}

TEST(SunLightSwitchTest, LampsGoDarkWhenBuiltAndTheirGlowFollows) {
    engine::World world;
    auto shared = std::make_shared<engine::Material>(engine::Shader::Find("Morvex/Object"));
    SunLightSwitch* lamps = nullptr;
    engine::Light* light = nullptr;
    engine::MeshRenderer* glow = nullptr;
    world.Instantiate(
        [&](engine::GameObject& root) {
            light = &world.CreateGameObject("light", &root.GetTransform()).AddComponent<engine::Light>(
                engine::LightType::Point);
            glow = &world.CreateGameObject("glass", &root.GetTransform()).AddComponent<engine::MeshRenderer>(shared);
            lamps = &root.AddComponent<SunLightSwitch>();
            lamps->Lights = {light};
            lamps->Renderers = {glow};
        },
        "lamps");
    EXPECT_FALSE(light->Enabled());
    // Writing the glow value gives the renderer a copy of the shared material.
    ASSERT_TRUE(glow->HasOwnMaterial());
    EXPECT_FLOAT_EQ(glow->GetMaterial()->GetFloat("_EmitValue"), 0.0f);

    lamps->SetLights(true);
    EXPECT_TRUE(light->Enabled());
    EXPECT_FLOAT_EQ(glow->GetMaterial()->GetFloat("_EmitValue"), 1.0f);
    EXPECT_FALSE(shared->HasProperty("_EmitValue")) << "the shared material is left alone";
}

// Scenes are torn down without a disposal, in any order: the shadow map may go first, and the system
// itself leaves the game's selection with its scene, so no later level reaches either.
TEST(SunLightTeardown, ALevelAfterTheShadowMapOrTheSystemIsGoneReachesNeitherOfThem) {
    // Built by hand, because the SunLight fixture disposes the system in its destructor and this
    // test is about what happens without that.
    engine::NullRenderDevice device;
    engine::RenderDevice::SetMain(&device);
    engine::World world;
    WorldDriver driver(world);
    Selection<std::optional<GraphicsQuality>> quality;
    quality.SetItem(GraphicsQuality::High);
    auto& view = world.CreateGameObject("view");
    view.AddComponent<engine::Camera>();
    auto& shadow = view.AddComponent<MobileShadow>();
    auto& systemObject = world.CreateGameObject("SunLightSystem");
    auto& system = systemObject.AddComponent<SunLightSystem>();
    system.MobileShadow = &shadow;
    system.PointLight = &world.CreateGameObject("lamp").AddComponent<engine::Light>(engine::LightType::Point);
    struct NoCamera : IBattleController {
        engine::Camera* LocationCamera() const override { return nullptr; }
    } battle;
    system.Init(quality, battle);
    EXPECT_TRUE(device.IsGlobalKeywordEnabled("HIGH"));

    world.Destroy(view);
    // Destruction takes effect with the frame, so the shadow map is really gone before the next
    // level arrives.
    driver.Frame();
    quality.SetItem(GraphicsQuality::Low);
    EXPECT_FALSE(device.IsGlobalKeywordEnabled("HIGH")) << "the keywords still follow";

    world.Destroy(systemObject);
    driver.Frame();
    // Counted before the next level is set, so a handler left behind is found here and not by
    // calling into a destroyed system.
    EXPECT_EQ(quality.Selected.HandlerCount(), 0u) << "the destroyed system left the selection";
    quality.SetItem(GraphicsQuality::Ultra);
    EXPECT_FALSE(device.IsGlobalKeywordEnabled("ULTRA"));
    engine::RenderDevice::SetMain(nullptr);
    engine::RenderSettings::Reset();
}

}  // namespace
}  // namespace game
