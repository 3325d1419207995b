/*
 * Drains the SDL event queue into Input and Application. Mouse and finger positions are converted
 * to drawable pixels with the origin at the bottom left, using the sizes that SetWindowSize last
 * stored. Fingers are tracked in _fingers, which maps SDL's ids to small ones from finger down to
 * finger up. Quit, minimise and restore events go to the application; the rest feeds the input, so
 * Pump belongs before the frame's readers.
 */
#include "engine/input/sdl_input_pump.h"

#include <SDL.h>

#include <optional>

#include "engine/input/input.h"
#include "engine/platform/application.h"

namespace engine {

namespace {

// By position on the keyboard, so that the keys lie the same under every layout.
std::optional<KeyCode> SteeringKey(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_W: return KeyCode::W;
        case SDL_SCANCODE_A: return KeyCode::A;
        case SDL_SCANCODE_S: return KeyCode::S;
        case SDL_SCANCODE_D: return KeyCode::D;
        case SDL_SCANCODE_UP: return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
        case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
        default: return std::nullopt;
    }
}

}  // namespace

SdlInputPump::SdlInputPump(Input& input, Application& application, SDL_Window* window)
    : _input(input), _application(application), _window(window) {
    RefreshSize();
}

void SdlInputPump::SetWindowSize(Vector2Int windowSize, Vector2Int drawableSize) {
    _windowSize = windowSize;
    _drawableSize = drawableSize;
    // The current dpi is passed back in, since SetScreen would otherwise fall back to its default.
    _input.SetScreen(drawableSize.x, drawableSize.y, _input.Dpi());
}

void SdlInputPump::RefreshSize() {
    // Without a window the sizes come only from SetWindowSize, called directly or for a size
    // event.
    if (!_window) return;
    Vector2Int window{0, 0}, drawable{0, 0};
    SDL_GetWindowSize(_window, &window.x, &window.y);
    SDL_GL_GetDrawableSize(_window, &drawable.x, &drawable.y);
    // An empty size is ignored and the last usable one kept.
    if (window.x > 0 && window.y > 0 && drawable.x > 0 && drawable.y > 0) SetWindowSize(window, drawable);
}

// Scales window units to drawable pixels and flips y, as SDL counts from the top. With a 800x600
// window and a 1600x1200 drawable, (100, 50) becomes (200, 1100).
Vector2 SdlInputPump::FromWindow(float x, float y) const {
    // An unset window size gives a scale of 1 instead of a division by zero.
    const float sx = _windowSize.x > 0 ? static_cast<float>(_drawableSize.x) / static_cast<float>(_windowSize.x) : 1;
    const float sy = _windowSize.y > 0 ? static_cast<float>(_drawableSize.y) / static_cast<float>(_windowSize.y) : 1;
    return {x * sx, static_cast<float>(_drawableSize.y) - y * sy};
}

// SDL reports fingers as fractions of the window: on a 1600x1200 drawable (0.25, 0.25) becomes
// (400, 900).
Vector2 SdlInputPump::FromNormalized(float x, float y) const {
    return {x * static_cast<float>(_drawableSize.x), (1.0f - y) * static_cast<float>(_drawableSize.y)};
}

// Returns the lowest id not in use: with 0 and 2 taken it gives 1. The loop ends because _fingers
// is finite.
int SdlInputPump::FreeFingerId() const {
    for (int id = 0;; ++id) {
        // Finger 0 belongs to the mouse while its button is held.
        if (id == 0 && _input.GetMouseButton() && _input.simulateTouchWithMouse) continue;
        bool used = false;
        for (const auto& [sdl, ours] : _fingers) used = used || ours == id;
        if (!used) return id;
    }
}

// Empties the queue without waiting and returns the number of events taken, including those that
// Handle ignores.
int SdlInputPump::Pump() {
    SDL_Event event;
    int handled = 0;
    while (SDL_PollEvent(&event) != 0) {
        Handle(event);
        ++handled;
    }
    return handled;
}

void SdlInputPump::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            _application.Quit();
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                    // Pause and resume are passed on only when they change the state, because
                    // restoring a window can raise both RESTORED and SHOWN.
                    if (!_application.IsPaused()) _application.NotifyPause(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    if (_application.IsPaused()) _application.NotifyPause(false);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // The event carries only the window size; the drawable can be larger on
                    // high-density displays, so both are asked for. With no window the event's
                    // size stands for both.
                    if (_window)
                        RefreshSize();
                    else
                        SetWindowSize({event.window.data1, event.window.data2},
                                      {event.window.data1, event.window.data2});
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    _application.Quit();
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEMOTION:
            // SDL can also report touches as mouse events. Those are skipped, or one finger would
            // be counted twice.
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            _input.MouseMove(FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            // Comes before the button, because a simulated touch starts or ends at the stored
            // mouse position.
            _input.MouseMove(FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            _input.MouseButton(event.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_FINGERDOWN: {
            _sawTouch = true;
            // A finger that is already tracked keeps its id and its gesture.
            if (_fingers.contains(event.tfinger.fingerId)) break;
            // With multi-touch off, further fingers are ignored while one is down. They never
            // enter the map, so their motion and lifting are ignored too.
            if (!_application.MultiTouch() && !_fingers.empty()) break;
            const int id = FreeFingerId();
            _fingers.emplace(event.tfinger.fingerId, id);
            _input.TouchDown(id, FromNormalized(event.tfinger.x, event.tfinger.y));
            break;
        }
        case SDL_FINGERMOTION:
            if (const auto it = _fingers.find(event.tfinger.fingerId); it != _fingers.end())
                _input.TouchMove(it->second, FromNormalized(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (const auto it = _fingers.find(event.tfinger.fingerId); it != _fingers.end()) {
                _input.TouchUp(it->second, FromNormalized(event.tfinger.x, event.tfinger.y));
                // Frees the id at once. If a new finger takes it within the same frame, TouchDown
                // restarts the ended touch.
                _fingers.erase(it);
            }
            break;
        case SDL_KEYDOWN:
            // Independent of the checks below: a letter key both steers and yields text through
            // SDL_TEXTINPUT.
            if (const auto key = SteeringKey(event.key.keysym.scancode)) _input.SetKey(*key, true);
            if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) {
                // Key repeat is dropped for Back, but a held Backspace or Return keeps adding
                // characters.
                if (event.key.repeat == 0) _input.PressBack();
            } else if (event.key.keysym.sym == SDLK_BACKSPACE) {
                // SDL sends no text event for Backspace or Return, so they join the typed text as
                // control characters, in order with the letters.
                _input.TypeText("\b");
            } else if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) {
                _input.TypeText("\n");
            }
            break;
        case SDL_KEYUP:
            // Matched by scancode just like the press, so a layout switch in between can't leave
            // the key stuck.
            if (const auto key = SteeringKey(event.key.keysym.scancode)) _input.SetKey(*key, false);
            if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) _input.ReleaseBack();
            break;
        case SDL_TEXTINPUT:
            // SDL delivers UTF-8, and one event may hold several bytes.
            _input.TypeText(event.text.text);
            break;
        default:
            break;
    }
}

}  // namespace engine
