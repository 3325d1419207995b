/*
 * Turns graphics into draw items: BaseItem fills in the world corners, tint and material, then the
 * Populate of Image or RawImage adds its own fields and appends one item.
 */
#include "engine/ui/graphic.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"

namespace engine {

Canvas* Graphic::GetCanvas() const { return GetGameObject().GetComponentInParent<Canvas>(); }

// Tests the rect alone. Alpha plays no part, so a fully transparent graphic still counts as hit,
// and the raycast target flag is left to the caller.
bool Graphic::Raycast(Vector2 screenPoint, const UiCamera* camera) const {
    return RectTransform::RectangleContainsScreenPoint(Rect(), screenPoint, camera);
}

DrawItem Graphic::BaseItem(DrawItem::Kind kind, float inheritedAlpha) const {
    DrawItem item;
    item.kind = kind;
    item.corners = Rect().GetWorldCorners();
    item.color = _color;
    // The three alphas multiply: 0.5 for the colour, 0.5 for the renderer and 0.8 inherited give
    // 0.2. Only the item's copy changes.
    item.color.a *= _rendererAlpha * inheritedAlpha;
    item.material = _material;
    return item;
}

void Image::SetFillAmount(float amount) { _fillAmount = std::clamp(amount, 0.0f, 1.0f); }

void Image::SetNativeSize() {
    if (!_sprite) return;
    Rect().SetSizeDelta(_sprite->size);
    // With stretched anchors the size delta is relative; make the rect itself the sprite's size.
    Rect().SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, _sprite->size.x);
    Rect().SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, _sprite->size.y);
}

void Image::Populate(std::vector<DrawItem>& items, float inheritedAlpha) const {
    DrawItem item = BaseItem(DrawItem::Kind::Quad, inheritedAlpha);
    // The item carries the sprite's name; without a sprite the name is empty and the quad is still
    // appended.
    item.sprite = _sprite ? _sprite->name : std::string();
    item.imageType = _type;
    item.fillMethod = _fillMethod;
    item.fillOrigin = _fillOrigin;
    item.fillAmount = _fillAmount;
    item.fillCenter = _fillCenter;
    item.preserveAspect = _preserveAspect;
    items.push_back(std::move(item));
}

void RawImage::Populate(std::vector<DrawItem>& items, float inheritedAlpha) const {
    DrawItem item = BaseItem(DrawItem::Kind::Quad, inheritedAlpha);
    item.texture = _texture;
    item.uvMin = _uvRect.Min();
    item.uvMax = _uvRect.Max();
    items.push_back(std::move(item));
}

}  // namespace engine
