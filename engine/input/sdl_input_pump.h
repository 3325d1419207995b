#pragma once

#include <cstdint>
#include <map>

#include "engine/base/math.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class Application;
class Input;

// Feeds a window's SDL events into the input and the application, once a frame:
// - the mouse (its left button) moves and presses as the mouse, which the input turns into finger 0;
// - real touches become fingers of their own (the lowest free ids), and the mouse events SDL makes up
//   from them are dropped; with multi-touch off, only the first finger down counts;
// - Escape (and the Android-style Back key) is the Back key; Backspace and Return go into the typed
//   text as '\b' and '\n', as the text field reads them;
// - minimising the window pauses the application, restoring it resumes; closing it asks to quit;
// - a new size goes to the input's screen.
// Positions are in drawable pixels from the bottom left, as the UI's screen space is.
class SdlInputPump {
public:
    // window may be null (tests feed Handle directly); its sizes are then set with SetWindowSize.
    SdlInputPump(Input& input, Application& application, SDL_Window* window = nullptr);

    // Drains SDL's event queue; returns how many events were handled.
    int Pump();
    void Handle(const SDL_Event& event);

    // The window's size in SDL's coordinates and its drawable size in pixels (they differ on HiDPI).
    void SetWindowSize(Vector2Int windowSize, Vector2Int drawableSize);
    bool HasSeenTouches() const { return _sawTouch; }

private:
    Vector2 FromWindow(float x, float y) const;
    Vector2 FromNormalized(float x, float y) const;
    void RefreshSize();
    int FreeFingerId() const;

    Input& _input;
    Application& _application;
    SDL_Window* _window;
    Vector2Int _windowSize{1280, 720};
    Vector2Int _drawableSize{1280, 720};
    std::map<std::int64_t, int> _fingers;  // SDL finger id to ours
    bool _sawTouch = false;
};

}  // namespace engine
