/*
 * Builds small UI trees in a harness, runs a layout pass or feeds touches and typed text frame by
 * frame, and checks the resulting rectangles, scroll offsets and strings. The layout tests force a
 * rebuild and read the sizes and corners right after it, without a frame. The scroll and input
 * tests queue input first and then run a frame, because the controls act on it during the frame.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_rect.h"
#include "ui_harness.h"

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

// Corner 1 is the top left. World y grows upwards, so a row further down the screen has a smaller
// y.
Vector2 TopLeft(RectTransform& rect) { return Vector2(rect.GetWorldCorners()[1]); }

TEST(Layout, AVerticalGroupStacksItsActiveChildrenFromTheTop) {
    UiHarness ui;
    GameObject& list = ui.Node("List", {640, 360}, {300, 400});  // top left at (490, 560)
    auto& group = list.AddComponent<engine::VerticalLayoutGroup>();
    // In the order left, right, top, bottom: the 10s narrow the rows and the 20 lowers the first
    // one.
    group.padding = {10, 10, 20, 0};
    group.spacing = 5;
    group.childControlWidth = true;
    group.childForceExpandWidth = true;
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 3; ++i) rows.push_back(&RectTransform::Of(ui.Node("Row" + std::to_string(i), {0, 0}, {50, 40 + 10.0f * i}, &list)));
    // This child and the next are 500 tall, so counting either of them would show at once in the
    // preferred height.
    ui.Node("Gone", {0, 0}, {50, 500}, &list).SetActive(false);
    ui.Node("Free", {0, 0}, {50, 500}, &list).AddComponent<engine::LayoutElement>().ignoreLayout = true;

    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform::Of(list));
    // The x is 490 + 10. The tops go 560 - 20 = 540, then 540 - 40 - 5 = 495, then 495 - 50 - 5 =
    // 440.
    EXPECT_EQ(TopLeft(*rows[0]), Vector2(500, 540));
    EXPECT_EQ(TopLeft(*rows[1]), Vector2(500, 495));
    EXPECT_EQ(TopLeft(*rows[2]), Vector2(500, 440));
    // The width is controlled and becomes 300 - 10 - 10 = 280; the height is not, so the row keeps
    // its own 60.
    EXPECT_EQ(rows[2]->Size(), Vector2(280, 60));
    // Controlled widths make the rows as wide as the group, which is then what they prefer.
    EXPECT_EQ(group.PreferredSize(), Vector2(300, 20 + 40 + 50 + 60 + 10));
}

TEST(Layout, AGridFillsRowsAndAFitterSizesTheContent) {
    UiHarness ui;
    GameObject& content = ui.Node("Content", {640, 360}, {230, 10});
    auto& grid = content.AddComponent<engine::GridLayoutGroup>();
    grid.cellSize = {100, 50};
    grid.spacing = {10, 10};
    // With its default settings the fitter replaces the starting height of 10 by the height the
    // grid asks for.
    content.AddComponent<engine::ContentSizeFitter>();
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(&RectTransform::Of(ui.Node("Cell" + std::to_string(i), {0, 0}, {1, 1}, &content)));
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform::Of(content));
    // Two columns fit in 230; three rows of 50 with two gaps of 10.
    EXPECT_FLOAT_EQ(RectTransform::Of(content).Size().y, 170.0f);
    // Offsets are taken from the content's own corner, so they hold wherever the resize has put
    // it.
    const Vector2 origin = TopLeft(RectTransform::Of(content));
    // Cells fill a row before starting the next. Cell 1 is one step of 100 + 10 to the right; cell
    // 4 is in row 4 / 2 = 2, column 0, so two steps of 50 + 10 down.
    EXPECT_EQ(TopLeft(*cells[1]) - origin, Vector2(110, 0));
    EXPECT_EQ(TopLeft(*cells[4]) - origin, Vector2(0, -120));
    EXPECT_EQ(cells[3]->Size(), Vector2(100, 50));
}

TEST(Layout, LabelsTakeTheHeightTheirTextNeeds) {
    UiHarness ui;
    GameObject& column = ui.Node("Column", {640, 360}, {200, 600});
    auto& group = column.AddComponent<engine::VerticalLayoutGroup>();
    group.childControlHeight = true;
    auto& one = ui.Node("One", {0, 0}, {200, 10}, &column).AddComponent<engine::Label>();
    auto& two = ui.Node("Two", {0, 0}, {200, 10}, &column).AddComponent<engine::Label>();
    one.SetText("one line");
    two.SetText("two\nlines");
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform::Of(column));
    // Both labels start 10 high, so the ratio of two can only come from their text.
    EXPECT_FLOAT_EQ(two.Rect().Size().y, 2 * one.Rect().Size().y);
    EXPECT_FLOAT_EQ(one.Rect().Size().y, one.PreferredHeight());
    // No spacing or padding is set, so the second label begins exactly where the first one ends.
    EXPECT_FLOAT_EQ(TopLeft(two.Rect()).y, TopLeft(one.Rect()).y - one.PreferredHeight());
}

// A 200x300 viewport with a 200x1000 content list anchored to its top.
struct ScrollView : UiHarness {
    ScrollView() {
        GameObject& view = Node("Scroll", {640, 360}, {200, 300});  // top at y 510
        view.AddComponent<engine::HitArea>();
        scroll = &view.AddComponent<engine::ScrollRect>();
        GameObject& contentObject = world.CreateGameObject("Content", &view.GetTransform());
        content = &RectTransform::Of(contentObject);
        // The anchors span the top edge of the view, so a size delta of 0 in x gives the view's
        // width of 200. With the pivot on the top edge too, the anchored y is the distance
        // scrolled: 0 at the top, 1000 - 300 = 700 at the bottom.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 1000});
        content->SetAnchoredPosition({0, 0});
        scroll->content = content;
    }
    engine::ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST(ScrollRectTest, ADragScrollsAndTheContentGlidesWithDecayingVelocity) {
    ScrollView ui;
    ui.input.TouchDown(0, {640, 300});
    // The press gets a frame of its own before the finger moves, so the drag has a starting point:
    // five moves of 20 then make 100.
    ui.Frame();
    for (int i = 1; i <= 5; ++i) {
        ui.input.TouchMove(0, {640, 300 + 20.0f * i});
        ui.Frame();
    }
    EXPECT_FLOAT_EQ(ui.content->AnchoredPosition().y, 100.0f);  // under the finger since the press
    // The finger lifts where it last was, so the release adds no movement and the speed read below
    // is what the drag left.
    ui.input.TouchUp(0, {640, 400});
    ui.Frame();
    const float releaseSpeed = ui.scroll->Velocity().y;
    EXPECT_GT(releaseSpeed, 0.0f);
    float lastY = ui.content->AnchoredPosition().y;
    float lastSpeed = releaseSpeed;
    for (int i = 0; i < 10; ++i) {
        ui.Frame();
        // Both comparisons are strict, so the glide must still be going after ten frames and may
        // not have reached the end at 700.
        EXPECT_GT(ui.content->AnchoredPosition().y, lastY);
        EXPECT_LT(ui.scroll->Velocity().y, lastSpeed);
        lastY = ui.content->AnchoredPosition().y;
        lastSpeed = ui.scroll->Velocity().y;
    }
    EXPECT_FLOAT_EQ(ui.content->AnchoredPosition().x, 0.0f);  // vertical only
}

TEST(ScrollRectTest, TheContentStaysInsideTheViewport) {
    ScrollView ui;
    ui.Drag({640, 300}, {640, 250}, 2);  // pulling the top down: already at the top
    EXPECT_FLOAT_EQ(ui.content->AnchoredPosition().y, 0.0f);
    // Normalized y runs from 1 at the top to 0 at the bottom, against the direction of the
    // anchored y.
    EXPECT_FLOAT_EQ(ui.scroll->NormalizedPosition().y, 1.0f);
    ui.scroll->SetNormalizedPosition({0, 0});
    EXPECT_FLOAT_EQ(ui.content->AnchoredPosition().y, 700.0f);
    // This speed pushes past the end the content already rests on. It must be dropped there, not
    // kept while the position is held.
    ui.scroll->SetVelocity({0, 5000});
    ui.Frames(30);
    EXPECT_FLOAT_EQ(ui.content->AnchoredPosition().y, 700.0f);
    EXPECT_EQ(ui.scroll->Velocity(), Vector2(0, 0));
}

TEST(InputFieldTest, TypedTextGoesToTheSelectedFieldAndEnterSubmits) {
    UiHarness ui;
    GameObject& object = ui.Node("Code", {300, 300}, {200, 60});
    object.AddComponent<engine::Image>();
    auto& field = object.AddComponent<engine::InputField>();
    auto& label = ui.Node("Text", {300, 300}, {200, 60}, &object).AddComponent<engine::Label>();
    field.SetTextComponent(&label);
    field.SetContentType(engine::InputField::ContentType::IntegerNumber);
    field.SetCharacterLimit(4);
    std::vector<std::string> submitted;
    field.OnSubmit.Subscribe([&](const std::string& t) { submitted.push_back(t); });

    // Text typed while no field is selected is lost, not saved up: the first submission below has
    // no 12 in front.
    ui.input.TypeText("12");
    ui.Frame();
    EXPECT_EQ(field.Text(), "");  // not selected yet
    ui.Tap({300, 300});
    // The integer type refuses the x, which leaves 4821, exactly the limit of four; the line break
    // submits it.
    ui.input.TypeText("48x21\n");
    ui.Frame();
    EXPECT_EQ(submitted, (std::vector<std::string>{"4821"}));
    EXPECT_EQ(label.Text(), "4821");
    // The field stays selected and keeps its text after submitting. The 9 is refused because the
    // field is full, two backspaces leave 48, and the 3 makes 483. Had the 9 been taken, the
    // result would be 4823.
    ui.input.TypeText("9\b\b3\n");
    ui.Frame();
    EXPECT_EQ(submitted.back(), "483");
    field.Clear();
    EXPECT_EQ(field.Text(), "");
    // Clearing does not deselect the field, so typing works without another tap.
    ui.input.TypeText("-1-2");
    ui.Frame();
    EXPECT_EQ(field.Text(), "-12");  // a sign only in front
}

}  // namespace
