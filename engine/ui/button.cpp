/*
 * Gates pointer input on IsInteractable: a press down selects the control, a click raises OnClick.
 */
#include "engine/ui/button.h"

#include "engine/scene/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return _interactable && IsActiveAndEnabled() && !IsDestroyPending() &&
           CanvasGroup::AllowsInteraction(GetGameObject());
}

void Selectable::OnPointerDown(PointerEventData& data) {
    if (!IsInteractable() || !data.eventSystem) return;
    data.eventSystem->SetSelectedGameObject(&GetGameObject());
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

// Clicks and direct calls share this check, so neither raises OnClick while the button is not
// interactable.
void Button::Press() {
    if (!IsInteractable()) return;
    OnClick.Raise();
}

}  // namespace engine
