/*
 * Turns pointer gestures on a knob into a setting, either one of three quality levels or a
 * boolean. A press records the pointer position, each drag step moves the knob by the change since
 * the last one, and a release or click settles the value. While dragging, just the look follows
 * the knob; the stored state changes on settling, and ChangeState is raised after it. Init sets
 * state and look silently.
 */
#include "game/ui/kit/slide_toggles.h"

#include <algorithm>

#include "engine/localization/term_binding.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/shell/game_manager.h"

namespace game {

namespace {

// A scene may list the ends either way round.
float ClampBetween(float x, float a, float b) { return std::clamp(x, std::min(a, b), std::max(a, b)); }

}  // namespace

void SlideSwitchBase::OnInitializePotentialDrag(engine::PointerEventData& data) {
    data.useDragThreshold = false;
    // Without a fresh start point the first drag step would jump by the distance from the previous
    // gesture.
    _beginDragPoint = data.position;
}

float SlideSwitchBase::TakePointerDeltaX(const engine::PointerEventData& data) {
    const float dx = data.position.x - _beginDragPoint.x;
    _beginDragPoint = data.position;
    return dx;
}

void TripleStateToggleController::Init(GraphicsQuality state) {
    _currentState = state;
    SetToggleState(state);
}

// The borders lie midway between neighbouring positions. With x at -100, 0 and 100, -50 gives Low,
// 49 gives High and 50 gives Ultra.
GraphicsQuality TripleStateToggleController::LevelAt(float x) const {
    if (x <= MinPos.x + (MidPos.x - MinPos.x) * 0.5f) return GraphicsQuality::Low;
    if (x >= MidPos.x + (MaxPos.x - MidPos.x) * 0.5f) return GraphicsQuality::Ultra;
    return GraphicsQuality::High;
}

// Changes the view alone; _currentState keeps its value, which lets CallChanged snap the knob
// first and compare afterwards.
void TripleStateToggleController::SetToggleState(GraphicsQuality state) {
    if (ToggletTransform) {
        const engine::Vector2 place = state == GraphicsQuality::Low    ? MinPos
                                      : state == GraphicsQuality::Ultra ? MaxPos
                                                                        : MidPos;
        ToggletTransform->SetAnchoredPosition(place);
    }
    SetLook(state);
}

void TripleStateToggleController::SetLook(GraphicsQuality state) {
    const bool low = state == GraphicsQuality::Low;
    const bool ultra = state == GraphicsQuality::Ultra;
    if (ToggleLabelLocalize) ToggleLabelLocalize->SetTerm(low ? LowTerm : ultra ? UltraTerm : HighTerm);
    if (ToggleLabel) ToggleLabel->SetColor(low ? MinColor : ultra ? MaxColor : MidColor);
    if (ToggleBackground) ToggleBackground->SetSprite(low ? MinBack : ultra ? MaxBack : MidBack);
}

void TripleStateToggleController::MoveKnobTo(float x) {
    if (!ToggletTransform) return;
    engine::Vector2 position = ToggletTransform->AnchoredPosition();
    position.x = ClampBetween(x, MinPos.x, MaxPos.x);
    ToggletTransform->SetAnchoredPosition(position);
}

// Snaps the knob to its level even when the level is unchanged, so a short drag springs back
// without an event. The new state is stored before the raise, so a handler that reads CurrentState
// sees it.
void TripleStateToggleController::CallChanged() {
    if (!ToggletTransform) return;
    const GraphicsQuality level = LevelAt(ToggletTransform->AnchoredPosition().x);
    SetToggleState(level);
    if (level == _currentState) return;
    _currentState = level;
    ChangeState.Raise(level);
}

void TripleStateToggleController::OnDrag(engine::PointerEventData& data) {
    // Makes OnPointerClick ignore a click that arrives before OnEndDrag clears the flag.
    _isDragged = true;
    if (!ToggletTransform) return;
    MoveKnobTo(ToggletTransform->AnchoredPosition().x + TakePointerDeltaX(data));
    SetLook(LevelAt(ToggletTransform->AnchoredPosition().x));
}

void TripleStateToggleController::OnEndDrag(engine::PointerEventData& data) {
    _isDragged = false;
    data.useDragThreshold = true;
    CallChanged();
}

// Moves the knob to the clicked point, converted from screen to the parent's local space, and lets
// CallChanged pick the level there. If the conversion fails, nothing changes.
void TripleStateToggleController::OnPointerClick(engine::PointerEventData& data) {
    if (_isDragged || !ToggletTransform) return;
    const engine::RectTransform* parent = ToggletTransform->ParentRect();
    engine::Vector2 local{0.0f};
    if (!parent ||
        !engine::RectTransform::ScreenPointToLocalPointInRectangle(*parent, data.position, data.pressEventCamera, local))
        return;
    MoveKnobTo(local.x);
    data.useDragThreshold = true;
    CallChanged();
}

void TripleStateToggleController::Dispose() { ChangeState.Clear(); }

void ToggleController::Init(bool state) {
    _currentState = state;
    SetLook(state);
}

void ToggleController::SetLook(bool state) {
    if (ToggletTransform) ToggletTransform->SetAnchoredPosition(state ? OnPos : OffPos);
    ShowTerm(state);
}

void ToggleController::ShowTerm(bool state) {
    if (ToggleLabelLocalize) ToggleLabelLocalize->SetTerm(state ? OnTerm : OffTerm);
}

void ToggleController::Flip() {
    _currentState = !_currentState;
    SetLook(_currentState);
    ChangeState.Raise(_currentState);
}

void ToggleController::OnPointerClick(engine::PointerEventData&) { Flip(); }

void ToggleController::OnInitializePotentialDrag(engine::PointerEventData& data) {
    SlideSwitchBase::OnInitializePotentialDrag(data);
    // Starts from the current state, so a gesture that ends without moving the knob does not flip
    // it.
    _dragResult = _currentState;
}

void ToggleController::OnDrag(engine::PointerEventData& data) {
    if (!ToggletTransform) return;
    engine::Vector2 position = ToggletTransform->AnchoredPosition();
    position.x = ClampBetween(position.x + TakePointerDeltaX(data), OffPos.x, OnPos.x);
    ToggletTransform->SetAnchoredPosition(position);
    // The middle is x = 0, so OffPos and OnPos are expected on either side of it, On to the right.
    // With -30 and 30, a knob at 5 already shows the On term.
    _dragResult = position.x > 0.0f;
    ShowTerm(_dragResult);
}

// The knob rests wherever the drag left it, so both branches put it back on an end position; Flip
// also raises ChangeState.
void ToggleController::OnEndDrag(engine::PointerEventData& data) {
    data.useDragThreshold = true;
    if (_dragResult != _currentState)
        Flip();
    else
        SetLook(_currentState);
}

void ToggleController::Dispose() { ChangeState.Clear(); }

}  // namespace game
