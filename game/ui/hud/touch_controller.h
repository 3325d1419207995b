#pragma once

#include <map>

#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace engine {
class Input;
}  // namespace engine

namespace game {

// One gesture step of one finger, in screen pixels.
struct TouchControllerGesture {
    int FingerId = 0;
    engine::Vector2 StartPosition{0.0f};
    engine::Vector2 Position{0.0f};
    // The movement since the finger's previous recorded position.
    engine::Vector2 SwipeVector{0.0f};
};

// Turns the device's touches into swipe start, swipe, swipe end and tap gestures per finger. The
// events are static so that the HUD reaches them without a reference to the scene object; they
// outlive every controller, so each subscriber unsubscribes itself.
class TouchController : public engine::Component {
public:
    struct SwipeInfo {
        engine::Vector2 StartPosition{0.0f};
        engine::Vector2 LastPosition{0.0f};
        bool IsOverUI = false;
        bool IsSwipe = false;
    };

    explicit TouchController(engine::Input& input);
    ~TouchController() override;

    // The distance a touch must travel before it is a swipe, in screen heights (or widths).
    float SwipeMinimalDistance = 0.01f;
    bool DistanceFromHeight = true;

    static engine::Event<const TouchControllerGesture&>& OnSwipeStart();
    static engine::Event<const TouchControllerGesture&>& OnSwipe();
    static engine::Event<const TouchControllerGesture&>& OnSwipeEnd();
    static engine::Event<const TouchControllerGesture&>& OnSimpleTap();

    // Whether the finger's touch began over a UI element; false when no controller exists or the
    // finger has not touched since it was created.
    static bool IsFingerOverUIElement(int fingerId);

protected:
    void Update() override;

private:
    static void Raise(engine::Event<const TouchControllerGesture&>& event, int fingerId, const SwipeInfo& info,
                      engine::Vector2 position);

    static TouchController* _instance;
    engine::Input& _input;
    std::map<int, SwipeInfo> _swipeInfos;
};

}  // namespace game
