/*
 * Derives a UI node's rect from its parent's rect, its anchors and its size delta, and converts
 * between the stored local position and the anchored one. GetRect recurses up through the parent
 * rects, so a change at one node can shift the anchor points below it. Changes to anchors, pivot
 * or size therefore run inside ChangeRect, which saves anchored positions first and writes them
 * back afterwards. The screen functions meet a ray with the rect's plane and take the hit into
 * local space.
 */
#include "engine/ui/rect_transform.h"

#include <cmath>

#include "engine/scene/game_object.h"

namespace engine {

RectTransform& RectTransform::Of(GameObject& object) {
    if (auto* rect = object.GetComponent<RectTransform>()) return *rect;
    return object.AddComponent<RectTransform>();
}

// Looks at the immediate parent only: a parent without a RectTransform ends the chain.
RectTransform* RectTransform::ParentRect() const {
    const Transform* parent = GetTransform().Parent();
    return parent ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
}

std::vector<RectTransform*> RectTransform::ChildRects() const {
    std::vector<RectTransform*> result;
    for (const Transform* child : GetTransform().Children())
        if (auto* rect = child->GetGameObject().GetComponent<RectTransform>()) result.push_back(rect);
    return result;
}

Rect RectTransform::GetRect() const {
    Vector2 parentSize(0.0f);
    if (const RectTransform* parent = ParentRect()) parentSize = parent->GetRect().Size();
    // With a parent 800 wide, anchors 0.25 and 0.75 and a size delta of -20, the width is 400 - 20
    // = 380, and pivot 0.5 puts x at -190. Without a parent rect the size delta alone is the size.
    const Vector2 size = (_anchorMax - _anchorMin) * parentSize + _sizeDelta;
    return Rect{-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

// The point in the parent's local space from which the anchored position is measured. For a parent
// spanning -400 to 400, anchors 0 and 1 with pivot 0.25 give -400 + 0.25 * 800 = -200.
Vector2 RectTransform::AnchorReference() const {
    const RectTransform* parent = ParentRect();
    if (!parent) return Vector2(0.0f);
    const Rect parentRect = parent->GetRect();
    const Vector2 anchor = _anchorMin + (_anchorMax - _anchorMin) * _pivot;
    return parentRect.Min() + anchor * parentRect.Size();
}

Vector2 RectTransform::AnchoredPosition() const {
    const Vector3& local = GetTransform().LocalPosition();
    return Vector2(local.x, local.y) - AnchorReference();
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    const Vector2 position = AnchorReference() + value;
    const Vector3& local = GetTransform().LocalPosition();
    GetTransform().SetLocalPosition(Vector3(position.x, position.y, local.z));
}

void RectTransform::CollectPins(std::vector<Pinned>& into) {
    // The walk stops at a child without a RectTransform; rects below it have no parent rect to
    // follow, so the change cannot affect them.
    for (RectTransform* child : ChildRects()) {
        into.push_back(Pinned{child, child->AnchoredPosition()});
        child->CollectPins(into);
    }
}

template <class F>
void RectTransform::ChangeRect(F&& change) {
    // Positions are read before the change, since they are computed from the current rects. A
    // child anchored at 1 with position -10 in a parent 100 wide with pivot 0 has local x 90;
    // widening the parent to 200 moves it to 190.
    const Vector2 own = AnchoredPosition();
    std::vector<Pinned> pins;
    CollectPins(pins);
    change();
    SetAnchoredPosition(own);
    for (const auto& pin : pins) pin.rect->SetAnchoredPosition(pin.anchoredPosition);
}

void RectTransform::SetAnchorMin(Vector2 value) {
    ChangeRect([&] { _anchorMin = value; });
}
void RectTransform::SetAnchorMax(Vector2 value) {
    ChangeRect([&] { _anchorMax = value; });
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    ChangeRect([&] {
        _anchorMin = min;
        _anchorMax = max;
    });
}
void RectTransform::SetPivot(Vector2 value) {
    ChangeRect([&] { _pivot = value; });
}
void RectTransform::SetSizeDelta(Vector2 value) {
    ChangeRect([&] { _sizeDelta = value; });
}

void RectTransform::SetOffsetMin(Vector2 value) {
    const Vector2 offsetMax = OffsetMax();
    const Vector2 delta = value - OffsetMin();
    ChangeRect([&] { _sizeDelta -= delta; });
    // ChangeRect kept the anchored position, so the upper edge has moved and is put back here.
    // From offsets -50 and 50 with pivot 0.5, a new minimum of -30 gives size delta 80 and
    // position 50 - 40 = 10.
    SetAnchoredPosition(offsetMax - _sizeDelta * (Vector2(1.0f) - _pivot));
}

void RectTransform::SetOffsetMax(Vector2 value) {
    const Vector2 offsetMin = OffsetMin();
    const Vector2 delta = value - OffsetMax();
    ChangeRect([&] { _sizeDelta += delta; });
    SetAnchoredPosition(offsetMin + _sizeDelta * _pivot);
}

void RectTransform::Stretch() {
    ChangeRect([&] {
        _anchorMin = Vector2(0.0f);
        _anchorMax = Vector2(1.0f);
        _sizeDelta = Vector2(0.0f);
    });
    SetAnchoredPosition(Vector2(0.0f));
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    Vector2 parentSize(0.0f);
    if (const RectTransform* parent = ParentRect()) parentSize = parent->GetRect().Size();
    Vector2 sizeDelta = _sizeDelta;
    // Solves GetRect's size formula for the size delta: 300 wanted across anchors 0 to 0.5 of an
    // 800 parent gives 300 - 400 = -100.
    sizeDelta[i] = size - parentSize[i] * (_anchorMax[i] - _anchorMin[i]);
    SetSizeDelta(sizeDelta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    const float anchor = fromEnd ? 1.0f : 0.0f;
    Vector2 anchorMin = _anchorMin, anchorMax = _anchorMax, sizeDelta = _sizeDelta;
    anchorMin[axis] = anchor;
    anchorMax[axis] = anchor;
    sizeDelta[axis] = size;
    ChangeRect([&] {
        _anchorMin = anchorMin;
        _anchorMax = anchorMax;
        _sizeDelta = sizeDelta;
    });
    Vector2 anchored = AnchoredPosition();
    // Both anchors lie on the edge, so only the pivot's distance from it is left to set. Right
    // edge, inset 10, size 50, pivot 0.5 gives -10 - 25 = -35.
    anchored[axis] = fromEnd ? -inset - size * (1.0f - _pivot[axis]) : inset + size * _pivot[axis];
    SetAnchoredPosition(anchored);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = GetRect();
    return {Vector3(r.x, r.y, 0), Vector3(r.x, r.y + r.height, 0), Vector3(r.x + r.width, r.y + r.height, 0),
            Vector3(r.x + r.width, r.y, 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto corners = GetLocalCorners();
    const Matrix4 toWorld = GetTransform().LocalToWorldMatrix();
    for (auto& c : corners) c = Vector3(toWorld * Vector4(c, 1.0f));
    return corners;
}

bool RectTransform::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                       const UiCamera* camera, Vector3& worldPoint) {
    Vector3 origin, direction;
    if (camera) {
        origin = camera->camera.ScreenToWorld(Vector3(screenPoint, 1.0f), camera->targetSize);
        const Vector3 far = camera->camera.ScreenToWorld(Vector3(screenPoint, 2.0f), camera->targetSize);
        direction = far - origin;
    } else {
        origin = Vector3(screenPoint, -1.0f);
        direction = Vector3(0, 0, 1);
    }
    const Vector3 planePoint = rect.GetTransform().Position();
    const Vector3 normal = rect.GetTransform().Forward();
    const float denom = glm::dot(normal, direction);
    // Leaves before the division, with worldPoint unwritten.
    if (std::abs(denom) < 1e-8f) return false;
    // The direction needs no unit length, because t counts multiples of it.
    const float t = glm::dot(planePoint - origin, normal) / denom;
    worldPoint = origin + direction * t;
    return true;
}

bool RectTransform::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                       const UiCamera* camera, Vector2& localPoint) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    const Vector3 local = rect.GetTransform().InverseTransformPoint(world);
    localPoint = Vector2(local.x, local.y);
    return true;
}

bool RectTransform::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                 const UiCamera* camera) {
    Vector2 local;
    // The conversion has to come first: when it fails, local holds no result to test.
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) && rect.GetRect().Contains(local);
}

Vector2 RectTransform::WorldToScreenPoint(const UiCamera* camera, const Vector3& worldPoint) {
    if (!camera) return Vector2(worldPoint.x, worldPoint.y);
    const Vector3 screen = camera->camera.WorldToScreen(worldPoint, camera->targetSize);
    return Vector2(screen.x, screen.y);
}

}  // namespace engine
