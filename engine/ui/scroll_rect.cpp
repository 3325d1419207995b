/*
 * Moves a content rect by dragging and lets it glide on afterwards. A drag places the content
 * relative to where it was when the drag began, while Step estimates the velocity from the
 * movement it sees and, once the drag ends, applies and decays it. Both paths go through Clamp and
 * then SetContentPosition, which holds disabled axes still and raises the change event.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform& ScrollRect::Viewport() const { return viewport ? *viewport : RectTransform::Of(GetGameObject()); }

// Works for a position the content does not have yet: moving the anchored position shifts the
// local one by the same amount, so Clamp can test a target without moving anything. Requires
// content to be set.
void ScrollRect::ContentBounds(Vector2 anchoredPosition, Vector2& min, Vector2& max) const {
    const Vector2 shift = anchoredPosition - content->AnchoredPosition();
    const Vector3& local = content->GetTransform().LocalPosition();
    const Vector3& scale = content->GetTransform().LocalScale();
    const Rect r = content->GetRect();
    const Vector2 origin = Vector2(local.x, local.y) + shift;
    min = origin + r.Min() * Vector2(scale.x, scale.y);
    max = origin + r.Max() * Vector2(scale.x, scale.y);
}

Vector2 ScrollRect::Clamp(Vector2 position) const {
    Vector2 min, max;
    ContentBounds(position, min, max);
    const Rect view = Viewport().GetRect();
    const Vector2 viewMin = view.Min(), viewMax = view.Max();
    // Horizontally the content keeps to the left edge when narrower than the view, vertically to the top.
    if (max.x - min.x <= viewMax.x - viewMin.x || min.x > viewMin.x)
        position.x += viewMin.x - min.x;
    else if (max.x < viewMax.x)
        position.x += viewMax.x - max.x;
    // Content taller than the view cannot leave a gap at both ends, so one correction is enough. A
    // view from 0 to 100 and content from -220 to 80 gives a shift of 20.
    if (max.y - min.y <= viewMax.y - viewMin.y || max.y < viewMax.y)
        position.y += viewMax.y - max.y;
    else if (min.y > viewMin.y)
        position.y += viewMin.y - min.y;
    return position;
}

Vector2 ScrollRect::NormalizedPosition() const {
    if (!content) return Vector2(0.0f);
    Vector2 min, max;
    ContentBounds(content->AnchoredPosition(), min, max);
    const Rect view = Viewport().GetRect();
    Vector2 result(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        const float range = (max[axis] - min[axis]) - view.Size()[axis];
        // The range is the part of the content that does not fit. With a view from 0 to 100 and
        // content 300 high, a minimum of -200 gives 200 / 200 = 1, the top. Content that fits
        // reports the edge where Clamp rests it.
        result[axis] = range <= 0 ? (axis == 1 ? 1.0f : 0.0f) : (view.Min()[axis] - min[axis]) / range;
    }
    return result;
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    if (!content) return;
    Vector2 min, max;
    ContentBounds(content->AnchoredPosition(), min, max);
    const Rect view = Viewport().GetRect();
    Vector2 anchored = content->AnchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
        const float range = (max[axis] - min[axis]) - view.Size()[axis];
        if (range <= 0) continue;
        const float wantedMin = view.Min()[axis] - position[axis] * range;
        anchored[axis] += wantedMin - min[axis];
    }
    SetContentPosition(Clamp(anchored));
}

void ScrollRect::SetContentPosition(Vector2 position) {
    const Vector2 current = content->AnchoredPosition();
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    // No event is raised when nothing moves, as when a drag pushes on against the edge.
    if (position == current) return;
    content->SetAnchoredPosition(position);
    OnValueChanged.Raise(NormalizedPosition());
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { _velocity = Vector2(0.0f); }

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (!content || !IsActiveAndEnabled()) return;
    // From the press, so that the content stays under the finger past the drag threshold.
    _pointerStart = data.pressPosition;
    _contentStart = content->AnchoredPosition();
    _prevPosition = _contentStart;
    _velocity = Vector2(0.0f);
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!content || !_dragging) return;
    // Computed from the start of the drag rather than added up, so a pointer that went past the
    // edge must come back the same distance before the content follows.
    SetContentPosition(Clamp(_contentStart + (data.position - _pointerStart) * scrollSensitivity));
}

void ScrollRect::OnEndDrag(PointerEventData&) { _dragging = false; }

void ScrollRect::Step(float deltaTime) {
    if (!content || deltaTime <= 0) return;
    const Vector2 position = content->AnchoredPosition();
    if (_dragging) {
        if (inertia) {
            const Vector2 measured = (position - _prevPosition) / deltaTime;
            // Blends towards the measured speed: 10 units in 0.02 s measure 500, and a velocity of
            // 0 rises by a fifth of that to 100. The cap of 1 prevents overshoot on long frames.
            _velocity += (measured - _velocity) * std::min(1.0f, deltaTime * 10.0f);
        }
    } else if (inertia && _velocity != Vector2(0.0f)) {
        // The power makes the decay independent of the frame rate; at the default rate 1000 falls
        // to 135 after one second.
        _velocity *= std::pow(decelerationRate, deltaTime);
        for (int axis = 0; axis < 2; ++axis)
            if (std::abs(_velocity[axis]) < 1.0f) _velocity[axis] = 0.0f;
        const Vector2 wanted = position + _velocity * deltaTime;
        const Vector2 clamped = Clamp(wanted);
        // An axis that hit its limit stops, while the other may glide on.
        for (int axis = 0; axis < 2; ++axis)
            if (clamped[axis] != wanted[axis]) _velocity[axis] = 0.0f;
        SetContentPosition(clamped);
    } else if (!inertia) {
        _velocity = Vector2(0.0f);
    }
    if (!horizontal) _velocity.x = 0;
    if (!vertical) _velocity.y = 0;
    _prevPosition = content->AnchoredPosition();
}

void ScrollRect::LateUpdate() { Step(static_cast<float>(Time().unscaledDeltaTime)); }

}  // namespace engine
