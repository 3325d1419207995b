#pragma once

#include <map>
#include <vector>

#include "engine/base/math.h"
#include "engine/input/input.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/event_handlers.h"

namespace engine {

class Canvas;
class Graphic;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    int sortingOrder = 0;
    int depth = 0;  // drawing order within its canvas: higher is in front
};

// Turns the frame's touches into UI events. Each frame, for each finger: a raycast over the raycast
// targets of every canvas, front-most first; on touching down, pointer down (and the selection); while
// moving, begin drag once past the threshold, then drag; on lifting, pointer up, click when the finger
// lifts over what it pressed and no drag began, drop on what lies under it, and end drag. Typed text goes
// to the selected object. Runs in its Update; tests may call Process directly instead.
class EventSystem : public Component {
public:
    // Two presses on one target within this many unscaled seconds count as a double click.
    static constexpr double MultiClickTime = 0.3;

    // The input must outlive the event system.
    explicit EventSystem(Input& input);
    ~EventSystem() override;

    void Process();
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;

    GameObject* CurrentSelectedGameObject() const { return _selected.Get(); }
    void SetSelectedGameObject(GameObject* object);

    // The pointer (a finger id) is down over a raycast target.
    bool IsPointerOverGameObject(int pointerId) const;
    const PointerEventData* PointerData(int pointerId) const;

    int PixelDragThreshold() const { return _dragThreshold; }
    void SetPixelDragThreshold(int pixels) { _dragThreshold = pixels; }
    bool SendPointerEvents() const { return _sendEvents; }
    void SetSendPointerEvents(bool value) { _sendEvents = value; }

protected:
    void Update() override { Process(); }
    void OnDestroy() override;

private:
    void ProcessTouch(const Touch& touch);
    void ProcessPress(PointerEventData& data, GameObject* hit);
    void ProcessDrag(PointerEventData& data);
    void ProcessRelease(PointerEventData& data, GameObject* hit, bool canceled);
    void ProcessEnter(PointerEventData& data, GameObject* hit);
    void DeselectIfSelectionChanged(GameObject* pressed);

    Input& _input;  // the application's input, which outlives the event system
    std::map<int, PointerEventData> _pointers;
    // What a finger last pressed, kept between its gestures for double clicks.
    struct LastPress {
        Handle<GameObject> object;
        double time = 0;
        int count = 0;
    };
    std::map<int, LastPress> _lastPresses;
    Handle<GameObject> _selected;
    bool _selecting = false;
    int _dragThreshold = 10;
    bool _sendEvents = true;
};

}  // namespace engine
