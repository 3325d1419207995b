#pragma once

#include <array>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/camera_data.h"
#include "engine/scene/component.h"

namespace engine {

class GameObject;

// An axis-aligned rectangle by its minimum corner and size, in some node's local space.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Size() const { return {width, height}; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges inside, as hit tests want them.
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

// The screen camera of a canvas: its matrices and the size of the target it draws into. None for an
// overlay canvas, whose world space is the screen's pixel space.
struct UiCamera {
    CameraData camera;
    Vector2Int targetSize{0, 0};
};

// The 2D layout of a UI node on top of its scene transform: anchors in the parent's rect, a pivot, and a
// size relative to the anchors. As with the scene transform, the local position is what is stored; the
// anchored position is read from it, so code that moves a node through its Transform stays consistent.
// A change of this node's rect keeps the anchored positions of its descendants.
class RectTransform : public Component {
public:
    enum class Edge { Left, Right, Top, Bottom };
    enum class Axis { Horizontal, Vertical };

    // The node's RectTransform, added when it has none.
    static RectTransform& Of(GameObject& object);

    Vector2 AnchorMin() const { return _anchorMin; }
    Vector2 AnchorMax() const { return _anchorMax; }
    Vector2 Pivot() const { return _pivot; }
    Vector2 SizeDelta() const { return _sizeDelta; }
    Vector2 AnchoredPosition() const;
    Vector2 OffsetMin() const { return AnchoredPosition() - _sizeDelta * _pivot; }
    Vector2 OffsetMax() const { return AnchoredPosition() + _sizeDelta * (Vector2(1.0f) - _pivot); }

    void SetAnchorMin(Vector2 value);
    void SetAnchorMax(Vector2 value);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 value);
    void SetSizeDelta(Vector2 value);
    void SetAnchoredPosition(Vector2 value);
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);
    // Anchors and offsets that make the node fill its parent.
    void Stretch();

    // The rect in this node's local space (the pivot at the origin).
    Rect GetRect() const;
    Vector2 Size() const { return GetRect().Size(); }
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Lower left, upper left, upper right, lower right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;

    RectTransform* ParentRect() const;
    std::vector<RectTransform*> ChildRects() const;

    // Screen conversions. The camera is null for an overlay canvas; the screen point is in pixels from
    // the bottom left. False when the screen ray runs parallel to the rect's plane.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   const UiCamera* camera, Vector3& worldPoint);
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   const UiCamera* camera, Vector2& localPoint);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const UiCamera* camera);
    static Vector2 WorldToScreenPoint(const UiCamera* camera, const Vector3& worldPoint);

private:
    struct Pinned {
        RectTransform* rect;
        Vector2 anchoredPosition;
    };
    // Runs a change of this node's rect, keeping its own and its descendants' anchored positions.
    template <class F>
    void ChangeRect(F&& change);
    void CollectPins(std::vector<Pinned>& into);
    Vector2 AnchorReference() const;

    Vector2 _anchorMin{0.5f};
    Vector2 _anchorMax{0.5f};
    Vector2 _pivot{0.5f};
    Vector2 _sizeDelta{100.0f};
};

}  // namespace engine
