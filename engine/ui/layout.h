#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace engine {

class RectTransform;

// A child's wishes in a layout group. Without one, a child's preferred size is its current size.
class LayoutElement : public Component {
public:
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
    bool ignoreLayout = false;
};

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// Places the active children of its node. Layout is not continuous: call LayoutRebuilder after a
// change, as the views do after filling a list.
class LayoutGroup : public Component {
public:
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Children sized and positioned; then the group's preferred size is known.
    virtual void Arrange() = 0;
    virtual Vector2 PreferredSize() const = 0;
};

// Lays children in a row (horizontal) or a column (vertical).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false, childControlHeight = false;
    bool childForceExpandWidth = false, childForceExpandHeight = false;
    bool reverseArrangement = false;

    void Arrange() override;
    Vector2 PreferredSize() const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : _vertical(vertical) {}

private:
    bool _vertical;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// Cells of one size, filled row by row from the top left.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing{0.0f};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void Arrange() override;
    Vector2 PreferredSize() const override;

private:
    int Columns(int count) const;
};

// Sizes its node to the preferred size of the layout group on it, per axis.
class ContentSizeFitter : public Component {
public:
    bool fitHorizontal = false;
    bool fitVertical = true;
};

class LayoutRebuilder {
public:
    // Lays out the subtree now: children first, so that each group sees its children's final sizes.
    static void ForceRebuildLayoutImmediate(RectTransform& root);
    // A child's preferred size along an axis (0 horizontal, 1 vertical).
    static float PreferredSize(RectTransform& child, int axis);
};

}  // namespace engine
