/*
 * Checks how anchors, pivot, size delta and anchored position give a rect, how screen points are
 * converted into it, and how a canvas scales to its screen. The layout tests use a bare parent and
 * child in a world, with expected numbers worked out from a parent spanning -200..200 by
 * -100..100. The conversion and scaling tests build a UiHarness instead, because they need a
 * canvas. World corners are indexed from the lower left clockwise: lower left, upper left, upper
 * right, lower right.
 */
#include <gtest/gtest.h>

#include "engine/render/camera_data.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "ui_harness.h"

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

// Compares both axes to within 0.001, since the values come out of float transforms. It uses
// EXPECT, so a mismatch is reported with its label and the remaining checks still run.
void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// A 400x200 parent with its pivot in the middle, at the world origin.
struct Parented : ::testing::Test {
    // The child is created under the parent's transform, because its anchors are fractions of the
    // parent's rect. The fixture is built anew for each test, so a test may resize either rect
    // freely.
    Parented() {
        parent = &RectTransform::Of(world.CreateGameObject("Parent"));
        parent->SetSizeDelta({400, 200});
        child = &RectTransform::Of(world.CreateGameObject("Child", &parent->GetTransform()));
    }
    // Owns both objects; the two pointers below only refer into it.
    engine::World world;
    RectTransform* parent = nullptr;
    RectTransform* child = nullptr;
};

TEST_F(Parented, AnchorsPivotAndSizeGiveTheRectAndItsCorners) {
    // The first five vectors are set on the child, the last four are expected back. The offsets
    // run from the lower left and upper right anchor points to the matching corners of the rect.
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
        Vector2 size, worldLowerLeft, offsetMin, offsetMax;
    };
    // Take "top left corner": the anchor point is (-200, 100), and the anchored position (10, -20)
    // puts the pivot at (-190, 80). The pivot is the rect's own top left, so the lower left is 50
    // further down at (-190, 30). Less the anchor point that is an offset min of (10, -70), and
    // the upper right (-90, 80) gives an offset max of (110, -20). In "stretched" the size delta
    // is added to the anchor span: 400 - 20 by 200 - 40.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {10, 20}, {100, 50}, {-40, -5}, {-40, -5}, {60, 45}},
        {"top left corner", {0, 1}, {0, 1}, {0, 1}, {100, 50}, {10, -20}, {100, 50}, {-190, 30}, {10, -70}, {110, -20}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}, {380, 160}, {-190, -80}, {10, 20}, {-10, -20}},
        {"stretched across", {0, 0.5f}, {1, 0.5f}, {0.5f, 0}, {0, 30}, {0, 5}, {400, 30}, {-200, 5}, {0, 5}, {0, 35}},
    };
    for (const auto& c : cases) {
        // One child serves all the cases, so each pass sets all of its inputs and nothing is left
        // over from the case before.
        child->SetAnchors(c.anchorMin, c.anchorMax);
        child->SetPivot(c.pivot);
        child->SetSizeDelta(c.sizeDelta);
        child->SetAnchoredPosition(c.anchored);
        ExpectNear(child->Size(), c.size, c.name);
        const auto corners = child->GetWorldCorners();
        ExpectNear(Vector2(corners[0]), c.worldLowerLeft, c.name);
        ExpectNear(Vector2(corners[2]), c.worldLowerLeft + c.size, c.name);
        ExpectNear(Vector2(corners[1]), c.worldLowerLeft + Vector2(0, c.size.y), c.name);
        ExpectNear(child->OffsetMin(), c.offsetMin, c.name);
        ExpectNear(child->OffsetMax(), c.offsetMax, c.name);
    }
}

TEST_F(Parented, OffsetsMoveOneEdgeOnly) {
    child->SetAnchors({0, 0}, {1, 1});
    child->SetSizeDelta({0, 0});
    // With the rect filling the parent, the lower left moves from (-200, -100) to (-190, -80).
    // Setting the other offset afterwards takes the upper right from (200, 100) to (170, 60) and
    // must leave this corner where it is.
    child->SetOffsetMin({10, 20});
    child->SetOffsetMax({-30, -40});
    const auto corners = child->GetWorldCorners();
    ExpectNear(Vector2(corners[0]), {-190, -80}, "lower left");
    ExpectNear(Vector2(corners[2]), {170, 60}, "upper right");
    ExpectNear(child->OffsetMin(), {10, 20}, "offset min");
}

TEST_F(Parented, AParentResizeKeepsTheChildsAnchoredPosition) {
    // Anchors and pivot are both at the top right, so the anchored position is the distance
    // between the two top right corners.
    child->SetAnchors({1, 1}, {1, 1});
    child->SetPivot({1, 1});
    child->SetSizeDelta({50, 50});
    child->SetAnchoredPosition({-10, -10});
    parent->SetSizeDelta({800, 600});
    ExpectNear(child->AnchoredPosition(), {-10, -10}, "anchored");
    // The enlarged parent's top right is (400, 300), and 10 less on each axis gives (390, 290).
    ExpectNear(Vector2(child->GetWorldCorners()[2]), {390, 290}, "still 10 px inside the top right");
}

TEST_F(Parented, MovingTheTransformMovesTheAnchoredPosition) {
    child->GetTransform().SetLocalPosition({25, -5, 0});
    // The anchors are still at their default in the centre, where the parent's pivot also lies, so
    // local and anchored position are the same.
    ExpectNear(child->AnchoredPosition(), {25, -5}, "centre anchors");
    child->SetAnchors({0, 0}, {0, 0});
    ExpectNear(child->AnchoredPosition(), {25, -5}, "anchors changed, anchored position kept");
    // Keeping the anchored position means the transform has to move: the anchor point is now at x
    // = -200, and 25 to the right of it is -175.
    EXPECT_NEAR(child->GetTransform().LocalPosition().x, -175.0f, 1e-3f);
}

TEST_F(Parented, InsetFromAParentEdge) {
    child->SetPivot({0.5f, 0.5f});
    // Each call places one axis and must leave the other alone. From the top, 100 - 20 = 80 down
    // to 80 - 60 = 20; from the left, -200 + 30 = -170 across to -170 + 100 = -70.
    child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 20, 60);
    child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 30, 100);
    const auto corners = child->GetWorldCorners();
    ExpectNear(Vector2(corners[1]), {-170, 80}, "upper left");
    ExpectNear(Vector2(corners[3]), {-70, 20}, "lower right");
}

TEST(ScreenConversion, OverlayScreenPointsMapIntoARotatedScaledRect) {
    UiHarness ui;
    GameObject& node = ui.Node("Node", {400, 300}, {100, 100});
    node.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), Vector3(0, 0, 1)));
    node.GetTransform().SetLocalScale({2, 2, 1});
    auto& rect = RectTransform::Of(node);
    Vector2 local;
    // Passing no camera selects the overlay case. The point is (0, 40) from the node's centre;
    // undoing the quarter turn gives (40, 0), and undoing the scale of 2 gives (20, 0).
    ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(rect, {400, 340}, nullptr, local));
    ExpectNear(local, {20, 0}, "40 px up is 20 units along the rotated x");
    // The half size of 50 is doubled by the scale, so the edge lies 100 px above the centre, at y
    // = 400; the two points are one pixel to either side of it.
    EXPECT_TRUE(RectTransform::RectangleContainsScreenPoint(rect, {400, 399}, nullptr));
    EXPECT_FALSE(RectTransform::RectangleContainsScreenPoint(rect, {400, 401}, nullptr));
    Vector3 world;
    ASSERT_TRUE(RectTransform::ScreenPointToWorldPointInRectangle(rect, {410, 320}, nullptr, world));
    ExpectNear(Vector2(world), {410, 320}, "overlay world space is pixels");
}

TEST(ScreenConversion, ACameraCanvasSitsInFrontOfItsCameraAndConvertsBothWays) {
    UiHarness ui;
    GameObject& object = ui.world.CreateGameObject("CameraCanvas");
    auto& canvas = object.AddComponent<engine::Canvas>();
    canvas.SetScreenSize({800, 600});
    canvas.SetPlaneDistance(10);
    canvas.SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
    engine::UiCamera camera{engine::CameraData::Perspective(60, 800.0f / 600.0f, 0.1f, 100, Vector3(0, 1, -5),
                                                            engine::Quaternion(1, 0, 0, 0)),
                            {800, 600}};
    canvas.SetWorldCamera(camera);
    // Node reads its centre as a world point, which matches a screen pixel only on the overlay
    // canvas. The position is therefore set again in the canvas's own units.
    GameObject& node = ui.Node("Node", {0, 0}, {100, 100}, &object);
    node.GetTransform().SetLocalPosition({50, 50, 0});  // up and right of the screen centre
    auto& rect = RectTransform::Of(node);

    const Vector2 onScreen = RectTransform::WorldToScreenPoint(&camera, node.GetTransform().Position());
    // The middle of the 800x600 screen is (400, 300), and the node is 50 units right and up from
    // it.
    ExpectNear(onScreen, {450, 350}, "a canvas unit is a pixel at scale 1");
    Vector2 local;
    ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(rect, {470, 340}, &camera, local));
    // The point is 20 px right of and 10 px below the node's place on screen at (450, 350).
    ExpectNear(local, {20, -10}, "back into the rect");
    // The camera stands at z = -5 and the plane distance is 10.
    EXPECT_NEAR(canvas.GetTransform().Position().z, 5.0f, 1e-3f);
}

TEST(CanvasScalerTest, TheScaleFollowsTheMatchBetweenWidthAndHeight) {
    struct Case {
        engine::Vector2Int screen;
        float match;
        float scale;
    };
    // Against the 800x600 reference, a 1600x600 screen has ratios of 2 in width and 1 in height.
    // Match 0 takes the width, match 1 the height, and 0.5 blends them as powers: 2^0.5 * 1^0.5 =
    // 1.414, not the average 1.5. Where both ratios agree, as for 400x300, the match makes no
    // difference.
    const Case cases[] = {{{1600, 1200}, 0, 2}, {{1600, 600}, 0, 2}, {{1600, 600}, 1, 1},
                          {{1600, 600}, 0.5f, 1.41421356f}, {{400, 300}, 0.3f, 0.5f}};
    for (const auto& c : cases) {
        UiHarness ui;
        auto& scaler = ui.canvasObject->AddComponent<engine::CanvasScaler>();
        scaler.SetReferenceResolution({800, 600});
        scaler.SetMatchWidthOrHeight(c.match);
        ui.canvas->SetScreenSize(c.screen);
        EXPECT_NEAR(ui.canvas->ScaleFactor(), c.scale, 1e-4f) << c.screen.x << "x" << c.screen.y << " " << c.match;
        // Size times scale must give the screen back: at 1600x600 and scale 2 the canvas is
        // 800x300 units.
        const Vector2 expectedSize = Vector2(c.screen) / c.scale;
        ExpectNear(ui.canvas->Rect().Size(), expectedSize, "the canvas covers the screen in its own units");
        const auto corners = ui.canvas->Rect().GetWorldCorners();
        ExpectNear(Vector2(corners[2]), Vector2(c.screen), "its top right corner is the screen's");
    }
}

TEST(CanvasTest, ACanvasCanFollowTheScreenOfTheInput) {
    UiHarness ui;
    auto& scaler = ui.canvasObject->AddComponent<engine::CanvasScaler>();
    scaler.SetReferenceResolution({1280, 720});
    scaler.SetMatchWidthOrHeight(1);
    ui.canvas->FollowScreen(&ui.input);
    ui.input.SetScreen(1920, 1080);
    // The input's new size is set before this frame, and the canvas is expected to have taken it
    // over once the frame is done.
    ui.Frame();
    EXPECT_EQ(ui.canvas->ScreenSize(), engine::Vector2Int(1920, 1080));
    // With match 1 the height decides: 1080 / 720 = 1.5, and 1920 / 1.5 brings back the reference
    // width of 1280.
    EXPECT_FLOAT_EQ(ui.canvas->ScaleFactor(), 1.5f);
    ExpectNear(ui.canvas->Rect().Size(), {1280, 720}, "the reference size");
}

}  // namespace
