/*
 * Copies six placement values out of a RectTransform and writes them back, so that a placement can
 * be kept apart from its widget and applied later to the same or another one. No reference to the
 * target is kept. A field added here has to be added to both PlaceRect and TakeRect.
 */
#pragma once

#include "engine/base/math.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"

namespace game {

// Where a widget's rectangle sits: what a look or a state snapshot keeps of a RectTransform.
struct RectPlacement {
    // Without a TakeRect, these defaults apply: anchors and pivot at 0.5, positions at zero and a
    // size delta of 100 by 100.
    engine::Vector3 LocalPosition{0.0f};
    engine::Vector2 AnchorMin{0.5f};
    engine::Vector2 AnchorMax{0.5f};
    engine::Vector2 AnchoredPosition{0.0f};
    engine::Vector2 SizeDelta{100.0f};
    engine::Vector2 Pivot{0.5f};

    void PlaceRect(engine::RectTransform& target) const {
        target.GetTransform().SetLocalPosition(LocalPosition);
        target.SetAnchorMin(AnchorMin);
        target.SetAnchorMax(AnchorMax);
        target.SetAnchoredPosition(AnchoredPosition);
        target.SetSizeDelta(SizeDelta);
        target.SetPivot(Pivot);
    }
    void TakeRect(const engine::RectTransform& target) {
        LocalPosition = target.GetTransform().LocalPosition();
        AnchorMin = target.AnchorMin();
        AnchorMax = target.AnchorMax();
        AnchoredPosition = target.AnchoredPosition();
        SizeDelta = target.SizeDelta();
        Pivot = target.Pivot();
    }
};

}  // namespace game
