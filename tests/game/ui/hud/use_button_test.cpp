/*
 * Presses a use button against a fake chest and checks whether the chest opens at once, after a
 * walk, after an unlock, or not at all. Chest places the target and reports it to the use volume,
 * Press takes the button through down, step and up, and Simulate moves the hero's queued actions
 * on. Results are read from the head of that queue, from the records in RecordingFeedback and from
 * the flags of FakeChest. A target has to enter the volume and the checker has to update before a
 * press can find it, so Chest does both.
 */
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/errors.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "game/characters/simple_actions.h"
#include "game/core/entity.h"
#include "game/core/unlock.h"
#include "game/ui/hud/progress_bars.h"
#include "game/ui/hud/use_button.h"
#include "game/ui/kit/follow_ui.h"
#include "tests/game/ui/hud/action_buttons_fixture.h"
#include "tests/game/ui/hud/hud_fixture.h"
#include "tests/game/ui/ui_fixture.h"

namespace buttons_test {
namespace {

// A chest of unit size whose lock takes the given seconds, opened when its requirement holds.
class FakeChest final : public IUseContainerTarget {
public:
    // The lock is a real UnlockModel built from a small description node, so duration and
    // requirement go through the game's own rules. The entity holds it as its "unlock" property,
    // and the public pointer lets a test read State() directly.
    FakeChest(engine::Transform& transform, double unlockSeconds, const char* requirement)
        : _transform(transform), _entity(std::make_shared<game::Entity>("chest")) {
        auto description = std::make_shared<UnlockDescription>(
            "chest", RawNode::Make({{"unlock_duration", unlockSeconds},
                                    {"unlock_requirement", RawNode::Make({{"type", requirement}})}}));
        unlock = _entity->AddProperty("unlock", std::make_shared<UnlockModel>(description, RawNode::Make()));
    }
    const DestroyHandler& OnDestroyObject() const override { return _onDestroyObject; }
    void SetOnDestroyObject(DestroyHandler handler) override { _onDestroyObject = std::move(handler); }
    bool CheckUse() override { return usable; }
    float Radius() const override { return 0.5f; }
    const std::string& ControllerTag() const override { return _tag; }
    engine::Transform& Transform() const override { return _transform; }
    // The return type is a reference, so there is no null to hand back; a use that asks for the
    // collider or the obstacle ends in an exception instead.
    engine::Collider& Collider() const override { throw engine::NotSupportedError("no collider"); }
    engine::NavMeshObstacle& Obstacle() const override { throw engine::NotSupportedError("no obstacle"); }
    engine::Vector3 BoundsSize() const override { return Vector3(1.0f); }
    std::shared_ptr<IEntity> Entity() override { return _entity; }
    std::shared_ptr<IEntity> LootEntity() override { return nullptr; }
    // Null is enough, because RecordingFeedback counts openings and ignores the inventories it is
    // handed.
    std::shared_ptr<IInventories> Inventories() override { return nullptr; }
    UseContainerLook Look() override { return {"unlock_sound", "loot_sound", 1.0f, Vector3(0.0f)}; }
    void SetOpen() override { opened = true; }

    std::shared_ptr<UnlockModel> unlock;
    bool usable = true;
    bool opened = false;

private:
    engine::Transform& _transform;
    std::shared_ptr<game::Entity> _entity;
    DestroyHandler _onDestroyObject;
    std::string _tag = "chest";
};

class RecordingFeedback final : public IUseFeedback {
public:
    void OpenLoot(std::shared_ptr<IInventories>) override { ++opened; }
    void PlaySound(const std::string& id) override { sounds.push_back(id); }
    int opened = 0;
    std::vector<std::string> sounds;
};

// The hero at the origin and a unit chest on the x axis; the "loot_progress_bar" pool of the HUD.
struct UseButton : ::testing::Test, ButtonsWorld {
    UseButton() {
        AddBattlePool(ui, LootChestProgressBarController::PoolKey, ObjectTemplate{"ProgressBar", [](engine::GameObject& root) {
                          auto& bar = root.AddComponent<LootChestProgressBarController>();
                          engine::GameObject& inner = root.GetWorld().CreateGameObject("Root", &root.GetTransform());
                          bar.Container = {&inner, &inner.GetTransform(), &inner.AddComponent<FollowUi>()};
                          bar.ProgressBarImage = &inner.AddComponent<engine::Image>();
                      }});
        ui.Frame();
        button.Init(context, feedback, {&ui.manager, &hud.MainCanvas(), &hud.MainCamera()});
    }
    // The body runs before the members are destroyed, so the button and the checker let go while
    // the chest, the feedback and the UI world still exist.
    ~UseButton() override {
        button.Dispose();
        useChecker.Dispose();
    }

    // A chest whose standing point lies the given distance from the hero: 0.9 of the way to its
    // near face, half a metre before its centre.
    FakeChest& Chest(float standingDistance, double unlockSeconds = 0, const char* requirement = "true") {
        auto& transform = world.CreateGameObject("chest").GetTransform();
        // Works back from the standing point: for 0.4 the near face is at 0.4 / 0.9 = 0.444 and
        // the centre at 0.944, and nine tenths of the way to that face is 0.4 again.
        transform.SetPosition(Vector3(standingDistance / 0.9f + 0.5f, 0.0f, 0.0f));
        // The old chest has to leave the volume before the assignment below frees it, or the
        // volume could go on referring to a destroyed target.
        if (chest) useVolume.TriggerExit.Raise(*chest);
        chest = std::make_unique<FakeChest>(transform, unlockSeconds, requirement);
        useVolume.TriggerEnter.Raise(*chest);
        useChecker.Update();
        return *chest;
    }
    // Down records the press and Step acts on it, so a down and up with no step between them would
    // not exercise the use.
    void Press() {
        button.OnPointerDown();
        button.Step();
        button.OnPointerUp();
    }
    // Null while no bar is up. The cast is to a reference, so a behaviour of another type throws
    // std::bad_cast rather than passing for a missing bar.
    LootChestProgressBarController* Bar() {
        return dynamic_cast<UseProcessBehaviour&>(button.Behavior("chest")).ProgressBar();
    }

    UiWorld ui;
    FakeHudBattle hud{ui.world};
    RecordingFeedback feedback;
    std::unique_ptr<FakeChest> chest;
    UseController& button = world.CreateGameObject("use").AddComponent<UseController>();
};

TEST_F(UseButton, CloseByOpensAtOnceAndFartherWalksAPathFirst) {
    // The distances 0.3 and 0.4 lie on either side of the reach: the first opens without a path
    // query, the second has to queue a walk.
    Chest(0.3f);
    Press();
    EXPECT_EQ(feedback.opened, 1);
    EXPECT_TRUE(chest->opened);
    EXPECT_TRUE(hero->Actions()->IsEmpty());
    EXPECT_EQ(paths->queries, 0);

    Chest(0.4f);
    Press();
    EXPECT_EQ(feedback.opened, 1);
    EXPECT_EQ(Head(), "move_path");
    EXPECT_EQ(button.CurrentAction(), hero->Actions()->Peek());
    EXPECT_NEAR(paths->lastTo.x, 0.4f, 1e-4);
    // At most 100 * 0.05 = 5 seconds, so a walk that never ends fails the checks below instead of
    // hanging the test.
    for (int i = 0; i < 100 && Head() == "move_path"; ++i) Simulate(0.05);
    EXPECT_EQ(feedback.opened, 2);
    EXPECT_FALSE(button.CurrentAction());
}

TEST_F(UseButton, AnUnreachableStandingPointSpendsThePressSilently) {
    Chest(2.0f);
    // Two ways to fail: first a path is found but its end is 0.6 off the standing point, then the
    // path query itself fails.
    paths->landingError = Vector3(0.6f, 0.0f, 0.0f);
    Press();
    EXPECT_TRUE(hero->Actions()->IsEmpty());
    paths->fails = true;
    Press();
    EXPECT_TRUE(hero->Actions()->IsEmpty());
    EXPECT_EQ(feedback.opened, 0);
}

TEST_F(UseButton, ACancelledWalkOpensNothing) {
    Chest(2.0f);
    Press();
    ASSERT_EQ(Head(), "move_path");
    // Nothing is simulated after the cancel, so the count below shows that ending the walk this
    // way does not run the opening step.
    hero->Actions()->Peek()->Cancel();
    EXPECT_EQ(feedback.opened, 0);
}

TEST_F(UseButton, ALockedChestUnlocksUnderABarThenOpens) {
    Chest(0.1f, 1.0);
    Press();
    ASSERT_EQ(Head(), "unlock_loot");
    ASSERT_TRUE(Bar());
    EXPECT_TRUE(Bar()->IsPlaing());
    // The whole list is compared, so a second sound during the press would fail here too.
    EXPECT_EQ(feedback.sounds, std::vector<std::string>{"unlock_sound"});
    for (int i = 0; i < 30 && Head() == "unlock_loot"; ++i) Simulate(0.05);
    EXPECT_TRUE(chest->unlock->State());
    EXPECT_EQ(feedback.opened, 1);
    EXPECT_FALSE(Bar());
}

TEST_F(UseButton, AJoystickClearDuringTheUnlockRemovesTheBarAndOpensNothing) {
    Chest(0.1f, 1.0);
    Press();
    ASSERT_TRUE(Bar());
    // Kept because Bar() turns null once the queue is cleared, while the bar object itself can
    // still be asked whether it plays.
    LootChestProgressBarController* bar = Bar();
    Simulate(0.5);
    hero->Actions()->Clear();
    EXPECT_FALSE(bar->IsPlaing());
    EXPECT_FALSE(Bar());
    EXPECT_FALSE(chest->unlock->State());
    // Half a second ran before the clear, so this passes the end of the one-second unlock; a
    // leftover timer would open the chest here.
    Simulate(1.0);
    EXPECT_EQ(feedback.opened, 0);
    // The next press starts over.
    Press();
    EXPECT_EQ(Head(), "unlock_loot");
}

TEST_F(UseButton, ALockWhoseRequirementFailsOpensNothing) {
    Chest(0.1f, 0.0, "false");
    Press();
    EXPECT_EQ(feedback.opened, 0);
    // The same refusal with a timed lock: the loop allows 1.5 seconds for an unlock of 0.5, so the
    // action has time to finish and still leave the lock closed.
    Chest(0.1f, 0.5, "false");
    Press();
    for (int i = 0; i < 30 && Head() == "unlock_loot"; ++i) Simulate(0.05);
    EXPECT_FALSE(chest->unlock->State());
    EXPECT_EQ(feedback.opened, 0);
}

TEST_F(UseButton, OnePressMakesOneUseAndAPressWithNothingInSightLeavesNothingPending) {
    button.OnPointerDown();
    EXPECT_FALSE(button.Pressed());
    button.OnPointerUp();
    Chest(0.1f);
    button.OnPointerDown();
    // The pointer stays down through five steps, yet the press is spent by the first use.
    for (int i = 0; i < 5; ++i) button.Step();
    EXPECT_EQ(feedback.opened, 1);
    // A press that waits for its target to become usable is retried each frame.
    chest->usable = false;
    button.OnPointerDown();
    EXPECT_EQ(feedback.sounds.back(), "sounds_interface_main_click");
    button.Step();
    // An unusable target leaves the press pending, unlike the empty volume above, where nothing
    // was remembered.
    EXPECT_TRUE(button.Pressed());
    chest->usable = true;
    button.Step();
    EXPECT_EQ(feedback.opened, 2);
    EXPECT_FALSE(button.Pressed());
}

TEST_F(UseButton, HidingTheButtonDropsAPendingPress) {
    auto& target = Chest(0.1f);
    target.usable = false;
    button.OnPointerDown();
    button.Step();
    ASSERT_TRUE(button.Pressed());
    // The target turns usable after the button is back, so an opening could come only from a press
    // that survived the hiding.
    button.SetEnabled(false);
    button.SetEnabled(true);
    target.usable = true;
    button.Step();
    EXPECT_EQ(feedback.opened, 0);
}

TEST_F(UseButton, AnUnknownTagIsAnError) {
    EXPECT_THROW(button.Behavior("workbench"), engine::KeyNotFoundError);
}

}  // namespace
}  // namespace buttons_test
