/*
 * Builds effect objects in a small world, steps it frame by frame and checks how the effect
 * components play, time, aim, dissolve and remove them. The fixture's world advances 0.125 s a
 * frame, so an expected moment is a frame count: 0.5 s is four frames. A test sets a component's
 * fields, runs frames, then reads the result back from the particle systems, materials, lines and
 * transforms the component drives. Objects that delete themselves are watched through a Handle.
 * The tap tests use a world and clock of their own, because they move two clocks by different
 * amounts.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/errors.h"
#include "engine/render/particles/particle_system.h"
#include "engine/render/resources/shader.h"
#include "engine/render/scene/line_renderer.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/clip_player.h"
#include "game/ui/kit/scene_effects.h"
#include "game/ui/kit/sfx_effects.h"
#include "kit_fixture.h"

namespace {

using game::AutoDestruct;

struct Effects : ::testing::Test {
    // An effect object with a particle system on it and on one child.
    engine::GameObject& Effect(const std::string& name = "Sfx") {
        // Child 0 of the returned root is "Sparks"; tests reach it with GetChild(0) to see whether
        // a call went further than the root. The world owns both objects, so callers hold plain
        // references.
        engine::GameObject& root = kit.world.CreateGameObject(name);
        root.AddComponent<engine::ParticleSystem>();
        engine::GameObject& child = kit.world.CreateGameObject("Sparks", &root.GetTransform());
        child.AddComponent<engine::ParticleSystem>();
        return root;
    }
    // Every call makes a new material, so a property written in one test cannot show up in
    // another.
    static std::shared_ptr<engine::Material> Dissolving() {
        return std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Dissolve"));
    }
    KitWorld kit;
};

// StopTime 0.5 is four frames: after 1 + 2 = 3 frames (0.375 s) the effect still runs, and the
// fourth stops it. DeadTime 0.25 adds two more, so the object survives frame five and is gone
// after frame six.
TEST_F(Effects, AutoDestructStopsEmissionThenRemovesTheObject) {
    engine::GameObject& root = Effect();
    // The plain reference dangles once the object is destroyed, while the handle turns false, so
    // the last checks go through the handle.
    engine::Handle<engine::GameObject> alive(root);
    auto& destruct = root.AddComponent<AutoDestruct>();
    destruct.StopTime = 0.5f;
    destruct.DeadTime = 0.25f;
    auto* particles = root.GetComponent<engine::ParticleSystem>();
    // Emission is switched off first, so finding it on after one frame proves that the component
    // did it.
    particles->Emission().enabled = false;
    kit.Frame();
    EXPECT_TRUE(particles->Emission().enabled) << "playing turns emission on";
    kit.Frames(2);
    EXPECT_FALSE(destruct.Stopped());
    kit.Frame();
    EXPECT_TRUE(destruct.Stopped()) << "0.5 s of frames";
    EXPECT_FALSE(particles->Emission().enabled);
    EXPECT_FALSE(root.GetTransform().GetChild(0).GetGameObject().GetComponent<engine::ParticleSystem>()->Emission().enabled);
    kit.Frame();
    EXPECT_TRUE(alive);
    kit.Frame();
    EXPECT_FALSE(alive) << "0.25 s of dead time after the stop";
}

// StopTime keeps its default here, and 40 frames are 5 s without a stop. After the explicit
// Stop(), DestroyAuto being off means the children are deactivated while the root stays active,
// ready to be played again.
TEST_F(Effects, AutoDestructWithoutDestroyHidesItsChildrenAndNeverStopsAtMinusOne) {
    engine::GameObject& root = Effect();
    auto& destruct = root.AddComponent<AutoDestruct>();
    destruct.DestroyAuto = false;
    kit.Frames(40);
    EXPECT_FALSE(destruct.Stopped());
    destruct.Stop();
    kit.Frames(2);
    EXPECT_TRUE(destruct.Stopped());
    EXPECT_FALSE(root.GetTransform().GetChild(0).GetGameObject().ActiveSelf());
    EXPECT_TRUE(root.ActiveSelf());
    // Play() wakes the children at once: no frame runs between the call and the check.
    destruct.Play();
    EXPECT_TRUE(root.GetTransform().GetChild(0).GetGameObject().ActiveSelf());
}

TEST_F(Effects, TheSpeedKnobReachesParticlesAnimatorsAndTimers) {
    engine::GameObject& root = Effect();
    auto& animator = root.GetTransform().GetChild(0).GetGameObject().AddComponent<engine::UiAnimator>();
    auto& destruct = root.AddComponent<AutoDestruct>();
    destruct.StopTime = 1.0f;
    auto& speed = root.AddComponent<game::SfxSpeedController>();
    speed.ChangeSpeed(2.0f);
    kit.Frame();
    EXPECT_FLOAT_EQ(root.GetComponent<engine::ParticleSystem>()->Main().simulationSpeed, 2.0f);
    EXPECT_FLOAT_EQ(animator.Speed(), 2.0f);
    EXPECT_FLOAT_EQ(destruct.SpeedControl, 2.0f);
    // The first frame counted 0.125 s and later ones count 0.25 s. Three more frames make 0.875 s,
    // still short of 1 s; the fourth makes 1.125 s and stops the effect.
    kit.Frames(3);
    EXPECT_FALSE(destruct.Stopped());
    kit.Frame();
    EXPECT_TRUE(destruct.Stopped()) << "after its first frame at speed 1, the rest of the 1 s passes twice as fast";
}

// Stands in for a physics body. Each call adds one entry to both lists, so equal indices belong to
// the same impulse.
struct Body : game::IImpulseBody {
    void AddImpulse(const engine::Vector3& impulse, const engine::Vector3& angular) override {
        impulses.push_back(impulse);
        angulars.push_back(angular);
    }
    std::vector<engine::Vector3> impulses, angulars;
};

// Two frames use up DelayTime, and by then the renderer holds its own material and the body has
// had its one impulse. The dissolve then advances by 0.125 / 0.5 = 0.25 a frame, which gives the
// five amounts from 0 to 1. Other objects using the shared material must not fade with this one.
TEST_F(Effects, TheDissolveWorksOnItsOwnCopyAndDestroysTheObjectAtTheEnd) {
    const auto shared = Dissolving();
    Body body;
    engine::GameObject& chest = kit.world.Instantiate(
        [&](engine::GameObject& root) {
            auto& renderer = root.AddComponent<engine::MeshRenderer>();
            renderer.SetSharedMaterial(shared);
            auto& dissolve = root.AddComponent<game::SfxDissolveController>();
            dissolve.Renderers = {&renderer};
            dissolve.Rigidbodies = {&body};
            dissolve.DelayTime = 0.25f;
            dissolve.DissolveTime = 0.5f;
        },
        "Chest");
    engine::Handle<engine::GameObject> alive(chest);
    auto& renderer = *chest.GetComponent<engine::MeshRenderer>();
    kit.Frames(2);
    ASSERT_NE(renderer.SharedMaterial(), shared);
    EXPECT_FALSE(shared->HasProperty("_Dissolve"));
    ASSERT_EQ(body.impulses.size(), 1u);
    EXPECT_NEAR(glm::length(body.impulses[0]), 1.0f, 1e-5f);
    EXPECT_LE(std::abs(body.angulars[0].x), 0.1f);
    // Holding the copy by shared_ptr keeps it readable after the frame that destroys the chest and
    // its renderer, which is where the final 1.0 is read.
    const std::shared_ptr<engine::Material> copy = renderer.SharedMaterial();
    std::vector<float> amounts;
    // The limit of ten frames ends the loop even if the object is never removed.
    while (alive && amounts.size() < 10) {
        kit.Frame();
        amounts.push_back(copy->GetFloat("_Dissolve"));
    }
    EXPECT_EQ(amounts, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_FALSE(alive);
    EXPECT_FALSE(shared->HasProperty("_Dissolve")) << "the shared material never changed";
}

// The template callback counts how often an instance is really built. Two plays in a row share one
// instance; once the timer has removed it, the next play builds a second.
TEST_F(Effects, AnInstanceIsLoadedOnceReplayedAndRemovedByItsTimer) {
    int built = 0;
    kit.world.Templates().Register("Prefabs/LocationScreen/Sfx/PooledPrefabs/hit_blood", [&](engine::GameObject& root) {
        ++built;
        root.AddComponent<engine::ParticleSystem>().Main().loop = false;
    });
    engine::GameObject& hand = kit.world.CreateGameObject("Hand");
    auto& sfx = kit.world.CreateGameObject("Weapon").AddComponent<game::SfxInstanceController>();
    sfx.TemplateId = "hit_blood";
    sfx.AttachTransform = hand;
    EXPECT_EQ(sfx.GetParticleMainModule(), nullptr);
    sfx.Play({4, 0, 0}, {0, 0, 0});
    sfx.Play();
    EXPECT_EQ(built, 1);
    ASSERT_NE(sfx.Instance(), nullptr);
    EXPECT_EQ(sfx.Instance()->GetTransform().Parent(), &hand.GetTransform());
    EXPECT_NE(sfx.GetParticleMainModule(), nullptr);
    EXPECT_TRUE(sfx.Instance()->GetComponent<engine::ParticleSystem>()->IsPlaying());
    sfx.AutoDestruction = true;
    sfx.DestructionDelay = 0.25f;
    sfx.Play();
    // Three frames are 0.375 s, past the 0.25 s delay.
    kit.Frames(3);
    EXPECT_EQ(sfx.Instance(), nullptr);
    sfx.Play();
    EXPECT_EQ(built, 2) << "after a stop the next play creates it again";
    sfx.TemplateId = "no_such_effect";
    // Stop() drops the instance built from the old id, so the next Play() has to look up the new
    // id, and an unregistered one throws.
    sfx.Stop();
    EXPECT_THROW(sfx.Play(), engine::KeyNotFoundError);
}

// Activate only notes the request: the particles start and the object moves when the next frame is
// stepped. The two points lie 3 apart in x, 2 in y and 3 in z. Dropping the height leaves equal x
// and z, so the forward vector is level and diagonal.
TEST_F(Effects, ActivateAimsAtTheEndOfTheFrameAndOnlyTurnsAboutTheVertical) {
    engine::GameObject& holder = kit.world.CreateGameObject("Body");
    engine::GameObject& effect = Effect("Slash");
    effect.GetTransform().SetParent(&holder.GetTransform());
    effect.GetTransform().SetLocalPosition({0, 1, 0});
    auto& sfx = effect.AddComponent<game::SfxController>();
    sfx.Particles = *effect.GetComponent<engine::ParticleSystem>();
    kit.Frame();
    sfx.Activate(true, {3, 2, 3}, {0, 0, 0});
    EXPECT_FALSE(sfx.Particles->IsPlaying());
    kit.Frame();
    EXPECT_TRUE(sfx.Particles->IsPlaying());
    EXPECT_EQ(effect.GetTransform().Position(), engine::Vector3(3, 2, 3));
    const engine::Vector3 forward = effect.GetTransform().Forward();
    EXPECT_NEAR(forward.y, 0.0f, 1e-6f);
    EXPECT_NEAR(forward.x, forward.z, 1e-6f);
    // Deactivating puts the effect back at the local position it had under its holder before the
    // first Activate.
    sfx.Activate(false, {}, {});
    kit.Frame();
    EXPECT_EQ(effect.GetTransform().LocalPosition(), engine::Vector3(0, 1, 0));
    effect.SetActive(false);
    sfx.Activate(true, {9, 9, 9}, {0, 0, 0});
    sfx.Destruct();
    kit.Frame();
    EXPECT_EQ(effect.GetTransform().LocalPosition(), engine::Vector3(0, 1, 0)) << "an inactive effect ignores both";
}

// At 16 particles a second, two frames (0.25 s) emit 4. After four frames the 0.5 s duration is
// over and emission ends, but the youngest particles live up to 0.5 s longer, so IsAlive outlasts
// IsPlaying by up to four frames.
TEST_F(Effects, ParticlesLiveTheirLifeAndRunAtTheirPlaybackSpeed) {
    engine::GameObject& root = Effect();
    auto* particles = root.GetComponent<engine::ParticleSystem>();
    particles->Main().startLifetime = 0.5f;
    particles->Main().loop = false;
    particles->Main().duration = 0.5f;
    particles->Emission().rateOverTime = 16.0f;
    // Passing false plays this system alone and leaves the child's stopped.
    particles->Play(false);
    EXPECT_FALSE(root.GetTransform().GetChild(0).GetGameObject().GetComponent<engine::ParticleSystem>()->IsPlaying());
    kit.Frames(2);
    EXPECT_EQ(particles->Particles().size(), 4u);
    kit.Frames(2);
    EXPECT_FALSE(particles->IsPlaying());
    EXPECT_TRUE(particles->IsAlive());
    kit.Frames(4);
    EXPECT_FALSE(particles->IsAlive());
    particles->Main().simulationSpeed = 2.0f;
    particles->Play();
    kit.Frames(2);
    EXPECT_FALSE(particles->IsPlaying()) << "0.5 s of effect time in 0.25 s";
}

TEST(TextureScroller, OffsetsKeepTheSignOfTheirProduct) {
    EXPECT_EQ(game::TextureScroller::OffsetAt(3.0, {-0.5f, 0.0f}), engine::Vector2(-0.5f, 0.0f));
    EXPECT_EQ(game::TextureScroller::OffsetAt(2.5, {0.5f, -0.2f}), engine::Vector2(0.25f, -0.5f));
}

// Three frames are 0.375 s, and 0.375 * 0.25 = 0.09375. Unlike the dissolve, the scroller writes
// to the shared material, so everything drawn with that material scrolls together.
TEST_F(Effects, TheScrollerMovesTheSharedMaterialsTexture) {
    engine::GameObject& water = kit.world.CreateGameObject("Water");
    auto& renderer = water.AddComponent<engine::MeshRenderer>();
    renderer.SetSharedMaterial(Dissolving());
    auto& scroller = water.AddComponent<game::TextureScroller>();
    scroller.Renderer = renderer;
    scroller.Direction = {0.25f, 0.0f};
    kit.Frames(3);
    EXPECT_FLOAT_EQ(renderer.SharedMaterial()->GetTextureOffset("_MainTex").x, 0.09375f);
}

TEST_F(Effects, SortingAndDisablingComponents) {
    engine::GameObject& trail = kit.world.CreateGameObject("Trail");
    auto& line = trail.AddComponent<engine::LineRenderer>();
    auto& sorting = trail.AddComponent<game::SortingLayerController>();
    sorting.Renderer = line;
    sorting.SortingLayer = "Effects";
    sorting.SortingOrder = 4;
    // No frame has run since the fields were set; switching the component off and on is what makes
    // it copy them to the line.
    sorting.SetEnabled(false);
    sorting.SetEnabled(true);
    EXPECT_EQ(line.SortingLayerName(), "Effects");
    EXPECT_EQ(line.SortingOrder(), 4);
    auto& points = trail.AddComponent<game::GeneratePoints>();
    points.Line = line;
    points.GenerateLine();
    ASSERT_EQ(line.Positions().size(), 41u);
    EXPECT_EQ(line.Positions().front(), engine::Vector3(-32.0f, 0.5f, 51.2f));
    // With 41 points, index 20 is the middle one.
    EXPECT_EQ(line.Positions()[20], engine::Vector3(0.0f, 0.5f, 0.0f));
    auto& disable = trail.AddComponent<game::ComponentDisable>();
    kit.Frame();
    EXPECT_FALSE(trail.ActiveSelf()) << "it hides its own object on its first frame";
    // Called directly, it also disables the other components on the object, here the line and the
    // point generator.
    disable.DisableObjects();
    EXPECT_FALSE(line.Enabled());
    EXPECT_FALSE(points.Enabled());
}

// The parameter is how long the press is held, in seconds.
struct Taps : ::testing::TestWithParam<double> {};

// A press of up to 0.15 s, limit included, counts as one tap; 0.16 s counts as none.
TEST_P(Taps, APressCountsAsATapUpToAFifteenthOfASecondAndAHalf) {
    engine::World world;
    engine::FrameTime time;
    auto& model = world.CreateGameObject("Hero");
    auto& rotation = model.AddComponent<game::HeroRotation>();
    int taps = 0;
    rotation.OnClickModel.Subscribe([&] { ++taps; });
    engine::PointerEventData data;
    time.realtimeSinceStartup = 10.0;
    world.Step(time);
    rotation.OnPointerDown(data);
    // This clock alone carries the press length, and the step below hands it to the world before
    // the release. In the 0.15 case the difference from 10.0 is not exactly 0.15 in binary, so the
    // comparison at the limit is sensitive to its precision.
    time.realtimeSinceStartup += GetParam();
    // The wall clock may jump meanwhile: the frame clock is what counts.
    time.unscaledTime = 99999.0;
    world.Step(time);
    rotation.OnPointerUp(data);
    EXPECT_EQ(taps, GetParam() <= 0.15 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(HeroRotation, Taps, ::testing::Values(0.0, 0.1, 0.15, 0.16, 1.0));

// Dragging 40 pixels left at Speed 0.5 gives 20, and the model turns +20 degrees about y, so a
// leftward drag is a positive turn. The 200 frames after the release are 25 s for it to settle.
TEST_F(Effects, DraggingTurnsTheModelAndItSettlesBackAfterwards) {
    engine::GameObject& model = kit.world.CreateGameObject("Hero");
    auto& rotation = model.AddComponent<game::HeroRotation>();
    rotation.Root = model;
    rotation.Speed = 0.5f;
    engine::PointerEventData data;
    data.position = {100, 100};
    rotation.OnPointerDown(data);
    data.position = {60, 100};
    rotation.OnDrag(data);
    kit.Frame();
    EXPECT_FLOAT_EQ(rotation.AverageSpeed(), 20.0f);
    EXPECT_NEAR(model.GetTransform().EulerAngles().y, 20.0f, 1e-3f);
    rotation.OnPointerUp(data);
    kit.Frames(200);
    EXPECT_NEAR(std::abs(rotation.AverageSpeed()), 0.0f, 1.0f);
    // w is the cosine of half the angle, so a tolerance of 1e-3 allows about 5 degrees of
    // remaining turn.
    EXPECT_NEAR(model.GetTransform().LocalRotation().w, 1.0f, 1e-3f) << "it settles back to no turn";
}

}  // namespace
