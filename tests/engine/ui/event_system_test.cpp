/*
 * Feeds touches and mouse input to the event system and checks which UI objects receive which
 * events, and in what order. Input is queued on the harness and takes effect when Frame runs, so a
 * test separates press, move and release with frames. EventJournal components append entries such
 * as "down:A" to a shared list, which shows the order across objects, while button clicks are
 * counted separately. Most tests use the two buttons of TwoButtons; the others place their own
 * nodes.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "ui_harness.h"

namespace {

using engine::Button;
using engine::GameObject;
using engine::HitArea;
using engine::Image;
using engine::Vector2;
using Journal = std::vector<std::string>;

// Two buttons side by side that also take drags, as inventory cells do.
struct TwoButtons : UiHarness {
    // The image makes the object a target for the pointer, the button reacts to clicks, and the
    // journal records the events of both objects in one list. The click callbacks keep a pointer
    // to this object, so it must stay where it was built and not be copied.
    TwoButtons() {
        a = &Node("A", {300, 300}, {100, 100});
        b = &Node("B", {700, 300}, {100, 100});
        for (GameObject* o : {a, b}) {
            o->AddComponent<Image>();
            auto& button = o->AddComponent<Button>();
            button.OnClick.Subscribe([this, o] { clicks.push_back(o->Name()); });
            o->AddComponent<EventJournal>(journal);
        }
    }
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    Journal journal;
    std::vector<std::string> clicks;
};

TEST(EventSystem, ATapGivesDownUpAndClickWithItsTime) {
    TwoButtons ui;
    ui.input.TouchDown(0, {300, 300});
    ui.Frame();
    // Read after the press frame and before the release, because the click must carry the time of
    // the press.
    const double pressTime = ui.time.unscaledTime;
    // The finger drifts by about five pixels, too little to turn the tap into a drag.
    ui.input.TouchUp(0, {305, 302});
    ui.Frame();
    EXPECT_EQ(ui.journal, (Journal{"select:A", "down:A", "potential:A", "up:A", "click:A"}));
    EXPECT_EQ(ui.clicks, (std::vector<std::string>{"A"}));
    EXPECT_DOUBLE_EQ(ui.a->GetComponent<EventJournal>()->lastClickTime, pressTime);
}

TEST(EventSystem, ADragFromOneButtonToAnotherDropsThereAndClicksNothing) {
    TwoButtons ui;
    ui.Drag({300, 300}, {700, 300});
    // The release goes to A, where the press began, though the finger is over B. B gets the drop
    // before A hears that the drag has ended.
    EXPECT_EQ(ui.journal, (Journal{"select:A", "down:A", "potential:A", "begin:A", "drag:A", "up:A", "drop:B", "end:A"}));
    EXPECT_TRUE(ui.clicks.empty());
    EXPECT_EQ(ui.b->GetComponent<EventJournal>()->dropSource, "A");
}

TEST(EventSystem, ADragBackOntoItsOwnButtonIsNoClickEither) {
    TwoButtons ui;
    ui.input.TouchDown(0, {300, 300});
    ui.Frame();
    // Thirty pixels start a drag. Coming back to the starting point does not undo that, so the
    // release ends the drag and clicks nothing.
    ui.input.TouchMove(0, {330, 300});
    ui.Frame();
    ui.input.TouchUp(0, {300, 300});
    ui.Frame();
    EXPECT_TRUE(ui.clicks.empty());
    EXPECT_EQ(ui.journal.back(), "end:A");
}

TEST(EventSystem, AMoveWithinTheThresholdStaysAClick) {
    TwoButtons ui;
    ui.Drag({300, 300}, {309, 300});  // 9 px, under the 10 px threshold
    EXPECT_EQ(ui.clicks, (std::vector<std::string>{"A"}));
    for (const auto& entry : ui.journal) EXPECT_NE(entry, "begin:A");
}

TEST(EventSystem, APotentialDragHandlerCanDropTheThresholdForItsGesture) {
    UiHarness ui;
    Journal journal;
    GameObject& cell = ui.Node("Cell", {300, 300}, {100, 100});
    cell.AddComponent<Image>();
    // This handler switches the threshold off when told of a possible drag, so a move of two
    // pixels is enough to begin one. The cell has no button, hence no select entry, and the drop
    // lands on the cell itself.
    cell.AddComponent<EventJournal>(journal, /*keepThreshold=*/false);
    ui.Drag({300, 300}, {302, 300}, 1);
    EXPECT_EQ(journal, (Journal{"down:Cell", "potential:Cell", "begin:Cell", "drag:Cell", "up:Cell", "drop:Cell",
                                "end:Cell"}));
}

TEST(EventSystem, TheFrontMostTargetTakesThePress) {
    UiHarness ui;
    Journal journal;
    GameObject& back = ui.Node("Back", {400, 400}, {200, 200});
    back.AddComponent<Image>();
    back.AddComponent<EventJournal>(journal);
    GameObject& front = ui.Node("Front", {400, 400}, {50, 50});
    front.AddComponent<Image>();
    front.AddComponent<EventJournal>(journal);
    // A later sibling draws over an earlier one.
    ui.Tap({400, 400});
    EXPECT_EQ(journal.back(), "click:Front");

    // A canvas sorted higher is in front of the whole first canvas.
    GameObject& overlayObject = ui.world.CreateGameObject("Overlay");
    // Both canvases cover the same point. The sorting order decides between them before the order
    // of siblings counts.
    auto& overlay = overlayObject.AddComponent<engine::Canvas>();
    overlay.SetScreenSize({1280, 720});
    overlay.SetSortingOrder(5);
    GameObject& popup = ui.Node("Popup", {400, 400}, {300, 300}, &overlayObject);
    popup.AddComponent<Image>();
    popup.AddComponent<EventJournal>(journal);
    ui.Tap({400, 400});
    EXPECT_EQ(journal.back(), "click:Popup");
    // Back, Front and Popup all lie under the point; the list runs from front to back.
    EXPECT_EQ(ui.events->RaycastAll({400, 400}).size(), 3u);
    EXPECT_EQ(ui.events->RaycastAll({400, 400}).front().gameObject, &popup);
}

TEST(EventSystem, WhatIsNotATargetLetsThePointerThrough) {
    struct Case {
        const char* name;
        // Applies one way of taking the front object out of the running. The lambdas capture
        // nothing, so they convert to a plain function pointer.
        void (*blockFront)(GameObject& front);
    };
    const Case cases[] = {
        {"raycast target off", [](GameObject& f) { f.GetComponent<Image>()->SetRaycastTarget(false); }},
        {"group not blocking", [](GameObject& f) { f.AddComponent<engine::CanvasGroup>().SetBlocksRaycasts(false); }},
        {"inactive", [](GameObject& f) { f.SetActive(false); }},
        {"graphic disabled", [](GameObject& f) { f.GetComponent<Image>()->SetEnabled(false); }},
    };
    for (const auto& c : cases) {
        // A harness of its own for each case, so that no setting or selection carries over.
        UiHarness ui;
        Journal journal;
        GameObject& back = ui.Node("Back", {400, 400}, {200, 200});
        back.AddComponent<Image>();
        back.AddComponent<EventJournal>(journal);
        // Exactly as large as Back and in front of it, so a click can reach Back only by passing
        // through.
        GameObject& front = ui.Node("Front", {400, 400}, {200, 200});
        front.AddComponent<Image>();
        front.AddComponent<EventJournal>(journal);
        c.blockFront(front);
        ui.Tap({400, 400});
        ASSERT_FALSE(journal.empty()) << c.name;
        EXPECT_EQ(journal.back(), "click:Back") << c.name;
    }
}

TEST(EventSystem, AHitGoesToTheNearestAncestorWithAHandler) {
    UiHarness ui;
    GameObject& buttonObject = ui.Node("Button", {500, 500}, {200, 100});
    buttonObject.AddComponent<HitArea>();
    auto& button = buttonObject.AddComponent<Button>();
    int clicks = 0;
    button.OnClick.Subscribe([&] { ++clicks; });
    // The icon is hit first but handles nothing, so the press climbs to its parent. The button
    // gets both the click and the selection.
    GameObject& icon = ui.Node("Icon", {500, 500}, {40, 40}, &buttonObject);
    icon.AddComponent<Image>();
    ui.Tap({500, 500});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ui.events->CurrentSelectedGameObject(), &buttonObject);
}

TEST(EventSystem, AButtonThatIsNotInteractableDoesNotClick) {
    TwoButtons ui;
    // Two ways to the same result: A is switched off on the button itself, B through a group on
    // its object.
    ui.a->GetComponent<Button>()->SetInteractable(false);
    ui.Tap({300, 300});
    ui.b->AddComponent<engine::CanvasGroup>().SetInteractable(false);
    ui.Tap({700, 300});
    EXPECT_TRUE(ui.clicks.empty());
}

TEST(EventSystem, TwoQuickTapsCountAsADoubleClick) {
    TwoButtons ui;
    ui.Tap({300, 300});
    ui.Tap({300, 300});
    EXPECT_EQ(ui.a->GetComponent<EventJournal>()->lastClickCount, 2);
    // The pause ends the series of quick taps, so the next tap counts from one again.
    ui.Frames(15);  // 0.5 s
    ui.Tap({300, 300});
    EXPECT_EQ(ui.a->GetComponent<EventJournal>()->lastClickCount, 1);
}

TEST(EventSystem, PressingElsewhereMovesTheSelection) {
    TwoButtons ui;
    ui.Tap({300, 300});
    // Drops the entries of the first tap, so that the indices below start with the second press.
    ui.journal.clear();
    ui.Tap({700, 300});
    // Stops the test before the two lookups if entries are missing.
    ASSERT_GE(ui.journal.size(), 2u);
    EXPECT_EQ(ui.journal[0], "deselect:A");
    EXPECT_EQ(ui.journal[1], "select:B");
    ui.journal.clear();
    ui.Tap({1000, 600});  // on nothing
    // A press on empty space clears the selection and sends no other event.
    EXPECT_EQ(ui.journal, (Journal{"deselect:B"}));
    EXPECT_EQ(ui.events->CurrentSelectedGameObject(), nullptr);
}

TEST(EventSystem, PointerOverUiIsPerFinger) {
    TwoButtons ui;
    ui.input.TouchDown(0, {300, 300});
    ui.input.TouchDown(1, {1000, 600});
    ui.Frame();
    EXPECT_TRUE(ui.input.IsPointerOverUi(0));
    EXPECT_FALSE(ui.input.IsPointerOverUi(1));
    // Finger 2 was not put down, which counts as not over the UI.
    EXPECT_FALSE(ui.input.IsPointerOverUi(2));
    // The fingers trade roles: 0 moves off the buttons and 1 moves onto B, and the answers follow
    // them while both stay down.
    ui.input.TouchMove(0, {1000, 100});
    ui.input.TouchMove(1, {700, 300});
    ui.Frame();
    EXPECT_FALSE(ui.input.IsPointerOverUi(0));
    EXPECT_TRUE(ui.input.IsPointerOverUi(1));
    ui.input.TouchUp(0, {1000, 100});
    ui.input.TouchUp(1, {700, 300});
    ui.Frame();
    // A lifted finger is over nothing, even though it was last seen on B.
    EXPECT_FALSE(ui.input.IsPointerOverUi(1));
}

TEST(EventSystem, TwoFingersMakeTwoGestures) {
    TwoButtons ui;
    ui.input.TouchDown(0, {300, 300});
    ui.input.TouchDown(1, {700, 300});
    ui.Frame();
    // The second finger lifts first, so B clicks before A. Neither gesture disturbs the other.
    ui.input.TouchUp(1, {700, 300});
    ui.Frame();
    ui.input.TouchUp(0, {300, 300});
    ui.Frame();
    EXPECT_EQ(ui.clicks, (std::vector<std::string>{"B", "A"}));
}

TEST(EventSystem, ACanceledTouchNeitherClicksNorDrops) {
    TwoButtons ui;
    ui.input.TouchDown(0, {300, 300});
    ui.Frame();
    ui.input.TouchMove(0, {700, 300});
    ui.Frame();
    // The drag is under way and over B when the touch is cancelled. A is told that the drag ended,
    // so it can clean up, but B gets no drop.
    ui.input.TouchCancel(0);
    ui.Frame();
    EXPECT_TRUE(ui.clicks.empty());
    EXPECT_EQ(ui.journal.back(), "end:A");
    for (const auto& entry : ui.journal) EXPECT_NE(entry, "drop:B");
}

TEST(EventSystem, TheMouseActsAsFingerZero) {
    TwoButtons ui;
    // The mouse has to be moved first, since the button event carries no position.
    ui.input.MouseMove({700, 300});
    ui.input.MouseButton(true);
    ui.Frame();
    EXPECT_TRUE(ui.input.IsPointerOverUi());
    ui.input.MouseButton(false);
    ui.Frame();
    EXPECT_EQ(ui.clicks, (std::vector<std::string>{"B"}));
}

}  // namespace
