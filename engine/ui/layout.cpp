/*
 * Sizes and places UI children on request. ForceRebuildLayoutImmediate works through a subtree
 * from the leaves up; at a node with an enabled group, a ContentSizeFitter may first resize the
 * node to the group's preferred size, and then the group arranges its children. Preferred sizes
 * are found recursively, as a child may itself hold a group. Axes are passed as indices, 0 for
 * horizontal and 1 for vertical, so that rows and columns share one implementation.
 */
#include "engine/ui/layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

// Arranging and measuring both take their children from here, so they agree on who takes part.
// Children left out keep the rect they have.
std::vector<RectTransform*> LayoutChildren(const Component& group) {
    std::vector<RectTransform*> result;
    for (const Transform* child : group.GetTransform().Children()) {
        GameObject& object = child->GetGameObject();
        if (!object.ActiveSelf() || object.IsDestroyPending()) continue;
        const auto* element = object.GetComponent<LayoutElement>();
        if (element && element->Enabled() && element->ignoreLayout) continue;
        result.push_back(&RectTransform::Of(object));
    }
    return result;
}

float FlexibleOf(RectTransform& child, int axis) {
    const auto* element = child.GetGameObject().GetComponent<LayoutElement>();
    if (!element || !element->Enabled()) return 0.0f;
    // A negative value means unset and counts as no flexibility.
    return std::max(0.0f, axis == 0 ? element->flexibleWidth : element->flexibleHeight);
}

// How far along the free space alignment puts content: 0 at the start, 0.5 centred, 1 at the end.
float AlignmentOf(TextAnchor anchor, int axis) {
    // Relies on TextAnchor being declared row by row, three to a row: MiddleRight is 5, so 5 % 3 =
    // 2 gives 1 across and 5 / 3 = 1 gives 0.5 down.
    const int index = static_cast<int>(anchor);
    if (axis == 0) return (index % 3) * 0.5f;
    return (index / 3) * 0.5f;  // from the top
}

}  // namespace

// The first source that has an answer wins: the layout element, then a group on the child, then a
// label, then the current rect. Negative element values mean unset. A preferred 50 with a minimum
// of 80 gives 80, and a minimum alone is used as the size without asking the group or label.
float LayoutRebuilder::PreferredSize(RectTransform& child, int axis) {
    GameObject& object = child.GetGameObject();
    if (const auto* element = object.GetComponent<LayoutElement>(); element && element->Enabled()) {
        const float preferred = axis == 0 ? element->preferredWidth : element->preferredHeight;
        const float minimum = axis == 0 ? element->minWidth : element->minHeight;
        if (preferred >= 0) return std::max(preferred, minimum);
        if (minimum >= 0) return minimum;
    }
    if (const auto* group = object.GetComponent<LayoutGroup>(); group && group->Enabled())
        return group->PreferredSize()[axis];
    if (const auto* label = object.GetComponent<Label>(); label && label->Enabled())
        return axis == 0 ? label->PreferredWidth() : label->PreferredHeight();
    return child.GetRect().Size()[axis];
}

// Works in three steps: take each child's size along the main axis, share out the free space by
// flexible weight, then place the children one after another from the left or top.
void HorizontalOrVerticalLayoutGroup::Arrange() {
    RectTransform& self = RectTransform::Of(GetGameObject());
    auto children = LayoutChildren(*this);
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    // The main axis is the one the children follow each other on; the cross axis is the other.
    const int main = _vertical ? 1 : 0, cross = 1 - main;
    const Vector2 size = self.GetRect().Size();
    const float innerMain = main == 0 ? size.x - padding.left - padding.right : size.y - padding.top - padding.bottom;
    const float innerCross = cross == 0 ? size.x - padding.left - padding.right : size.y - padding.top - padding.bottom;
    const bool controlMain = main == 0 ? childControlWidth : childControlHeight;
    const bool controlCross = cross == 0 ? childControlWidth : childControlHeight;
    const bool expandMain = main == 0 ? childForceExpandWidth : childForceExpandHeight;
    const bool expandCross = cross == 0 ? childForceExpandWidth : childForceExpandHeight;

    std::vector<float> mainSizes;
    float total = 0, flexible = 0;
    for (auto* child : children) {
        const float s = controlMain ? LayoutRebuilder::PreferredSize(*child, main) : child->GetRect().Size()[main];
        mainSizes.push_back(s);
        total += s;
        // Force expand gives each child a weight of at least 1, so children without a flexible
        // size grow too.
        flexible += expandMain ? std::max(1.0f, FlexibleOf(*child, main)) : FlexibleOf(*child, main);
    }
    // The floor of 1 keeps the unsigned subtraction from wrapping round when there are no
    // children.
    total += spacing * static_cast<float>(std::max<std::size_t>(children.size(), 1) - 1);
    // Children that overflow leave 0 to share; they are not shrunk to fit.
    const float free = std::max(0.0f, innerMain - total);
    if (controlMain && flexible > 0) {
        for (std::size_t i = 0; i < children.size(); ++i) {
            const float share = expandMain ? std::max(1.0f, FlexibleOf(*children[i], main)) : FlexibleOf(*children[i], main);
            // For an inner size of 310, children of 50 and 100, spacing 10 and weights 1 and 2,
            // 150 is free: the children grow to 100 and 200, which with the spacing fill 310
            // exactly.
            mainSizes[i] += free * share / flexible;
        }
        total = innerMain;
    }
    const float startPad = main == 0 ? padding.left : padding.top;
    // Alignment matters only when no child has taken up the free space: 200 of content centred in
    // 300 starts 50 after the padding.
    float cursor = startPad + (controlMain && flexible > 0 ? 0.0f : (innerMain - total) * AlignmentOf(childAlignment, main));
    // Content too long for the group starts at the padding whatever the alignment, so it runs over
    // at the far end only.
    if (innerMain - total < 0) cursor = startPad;
    for (std::size_t i = 0; i < children.size(); ++i) {
        RectTransform* child = children[i];
        // A child whose cross size is not controlled keeps its own; otherwise it fills the group
        // or takes its preferred size.
        const float crossSize = !controlCross ? child->GetRect().Size()[cross]
                                : expandCross ? innerCross
                                              : LayoutRebuilder::PreferredSize(*child, cross);
        const float crossStart = (cross == 0 ? padding.left : padding.top) +
                                 (innerCross - crossSize) * AlignmentOf(childAlignment, cross);
        if (main == 0) {
            child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, cursor, mainSizes[i]);
            child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, crossStart, crossSize);
        } else {
            child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, cursor, mainSizes[i]);
            child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, crossStart, crossSize);
        }
        cursor += mainSizes[i] + spacing;
    }
}

// Sizes add up along the main axis, while the largest child decides the cross axis; spacing goes
// between children and padding round the whole.
Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
    const auto children = LayoutChildren(*this);
    const int main = _vertical ? 1 : 0, cross = 1 - main;
    float mainTotal = 0, crossMax = 0;
    for (auto* child : children) {
        mainTotal += LayoutRebuilder::PreferredSize(*child, main);
        crossMax = std::max(crossMax, LayoutRebuilder::PreferredSize(*child, cross));
    }
    mainTotal += spacing * static_cast<float>(std::max<std::size_t>(children.size(), 1) - 1);
    Vector2 result;
    result[main] = mainTotal;
    result[cross] = crossMax;
    return result + Vector2(padding.left + padding.right, padding.top + padding.bottom);
}

// At least 1 in every case, because callers divide by the result.
int GridLayoutGroup::Columns(int count) const {
    if (constraint == Constraint::FixedColumnCount) return std::max(1, constraintCount);
    if (constraint == Constraint::FixedRowCount)
        return std::max(1, (count + std::max(1, constraintCount) - 1) / std::max(1, constraintCount));
    const float width = RectTransform::Of(GetGameObject()).GetRect().width - padding.left - padding.right;
    // n columns have n - 1 gaps, so one spacing is added to the width before dividing: width 320
    // with cells of 100 and spacing 10 gives 330 / 110 = 3.
    return std::max(1, static_cast<int>(std::floor((width + spacing.x) / (cellSize.x + spacing.x))));
}

void GridLayoutGroup::Arrange() {
    const auto children = LayoutChildren(*this);
    const int columns = Columns(static_cast<int>(children.size()));
    for (std::size_t i = 0; i < children.size(); ++i) {
        // With 3 columns, child 5 lands in column 2 of row 1, both counted from 0.
        const int column = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        children[i]->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left,
                                                   padding.left + column * (cellSize.x + spacing.x), cellSize.x);
        children[i]->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top,
                                                   padding.top + row * (cellSize.y + spacing.y), cellSize.y);
    }
}

Vector2 GridLayoutGroup::PreferredSize() const {
    const int count = static_cast<int>(LayoutChildren(*this).size());
    // Rows follow the columns that fit the current width; a free grid would like to be square.
    const int columns = Columns(count);
    // Ten children in a flexible grid ask for the width of ceil(3.16) = 4 columns. With a
    // constraint, columns that would stay empty are not counted.
    const int preferredColumns = constraint == Constraint::Flexible
                                     ? static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))))
                                     : std::min(columns, count);
    // Rounds up so that a partly filled last row counts: 10 children in 4 columns take 3 rows.
    const int rows = count == 0 ? 0 : (count + columns - 1) / columns;
    return Vector2(
        padding.left + padding.right + preferredColumns * cellSize.x + std::max(0, preferredColumns - 1) * spacing.x,
        padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y);
}

// An inactive child is skipped with its whole subtree, but the active state of the root itself is
// not checked.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    for (RectTransform* child : root.ChildRects())
        if (child->GetGameObject().ActiveSelf()) ForceRebuildLayoutImmediate(*child);
    auto* group = root.GetGameObject().GetComponent<LayoutGroup>();
    // A fitter has no effect on a node without an enabled group, since the group supplies the
    // size.
    if (!group || !group->Enabled()) return;
    // Fitting comes before Arrange, which reads the node's rect to work out free space, alignment
    // and grid columns.
    if (const auto* fitter = root.GetGameObject().GetComponent<ContentSizeFitter>(); fitter && fitter->Enabled()) {
        const Vector2 preferred = group->PreferredSize();
        if (fitter->fitHorizontal) root.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, preferred.x);
        if (fitter->fitVertical) root.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, preferred.y);
    }
    group->Arrange();
}

}  // namespace engine
