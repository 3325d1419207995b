#pragma once

#include <string>

#include "engine/base/math.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class EventSystem;

// What the event system knows of one pointer (a finger, or the mouse) during a gesture.
struct PointerEventData {
    int pointerId = 0;
    Vector2 position{0.0f};
    Vector2 delta{0.0f};
    Vector2 pressPosition{0.0f};
    // Unscaled seconds of the last press, and how many presses in a row landed on the same target.
    double clickTime = 0;
    int clickCount = 0;
    bool eligibleForClick = false;
    bool dragging = false;
    // Whether a drag waits for the pixel threshold; a potential-drag handler may switch it off per gesture.
    bool useDragThreshold = true;
    // What the ray hit in this frame, and the objects that took this gesture's press and drag.
    Handle<GameObject> pointerCurrentRaycast;
    Handle<GameObject> pointerEnter;
    Handle<GameObject> pointerPress;
    Handle<GameObject> rawPointerPress;
    Handle<GameObject> pointerDrag;
    Handle<GameObject> lastPress;
    // The camera of the canvas that was pressed: null for an overlay canvas.
    const UiCamera* pressEventCamera = nullptr;
    const UiCamera* enterEventCamera = nullptr;
    EventSystem* eventSystem = nullptr;
    // A handler that has dealt with the event may mark it used.
    bool used = false;
};

// Components receive an event by deriving from its handler interface. A pointer event goes to the
// nearest object, from the hit one up through its ancestors, that has a handler for it.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& data) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
class IDropHandler {
public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& data) = 0;
};
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect(EventSystem& eventSystem) = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect(EventSystem& eventSystem) = 0;
};
// Typed text goes to the selected object: the frame's characters, with "\n" for the enter key.
class ITextInputHandler {
public:
    virtual ~ITextInputHandler() = default;
    virtual void OnTextInput(const std::string& text) = 0;
};

// Sends events to components by interface.
class ExecuteEvents {
public:
    // Calls f on every live, enabled component of the object that implements H; true when any did.
    template <class H, class F>
    static bool Execute(GameObject* object, F&& f) {
        if (!object || object->IsDestroyPending() || !object->ActiveInHierarchy()) return false;
        bool handled = false;
        // A snapshot: a handler may add or remove components.
        const auto components = object->Components();
        for (const auto& component : components) {
            if (component->IsDestroyPending() || !component->Enabled()) continue;
            if (auto* handler = dynamic_cast<H*>(component.get())) {
                f(*handler);
                handled = true;
            }
        }
        return handled;
    }
    // The object, or its nearest ancestor, with an enabled handler of H.
    template <class H>
    static GameObject* GetEventHandler(GameObject* object) {
        for (Transform* t = object ? &object->GetTransform() : nullptr; t; t = t->Parent()) {
            GameObject& candidate = t->GetGameObject();
            if (candidate.IsDestroyPending() || !candidate.ActiveInHierarchy()) continue;
            for (const auto& component : candidate.Components())
                if (!component->IsDestroyPending() && component->Enabled() && dynamic_cast<H*>(component.get()))
                    return &candidate;
        }
        return nullptr;
    }
    // Executes on the nearest handler up the ancestors; returns the object that took it, or null.
    template <class H, class F>
    static GameObject* ExecuteHierarchy(GameObject* object, F&& f) {
        GameObject* target = GetEventHandler<H>(object);
        return target && Execute<H>(target, f) ? target : nullptr;
    }
};

}  // namespace engine
