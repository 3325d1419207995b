/*
 * Follows each finger from touching down to lifting and sends the matching events to handlers on
 * the objects under it. ProcessTouch keeps one data record per finger and runs fixed steps on it:
 * raycast, press, enter and exit, drag, release. The press picks the objects that take the press
 * and the drag, and the later steps go on using them even when the finger has moved off. Only a
 * short record of the last press survives the gesture, for counting repeated clicks.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace engine {

EventSystem::EventSystem(Input& input) : _input(input) {
    // The callback captures this object, so it has to be withdrawn before the object goes; the
    // second argument identifies the owner when clearing.
    _input.SetPointerOverUiQuery([this](int pointerId) { return IsPointerOverGameObject(pointerId); }, this);
}

EventSystem::~EventSystem() { _input.ClearPointerOverUiQuery(this); }

void EventSystem::OnDestroy() { _input.ClearPointerOverUiQuery(this); }

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) const {
    std::vector<RaycastResult> results;
    for (Canvas* canvas : GetWorld().FindObjectsOfType<Canvas>()) {
        if (!canvas->IsRootCanvas()) continue;
        const UiCamera* camera = canvas->EventCamera();
        const auto graphics = canvas->GraphicsInOrder();
        for (std::size_t i = 0; i < graphics.size(); ++i) {
            Graphic* g = graphics[i];
            if (!g->RaycastTarget() || g->IsDestroyPending()) continue;
            if (!CanvasGroup::AllowsRaycasts(g->GetGameObject())) continue;
            if (!g->Raycast(screenPoint, camera)) continue;
            // The index in drawing order becomes the depth: of three graphics on a canvas, the
            // last one drawn gets 2.
            results.push_back(RaycastResult{&g->GetGameObject(), g, canvas, canvas->SortingOrder(), static_cast<int>(i)});
        }
    }
    std::stable_sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        if (a.canvas != b.canvas) return false;
        return a.depth > b.depth;
    });
    return results;
}

// Touches come before text, so a press that moves the selection also redirects the text typed in
// the same frame. With nothing selected the text is dropped.
void EventSystem::Process() {
    if (!_sendEvents) return;
    // A snapshot: handlers may feed the input.
    const auto touches = _input.Touches();
    for (const Touch& touch : touches) ProcessTouch(touch);
    if (!_input.TypedText().empty())
        ExecuteEvents::Execute<ITextInputHandler>(_selected.Get(),
                                                  [&](ITextInputHandler& h) { h.OnTextInput(_input.TypedText()); });
}

void EventSystem::ProcessTouch(const Touch& touch) {
    const bool began = touch.phase == TouchPhase::Began;
    if (!began && !_pointers.contains(touch.fingerId)) return;  // a gesture that started before we ran
    PointerEventData& data = _pointers[touch.fingerId];
    // The finger's record is new here, so the history of its previous press is copied in for
    // ProcessPress to compare with. A finger without history gets an empty one.
    if (began) {
        const LastPress& last = _lastPresses[touch.fingerId];
        data.lastPress = last.object;
        data.clickTime = last.time;
        data.clickCount = last.count;
    }
    data.pointerId = touch.fingerId;
    data.eventSystem = this;
    // A new record's position is still zero, so without this case a first touch at (300, 200)
    // would report a movement of that size.
    data.delta = began ? Vector2(0.0f) : touch.position - data.position;
    data.position = touch.position;
    data.used = false;

    const auto hits = RaycastAll(touch.position);
    GameObject* hit = hits.empty() ? nullptr : hits.front().gameObject;
    data.pointerCurrentRaycast = hit;
    const UiCamera* camera = hits.empty() ? nullptr : hits.front().canvas->EventCamera();

    if (began) {
        data.pressEventCamera = camera;
        ProcessPress(data, hit);
    }
    const bool ended = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    ProcessEnter(data, hit);
    data.enterEventCamera = camera;
    ProcessDrag(data);
    if (ended) {
        ProcessRelease(data, hit, touch.phase == TouchPhase::Canceled);
        // Saved before the erase, which ends the life of the record that data refers to; nothing
        // may use data afterwards.
        _lastPresses[touch.fingerId] = LastPress{data.lastPress, data.clickTime, data.clickCount};
        _pointers.erase(touch.fingerId);
    }
}

void EventSystem::ProcessEnter(PointerEventData& data, GameObject* hit) {
    GameObject* entered = data.pointerEnter.Get();
    // Compares the objects hit, not the handlers that answer for them: moving between two children
    // of one handling parent sends it an exit and then an enter.
    if (entered == hit) return;
    ExecuteEvents::ExecuteHierarchy<IPointerExitHandler>(entered, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    data.pointerEnter = hit;
    ExecuteEvents::ExecuteHierarchy<IPointerEnterHandler>(hit, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
}

// Pressing a child of the selected object keeps the selection, since the search climbs to the same
// select handler. Any other press clears it; selecting something new is left to the handlers.
void EventSystem::DeselectIfSelectionChanged(GameObject* pressed) {
    GameObject* selectable = ExecuteEvents::GetEventHandler<ISelectHandler>(pressed);
    if (selectable != _selected.Get()) SetSelectedGameObject(nullptr);
}

void EventSystem::ProcessPress(PointerEventData& data, GameObject* hit) {
    data.eligibleForClick = true;
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    // Done before the pointer down event, so a handler that selects its own object there is not
    // undone.
    DeselectIfSelectionChanged(hit);

    GameObject* pressed =
        ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // An object that handles only clicks still counts as pressed, so that the release can click
    // it.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);

    const double now = Time().unscaledTime;
    // Each press is measured from the one before, not from the first: presses at 1.0, 1.25 and 1.5
    // seconds on one target count 1, 2 and 3, though the last comes 0.5 after the first.
    if (pressed && pressed == data.lastPress.Get() && now - data.clickTime < MultiClickTime)
        ++data.clickCount;
    else
        data.clickCount = 1;
    data.clickTime = now;

    data.pointerPress = pressed;
    data.rawPointerPress = hit;
    data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    // Sent once the drag target is known and before ProcessDrag reads useDragThreshold, so a
    // handler can still switch the threshold off for this gesture.
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(
        data.pointerDrag.Get(), [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::ProcessDrag(PointerEventData& data) {
    GameObject* drag = data.pointerDrag.Get();
    if (!drag || data.delta == Vector2(0.0f)) return;
    if (!data.dragging) {
        const Vector2 moved = data.position - data.pressPosition;
        const float threshold = static_cast<float>(_dragThreshold);
        // Compares squares to avoid a root. With a threshold of 10, a move of (6, 7) gives 85
        // against 100 and waits, while (6, 8) gives 100 and starts the drag.
        if (data.useDragThreshold && glm::dot(moved, moved) < threshold * threshold) return;
        ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        data.dragging = true;
        // A drag is never also a click, wherever it ends.
        data.eligibleForClick = false;
    }
    // When the drag belongs to another object, the pressed one gets its pointer up now and is
    // forgotten, so the release sends it neither a second one nor a click.
    if (GameObject* pressed = data.pointerPress.Get(); pressed && pressed != drag) {
        ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    ExecuteEvents::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
}

// A canceled touch still sends pointer up and end drag, so handlers can leave their pressed or
// dragging state, but no click and no drop.
void EventSystem::ProcessRelease(PointerEventData& data, GameObject* hit, bool canceled) {
    GameObject* pressed = data.pointerPress.Get();
    ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // Looked up afresh under the finger: a click needs the pressed object to be the nearest click
    // handler at the point of lifting.
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    if (!canceled && pressed && pressed == clickHandler && data.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    if (GameObject* drag = data.pointerDrag.Get(); drag && data.dragging) {
        if (!canceled)
            ExecuteEvents::ExecuteHierarchy<IDropHandler>(hit, [&](IDropHandler& h) { h.OnDrop(data); });
        ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    data.eligibleForClick = false;
    // Null if a drag took the press away, in which case the finger's next press counts as 1.
    data.lastPress = pressed;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.pointerDrag = nullptr;
    data.dragging = false;
    ExecuteEvents::ExecuteHierarchy<IPointerExitHandler>(data.pointerEnter.Get(),
                                                         [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    data.pointerEnter = nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    // Guards against a select or deselect handler that calls back in while the two events are
    // being sent.
    if (_selecting) {
        Log::Warning("a selection was changed while the selection was being changed; ignored");
        return;
    }
    if (object == _selected.Get()) return;
    _selecting = true;
    GameObject* previous = _selected.Get();
    // Set before either event, so both handlers already see the new object as the current
    // selection.
    _selected = object;
    ExecuteEvents::Execute<IDeselectHandler>(previous, [&](IDeselectHandler& h) { h.OnDeselect(*this); });
    ExecuteEvents::Execute<ISelectHandler>(object, [&](ISelectHandler& h) { h.OnSelect(*this); });
    _selecting = false;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const auto it = _pointers.find(pointerId);
    // Answers from the finger's latest raycast. A lifted finger has no record and gives false.
    return it != _pointers.end() && static_cast<bool>(it->second.pointerCurrentRaycast);
}

// The pointer is good only until the finger lifts, when its record is erased.
const PointerEventData* EventSystem::PointerData(int pointerId) const {
    const auto it = _pointers.find(pointerId);
    return it == _pointers.end() ? nullptr : &it->second;
}

}  // namespace engine
