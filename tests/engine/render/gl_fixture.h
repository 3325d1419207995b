#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/render/gl/gl_render_device.h"
#include "engine/render/render_device_factory.h"
#include "engine/render/resources/material.h"
#include "engine/render/resources/mesh.h"
#include "engine/render/resources/shader.h"
#include "tests/support/leak_check.h"

using namespace engine;

// Runs only where a display exists (CI runs it under Xvfb with Mesa's software renderer).
class GlRenderDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (ChooseRenderBackend(false) != RenderBackend::OpenGL)
            GTEST_SKIP() << "no display";
        WindowSettings settings;
        settings.title = "render test";
        settings.width = 64;
        settings.height = 48;
        settings.vsync = false;
        settings.resizable = false;
        // The X, D-Bus and Mesa libraries keep allocations past their own shutdown; they are not ours.
        _leakCheckOff.emplace();
        device = GlRenderDevice::Create(settings);
    }

    void TearDown() override {
        device.reset();
        _leakCheckOff.reset();
    }

    static std::shared_ptr<Mesh> Rect(float x, float y, float w, float h, Color color) {
        auto mesh = std::make_shared<Mesh>();
        mesh->SetVertices({{x, y, 0}, {x + w, y, 0}, {x + w, y + h, 0}, {x, y + h, 0}});
        mesh->SetUVs({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        mesh->SetColors({color, color, color, color});
        mesh->SetIndices({0, 1, 2, 0, 2, 3});
        return mesh;
    }

    // Pixel (x, y) counted from the bottom row, as the device's coordinates are.
    static std::uint32_t At(const Image& image, int x, int y) { return image.PixelAt(x, image.height - 1 - y); }

    std::unique_ptr<GlRenderDevice> device;
    std::optional<test_support::ScopedLeakCheckOff> _leakCheckOff;
    std::shared_ptr<Material> ui = std::make_shared<Material>(Shader::Find("UI/Default"));
};

