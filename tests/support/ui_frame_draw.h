#pragma once

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/render/gl/gl_render_device.h"
#include "engine/render/gl/screenshot.h"
#include "engine/scene/world.h"
#include "engine/ui/drawing/ui_renderer.h"

namespace test_support {

// One frame of the world's canvases over a cleared screen, read back; also saved when a file is given.
inline auto DrawUiFrame(engine::GlRenderDevice& device, engine::UiRenderer& renderer, engine::World& world,
                        engine::Color clear, const std::filesystem::path& file = {}) {
    device.BeginFrame();
    device.Clear(true, true, clear);
    renderer.DrawWorld(device, world);
    auto image = device.ReadPixels();
    if (!file.empty()) {
        EXPECT_TRUE(engine::TakeScreenshot(device, file).written);
    }
    device.EndFrame();
    return image;
}

}  // namespace test_support
