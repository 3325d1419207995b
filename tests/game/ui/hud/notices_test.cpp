/*
 * Drives the battle screen's notices and its stealth indicator frame by frame on a simulated
 * clock. The first fixture covers two notification lines fed from one queue, the second a queue
 * that borrows notices from an object pool, and the third an indicator that turns the strongest
 * notice among living bots into one of five triggers. A last test follows a single floating notice
 * from its delay to its return to the pool. The controllers work in timed passes, so the tests run
 * for spans chosen to fall between or just after those passes. The fixtures wire components first,
 * run a frame, and then call Init.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/base/errors.h"
#include "engine/json/json.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "game/core/content_requests.h"
#include "game/core/factory_manager.h"
#include "game/core/references.h"
#include "game/ui/hud/notifications.h"
#include "game/ui/hud/stealth_status.h"
#include "game/ui/kit/objects_cache_manager.h"
#include "game/ui/kit/tween_animation.h"
#include "tests/game/ui/hud/hud_fixture.h"
#include "tests/game/ui/ui_fixture.h"

namespace game {
namespace {

// A notification line with its fade and its underline, as the status bar holds two of them.
FollowNotifyItemController& MakeLine(engine::World& world, const std::string& name) {
    // Builds the line with its parts already connected: the fade acts on the line's own canvas
    // group, while the label and the underline sit on child objects.
    engine::GameObject& object = world.CreateGameObject(name);
    auto& line = object.AddComponent<FollowNotifyItemController>();
    auto& group = object.AddComponent<engine::CanvasGroup>();
    line.AlphaAnimation = &object.AddComponent<AlphaAnimation>();
    line.AlphaAnimation->CanvasGroup = &group;
    line.Label = &world.CreateGameObject("Label", &object.GetTransform()).AddComponent<engine::Label>();
    line.LineAnimation =
        &world.CreateGameObject("Underline", &object.GetTransform()).AddComponent<LineAnimation>();
    return line;
}

struct NotificationLines : ::testing::Test {
    NotificationLines() {
        engine::GameObject& object = ui.world.CreateGameObject("Notify");
        lines = &object.AddComponent<FollowNotifyController>();
        lines->NotifyItem1 = &MakeLine(ui.world, "Line1");
        lines->NotifyItem2 = &MakeLine(ui.world, "Line2");
        ui.Frame();
        lines->Init();
    }
    ~NotificationLines() override { lines->Dispose(); }
    // Seconds from now until the line shows the text, or -1 within the limit.
    double UntilShown(FollowNotifyItemController& line, const std::string& text, double limit) {
        // The clock starts at the call, not at the Notify, so successive calls measure the gap
        // between two showings. The check comes before the first frame, so a line that already
        // shows the text gives 0, and the -1 on a timeout fails the callers' check for at least 0.
        const double start = ui.time.time;
        while (ui.time.time - start < limit) {
            // The text alone would not tell a running line from an idle one, so the line must be
            // animated as well.
            if (line.IsAnimated && line.Label->Text() == text) return ui.time.time - start;
            ui.Frame();
        }
        return -1;
    }

    UiWorld ui;
    FollowNotifyController* lines = nullptr;
};

TEST_F(NotificationLines, TwoNoticesShowOnBothLinesHalfASecondApartAndAThirdWaitsForAFreeLine) {
    ui.Run(0.25);  // between two polls
    lines->Notify("weapon broken", NotifyHudType::Bad);
    lines->Notify("healed", NotifyHudType::Good);
    lines->Notify("third", NotifyHudType::Neutral);
    const double first = UntilShown(*lines->NotifyItem1, "weapon broken", 1.0);
    ASSERT_GE(first, 0.0);
    EXPECT_EQ(lines->NotifyItem1->Label->GetColor().r, lines->NotifyItem1->BadColor.r);
    // Counted from the moment the first line was seen showing, so the result is the distance
    // between the two notices, one polling step of half a second.
    const double second = UntilShown(*lines->NotifyItem2, "healed", 1.0);
    EXPECT_NEAR(second, 0.5, 0.05);
    // Each line is busy for about 1.9 s (0.6 s underline, 1 s, 0.3 s fade-out).
    ui.Run(1.2);
    // About 0.5 + 1.2 = 1.7 s have passed since the first line started. That is short of its 1.9
    // s, so the third notice must still be queued.
    EXPECT_EQ(lines->QueuedCount(), 1u) << "both lines still busy";
    // The first line frees itself at about 1.9 s and the next poll follows within half a second,
    // so a limit of 1.5 s from here leaves room to spare.
    const double third = UntilShown(*lines->NotifyItem1, "third", 1.5);
    ASSERT_GE(third, 0.0);
    EXPECT_EQ(lines->QueuedCount(), 0u);
}

TEST_F(NotificationLines, ALimitedNoticeRepeatedWithinTwoSecondsPassesOnce) {
    lines->NotifyLimited("stealth lost", NotifyHudType::Bad);
    ui.Run(1.0);
    lines->NotifyLimited("stealth lost", NotifyHudType::Bad);
    // The first notice has left the queue for a line by now, so a count of zero means that the
    // repeat was never queued.
    EXPECT_EQ(lines->QueuedCount(), 0u) << "the repeat was dropped";
    ui.Run(1.1);
    // This is 2.1 s after the notice that passed but only 1.1 s after the dropped one, so a
    // dropped repeat does not start the two seconds again. No frame runs before the count is read,
    // which is why the notice is still in the queue.
    lines->NotifyLimited("stealth lost", NotifyHudType::Bad);
    EXPECT_EQ(lines->QueuedCount(), 1u) << "two seconds later it passes again";
}

// The screen-top queue over the battle's "notify_hud" pool.
struct ScreenTopQueue : ::testing::Test {
    // The pool is registered under the controller's own PoolKey before the queue is initialised
    // with the same manager.
    ScreenTopQueue() {
        pool = AddBattlePool(ui, NotifyHudController::PoolKey, NotifyHudTemplate());
        queue = &ui.world.CreateGameObject("Notifications").AddComponent<NotificationController>();
        ui.Frame();
        queue->Init(ui.manager);
    }
    ~ScreenTopQueue() override { queue->Dispose(); }
    // How many notices came back to the pool, each after its whole showing, while running for the
    // given time.
    int ShownDuring(double seconds) {
        int returned = 0;
        // Starts from the present free count, so notices already lying in the pool are not taken
        // for finished showings.
        std::size_t free = pool->FreeCount();
        const double start = ui.time.time;
        while (ui.time.time - start < seconds) {
            ui.Frame();
            // Taking a notice lowers the free count and returning it raises it, so just the rises
            // are added. The difference is taken frame by frame, since a notice taken and given
            // back within the span would leave the totals at both ends equal.
            if (pool->FreeCount() > free) returned += static_cast<int>(pool->FreeCount() - free);
            free = pool->FreeCount();
        }
        return returned;
    }

    UiWorld ui;
    std::shared_ptr<ObjectPoolController> pool;
    NotificationController* queue = nullptr;
};

TEST_F(ScreenTopQueue, TheSameTextBackToBackShowsOnceButTwiceWithAnEmptyPollBetween) {
    queue->Notify("A", NotifyHudType::Neutral, false);
    queue->Notify("A", NotifyHudType::Neutral, false);
    // The check after the next Notify finds that one whole showing fits in 3 s, so 6 s would have
    // had room for a second if the repeat had been kept.
    EXPECT_EQ(ShownDuring(6.0), 1);
    queue->Notify("A", NotifyHudType::Neutral, false);
    EXPECT_EQ(ShownDuring(3.0), 1) << "the queue ran empty before this one";
    EXPECT_EQ(pool->FreeCount(), 1u) << "the second showing reused the first notice";
}

// References needs a requester to be built. This one drops the request and calls neither callback,
// because the tables here are loaded from text.
class NoRequests final : public IContentRequests {
public:
    void SendGetWWWBytesRequest(double, const std::string&, BytesCallback, ErrorCallback, bool) override {}
};

// The stealth indicator over a location "arena" whose amount is a character's x, with the five
// triggers "s1" to "s5".
struct StealthAlert : ::testing::Test {
    // The instance is set before the tables are loaded into it. The document spells out just the
    // two tables these tests use, and the loop adds an empty node for each other key that
    // References lists.
    StealthAlert() {
        FactoryManager::Init();
        References::SetInstance(&references);
        const auto document = engine::Json::ParseNode(R"({
            "amounts": {"notice_by_x": {"type": "argument", "argument": "x"}},
            "requirements": {"yes": {"type": "true"}, "no": {"type": "false"}}})");
        for (const auto& table : References::TableKeys())
            if (!document->Contains(table)) document->Set(table, engine::RawNode::Make());
        references.LoadFromText(engine::Json::Write(document));
    }
    // A test that never called Start leaves alert null. The global instance is cleared here
    // because references is a member and dies with the fixture.
    ~StealthAlert() override {
        if (alert) alert->Dispose();
        References::SetInstance(nullptr);
    }
    // Builds either the base indicator or its zone variant and initialises it, but leaves
    // StartProcess to the test, which can then still set a requirement or an animator.
    template <class T>
    T& Start() {
        engine::GameObject& object = ui.world.CreateGameObject("Stealth");
        auto& controller = object.AddComponent<T>();
        root = &ui.world.CreateGameObject("Root", &object.GetTransform());
        controller.Container.Root = root;
        controller.Container.States = {"s1", "s2", "s3", "s4", "s5"};
        // The battle starts in "arena", listed second. The first entry names an amount that is in
        // no table, so the entry has to be found by its location and not by its position.
        controller.Container.Locations = {{"other", "missing"}, {"arena", "notice_by_x"}};
        alert = &controller;
        ui.Frame();
        controller.Init(ui.manager, battle);
        return controller;
    }
    // Bots noticing the player at the given levels; one dead bot noticing at 4 is never counted.
    void Noticing(std::vector<float> levels) {
        // The amount "notice_by_x" reads x, so a bot's level is simply its x coordinate. The list
        // is replaced on each call, and the dead bot is added even when no levels are given.
        battle.others.clear();
        for (float level : levels) battle.others.push_back({nullptr, {level, 0.0f, 0.0f}, 0.0f, false});
        battle.others.push_back({nullptr, {4.0f, 0.0f, 0.0f}, 0.0f, true});
    }
    // Shown and at which trigger, as "s3", or "-" when hidden.
    std::string Seen() const { return root->ActiveSelf() ? alert->CurrentState() : "-"; }

    // The order of declaration matters: references is built from requests, and battle from the
    // world inside ui.
    NoRequests requests;
    References references{requests, nullptr};
    UiWorld ui;
    FakeHudBattle battle{ui.world};
    StealthStatusController* alert = nullptr;
    engine::GameObject* root = nullptr;
};

TEST_F(StealthAlert, TheStrongestNoticeSetsTheLevelAndAnUnlistedLocationNeverShows) {
    // The strongest living bot gives 3. Adding the levels up would give 5, and counting the dead
    // bot would give 4.
    Noticing({3.0f, 2.0f});
    Start<StealthStatusController>().StartProcess();
    ui.Frame();
    ui.Frame();
    EXPECT_EQ(Seen(), "s3");
    battle.locationId = "elsewhere";
    ui.Frame();
    EXPECT_EQ(Seen(), "-");
    Noticing({2.6f});
    ui.Run(0.5);
    EXPECT_EQ(Seen(), "-");
}

TEST_F(StealthAlert, TheTopLevelFlashesOnceThenHidesUntilTheLevelFallsForAPass) {
    Noticing({3.0f});
    Start<StealthStatusController>().StartProcess();
    ui.Frame();
    ui.Frame();
    EXPECT_EQ(Seen(), "s3");
    Noticing({5.0f});
    ui.Frame();
    EXPECT_EQ(Seen(), "s5") << "shown for the one pass that reached the top";
    // Only 0.4 s of the half second have gone, so the trigger remains. The next run brings the
    // total to 0.7 s, past the wait, and the indicator hides. After 1.2 s more it is still hidden,
    // since the level has not left 5.
    ui.Run(0.4);
    EXPECT_EQ(Seen(), "s5") << "the next pass waits half a second";
    ui.Run(0.3);
    EXPECT_EQ(Seen(), "-") << "hidden while the level stays at the top";
    ui.Run(1.2);
    EXPECT_EQ(Seen(), "-");
    // One pass that reads a lower level is enough to bring the indicator back, and 0.6 s is sure
    // to contain one.
    Noticing({2.0f});
    ui.Run(0.6);
    EXPECT_EQ(Seen(), "s2");
}

// The base indicator fires its current trigger again on every pass; the state machine the game gives
// it must settle on a falling level and not be pulled back to the old one by that trigger.
TEST_F(StealthAlert, TheGamesStateMachineSettlesOnEachLevelThoughTheCurrentTriggerIsFiredEveryPass) {
    auto& indicator = Start<StealthStatusController>();
    auto& animator = indicator.GetGameObject().AddComponent<engine::Animator>();
    animator.SetController(
        StealthAnimatorController(indicator.Container.States, {"p1", "p2", "p3", "p4", "p5"}));
    indicator.Container.Animator = &animator;
    // Asks layer 0 which of the five states it is in. No match is reported as "hidden", the
    // expected answer before the process starts.
    const auto state = [&] {
        for (const auto& name : indicator.Container.States)
            if (animator.GetCurrentAnimatorStateInfo(0).IsName(name)) return name;
        return std::string("hidden");
    };
    EXPECT_EQ(state(), "hidden");
    indicator.StartProcess();
    // The order covers a fall by one step, a fall by two and a rise, each starting from the state
    // the previous level left behind.
    for (const float level : {4.0f, 3.0f, 1.0f, 2.0f}) {
        Noticing({level});
        // Three frames let the machine reach the new state. The next four are then checked one by
        // one, because a state pulled back by the repeated trigger could look right in a single
        // frame.
        ui.Frame();
        ui.Frame();
        ui.Frame();
        for (int frame = 0; frame < 4; ++frame, ui.Frame())
            EXPECT_EQ(state(), "s" + std::to_string(static_cast<int>(level))) << "frame " << frame;
    }
    // Two triggers with one further name do not pair up, and the builder rejects lists of unequal
    // length by throwing.
    EXPECT_THROW(StealthAnimatorController({"s1", "s2"}, {"p1"}), engine::ArgumentOutOfRangeError);
}

TEST_F(StealthAlert, TheZoneVariantHoldsTheTopAndShowsLevelOneOnItsRequirement) {
    auto& zone = Start<VorxStealthStatusController>();
    zone.ForceActiveRequirement = "yes";
    // This leaves only the dead bot in the list, so the level one seen below can come from nothing
    // but the requirement.
    Noticing({});
    zone.StartProcess();
    ui.Frame();
    ui.Frame();
    EXPECT_EQ(Seen(), "s1") << "nobody notices, the requirement holds";
    zone.ForceActiveRequirement = "no";
    ui.Frame();
    EXPECT_EQ(Seen(), "-");
    Noticing({5.0f});
    // Two seconds cover several half-second passes. The base indicator would have hidden after the
    // first of them.
    ui.Run(2.0);
    EXPECT_EQ(Seen(), "s5") << "the variant stays shown at the top";
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Follows one notice along a single timeline: a delay of 0.5 s, then a rise of 1 s that ends at
// 1.5 s. The checks fall at 0.4, 0.6, 1.1 and 1.6 s, so each lies clearly inside one phase, and
// the last comes just after the return to the pool.
TEST(FloatingNotice, RisesAfterItsDelayFadesAndReturnsToItsPoolWhenTheRiseEnds) {
    UiWorld ui;
    const auto pool = AddBattlePool(ui, "ui_notify_hud", ObjectTemplate{"UiNotifyHud", [](engine::GameObject& root) {
                                        auto& container = root.AddComponent<UiNotifyHudContainer>();
                                        container.Group = &root.AddComponent<engine::CanvasGroup>();
                                        container.Group->SetAlpha(0.0f);
                                        engine::GameObject& tween = root.GetWorld().CreateGameObject("Tween", &root.GetTransform());
                                        container.TweenTransform = &tween.GetTransform();
                                        container.TweenPosition = &tween.AddComponent<LineAnimation>();
                                        // The tween moves the local position, which is also what
                                        // the final check reads.
                                        container.TweenPosition->InLocal = true;
                                        container.Label = &tween.AddComponent<engine::Label>();
                                        root.AddComponent<UiNotifyHudController>();
                                    }});
    ui.Frame();

    // Taken under the same key the pool was registered with, so the notice belongs to that pool
    // and its return shows in the free count.
    auto& notice = ui.manager.cache->Take<UiNotifyHudController>(CacheType::Object, "ui_notify_hud");
    notice.Init(ui.manager);
    auto* container = notice.GetGameObject().GetComponent<UiNotifyHudContainer>();
    notice.Show("+1 kill", 32, 0.5f, 1.0f, NotifyHudType::Good);
    EXPECT_EQ(container->Label->GetColor().g, 1.0f);
    ui.Run(0.4);
    EXPECT_EQ(container->Group->Alpha(), 0.0f) << "invisible during its delay";
    ui.Run(0.2);
    EXPECT_EQ(container->Group->Alpha(), 1.0f);
    ui.Run(0.5);
    EXPECT_LT(container->Group->Alpha(), 0.6f) << "fading after its alpha delay";
    EXPECT_EQ(pool->FreeCount(), 0u);
    ui.Run(0.5);
    EXPECT_EQ(pool->FreeCount(), 1u) << "back in its pool once the rise of 1 s has ended";
    // The object is kept by the pool and not destroyed, so container can still be read here, and
    // its transform holds the end of the rise: from 0 up by 100.
    EXPECT_FLOAT_EQ(container->TweenTransform->LocalPosition().y, 0.0f + 100.0f);
}

}  // namespace
}  // namespace game
