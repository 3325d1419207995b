/*
 * Checks the parts of rendering that need no display: the choice of backend, the timing of frames
 * and the camera's mapping between world and pixels. The limiter tests pass the clock in as plain
 * seconds, so they run without waiting and the order of the calls is the timeline. The camera
 * tests compare projected points with values worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/camera_data.h"
#include "engine/render/frame_rate_limiter.h"
#include "engine/render/render_device_factory.h"

using namespace engine;

TEST(RenderBackendTest, RunsHeadlessWithoutADisplayOrWhenAsked) {
    struct Case {
        bool headless;
        const char* display;
        const char* wayland;
        RenderBackend expected;
    };
    // An empty variable counts as unset, either display variable alone is enough for OpenGL, and
    // the headless request wins even when both are set.
    const Case cases[] = {
        {false, nullptr, nullptr, RenderBackend::Null},
        {false, "", "", RenderBackend::Null},
        {false, ":99", nullptr, RenderBackend::OpenGL},
        {false, nullptr, "wayland-0", RenderBackend::OpenGL},
        {true, ":99", "wayland-0", RenderBackend::Null},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseRenderBackend(c.headless, c.display, c.wayland), c.expected)
            << c.headless << " " << (c.display ? c.display : "-") << " " << (c.wayland ? c.wayland : "-");
}

TEST(RenderBackendTest, HeadlessRequestGivesTheRecordingDevice) {
    WindowSettings settings;
    settings.width = 320;
    settings.height = 200;
    const auto device = CreateRenderDevice(true, settings);
    EXPECT_EQ(device->BackendName(), "null");
    EXPECT_EQ(device->ScreenSize(), Vector2Int(320, 200));
}

TEST(FrameRateLimiterTest, SpacesFramesAtTheTargetRate) {
    FrameRateLimiter limiter(50);  // 20 ms a frame
    // The first call has nothing to wait for and starts the schedule, making the next frame due at
    // 10.020. The call at 10.005 therefore waits 0.015.
    EXPECT_DOUBLE_EQ(limiter.DelayBeforeNextFrame(10.000), 0.0);
    EXPECT_NEAR(limiter.DelayBeforeNextFrame(10.005), 0.015, 1e-9);
    // The frame starts at 10.020; the next is due at 10.040 however long the work took.
    EXPECT_NEAR(limiter.DelayBeforeNextFrame(10.031), 0.009, 1e-9);
    // Slightly late: no wait, and the schedule keeps its step.
    EXPECT_DOUBLE_EQ(limiter.DelayBeforeNextFrame(10.061), 0.0);
    // The late frame was due at 10.060, so the next is due at 10.080 and not 20 ms after 10.061:
    // 10.080 - 10.062 = 0.018.
    EXPECT_NEAR(limiter.DelayBeforeNextFrame(10.062), 0.018, 1e-9);
}

TEST(FrameRateLimiterTest, ALongStallRestartsTheScheduleInsteadOfRushing) {
    FrameRateLimiter limiter(10);
    limiter.DelayBeforeNextFrame(0.0);
    // The frame was due at 0.1 and is 4.9 seconds late. Keeping the old step would leave dozens of
    // frames overdue, so the schedule restarts at 5.0; the next is due at 5.1, which is 0.09 after
    // 5.01.
    EXPECT_DOUBLE_EQ(limiter.DelayBeforeNextFrame(5.0), 0.0);
    EXPECT_NEAR(limiter.DelayBeforeNextFrame(5.01), 0.09, 1e-9);
}

TEST(FrameRateLimiterTest, NoTargetMeansNoWait) {
    FrameRateLimiter limiter;
    EXPECT_EQ(limiter.TargetFrameRate(), -1);
    limiter.DelayBeforeNextFrame(0.0);
    // With a target rate, a second call at the same instant would have to wait a whole period.
    EXPECT_DOUBLE_EQ(limiter.DelayBeforeNextFrame(0.0), 0.0);
    limiter.SetTargetFrameRate(0);
    EXPECT_EQ(limiter.TargetFrameRate(), -1);
}

TEST(CameraDataTest, ScreenCameraMapsPixelsToTheWholeTarget) {
    const auto camera = CameraData::Screen(800, 600);
    const Vector4 corner = camera.ViewProjection() * Vector4(0, 0, 0, 1);
    const Vector4 opposite = camera.ViewProjection() * Vector4(800, 600, 0, 1);
    EXPECT_NEAR(corner.x, -1.0f, 1e-6);
    EXPECT_NEAR(corner.y, -1.0f, 1e-6);
    EXPECT_NEAR(opposite.x, 1.0f, 1e-6);
    EXPECT_NEAR(opposite.y, 1.0f, 1e-6);
    const auto screen = camera.WorldToScreen({200, 150, 0}, {800, 600});
    EXPECT_NEAR(screen.x, 200.0f, 1e-3);
    EXPECT_NEAR(screen.y, 150.0f, 1e-3);
}

TEST(CameraDataTest, PerspectiveCameraLooksAlongItsForward) {
    // At (0, 10, -10), turned 45 degrees down about x: looks at the origin.
    const auto rotation = glm::angleAxis(glm::radians(45.0f), Vector3(1, 0, 0));
    const auto camera = CameraData::Perspective(60.0f, 16.0f / 9.0f, 0.3f, 1000.0f, {0, 10, -10}, rotation);
    const Vector2Int size{1600, 900};
    const auto centre = camera.WorldToScreen({0, 0, 0}, size);
    EXPECT_NEAR(centre.x, 800.0f, 0.01);
    EXPECT_NEAR(centre.y, 450.0f, 0.01);
    // The z of a screen point is the distance along the view direction: 10 down and 10 forward
    // gives the root of 200, about 14.14.
    EXPECT_NEAR(centre.z, std::sqrt(200.0f), 1e-3);
    // Right of the target is right on screen; behind the camera is negative depth.
    EXPECT_GT(camera.WorldToScreen({1, 0, 0}, size).x, 800.0f);
    EXPECT_LT(camera.WorldToScreen({0, 20, -20}, size).z, 0.0f);

    // An off-centre point with a depth of 12 goes to the world and back, so an error in either
    // axis or in the depth would show.
    const auto world = camera.ScreenToWorld({1200, 300, 12.0f}, size);
    const auto back = camera.WorldToScreen(world, size);
    EXPECT_NEAR(back.x, 1200.0f, 0.05);
    EXPECT_NEAR(back.y, 300.0f, 0.05);
    EXPECT_NEAR(back.z, 12.0f, 1e-3);
}

TEST(CameraDataTest, PixelRectPlacesTheViewportInsideTheTarget) {
    auto camera = CameraData::Orthographic(5.0f, 1.0f, 0.1f, 100.0f, {0, 0, -10}, Quaternion(1, 0, 0, 0));
    camera.pixelRect = RectInt{100, 50, 200, 200};
    // The rectangle's middle is (100 + 100, 50 + 100), where the full target would give (400,
    // 300). The view reaches 5 units each way, so x = 5 lands on the right edge at 100 + 200.
    const auto centre = camera.WorldToScreen({0, 0, 0}, {800, 600});
    EXPECT_NEAR(centre.x, 200.0f, 1e-3);
    EXPECT_NEAR(centre.y, 150.0f, 1e-3);
    EXPECT_NEAR(camera.WorldToScreen({5, 5, 0}, {800, 600}).x, 300.0f, 1e-3);
}
