/*
 * Drives a WindowedFrameDriver over a recording device and checks which commands a frame leaves
 * there and in what order. One call to Frame steps the world, draws the cameras and then the
 * canvases, tells the listeners of Drawn, and ages the input last. Pausing, quitting and
 * screenshot requests take effect between frames. The last test uses a ScreenshotRequest by
 * itself, with the test beginning and ending the device's frames.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/app/frame_clock.h"
#include "engine/app/main_loop.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/render/gl/screenshot.h"
#include "engine/render/gl/windowed_frame_driver.h"
#include "engine/render/null_render_device.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/render/scene/scene_renderer.h"
#include "engine/ui/drawing/ui_renderer.h"
#include "ui_scene.h"
#include "tests/support/temp_path.h"

using namespace engine;

namespace {

// The loop is built from the scene's world, the clock and the application, so it must stay
// declared after them. Tests create their driver after the rig, so the driver goes first at the
// end.
struct DriverRig {
    UiScene scene{{320, 240}};
    FrameClock clock{1.0 / 30};
    Application application;
    Input input;
    NullRenderDevice device{{320, 240}};
    MainLoop loop{scene.world, clock, application};
};

}  // namespace

TEST(WindowedFrameDriver, RunsFramesThatDrawEveryCanvasUntilQuit) {
    DriverRig rig;
    rig.scene.AddImage("Button", {160, 120}, {100, 40});
    WindowedFrameDriver driver(rig.loop, rig.scene.world, rig.application, rig.input, rig.device);
    driver.Install();
    driver.SetClearColor(Color{0.1f, 0.2f, 0.3f, 1});
    int scenePasses = 0;
    driver.SetSceneHook([&](RenderDevice&) { ++scenePasses; });

    // Run gives back the number of frames it ran, here the full count asked for.
    EXPECT_EQ(driver.Run(3), 3u);
    EXPECT_EQ(rig.device.FrameCount(), 3u);
    EXPECT_EQ(scenePasses, 3);
    const auto clears = rig.device.LastFrameOf<ClearCommand>();
    ASSERT_EQ(clears.size(), 1u);
    // The blue of the recorded clear shows that the chosen colour reached the device.
    EXPECT_FLOAT_EQ(clears[0]->value.b, 0.3f);
    EXPECT_EQ(rig.device.LastFrameOf<DrawCommand>().size(), 1u);
    // The input learns its screen size from the device, which is 320 wide.
    EXPECT_EQ(rig.input.ScreenWidth(), 320);

    // Input fed between frames is read in the next frame, then aged once the frame is over.
    std::vector<TouchPhase> seen;
    // Drawn is raised inside the frame, before the input ages, so the listener sees the phase that
    // frame worked with: Began first, then Stationary, as the finger did not move.
    auto reader = driver.Drawn.Subscribe([&](RenderDevice&) {
        if (const Touch* touch = rig.input.FindTouch(0)) seen.push_back(touch->phase);
    });
    rig.input.TouchDown(0, {10, 10});
    driver.Frame();
    driver.Frame();
    reader.Disconnect();
    EXPECT_EQ(seen, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Stationary}));

    // A pause draws nothing; quitting ends the run.
    rig.application.NotifyPause(true);
    driver.Frame();
    // Three frames from Run and two with the touch make five; the paused one adds none.
    EXPECT_EQ(rig.device.FrameCount(), 5u);
    // The pause is lifted before quitting, so the zero below is due to the quit alone.
    rig.application.NotifyPause(false);
    rig.application.Quit();
    // Without a count Run goes on until the application quits; as that has already happened, it
    // returns before the first frame.
    EXPECT_EQ(driver.Run(), 0u);
}

TEST(WindowedFrameDriver, TheWorldsCamerasDrawBeforeTheCanvases) {
    DriverRig rig;
    rig.scene.AddImage("Button", {160, 120}, {100, 40});
    auto& eye = rig.scene.world.CreateGameObject("eye");
    // The triangle lies in the plane z = 0, five units in front of the camera.
    eye.GetTransform().SetPosition({0, 0, -5});
    eye.AddComponent<Camera>();
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{-1, -1, 0}, {0, 1, 0}, {1, -1, 0}});
    mesh->SetIndices({0, 1, 2});
    auto& thing = rig.scene.world.CreateGameObject("thing");
    thing.AddComponent<MeshFilter>(mesh);
    thing.AddComponent<MeshRenderer>(std::make_shared<Material>(Shader::Find("Morvex/Object")));
    WindowedFrameDriver driver(rig.loop, rig.scene.world, rig.application, rig.input, rig.device);
    driver.Install();

    driver.Frame();
    const auto draws = rig.device.LastFrameOf<DrawCommand>();
    ASSERT_EQ(draws.size(), 2u);
    // The shader names tell the two draws apart: the mesh has to come first, or it would cover the
    // canvas.
    EXPECT_EQ(draws[0]->material->GetShader()->Name(), "Morvex/Object");
    EXPECT_EQ(draws[1]->material->GetShader()->Name(), "UI/Default");
    // The scene's statistics count the mesh but not the canvas draw.
    EXPECT_EQ(driver.Scene().LastStats().drawCalls, 1);
}

TEST(WindowedFrameDriver, AScreenshotOnTheRecordingDeviceWritesNothingAndSaysSo) {
    DriverRig rig;
    WindowedFrameDriver driver(rig.loop, rig.scene.world, rig.application, rig.input, rig.device);
    driver.Install();
    const auto path = test_support::ProcessTempPath("headless_screenshot.png");
    // A file left by an earlier run would spoil the check at the end that nothing was written.
    std::filesystem::remove(path);
    std::vector<ScreenshotResult> results;
    driver.RequestScreenshot(path, [&](const ScreenshotResult& r) { results.push_back(r); });
    EXPECT_TRUE(driver.ScreenshotPending());
    // Two frames are run so that a request answered a second time would show up in the results.
    driver.Run(2);
    ASSERT_EQ(results.size(), 1u);  // once, in the next frame drawn
    EXPECT_FALSE(results[0].written);
    EXPECT_NE(results[0].message.find("headless"), std::string::npos) << results[0].message;
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(driver.ScreenshotPending());
}

TEST(ScreenshotRequest, WaitsForItsFrameAndIsTakenOnce) {
    NullRenderDevice device;
    ScreenshotRequest request;
    // The number is the device frame to wait for. Four frames are run, so there are later ones in
    // which a repeat would be counted.
    request.Request("unused.png", 2);
    int taken = 0;
    for (int frame = 0; frame < 4; ++frame) {
        device.BeginFrame();
        if (auto result = request.OnFrameDrawn(device)) {
            ++taken;
            EXPECT_EQ(device.FrameCount(), 2u);
            EXPECT_FALSE(result->written);
        }
        device.EndFrame();
    }
    EXPECT_EQ(taken, 1);
}
