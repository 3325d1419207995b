/*
 * Drives the wind controller and the torch against a null render device, then reads the shader
 * globals they published back by name. The wave functions are checked as plain arithmetic first,
 * because the grass oscillation is recomputed with them later. The wind tests call WindStep by
 * hand with a chosen time step, so clocks and easing have exact values, while the torch test runs
 * world frames through the driver.
 */
#include <gtest/gtest.h>

#include "engine/render/null_render_device.h"
#include "engine/render/scene/light.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/render/foliage_wind.h"
#include "tests/engine/scene/world_driver.h"

namespace {

using engine::Vector4;

// The device is declared first, so it outlives the world and the driver. The destructor body runs
// before any member is destroyed, so the world comes down with no main device set.
struct Globals : ::testing::Test {
    Globals() { engine::RenderDevice::SetMain(&device); }
    ~Globals() override { engine::RenderDevice::SetMain(nullptr); }

    Vector4 VectorOf(const char* name) const {
        // A global that was not set reads as -99 in all four components, so it fails the
        // comparison instead of dereferencing an empty optional.
        return device.GetGlobalVector(engine::Shader::PropertyToID(name)).value_or(Vector4(-99.0f));
    }
    float FloatOf(const char* name) const {
        return device.GetGlobalFloat(engine::Shader::PropertyToID(name)).value_or(-99.0f);
    }
    engine::Color ColorOf(const char* name) const {
        return device.GetGlobalColor(engine::Shader::PropertyToID(name)).value_or(engine::Color{-1, -1, -1, -1});
    }

    engine::NullRenderDevice device;
    engine::World world;
    WorldDriver driver{world, 0.02};
};

TEST(WindWaves, TheVectorTriangleIsTwiceTheMagnitudeWithoutWrappingUnlikeTheSingleValueForm) {
    struct Case {
        float x, vector, single;
    };
    // fmod keeps the sign of x, so the single form of -0.6 is |-0.2 - 1| = 1.2.
    const Case cases[] = {{0.0f, 0.0f, 0.0f}, {0.25f, 0.5f, 0.5f}, {0.75f, 1.5f, 0.5f}, {-0.6f, 1.2f, 1.2f}, {2.0f, 4.0f, 0.0f}};
    for (const auto& c : cases) {
        // The two forms part once x passes 0.5: 0.75 doubles to 1.5 here, while the single form
        // wraps 1.25 to 0.25 and gives |0.5 - 1| = 0.5.
        EXPECT_NEAR(game::TriangleWave(Vector4(c.x)).x, c.vector, 1e-6f) << c.x;
        EXPECT_NEAR(game::TriangleWave(c.x), c.single, 1e-6f) << c.x;
    }
    // smoothing 0.5 → 0.5, 1 → 1, and 1.5 (no wrap) → 0
    const Vector4 smooth = game::SmoothTriangleWave(Vector4(0.25f, 0.5f, 0.75f, 0.0f));
    EXPECT_FLOAT_EQ(smooth.x, 0.5f);
    EXPECT_FLOAT_EQ(smooth.y, 1.0f);
    EXPECT_FLOAT_EQ(smooth.z, 0.0f);
    EXPECT_FLOAT_EQ(smooth.w, 0.0f);
}

TEST_F(Globals, TheFirstWindStepPublishesTheDefaultsTerms) {
    auto& wind = world.CreateGameObject("wind").AddComponent<game::FoliageController>();
    wind.WindStep(0.02f);
    EXPECT_FLOAT_EQ(FloatOf("_WaveSize"), 0.05f);
    const Vector4 time = VectorOf("_TimeFrequency");
    EXPECT_FLOAT_EQ(time.x, 0.25f * 0.02f * 2.0f);
    EXPECT_FLOAT_EQ(time.y, 0.02f);
    EXPECT_FLOAT_EQ(time.z, 0.75f);
    EXPECT_NEAR(time.w, 0.386f, 1e-6f);
    EXPECT_EQ(VectorOf("_Wind"), (Vector4{0.85f, 0.075f, 0.4f, 1.0f}));

    // The oscillation scales the grass wind's x and z only.
    const float s = std::sin(time.x);
    const Vector4 t = game::SmoothTriangleWave(Vector4(s, 0.8f * s, 0, 0));
    // With time.x at 0.01, t.x is about 0.0012 and the factor about 1.00015: small, but far more
    // than EXPECT_FLOAT_EQ forgives, so a missing factor would show.
    const float oscillation = (t.x + t.y * t.y + 8.0f) * 0.125f;
    const Vector4 grass = VectorOf("_GrassWind");
    EXPECT_FLOAT_EQ(grass.x, 0.85f * oscillation);
    EXPECT_FLOAT_EQ(grass.y, 0.075f);
    EXPECT_FLOAT_EQ(grass.z, 0.4f * oscillation);
    EXPECT_FLOAT_EQ(FloatOf("_WindJitterScale"), 0.15f);
    const Vector4 wave = VectorOf("_WaveAndDistance");
    EXPECT_FLOAT_EQ(wave.x, 0.25f * 0.02f * 0.1f);
    EXPECT_FLOAT_EQ(wave.y, 1.0f);
    EXPECT_FLOAT_EQ(wave.w, 40.0f);
    EXPECT_FLOAT_EQ(ColorOf("_WavingTint").r, 0.5f);
}

TEST_F(Globals, ARaisedFrequencyEasesInByAtMostAFiftiethEachStep) {
    auto& wind = world.CreateGameObject("wind").AddComponent<game::FoliageController>();
    wind.WindFrequency = 1.0f;
    // A value has to be published before the first step: the -99 fallback would make the first
    // difference about 99 and break the bound below.
    float last = VectorOf("_TimeFrequency").z;
    int steps = 0;
    // The frequency rises by 0.05 a step, so 0.25 to 1 takes 0.75 / 0.05 = 15 steps, and z may
    // rise by 1.5 times that, 0.075. The limit of 40 ends the loop if the easing stalls.
    for (; steps < 40 && wind.CurrentWindFrequency() < 1.0f; ++steps) {
        wind.WindStep(0.02f);
        const float z = VectorOf("_TimeFrequency").z;
        EXPECT_LE(z - last, 0.05f * 4.0f * 0.375f + 1e-5f) << "step " << steps;
        last = z;
    }
    EXPECT_EQ(steps, 15) << "0.25 to 1 in steps of 0.05";
    wind.SyncFrequencies();
    // A zero time step adds nothing to the clock, so the 0 read next shows that SyncFrequencies
    // reset it.
    wind.WindStep(0.0f);
    EXPECT_FLOAT_EQ(VectorOf("_TimeFrequency").x, 0.0f) << "clocks restart";
}

TEST_F(Globals, WindFollowsTheForwardAxisWhenSynced) {
    auto& object = world.CreateGameObject("wind");
    object.GetTransform().LookAt({0, 0, -1});
    auto& wind = object.AddComponent<game::FoliageController>();
    wind.SyncWindDir = true;
    wind.WindStep(0.02f);
    const Vector4 published = VectorOf("_Wind");
    EXPECT_NEAR(published.z, -1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(published.w, 1.0f);
}

TEST_F(Globals, ATorchPublishesItsFalloffAndGoesDarkWhenOffOrDisabled) {
    auto& object = world.CreateGameObject("torch");
    object.GetTransform().SetPosition({1, 2, 3});
    auto& light = object.AddComponent<engine::Light>(engine::LightType::Point);
    light.SetRange(5.0f);
    light.SetColor({1.0f, 0.5f, 0.25f, 1.0f});
    light.SetIntensity(2.0f);
    auto& torch = object.AddComponent<game::CustomTorch>();
    driver.Frame();
    EXPECT_EQ(VectorOf("_TorchLightPosition"), (Vector4{1, 2, 3, 1}));
    // Colour times intensity, 0.5 × 2 = 1; red comes to 2 further down, so the product is not
    // clamped to 1.
    EXPECT_FLOAT_EQ(ColorOf("_TorchColor").g, 1.0f);

    light.SetEnabled(false);
    driver.Frame();
    EXPECT_FLOAT_EQ(ColorOf("_TorchColor").r, 0.0f);
    light.SetEnabled(true);
    driver.Frame();
    EXPECT_FLOAT_EQ(ColorOf("_TorchColor").r, 2.0f);
    // No frame follows, so disabling the torch must publish black by itself; switching off the
    // light is checked only after a frame.
    torch.SetEnabled(false);
    EXPECT_FLOAT_EQ(ColorOf("_TorchColor").r, 0.0f);
    EXPECT_FLOAT_EQ(ColorOf("_TorchColor").a, 1.0f);
}

}  // namespace
