#pragma once

#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/ui/event_handlers.h"

namespace engine {

class RectTransform;

// Scrolls a content rect inside a viewport by dragging, and keeps it gliding after release with a
// velocity that decays by DecelerationRate per second. The content is kept inside the viewport.
// Views whose cells handle drags themselves forward those drags here (the public handlers).
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    RectTransform* content = nullptr;   // non-owning: a descendant of the scroll view
    RectTransform* viewport = nullptr;  // non-owning; the scroll view's own rect when null
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;
    // The drag multiplies screen pixels by this to get content units (the canvas's inverse scale).
    float scrollSensitivity = 1.0f;

    Vector2 Velocity() const { return _velocity; }
    void SetVelocity(Vector2 velocity) { _velocity = velocity; }
    bool IsDragging() const { return _dragging; }
    // 0 at the bottom (left), 1 at the top (right).
    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    void StopMovement() { _velocity = Vector2(0.0f); }
    // Raised with the normalised position whenever the content moves.
    Event<Vector2> OnValueChanged;

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

    // One step of inertia and of the velocity estimate; LateUpdate runs it with the frame time.
    void Step(float deltaTime);

protected:
    void LateUpdate() override;

private:
    RectTransform& Viewport() const;
    void SetContentPosition(Vector2 position);
    // The content's rect in the viewport's space (the content is a child of the viewport).
    void ContentBounds(Vector2 anchoredPosition, Vector2& min, Vector2& max) const;
    Vector2 Clamp(Vector2 position) const;

    Vector2 _velocity{0.0f};
    Vector2 _pointerStart{0.0f};
    Vector2 _contentStart{0.0f};
    Vector2 _prevPosition{0.0f};
    bool _dragging = false;
};

}  // namespace engine
