#pragma once

#include <string>

#include "engine/base/math.h"
#include "engine/render/render_device_factory.h"

struct SDL_Window;

namespace engine {

// An SDL window with an OpenGL 3.3 core context current on the calling thread.
class SdlWindow {
public:
    // Throws InvalidOperationError with SDL's reason when there is no display or no GL 3.3.
    explicit SdlWindow(const WindowSettings& settings);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* Handle() const { return _window; }
    Vector2Int DrawableSize() const;
    void SetSize(int width, int height);
    void SetTitle(const std::string& title);
    // Returns whether the driver took it.
    bool SetVSync(bool enabled);
    void Swap();

private:
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
};

}  // namespace engine
