/*
 * Opens an SDL window with an OpenGL context and passes size, title, swap interval and buffer
 * swaps on to SDL. The constructor either ends with both handles set or undoes its own steps
 * before throwing, since the destructor does not run for a half-built object.
 */
#include "engine/render/gl/sdl_window.h"

#include <SDL.h>

#include "engine/base/errors.h"

namespace engine {

namespace {

// Reads SDL's last error, so call it before any other SDL call can replace that text.
[[noreturn]] void Fail(const std::string& what) { throw InvalidOperationError(what + ": " + SDL_GetError()); }

}  // namespace

SdlWindow::SdlWindow(const WindowSettings& settings) {
    // Checked before SDL is started, so this throw has nothing to undo.
    if (settings.width <= 0 || settings.height <= 0)
        throw ArgumentOutOfRangeError("Window size must be positive");
    // SDL counts these starts, so each one needs exactly one SDL_QuitSubSystem, on the failure
    // paths as well as in the destructor.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        Fail("Cannot start SDL video");
    // The attributes must be set before the window is created, because SDL uses them to choose its
    // pixel format.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (settings.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    _window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                               settings.height, flags);
    if (!_window) {
        // Copied first: SDL_GetError points into SDL's own buffer, which the clean-up calls may
        // overwrite.
        const std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw InvalidOperationError("Cannot open a window: " + reason);
    }
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        const std::string reason = SDL_GetError();
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw InvalidOperationError("Cannot create an OpenGL 3.3 core context: " + reason);
    }
    SetVSync(settings.vsync);
}

SdlWindow::~SdlWindow() {
    // Reverse order of creation: the context needs its window, and the window needs the video
    // subsystem.
    SDL_GL_DeleteContext(_context);
    SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The last user of SDL also releases what SDL keeps beside its subsystems (its D-Bus connection).
    if (SDL_WasInit(0) == 0)
        SDL_Quit();
}

Vector2Int SdlWindow::DrawableSize() const {
    // This is in pixels, while SetSize takes window units: on a display scaled by 2, an 800 wide
    // window can report 1600.
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(_window, &width, &height);
    return {width, height};
}

void SdlWindow::SetSize(int width, int height) {
    if (width <= 0 || height <= 0)
        throw ArgumentOutOfRangeError("Window size must be positive");
    SDL_SetWindowSize(_window, width, height);
}

void SdlWindow::SetTitle(const std::string& title) { SDL_SetWindowTitle(_window, title.c_str()); }

bool SdlWindow::SetVSync(bool enabled) { return SDL_GL_SetSwapInterval(enabled ? 1 : 0) == 0; }

void SdlWindow::Swap() { SDL_GL_SwapWindow(_window); }

}  // namespace engine
