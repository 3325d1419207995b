#pragma once

#include <memory>
#include <optional>

#include "engine/render/gl/gl_render_device.h"
#include "engine/render/render_device_factory.h"
#include "tests/support/leak_check.h"

namespace test_support {

// A small fixed-size GL window for the tests that need pixels. Without a display Open() returns
// null and the test skips itself (CI runs them under Xvfb with Mesa's software renderer).
class GlTestWindow {
public:
    engine::GlRenderDevice* Open(const char* title, int width, int height) {
        if (engine::ChooseRenderBackend(false) != engine::RenderBackend::OpenGL)
            return nullptr;
        engine::WindowSettings settings;
        settings.title = title;
        settings.width = width;
        settings.height = height;
        settings.vsync = false;
        settings.resizable = false;
        // The X, D-Bus and Mesa libraries keep allocations past their own shutdown; they are not ours.
        _leakCheckOff.emplace();
        _device = engine::GlRenderDevice::Create(settings);
        return _device.get();
    }
    // The device goes before the leak check comes back on.
    void Close() {
        _device.reset();
        _leakCheckOff.reset();
    }
    ~GlTestWindow() { Close(); }

private:
    std::optional<ScopedLeakCheckOff> _leakCheckOff;
    std::unique_ptr<engine::GlRenderDevice> _device;
};

}  // namespace test_support
