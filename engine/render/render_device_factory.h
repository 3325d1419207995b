#pragma once

#include <memory>
#include <string>

#include "engine/render/render_device.h"

namespace engine {

struct WindowSettings {
    std::string title = "vorx";
    int width = 1280;
    int height = 720;
    bool vsync = true;
    bool resizable = true;
    bool hidden = false;
};

enum class RenderBackend { Null, OpenGL };

// The window needs a display: without DISPLAY and WAYLAND_DISPLAY, or when asked, run headless.
RenderBackend ChooseRenderBackend(bool headlessRequested, const char* display, const char* waylandDisplay);
RenderBackend ChooseRenderBackend(bool headlessRequested);  // from the environment

// The backend chosen above. A window or GL context that cannot be made falls back to the recording
// device with a warning, so that the game still runs.
std::unique_ptr<RenderDevice> CreateRenderDevice(bool headlessRequested, const WindowSettings& settings = {});

}  // namespace engine
