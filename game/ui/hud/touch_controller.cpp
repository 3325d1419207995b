/*
 * Tracks touches by finger id and reports them as swipes or taps. Update reads the frame's
 * touches, keeps one record per finger in a map and moves that record from undecided to swipe once
 * the finger has travelled far enough. Raise turns a record and the current position into a
 * gesture for the static events. IsFingerOverUIElement answers from the same map through the most
 * recently built controller.
 */
#include "game/ui/hud/touch_controller.h"

#include "engine/input/input.h"

namespace game {

TouchController* TouchController::_instance = nullptr;

TouchController::TouchController(engine::Input& input) : _input(input) { _instance = this; }

TouchController::~TouchController() {
    // A later controller may have taken the place already; only this one's own entry is cleared.
    if (_instance == this) _instance = nullptr;
}

// The event is built at the first call and shared by all controllers, so a subscriber may come
// before the first controller exists.
engine::Event<const TouchControllerGesture&>& TouchController::OnSwipeStart() {
    static engine::Event<const TouchControllerGesture&> event;
    return event;
}

engine::Event<const TouchControllerGesture&>& TouchController::OnSwipe() {
    static engine::Event<const TouchControllerGesture&> event;
    return event;
}

engine::Event<const TouchControllerGesture&>& TouchController::OnSwipeEnd() {
    static engine::Event<const TouchControllerGesture&> event;
    return event;
}

engine::Event<const TouchControllerGesture&>& TouchController::OnSimpleTap() {
    static engine::Event<const TouchControllerGesture&> event;
    return event;
}

// A record stays in the map after the finger lifts, so a tap or swipe-end handler can still ask,
// and the answer holds until the same id begins a new touch.
bool TouchController::IsFingerOverUIElement(int fingerId) {
    if (!_instance) return false;
    const auto found = _instance->_swipeInfos.find(fingerId);
    return found != _instance->_swipeInfos.end() && found->second.IsOverUI;
}

void TouchController::Raise(engine::Event<const TouchControllerGesture&>& event, int fingerId, const SwipeInfo& info,
                            engine::Vector2 position) {
    if (!event.HasHandlers()) return;
    event.Raise(TouchControllerGesture{fingerId, info.StartPosition, position, position - info.LastPosition});
}

void TouchController::Update() {
    const float screen = static_cast<float>(DistanceFromHeight ? _input.ScreenHeight() : _input.ScreenWidth());
    // A copy: a gesture handler may feed the input.
    const std::vector<engine::Touch> touches = _input.Touches();
    for (const engine::Touch& touch : touches) {
        if (touch.phase == engine::TouchPhase::Began) {
            // Overwrites what an earlier touch with the same id left behind, including its swipe
            // flag.
            _swipeInfos[touch.fingerId] =
                SwipeInfo{touch.position, touch.position, _input.IsPointerOverUi(touch.fingerId), false};
        }
        const auto found = _swipeInfos.find(touch.fingerId);
        // A touch that began before this controller existed is left alone until the finger lifts.
        if (found == _swipeInfos.end()) continue;
        SwipeInfo& info = found->second;
        switch (touch.phase) {
            case engine::TouchPhase::Began:
                break;
            case engine::TouchPhase::Moved:
                // The step that crosses the threshold raises only the swipe start. On a screen
                // 1000 pixels high with the default 0.01, a move from x 100 to 106 raises nothing;
                // the next to 112 gives 0.012 and starts the swipe with a vector of 6, not 12.
                if (info.IsSwipe) {
                    Raise(OnSwipe(), touch.fingerId, info, touch.position);
                } else if (screen > 0.0f && glm::length((touch.position - info.StartPosition) / screen) >
                                                SwipeMinimalDistance) {
                    info.IsSwipe = true;
                    Raise(OnSwipeStart(), touch.fingerId, info, touch.position);
                }
                break;
            case engine::TouchPhase::Stationary:
                if (info.IsSwipe) Raise(OnSwipe(), touch.fingerId, info, touch.position);
                break;
            case engine::TouchPhase::Ended:
                Raise(info.IsSwipe ? OnSwipeEnd() : OnSimpleTap(), touch.fingerId, info, touch.position);
                break;
            case engine::TouchPhase::Canceled:
                // A cancelled touch ends a swipe but is never a tap.
                if (info.IsSwipe) Raise(OnSwipeEnd(), touch.fingerId, info, touch.position);
                break;
        }
        // Must follow the switch, because Raise subtracts the previous position from the current
        // one.
        info.LastPosition = touch.position;
    }
}

}  // namespace game
