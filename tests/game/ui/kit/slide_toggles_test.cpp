/*
 * Taps and drags a two-position switch through simulated touches, then checks the knob's place,
 * the label's term and the list of reported changes. The steps build on one another: each gesture
 * starts from the state the last one left.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/localization/localization.h"
#include "engine/localization/term_binding.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/kit/slide_toggles.h"
#include "tests/engine/ui/ui_harness.h"

namespace {

using engine::Vector2;
using game::ToggleController;

// The two-position switch: a click flips it, a drag flips it at its end only past the middle.
// (The three-position switch is tested in the settings dialog that holds it.)
TEST(ToggleSwitch, ClicksFlipItAndADragFlipsItOnlyPastTheMiddle) {
    // Declared before the harness so that it outlives the label built with it.
    engine::Localization localization;
    UiHarness ui;
    engine::GameObject& object = ui.Node("Toggle", Vector2(640.0f, 360.0f), Vector2(200.0f, 60.0f));
    object.AddComponent<engine::Image>();
    auto& toggle = object.AddComponent<ToggleController>();
    engine::GameObject& knob = ui.Node("Knob", Vector2(640.0f, 360.0f), Vector2(100.0f, 60.0f), &object);
    toggle.ToggletTransform = &engine::RectTransform::Of(knob);
    toggle.ToggleLabelLocalize = &knob.AddComponent<engine::LocalizedText>(localization);
    // A knob 100 wide in a switch 200 wide can move 50 either way. On screen it rests at 690 for
    // On and 590 for Off, with the middle at 640.
    toggle.OnPos = Vector2(50.0f, 0.0f);
    toggle.OffPos = Vector2(-50.0f, 0.0f);
    std::vector<bool> changes;
    toggle.ChangeState.Subscribe([&](bool on) { changes.push_back(on); });
    ui.Frame();
    // Init sets the state without reporting it: after the first tap the list holds just that tap's
    // change.
    toggle.Init(false);
    EXPECT_EQ(toggle.ToggleLabelLocalize->Term(), ToggleController::OffTerm);
    const auto knobX = [&] { return toggle.ToggletTransform->AnchoredPosition().x; };

    ui.Tap(Vector2(640.0f, 360.0f));
    EXPECT_EQ(changes, (std::vector<bool>{true}));
    EXPECT_EQ(knobX(), 50.0f);
    EXPECT_EQ(toggle.ToggleLabelLocalize->Term(), ToggleController::OnTerm);

    ui.Drag(Vector2(690.0f, 360.0f), Vector2(650.0f, 360.0f));  // still right of the middle
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_EQ(knobX(), 50.0f) << "put back on its place";

    // The drag is done by hand so that the state can be read before the finger lifts. At 610 the
    // knob is past the middle and the label has already changed, but the change is reported only
    // on release.
    ui.input.TouchDown(0, Vector2(690.0f, 360.0f));
    ui.Frame();
    ui.input.TouchMove(0, Vector2(610.0f, 360.0f));
    ui.Frame();
    EXPECT_EQ(toggle.ToggleLabelLocalize->Term(), ToggleController::OffTerm) << "the label follows the drag";
    EXPECT_EQ(changes.size(), 1u);
    ui.input.TouchUp(0, Vector2(610.0f, 360.0f));
    ui.Frame();
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    EXPECT_EQ(knobX(), -50.0f);

    // The switch is already off, so the drag reports nothing new.
    ui.Drag(Vector2(590.0f, 360.0f), Vector2(400.0f, 360.0f));  // past the Off end: held there
    EXPECT_EQ(knobX(), -50.0f);
    EXPECT_EQ(changes.size(), 2u);
}

}  // namespace
