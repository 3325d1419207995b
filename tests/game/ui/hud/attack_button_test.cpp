/*
 * Drives the attack button with pointer events and manual time steps and checks what it puts on
 * the hero's action queue. A test places a bot with Sight, presses the button and calls Step,
 * after which the head of the queue is a walk, a strike or nothing new. Button time and queue time
 * are separate: Step advances the button and its cooldown, Simulate advances the action at the
 * head, so a test that needs both has to call both.
 */
#include <memory>

#include <gtest/gtest.h>

#include "game/characters/actions/follow_actions.h"
#include "game/characters/actions/weapon_attack_action.h"
#include "game/characters/simple_actions.h"
#include "game/core/states.h"
#include "game/ui/hud/attack_button.h"
#include "tests/game/ui/hud/action_buttons_fixture.h"

namespace buttons_test {
namespace {

// The button is disposed in this destructor, which runs before the base destructor disposes the
// checkers the button was initialised with.
struct AttackButton : ::testing::Test, ButtonsWorld {
    AttackButton() { button.Init(context); }
    ~AttackButton() override { button.Dispose(); }
    bool State(const char* id) const { return (*hero->States()->Values().Find(id))->Activated(); }

    AttackController& button = world.CreateGameObject("attack").AddComponent<AttackController>();
};

TEST_F(AttackButton, SightShowsTheButtonAndMarksTheCharacterAsHavingATarget) {
    EXPECT_FALSE(button.IsAvailable());
    EXPECT_FALSE(State("has_target"));
    auto& enemy = Sight(Bot("bot", {3, 0, 0}));
    EXPECT_TRUE(button.IsAvailable());
    EXPECT_TRUE(State("has_target"));
    enemy.usable = false;
    // The changed flag reaches the button once the checker runs again.
    enemyChecker.Update();
    EXPECT_FALSE(button.IsAvailable());
    EXPECT_FALSE(State("has_target"));
}

TEST_F(AttackButton, HoldingChasesAFarEnemyStrikesOnArrivalAndWaitsOutTheCooldown) {
    auto bot = Bot("bot", {10, 0, 0});
    Sight(bot);
    button.OnPointerDown();
    EXPECT_TRUE(State("attack_pressed"));
    button.Step(0.02f);
    ASSERT_EQ(Head(), "follow");
    EXPECT_EQ(hero->Actions()->Count(), 1u);

    // The walk ends within the fist's reach of 1.5 m and the strike is queued at once.
    for (int i = 0; i < 200 && Head() == "follow"; ++i) Simulate(0.05);
    // The button was not stepped during the walk, so this strike was queued by the end of the walk
    // itself.
    auto strike = std::dynamic_pointer_cast<IWeaponAttackAction>(hero->Actions()->Peek());
    ASSERT_TRUE(strike);
    EXPECT_EQ(strike->Target(), bot.get());
    // The fist: (0.25 + 0.5) / 1 - 0.1.
    EXPECT_FLOAT_EQ(button.AttackCooldown(), 0.65f);

    // A queued strike is never replaced while it runs.
    button.Step(0.02f);
    EXPECT_EQ(hero->Actions()->Peek(), strike);

    // Both clocks advance by 0.05 s, so the cooldown runs down during the strike. The limit of 100
    // rounds ends the wait after 5 s.
    for (int i = 0; i < 100 && hero->Actions()->Peek() == strike; ++i) {
        Simulate(0.05);
        button.Step(0.05f);
    }
    ASSERT_NE(hero->Actions()->Peek(), strike);
    // Held through the rest of the cooldown: the queue stays empty, then the next strike comes.
    int strikes = 0;
    // Up to 2 s of button time, well past the 0.65 s cooldown. The queue is not simulated here, so
    // a new strike stays at the head to be found.
    for (int i = 0; i < 40 && strikes == 0; ++i) {
        button.Step(0.05f);
        if (std::dynamic_pointer_cast<IWeaponAttackAction>(hero->Actions()->Peek()))
            ++strikes;
        else
            EXPECT_TRUE(hero->Actions()->IsEmpty());
    }
    EXPECT_EQ(strikes, 1);
    EXPECT_GT(button.AttackCooldown(), 0.5f);
}

TEST_F(AttackButton, ReleasingKeepsTheQueuedStrikeAndAnotherActionEndsTheHold) {
    Sight(Bot("bot", {1, 0, 0}));
    button.OnPointerDown();
    button.Step(0.02f);
    const auto strike = hero->Actions()->Peek();
    ASSERT_TRUE(std::dynamic_pointer_cast<IWeaponAttackAction>(strike));
    button.OnPointerUp();
    EXPECT_FALSE(State("attack_pressed"));
    EXPECT_EQ(hero->Actions()->Peek(), strike);

    button.OnPointerDown();
    hero->Actions()->Clear();
    auto move = std::make_shared<MoveAction>(*hero, Vector3(1, 0, 0), 90.0f, 1.0f, 0.1f);
    move->Init();
    hero->Actions()->Add(move);
    EXPECT_FALSE(button.Pressed());
    // One second outlasts the 0.65 s cooldown, so a button that was still held would have had time
    // to strike over the move.
    button.Step(1.0f);
    EXPECT_EQ(hero->Actions()->Peek(), move);
}

TEST_F(AttackButton, HidingTheButtonCancelsThePendingWalk) {
    Sight(Bot("bot", {10, 0, 0}));
    button.OnPointerDown();
    button.Step(0.02f);
    // The copied pointer keeps the walk alive after it leaves the queue, so the last comparison
    // cannot match a new action at a reused address.
    const auto follow = hero->Actions()->Peek();
    ASSERT_EQ(follow->Type(), "follow");
    button.SetEnabled(false);
    EXPECT_FALSE(button.Pressed());
    EXPECT_FALSE(button.CurrentAttackAction());
    EXPECT_NE(hero->Actions()->Peek(), follow);
}

TEST_F(AttackButton, WithNoEnemyAHeldButtonSwingsAtNothing) {
    button.OnPointerDown();
    button.Step(0.02f);
    const auto strike = std::dynamic_pointer_cast<IWeaponAttackAction>(hero->Actions()->Peek());
    ASSERT_TRUE(strike);
    EXPECT_EQ(strike->Target(), nullptr);
}

}  // namespace
}  // namespace buttons_test
