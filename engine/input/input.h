#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// The keys a desktop player steers with.
enum class KeyCode { W, A, S, D, UpArrow, DownArrow, LeftArrow, RightArrow };

struct Touch {
    int fingerId = 0;
    Vector2 position{0.0f};
    Vector2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

// The input of one frame: touches by finger and phase, the mouse, typed text and the Back key.
// The platform loop (or a test) feeds it between frames; EndFrame ages the phases so that a touch
// reads Began, Moved or Ended only in the frame in which that happened.
class Input {
public:
    // The mouse stands for a pointer id of its own in the pointer-over-UI test.
    static constexpr int MousePointerId = -1;

    // --- feeding
    void TouchDown(int fingerId, Vector2 position);
    void TouchMove(int fingerId, Vector2 position);
    void TouchUp(int fingerId, Vector2 position);
    void TouchCancel(int fingerId);
    // On the desktop the mouse's primary button acts as finger 0 while SimulateTouchWithMouse is on.
    void MouseMove(Vector2 position);
    void MouseButton(bool down);
    void TypeText(const std::string& text) { _typed += text; }
    void PressBack() { _backDown = true; }
    void SetKey(KeyCode key, bool down) { _keys[static_cast<std::size_t>(key)] = down; }
    void ReleaseBack();
    void SetScreen(int width, int height, float dpi = 160.0f);

    // Call once all of this frame's readers have run.
    void EndFrame();

    // --- reading
    const std::vector<Touch>& Touches() const { return _touches; }
    int TouchCount() const { return static_cast<int>(_touches.size()); }
    const Touch* FindTouch(int fingerId) const;
    Vector2 MousePosition() const { return _mousePosition; }
    bool GetMouseButton() const { return _mouseDown; }
    bool GetMouseButtonDown() const { return _mousePressedThisFrame; }
    bool GetMouseButtonUp() const { return _mouseReleasedThisFrame; }
    const std::string& TypedText() const { return _typed; }
    bool GetBackKey() const { return _backDown; }
    // Whether the key is held.
    bool GetKey(KeyCode key) const { return _keys[static_cast<std::size_t>(key)]; }
    // The Back key was released in this frame.
    bool GetBackKeyUp() const { return _backReleased && !_backConsumed; }
    // The same, and no later reader of this frame sees the release: two listeners of the Back key
    // (a dialog's own check and the shell's routing) never both act on one release.
    bool ConsumeBackKeyUp();
    int ScreenWidth() const { return _screenWidth; }
    int ScreenHeight() const { return _screenHeight; }
    float Dpi() const { return _dpi; }

    bool simulateTouchWithMouse = true;

    // The event system answers whether a pointer (a finger id, or MousePointerId) is over the UI.
    using PointerOverUiQuery = std::function<bool(int pointerId)>;
    // The owner names who installed it, so that only it takes the query away again.
    void SetPointerOverUiQuery(PointerOverUiQuery query, const void* owner = nullptr) {
        _pointerOverUi = std::move(query);
        _pointerOverUiOwner = owner;
    }
    void ClearPointerOverUiQuery(const void* owner) {
        if (owner != _pointerOverUiOwner) return;
        _pointerOverUi = nullptr;
        _pointerOverUiOwner = nullptr;
    }
    bool IsPointerOverUi(int pointerId = MousePointerId) const;

private:
    Touch* Find(int fingerId);

    std::vector<Touch> _touches;
    Vector2 _mousePosition{0.0f};
    bool _mouseDown = false;
    bool _mousePressedThisFrame = false;
    bool _mouseReleasedThisFrame = false;
    std::string _typed;
    std::array<bool, 8> _keys{};
    bool _backDown = false;
    bool _backReleased = false;
    bool _backConsumed = false;
    int _screenWidth = 1280;
    int _screenHeight = 720;
    float _dpi = 160.0f;
    PointerOverUiQuery _pointerOverUi;
    const void* _pointerOverUiOwner = nullptr;
};

}  // namespace engine
