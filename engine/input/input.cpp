/*
 * Collects the events fed during a frame into state that readers query until EndFrame. Touches
 * stay in one list, including those that ended, so readers can still see the ending; EndFrame then
 * drops them and resets what belongs to one frame only. Held states, such as the mouse button, the
 * Back key and the steering keys, carry over.
 */
#include "engine/input/input.h"

#include <algorithm>

namespace engine {

// The pointer is good only until the list next grows or shrinks.
Touch* Input::Find(int fingerId) {
    for (auto& t : _touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

const Touch* Input::FindTouch(int fingerId) const {
    for (const auto& t : _touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

void Input::TouchDown(int fingerId, Vector2 position) {
    if (Touch* existing = Find(fingerId)) {
        // A finger that lifted and landed again within one frame starts a new gesture.
        *existing = Touch{fingerId, position, Vector2(0.0f), TouchPhase::Began};
        return;
    }
    _touches.push_back(Touch{fingerId, position, Vector2(0.0f), TouchPhase::Began});
}

void Input::TouchMove(int fingerId, Vector2 position) {
    Touch* touch = Find(fingerId);
    // An ended touch stays listed until EndFrame, and late moves must not revive it.
    if (!touch || touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled) return;
    // Adds up over the frame: moves from 10 to 14 to 20 leave a delta of 10.
    touch->deltaPosition += position - touch->position;
    touch->position = position;
    // Began outlives moves in the same frame, so that readers don't miss the start.
    if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
}

void Input::TouchUp(int fingerId, Vector2 position) {
    Touch* touch = Find(fingerId);
    if (!touch) return;
    touch->deltaPosition += position - touch->position;
    touch->position = position;
    touch->phase = TouchPhase::Ended;
}

void Input::TouchCancel(int fingerId) {
    if (Touch* touch = Find(fingerId)) touch->phase = TouchPhase::Canceled;
}

void Input::MouseMove(Vector2 position) {
    _mousePosition = position;
    if (simulateTouchWithMouse && _mouseDown) TouchMove(0, position);
}

void Input::MouseButton(bool down) {
    // Repeated reports of the same state raise no second press or release.
    if (down == _mouseDown) return;
    _mouseDown = down;
    if (down) {
        _mousePressedThisFrame = true;
        // Uses the last known position, so the mouse position must be fed before the button.
        if (simulateTouchWithMouse) TouchDown(0, _mousePosition);
    } else {
        _mouseReleasedThisFrame = true;
        if (simulateTouchWithMouse) TouchUp(0, _mousePosition);
    }
}

void Input::ReleaseBack() {
    _backDown = false;
    _backReleased = true;
}

bool Input::ConsumeBackKeyUp() {
    if (!GetBackKeyUp()) return false;
    _backConsumed = true;
    return true;
}

void Input::SetScreen(int width, int height, float dpi) {
    _screenWidth = width;
    _screenHeight = height;
    _dpi = dpi;
}

void Input::EndFrame() {
    // Must come before the loop below, which would turn ended touches into Stationary ones and
    // keep them forever.
    _touches.erase(std::remove_if(_touches.begin(), _touches.end(),
                                  [](const Touch& t) {
                                      return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                  }),
                   _touches.end());
    for (auto& t : _touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2(0.0f);
    }
    _mousePressedThisFrame = false;
    _mouseReleasedThisFrame = false;
    _typed.clear();
    _backReleased = false;
    _backConsumed = false;
}

// Without an installed query nothing counts as over the UI.
bool Input::IsPointerOverUi(int pointerId) const {
    if (!_pointerOverUi) return false;
    // A simulated touch is finger 0, so the mouse is looked up under that id.
    if (pointerId == MousePointerId && simulateTouchWithMouse) pointerId = 0;
    return _pointerOverUi(pointerId);
}

}  // namespace engine
