/*
 * Runs the interface widgets in a simulated screen: taps, drags and frames go in, and the tests
 * look at graphics, events, played sounds and layout. Control builds a button with two states
 * before it wakes, and events collects the state callbacks it raises. Sounds go to a recorder that
 * the fixture installs for all widgets and removes again at the end. The swipe test needs no
 * screen and hands its pointer data straight to the component.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_rect.h"
#include "game/ui/kit/ui_widgets.h"
#include "game/ui/ui_game_manager.h"
#include "tests/engine/ui/ui_harness.h"

namespace {

using game::ButtonControl;
using game::GraphicState;
using game::GraphicStateControl;

class RecordingSound : public game::ISoundPlayer {
public:
    void PlaySound(const std::string& id) override { played.push_back(id); }
    std::vector<std::string> played;
};

struct Widgets : ::testing::Test {
    Widgets() { game::SetWidgetSound(&sound); }
    // The player is installed through a plain pointer. The destructor body runs before the members
    // are destroyed, so the pointer is cleared while sound still exists.
    ~Widgets() override { game::SetWidgetSound(nullptr); }

    // A control as a scene builds it: configured before it wakes, starting in state 1.
    GraphicStateControl& Control() {
        // The callback fills in the control before it wakes. Doing this after Instantiate returns
        // would be too late for the initial state and its event.
        engine::GameObject& object = ui.world.Instantiate(
            [this](engine::GameObject& root) {
                auto& background = root.AddComponent<engine::Image>();
                background.SetColor({0.5f, 0.5f, 0.5f, 1});
                engine::GameObject& caption = root.GetWorld().CreateGameObject("Caption", &root.GetTransform());
                auto& label = caption.AddComponent<engine::Label>();
                extra = &root.GetWorld().CreateGameObject("Badge", &root.GetTransform());
                auto& control = root.AddComponent<ButtonControl>();
                control.SetBackground(&background);
                control.SetTextMesh(&label);
                GraphicState idle, hot;
                idle.Name = "idle";
                idle.Sprite = std::make_shared<engine::Sprite>(engine::Sprite{"UI/button_plain", {64, 32}});
                // All zeros mean "keep the present colour", not "paint it transparent black".
                idle.SpriteColor = {0, 0, 0, 0};
                // This state has no sprite, so applying it removes the one on the background.
                hot.Name = "hot";
                hot.SpriteColor = {1, 0, 0, 1};
                hot.TextColor = {0, 1, 0, 1};
                hot.ExtraGameObject = extra;
                hot.UseRectTransform = true;
                hot.SizeDelta = {200, 80};
                control.States() = {idle, hot};
                // One list of callbacks per state, matched by index: the first belongs to idle,
                // the second to hot.
                control.OnStateChanged() = {{[this] { events.push_back("idle"); }}, {[this] { events.push_back("hot"); }}};
                control.SetInitialState(1);
            },
            "Control", &ui.canvasObject->GetTransform());
        return *object.GetComponent<ButtonControl>();
    }

    UiHarness ui;
    RecordingSound sound;
    engine::GameObject* extra = nullptr;
    std::vector<std::string> events;
};

TEST_F(Widgets, AStateControlAppliesItsSceneStateWhenItWakes) {
    GraphicStateControl& control = Control();
    // No test code has set a state yet, so this single event comes from waking.
    EXPECT_EQ(events, std::vector<std::string>{"hot"});
    EXPECT_FLOAT_EQ(control.Background()->GetColor().r, 1.0f);
    EXPECT_FLOAT_EQ(control.TextMesh()->GetColor().g, 1.0f);
    EXPECT_TRUE(extra->ActiveSelf());
    EXPECT_EQ(engine::RectTransform::Of(control.GetGameObject()).SizeDelta(), engine::Vector2(200, 80));
    EXPECT_EQ(control.GetCurrentStateName(), "hot");
}

TEST_F(Widgets, AStateControlReappliesTheSameStateAndRaisesItsEventAgain) {
    GraphicStateControl& control = Control();
    // Blue replaces the red of hot, so red coming back proves that the same state was written
    // again.
    control.Background()->SetColor({0, 0, 1, 1});
    control.SetState(1);
    EXPECT_FLOAT_EQ(control.Background()->GetColor().r, 1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"hot", "hot"}));
    control.SetState(5);
    EXPECT_EQ(control.State(), 1);
}

TEST_F(Widgets, ATransparentSpriteColourKeepsTheBackgroundsAndNoSpriteClearsIt) {
    GraphicStateControl& control = Control();
    control.SetState(0);
    EXPECT_FLOAT_EQ(control.Background()->GetColor().r, 1.0f) << "(0, 0, 0, 0) leaves the colour";
    ASSERT_TRUE(control.Background()->GetSprite());
    EXPECT_FALSE(extra->ActiveSelf()) << "every state's extra object is hidden first";
    control.SetState(1);
    EXPECT_FALSE(control.Background()->GetSprite());
}

TEST_F(Widgets, GrabbingCapturesIntoTheClampedState) {
    GraphicStateControl& control = Control();
    control.Background()->SetColor({0.2f, 0.3f, 0.4f, 1});
    // Index 9 is cut to 1, so the colour goes into hot, whose blue was 0. Idle leaves colours
    // alone, so applying hot again would bring back that 0 if the grab had not stored 0.4.
    control.GrabImage(9);
    control.SetState(0);
    control.SetState(1);
    EXPECT_FLOAT_EQ(control.Background()->GetColor().b, 0.4f);
}

TEST_F(Widgets, ANonInteractableButtonControlStillSelectsAndDeselects) {
    auto& control = Control();
    ButtonControl& button = static_cast<ButtonControl&>(control);
    std::vector<std::string> seen;
    // Click is reached through a function and the others are fields, but they share one event
    // type, so a single loop can subscribe to them. Each handler keeps its own copy of the name.
    for (auto [event, name] : {std::pair{&button.Click(), "click"}, {&button.Down, "down"}, {&button.Up, "up"},
                               {&button.Select, "select"}, {&button.Deselect, "deselect"}})
        event->Subscribe([&seen, name = std::string(name)] { seen.push_back(name); });
    const engine::Vector2 centre{640, 360};
    ui.Tap(centre);
    EXPECT_EQ(seen, (std::vector<std::string>{"select", "down", "up", "click"}));
    seen.clear();
    button.SetInteractable(false);
    // The first tap left the button selected, hence the leading deselect. The next tap adds
    // nothing while the button is not interactable, but selecting it through the event system is
    // still reported.
    ui.events->SetSelectedGameObject(nullptr);
    ui.Tap(centre);
    ui.events->SetSelectedGameObject(&button.GetGameObject());
    ui.events->SetSelectedGameObject(nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"deselect", "select", "deselect"}));
}

TEST_F(Widgets, DispatchersReactToTheSelectableOnTheirObject) {
    auto& control = Control();
    auto& soundOnClick = control.GetGameObject().AddComponent<game::SelectableSound>();
    soundOnClick.SetSoundName("sounds_interface_main_click");
    auto& listOnClick = control.GetGameObject().AddComponent<game::SelectableEvent>();
    int raised = 0;
    listOnClick.OnClickList().push_back([&] { ++raised; });
    ui.Tap({640, 360});
    EXPECT_EQ(sound.played, std::vector<std::string>{"sounds_interface_main_click"});
    EXPECT_EQ(raised, 1);
    // Destroys one component and not its object, so the sound dispatcher beside it still answers
    // the next tap and brings its count to 2.
    ui.world.Destroy(listOnClick);
    ui.Frame();
    ui.Tap({640, 360});
    EXPECT_EQ(raised, 1) << "a destroyed dispatcher has let go of the click";
    EXPECT_EQ(sound.played.size(), 2u);
}

TEST_F(Widgets, ButtonSoundPlaysOnEachClickOfItsButton) {
    engine::GameObject& object = ui.Node("Plain", {200, 200}, {80, 80});
    object.AddComponent<engine::Image>();
    auto& button = object.AddComponent<engine::Button>();
    auto& click = object.AddComponent<game::ButtonSound>();
    click.SetSoundName("sounds_interface_main_click");
    // A press from code and a tap on the screen both count as clicks and play one sound each.
    button.Press();
    ui.Tap({200, 200});
    EXPECT_EQ(sound.played.size(), 2u);
}

TEST(SwipeControl, ADeltaOfExactlyTheThresholdIsNoSwipeButStillEnds) {
    engine::World world;
    auto& swipe = world.CreateGameObject("Swipe").AddComponent<game::SwipeControl>();
    std::vector<engine::Vector2> swipes;
    int ended = 0;
    swipe.Swiped.Subscribe([&](engine::Vector2 delta) { swipes.push_back(delta); });
    swipe.SwipeEnded.Subscribe([&] { ++ended; });
    engine::PointerEventData data;
    // The length is the root of 0.36 + 0.64, which is 1, right on the threshold; a swipe has to be
    // longer than that.
    data.delta = {0.6f, 0.8f};
    swipe.OnBeginDrag(data);
    swipe.OnEndDrag(data);
    data.delta = {3, 0};
    swipe.OnBeginDrag(data);
    // The drag between begin and end must not add a second swipe: (3, 0) is expected once.
    swipe.OnDrag(data);
    swipe.OnEndDrag(data);
    EXPECT_EQ(swipes, std::vector<engine::Vector2>{engine::Vector2(3, 0)});
    EXPECT_EQ(ended, 2);
}

TEST_F(Widgets, LayoutForceRebuildRunsOnceAtTheEndOfTheFrame) {
    engine::GameObject& list = ui.Node("List", {640, 360}, {300, 300});
    list.AddComponent<engine::VerticalLayoutGroup>();
    engine::GameObject& row = ui.Node("Row", {0, 0}, {100, 40}, &list);
    auto& rebuild = list.AddComponent<game::LayoutForceRebuild>();
    // Switching off and on twice within a frame must leave one pending rebuild, and none may run
    // before the frame does.
    rebuild.SetEnabled(false);
    rebuild.SetEnabled(true);
    rebuild.SetEnabled(false);
    rebuild.SetEnabled(true);
    EXPECT_EQ(rebuild.Rebuilds(), 0);
    ui.Frame();
    EXPECT_EQ(rebuild.Rebuilds(), 1);
    // The list is 300 high around its centre, so its top is at 150, and the centre of a row 40
    // high lies 20 below that, at 130.
    EXPECT_FLOAT_EQ(row.GetTransform().LocalPosition().y, 150.0f - 20.0f) << "the row was laid out at the top";
    ui.Frames(3);
    EXPECT_EQ(rebuild.Rebuilds(), 1);
}

TEST_F(Widgets, TheScrollBarFadesOutOnceTheViewRests) {
    engine::GameObject& view = ui.Node("View", {640, 360}, {300, 300});
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    engine::GameObject& bar = ui.Node("Bar", {780, 360}, {10, 300}, &view);
    auto& group = bar.AddComponent<engine::CanvasGroup>();
    auto& fade = view.AddComponent<game::ScrollbarFadeout>();
    fade.SetScrollRect(&scroll);
    fade.SetCanvasGroup(&group);
    fade.SetSpeed(2.0f);
    // Starts hidden, so the value near 0.6 further down shows that movement first raised the alpha
    // to 1.
    group.SetAlpha(0.0f);
    scroll.SetVelocity({0, 50});
    ui.Frame();
    scroll.StopMovement();
    ui.Frames(6);
    // A frame lasts 1/30 second, so speed 2 takes off 2/30 per frame: six frames leave 1 - 0.4 =
    // 0.6.
    EXPECT_NEAR(group.Alpha(), 1.0f - 6.0f * 2.0f / 30.0f, 1e-5f);
    // Nine frames would finish the fade; the rest show that the alpha stops at 0 and does not go
    // negative.
    ui.Frames(30);
    EXPECT_FLOAT_EQ(group.Alpha(), 0.0f);
}

}  // namespace
