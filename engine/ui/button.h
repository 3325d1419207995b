#pragma once

#include <string>

#include "engine/base/event.h"
#include "engine/scene/component.h"
#include "engine/ui/event_handlers.h"

namespace engine {

// A control that can be interactable or not and takes the selection when pressed.
class Selectable : public Component, public IPointerDownHandler, public ISelectHandler, public IDeselectHandler {
public:
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }
    // Interactable, enabled, active, and not inside a non-interactable canvas group.
    bool IsInteractable() const;
    bool IsSelected() const { return _selected; }

    void OnPointerDown(PointerEventData& data) override;
    void OnSelect(EventSystem&) override { _selected = true; }
    void OnDeselect(EventSystem&) override { _selected = false; }

private:
    bool _interactable = true;
    bool _selected = false;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    // Raised on each click while the button is interactable.
    Event<> OnClick;

    void OnPointerClick(PointerEventData& data) override;
    // The click of a tap, for code that presses the button itself.
    void Press();
};

}  // namespace engine
