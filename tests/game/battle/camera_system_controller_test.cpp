/*
 * Checks how a camera rig follows its target, turns, zooms, shakes and drives the lighting,
 * without rendering anything. A real scene holds the controller on a root object with the camera
 * as its child, while small fakes supply the followed position and record what the lighting is
 * told. Time passes only when a test runs steps through the rig helper, and the controller does
 * nothing until it has been wired to a target.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "game/battle/presentation/camera_system_controller.h"

namespace game {
namespace {

// The zero start values differ from what the tests expect, so a fog scale of 1 proves that a write
// took place. The counters show how often the controller writes, which the last values alone can't
// tell.
struct RecordingLighting : ICameraLighting {
    void SetFogDistanceScale(float scale) override { fogScale = scale, ++fogCalls; }
    void SetShadowDistance(float distance) override { shadowDistance = distance; }
    void SetPointLightPosition(const engine::Vector3& position) override { light = position, ++lightMoves; }
    float fogScale = 0, shadowDistance = 0;
    int fogCalls = 0, lightMoves = 0;
    engine::Vector3 light{0.0f};
};

struct Followed : ICameraFollowTarget {
    engine::Vector3 FollowPosition() const override { return position; }
    engine::Vector3 FollowForward() const override { return {0, 0, 1}; }
    engine::Vector3 position{3, 0, 4};
};

struct CameraRig {
    CameraRig() {
        auto& root = world.CreateGameObject("rig");
        auto& camera = world.CreateGameObject("camera", &root.GetTransform());
        rig = &root.AddComponent<CameraSystemController>();
        rig->Transform = &root.GetTransform();
        rig->CameraTransform = &camera.GetTransform();
        rig->SunLightSystem = &lighting;
    }
    // The clock carries on across calls. A duration equal to the step gives exactly one step,
    // which the shake test relies on to count frames.
    void Run(float seconds, float step = 1.0f / 60.0f) {
        for (float t = 0; t < seconds; t += step) {
            time += step;
            rig->Step(step, time);
        }
    }
    engine::World world;
    RecordingLighting lighting;
    Followed character;
    CameraSystemController* rig;
    double time = 0;
};

TEST(CameraSystemController, InertUntilWiredAndAfterDispose) {
    CameraRig r;
    r.Run(1);
    EXPECT_EQ(r.rig->Transform->Position(), engine::Vector3(0.0f));
    r.rig->Wire(nullptr, &r.character);
    r.Run(0.1f);
    // The height is 0.75 although the target stands at 0: x and z come from the target, y does
    // not.
    EXPECT_EQ(r.rig->Transform->Position(), engine::Vector3(3, 0.75f, 4));
    r.rig->Dispose();
    // Moved after the disposal, so a rig that still followed would leave its old place.
    r.character.position = {9, 0, 9};
    r.Run(0.1f);
    EXPECT_EQ(r.rig->Transform->Position(), engine::Vector3(3, 0.75f, 4));
}

TEST(CameraSystemController, FogScaleAndShadowDistanceFollowTheDistance) {
    struct Case {
        bool reduce;
        float scale, shadow;
    };
    // The scale is the camera's distance over 25, and the shadow distance is 29 times that scale:
    // 15 / 25 = 0.6 and 29 * 0.6 = 17.4.
    for (const Case c : {Case{false, 1.0f, 29.0f}, Case{true, 0.6f, 17.4f}}) {
        CameraRig r;
        r.rig->Wire(nullptr, &r.character);
        r.rig->ReduceView(c.reduce);
        r.Run(10);
        EXPECT_NEAR(r.rig->CameraTransform->LocalPosition().z, c.reduce ? -15.0f : -25.0f, 1e-3f);
        EXPECT_NEAR(r.lighting.fogScale, c.scale, 1e-3f);
        // The scale's tolerance of 0.001 carried through the factor of 29.
        EXPECT_NEAR(r.lighting.shadowDistance, c.shadow, 29e-3f);
        // Settled: the lighting is not written again for changes of a thousandth or less.
        const int calls = r.lighting.fogCalls;
        r.Run(1);
        EXPECT_EQ(r.lighting.fogCalls, calls);
    }
}

TEST(CameraSystemController, ACameraPlacedAtItsDistancePublishesTheExactScale) {
    CameraRig r;
    // Already at the full distance, the camera has nothing to ease through, so the values can be
    // compared exactly and one write is enough.
    r.rig->CameraTransform->SetLocalPosition({0, 0, -25});
    r.rig->Wire(nullptr, &r.character);
    r.Run(0.1f);
    EXPECT_EQ(r.lighting.fogScale, 1.0f);
    EXPECT_EQ(r.lighting.shadowDistance, 29.0f);
    EXPECT_EQ(r.lighting.fogCalls, 1);
}

TEST(CameraSystemController, TurnsToThePitchAndYaw) {
    CameraRig r;
    r.rig->Wire(nullptr, &r.character);
    r.Run(5);
    const engine::Quaternion wanted(glm::radians(engine::Vector3(55.0f, 45.0f, 0.0f)));
    // A quaternion and its negative are the same rotation, hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(r.rig->Transform->Rotation(), wanted)), 1.0f, 1e-4f);
}

TEST(CameraSystemController, AShakeOfPowerOneFadesOverOneSecond) {
    CameraRig r;
    r.rig->Wire(nullptr, &r.character);
    r.Run(3);
    r.rig->Shake(1.0f, 0.15f, 10.0f);
    float largest = 0;
    int frames = 0;
    while (r.rig->ShakePower() > 0 && frames < 1000) {
        r.Run(0.01f, 0.01f);
        largest = std::max(largest, glm::length(r.rig->ShakeOffset()));
        // Two axes swing by at most half of 0.15 each, so the offset is no longer than 0.075 *
        // sqrt(2), about 0.106.
        EXPECT_LE(glm::length(r.rig->ShakeOffset()), 0.15f * std::sqrt(2.0f) * 0.5f + 1e-4f);
        ++frames;
    }
    EXPECT_NEAR(frames, 100, 1);
    EXPECT_GT(largest, 0.0f);
    EXPECT_EQ(r.rig->ShakeOffset(), engine::Vector3(0.0f)) << "the frame the power reaches 0";
    // A second shake replaces the first.
    r.rig->Shake(0.5f, 0.15f, 10.0f);
    r.rig->Shake(2.0f, 0.15f, 10.0f);
    r.Run(0.01f, 0.01f);
    // 2 less one step of 0.01; adding the two shakes would have given 2.49.
    EXPECT_NEAR(r.rig->ShakePower(), 1.99f, 1e-4f);
}

TEST(CameraSystemController, AFixedPointHoldsTheRigAndMovesTheLightOnlyWhenItChanges) {
    CameraRig r;
    r.rig->FollowCharacter = false;
    r.rig->FollowPosition = {10, 5, -2};
    r.rig->Wire(nullptr, &r.character);
    r.Run(1);
    // The point's own height of 5 is ignored, both here and for the light, which sits at 2.
    EXPECT_EQ(r.rig->Transform->Position(), engine::Vector3(10, 0.75f, -2));
    EXPECT_EQ(r.lighting.lightMoves, 1);
    EXPECT_EQ(r.lighting.light.y, 2.0f);
    r.rig->FollowPosition = {11, 5, -2};
    r.Run(0.5f);
    EXPECT_EQ(r.lighting.lightMoves, 2);
}

}  // namespace
}  // namespace game
