/*
 * Drives a weapon trail through playing, fading and stopping, and checks the ribbon it builds from
 * the blade's past poses. Most of the tests call Advance by hand: it ages the samples, takes one
 * at the blade's present pose and moves a running fade on, so the blade has to be placed before
 * the call. One test lets World::Step do this and looks at the recorded draws, and the last one
 * measures the brightness of real pixels. Blade holds the world, the object and the trail they
 * share.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/gl/gl_render_device.h"
#include "engine/render/null_render_device.h"
#include "engine/render/render_commands.h"
#include "engine/render/resources/shader.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/scene_renderer.h"
#include "engine/render/scene/weapon_trail.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "tests/support/gl_test_window.h"

using namespace engine;

namespace {

// A blade 1 m long along its object's z, from 0.2 m out of the hand, with a quarter-second trail.
struct Blade {
    // The trail belongs to the game object in `world`, and `trail` only points at it, so it is
    // good for as long as the Blade lives.
    Blade() {
        GameObject& object = world.CreateGameObject("Blade");
        trail = &object.AddComponent<WeaponTrail>();
        trail->Base = {0, 0, 0.2f};
        trail->Tip = {0, 0, 1.2f};
        trail->TrailColor = {0.8f, 0.9f, 1.0f, 0.6f};
        trail->Lifetime = 0.25f;
        trail->SetSharedMaterial(std::make_shared<Material>(Shader::Find("Particles/AdditiveRibbon")));
    }
    Transform& Hand() { return trail->GetTransform(); }
    // Plays the trail over `frames` frames of `seconds` each, the blade held still.
    void Swing(int frames, float seconds) {
        trail->Play();
        for (int i = 0; i < frames; ++i) trail->Advance(seconds);
    }
    // The shared pointer from MeshFor is gone when this returns, so the result relies on the trail
    // itself holding the mesh. Fetch it again after an Advance, Stop or FadeOut instead of keeping
    // it.
    const Mesh* Ribbon() { return trail->MeshFor(CameraData{}).mesh.get(); }

    World world;
    WeaponTrail* trail = nullptr;
};

// Vertices run from the oldest sample to the newest, two for each: base at 2i, tip at 2i + 1.
// Three samples make 6 vertices and two quads, which at two triangles each take 12 indices.
TEST(WeaponTrail, TheRibbonJoinsTheBasesAndTipsOfTheBladesLastPoses) {
    Blade blade;
    EXPECT_EQ(blade.Ribbon(), nullptr) << "stopped: nothing";
    blade.trail->Play();
    // glm's quaternion constructor takes w first, so this is no rotation.
    const Quaternion poses[] = {Quaternion(1, 0, 0, 0), glm::angleAxis(glm::radians(45.0f), Vector3(0, 1, 0)),
                                glm::angleAxis(glm::radians(90.0f), Vector3(0, 1, 0))};
    const Vector3 places[] = {{0, 1, 0}, {0.5f, 1, 0}, {1, 1.2f, 0}};
    for (int i = 0; i < 3; ++i) {
        blade.Hand().SetPositionAndRotation(places[i], poses[i]);
        blade.trail->Advance(0.05f);
        if (i == 0) {
            EXPECT_EQ(blade.Ribbon(), nullptr) << "one sample is no ribbon yet";
        }
    }
    const Mesh* ribbon = blade.Ribbon();
    ASSERT_NE(ribbon, nullptr);
    ASSERT_EQ(ribbon->Vertices().size(), 6u);
    EXPECT_EQ(ribbon->Indices().size(), 12u) << "two quads between three samples";
    for (int i = 0; i < 3; ++i) {
        const Vector3 tip = places[i] + poses[i] * Vector3(0, 0, 1.2f);
        const Vector3 base = places[i] + poses[i] * Vector3(0, 0, 0.2f);
        const auto k = static_cast<std::size_t>(i * 2);
        EXPECT_NEAR(glm::length(ribbon->Vertices()[k] - base), 0.0f, 1e-5f) << "sample " << i;
        EXPECT_NEAR(glm::length(ribbon->Vertices()[k + 1] - tip), 0.0f, 1e-5f) << "sample " << i;
    }
    const auto& colors = ribbon->Colors();
    EXPECT_FLOAT_EQ(colors[5].a, 0.6f) << "the newest sample at full colour";
    // Two steps of 0.05 s after it was taken, the oldest sample is 0.1 s old: 0.6 x (1 - 0.4) =
    // 0.36. Age touches alpha alone, so its blue stays at 1.
    EXPECT_NEAR(colors[0].a, 0.6f * (1.0f - 0.1f / 0.25f), 1e-5f) << "the oldest faded by its age";
    EXPECT_FLOAT_EQ(colors[0].b, 1.0f);
}

TEST(WeaponTrail, SamplesLiveTheirLifetimeAndNoMoreThanTheCap) {
    Blade blade;
    blade.trail->Lifetime = 0.1f;
    // Five steps leave samples aged 0, 0.04, 0.08, 0.12 and 0.16 s, and the last two are past the
    // 0.1 s lifetime.
    blade.Swing(5, 0.04f);
    EXPECT_EQ(blade.trail->SampleCount(), 3) << "ages 0, 0.04 and 0.08 left";
    blade.trail->MaxSamples = 2;
    // After this step the ages are 0, 0.01, 0.05 and 0.09 s, all within the lifetime, so only the
    // cap can bring the count down to 2.
    blade.trail->Advance(0.01f);
    EXPECT_EQ(blade.trail->SampleCount(), 2);
}

// The samples are at most 0.06 s old when Stop is called, far from their lifetime, so it is Stop
// that removes them.
TEST(WeaponTrail, StopClearsAtOnceAndAStoppedTrailSamplesNothing) {
    Blade blade;
    blade.Swing(4, 0.02f);
    ASSERT_NE(blade.Ribbon(), nullptr);
    blade.trail->Stop();
    EXPECT_FALSE(blade.trail->IsPlaying());
    EXPECT_EQ(blade.trail->SampleCount(), 0);
    EXPECT_EQ(blade.Ribbon(), nullptr);
    blade.trail->Advance(0.02f);
    blade.trail->FadeOut(0.5f);
    EXPECT_EQ(blade.trail->SampleCount(), 0);
    EXPECT_EQ(blade.trail->GetState(), WeaponTrail::State::Stopped) << "fading a stopped trail plays nothing";

    // Played again, it starts a fresh ribbon rather than one jumping from the old samples.
    blade.trail->Play();
    blade.trail->Advance(0.02f);
    EXPECT_EQ(blade.trail->SampleCount(), 1);
}

TEST(WeaponTrail, AFadeDimsTheRibbonToNothingOverItsTimeAndThenStops) {
    Blade blade;
    blade.Swing(3, 0.02f);
    blade.trail->FadeOut(0.5f);
    // The sample taken just before this step is now 0.25 s old, exactly its lifetime, and has to
    // be kept: the new sample alone would make no ribbon.
    blade.trail->Advance(0.25f);
    EXPECT_NEAR(blade.trail->Strength(), 0.5f, 1e-5f);
    const Mesh* ribbon = blade.Ribbon();
    ASSERT_NE(ribbon, nullptr);
    // The newest sample has no age to fade it, so its 0.6 is dimmed by the strength alone.
    EXPECT_NEAR(ribbon->Colors().back().a, 0.3f, 1e-5f) << "the newest sample at half strength";

    // A second, shorter fade goes on from where the first one is.
    blade.trail->FadeOut(0.1f);
    blade.trail->Advance(0.05f);
    EXPECT_NEAR(blade.trail->Strength(), 0.25f, 1e-5f);
    blade.trail->Advance(0.05f);
    EXPECT_EQ(blade.trail->GetState(), WeaponTrail::State::Stopped);
    EXPECT_EQ(blade.trail->Strength(), 0.0f);
    EXPECT_EQ(blade.Ribbon(), nullptr);
    blade.trail->Advance(0.05f);
    EXPECT_EQ(blade.trail->SampleCount(), 0) << "emits nothing once faded";
}

// Play in mid-fade keeps the samples, unlike Play after a Stop. The zero fade must stop within the
// call itself, as no Advance follows it, and so must hiding the object.
TEST(WeaponTrail, PlayingDuringAFadeRestoresItAndAZeroFadeStopsAtOnce) {
    Blade blade;
    blade.Swing(3, 0.02f);
    blade.trail->FadeOut(0.2f);
    blade.trail->Advance(0.1f);
    blade.trail->Play();
    EXPECT_EQ(blade.trail->Strength(), 1.0f);
    EXPECT_GE(blade.trail->SampleCount(), 2) << "the ribbon goes on";
    blade.trail->FadeOut(0.0f);
    EXPECT_EQ(blade.trail->GetState(), WeaponTrail::State::Stopped);
    blade.trail->Play();
    blade.trail->Advance(0.02f);
    blade.trail->GetGameObject().SetActive(false);
    EXPECT_EQ(blade.trail->GetState(), WeaponTrail::State::Stopped) << "a hidden blade leaves no trail";
}

// In the world's frame the trail samples after the frame's updates have moved its blade, and the
// scene pass draws it with its material only while it shows a ribbon.
TEST(WeaponTrail, TheWorldsFrameSamplesItAndTheScenePassDrawsIt) {
    Blade blade;
    GameObject& eye = blade.world.CreateGameObject("Camera");
    eye.GetTransform().SetPosition({0, 1, -6});
    eye.AddComponent<Camera>();
    SceneRenderer renderer{blade.world};
    NullRenderDevice device({64, 48});
    FrameTime time;
    // Captures `time` by reference, so the frame count goes on rising from call to call.
    const auto frame = [&] {
        ++time.frameCount;
        time.deltaTime = time.unscaledDeltaTime = 0.02;
        blade.world.Step(time);
        device.BeginFrame();
        renderer.RenderCameras(device);
        device.EndFrame();
        return device.LastFrameOf<DrawCommand>();
    };
    EXPECT_TRUE(frame().empty());
    blade.trail->Play();
    // Gives the trail its first sample. One sample draws nothing, so the blade is moved and a
    // second frame run before a draw is expected.
    frame();
    blade.Hand().SetPosition({0.5f, 0, 0});
    const auto draws = frame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]->material->GetShader()->Name(), "Particles/AdditiveRibbon");
    EXPECT_EQ(draws[0]->vertexCount, 4u);
    // Vertex 3 is the tip of the second and newest sample. The blade is not turned and its tip has
    // x = 0, so the tip's x is the hand's.
    EXPECT_NEAR(draws[0]->mesh->Vertices()[3].x, 0.5f, 1e-5f) << "the tip where the blade is now";
    blade.trail->Stop();
    EXPECT_TRUE(frame().empty());
}

// Through OpenGL: a blade swept across the view leaves a glowing band on the dark background, dimmer
// half-way through a fade, and gone once stopped.
TEST(WeaponTrailGl, TheSweptBladeGlowsAndDimsAsItFades) {
    // Declared first and so destroyed last, after the renderer and the blade with its mesh and
    // material.
    test_support::GlTestWindow window;
    GlRenderDevice* device = window.Open("weapon trail test", 64, 48);
    if (!device) GTEST_SKIP() << "no display";
    Blade blade;
    blade.trail->TrailColor = {1.0f, 1.0f, 1.0f, 1.0f};
    blade.trail->Lifetime = 10.0f;  // no fading along the band: only the fade dims it
    blade.trail->Base = {0.0f, -1.0f, 0.0f};
    blade.trail->Tip = {0.0f, 1.0f, 0.0f};
    GameObject& eye = blade.world.CreateGameObject("Camera");
    eye.GetTransform().SetPosition({0, 0, -6});
    eye.AddComponent<Camera>().SetBackgroundColor(Color{0, 0, 0, 1});
    SceneRenderer renderer{blade.world};
    // The brightness of the picture's centre (red channel) and how many pixels are lit.
    const auto picture = [&] {
        // The pixels are read before EndFrame, while the frame is still open. PixelAt packs red
        // into the top byte, hence the shift by 24.
        device->BeginFrame();
        renderer.RenderCameras(*device);
        const auto image = device->ReadPixels();
        device->EndFrame();
        int lit = 0;
        for (int y = 0; y < image->height; ++y)
            for (int x = 0; x < image->width; ++x) lit += (image->PixelAt(x, y) >> 24) > 0x10u ? 1 : 0;
        return std::pair<std::uint32_t, int>{image->PixelAt(32, 24) >> 24, lit};
    };
    blade.trail->Play();
    for (const float x : {-2.0f, 0.0f, 2.0f}) {
        blade.Hand().SetPosition({x, 0, 0});
        blade.trail->Advance(0.02f);
    }
    const auto [full, band] = picture();
    EXPECT_GT(full, 0xF0u) << "white at full strength";
    EXPECT_GT(band, 300) << "a 4 x 2 m band at 6 m";
    // The fade is half done after 0.1 of 0.2 s, so white drops to about 0x80. The tolerance of
    // 0x14 leaves room for the slight fading by age, about 1% here, and for rounding.
    blade.trail->FadeOut(0.2f);
    blade.trail->Advance(0.1f);
    const auto [half, halfBand] = picture();
    EXPECT_NEAR(static_cast<double>(half), 0x80, 0x14) << "half strength half-way through the fade";
    EXPECT_GT(halfBand, 0);
    blade.trail->Advance(0.1f);
    EXPECT_EQ(picture().second, 0) << "faded out: nothing";
}

}  // namespace
