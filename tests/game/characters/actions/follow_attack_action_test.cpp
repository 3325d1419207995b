/*
 * Drives a follow attack, which walks to its target, swings and strikes within a single action,
 * through small time steps. Prepare queues the random draws, builds the attack and wires its
 * events to counters; the tests then compare those counters with path queries, movement and
 * health. The attacks come from the same factory call as other weapon attacks, so the attacker
 * must hold a weapon whose attack is of this kind.
 */
#include "game/characters/actions/follow_attack_action.h"

#include <cmath>

#include <gtest/gtest.h>

#include "tests/game/characters/actions/attack_fixture.h"

namespace attack_test {
namespace {

class FollowAttackTest : public ::testing::Test, public AttackWorld {
protected:
    // The attacker's follow attack with hit state index 0, each later strike rolling 1.
    std::shared_ptr<FollowAttackAction> Prepare(CharacterModel& attacker, CharacterModel* target,
                                                std::optional<std::int32_t> angleDraw = std::nullopt) {
        // Queue order matters: building the attack takes the hit state index first and then, for a
        // bot that must approach, the angle. The rolls are taken later, at the damage moments.
        script.Script().PushInt(0);
        if (angleDraw) script.Script().PushInt(*angleDraw);
        // The cast also proves that the attacker's weapon selects a follow attack.
        auto action = std::dynamic_pointer_cast<FollowAttackAction>(Attack(attacker, target));
        EXPECT_NE(action, nullptr);
        for (int i = 0; i < 10; ++i) script.Script().PushValue(1);
        action->OnHit().Subscribe([this](std::int32_t verdict) { verdicts.push_back(verdict); });
        action->OnStartAttack().Subscribe([this] { ++starts; });
        action->SubscribeCompleted([this](IEntityAction&) { ++completions; });
        action->OnCanceled().Subscribe([this](IEntityAction&) { ++cancels; });
        return action;
    }

    engine::ScopedRandomScript script;
    std::vector<std::int32_t> verdicts;
    int starts = 0, completions = 0, cancels = 0;
};

TEST_F(FollowAttackTest, ATargetWithinReachIsStruckWhereItStandsAfterTheDamageTime) {
    auto brute = Bot("brute", {0, 0, 0});
    hero->SetPosition({1.5f, 0, 0}, false);
    const auto action = Prepare(*brute, hero.get());
    EXPECT_EQ(action->Type(), "follow_attack");
    // The target is already in reach, so the first step starts the swing, turns to face +x (90
    // degrees) and asks for no path.
    action->Update(0.1);
    EXPECT_EQ(paths->queries, 0);
    EXPECT_EQ(starts, 1);
    EXPECT_FLOAT_EQ(brute->Rotation().y, 90);
    EXPECT_EQ(brute->CurrentSpeed(), 0);
    EXPECT_TRUE(verdicts.empty());
    // The swing is now 0.225 s old and past its damage moment, which lies after 0.1. Landing the
    // strike does not finish the action; the ending time has to run out first.
    action->Update(0.125);
    EXPECT_EQ(verdicts, (std::vector<std::int32_t>{static_cast<std::int32_t>(StrikeVerdict::True)}));
    EXPECT_EQ(Health(*hero), 75);
    EXPECT_EQ(completions, 0);
    action->Update(0.2);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(starts, 1);
    // Nothing was walked, so Followed stays false although the attack succeeded.
    EXPECT_FALSE(action->Followed());
}

TEST_F(FollowAttackTest, ABotApproachesAPointAtItsFollowDistanceOnARandomSideAndThePlayerGoesStraight) {
    auto brute = Bot("brute", {0, 0, 0});
    hero->SetPosition({0, 0, 20}, false);
    const auto action = Prepare(*brute, hero.get(), 11);
    EXPECT_EQ(action->Angle(), 55);
    // Draw 11 times five degrees is 55, and this weapon's follow distance is 3, so the offset is
    // about (2.457, 0, 1.721) and the path goal has z 21.721.
    const float radians = 55 * 0.017453292f;
    EXPECT_NEAR(action->DirectionOffset().x, std::sin(radians) * 3, 1e-5f);
    EXPECT_NEAR(action->DirectionOffset().z, std::cos(radians) * 3, 1e-5f);
    action->Update(0.1);
    EXPECT_NEAR(paths->lastTo.x, std::sin(radians) * 3, 1e-5f);
    EXPECT_NEAR(paths->lastTo.z, 20 + std::cos(radians) * 3, 1e-5f);
    EXPECT_EQ(paths->lastFrom, Vector3(0, 0, 0));

    // The player's own follow attack draws no side.
    hero->SwitchDefaultWeapon("claws");
    auto bot = Bot("bot", {0, 0, -20});
    hero->SetPosition({0, 0, 0}, false);
    // No angle is queued and the offset stays zero, so the path leads to the bot's own position.
    // The claws chosen above are what make the hero's attack a follow attack.
    const auto own = Prepare(*hero, bot.get());
    own->Update(0.1);
    EXPECT_EQ(own->DirectionOffset(), Vector3(0.0f));
    EXPECT_EQ(paths->lastTo, Vector3(0, 0, -20));
}

TEST_F(FollowAttackTest, ItPlansEveryStepWhileTheTargetIsOutOfReachAndOnTheCadenceWithin) {
    auto brute = Bot("brute", {0, 0, 0});
    hero->SetPosition({0, 0, 20}, false);
    const auto action = Prepare(*brute, hero.get(), 30);
    // The five steps add up to 0.05 s, half a planning period. Five queries can therefore only
    // mean that the timer is bypassed while the target is out of reach.
    for (int i = 0; i < 5; ++i) action->Update(0.01);
    EXPECT_EQ(paths->queries, 5);

    // Within reach with a path in hand: once every 0.1 s.
    hero->SetPosition(brute->Position() + Vector3(0, 0, 1.9f), false);
    // The query count goes on from the approach, so the check uses the difference. One query is
    // allowed because the timer may cross 0.1 s anywhere in these steps.
    const int before = paths->queries;
    for (int i = 0; i < 5; ++i) action->Update(0.01);
    EXPECT_LE(paths->queries - before, 1);
}

TEST_F(FollowAttackTest, TheSpeedRisesByTheStepOverTheSmoothStartTime) {
    // A start time of 0 must give full speed on the first step rather than a division by zero.
    // With 0.5 the factor is 0.1 / 0.5 = 0.2, and 0.2 * 4 = 0.8.
    const struct {
        double smooth;
        float speed;
    } cases[] = {{0, 4.0f}, {0.5, 0.8f}};
    for (const auto& c : cases) {
        auto brute = Bot("brute", {0, 0, 0});
        StatOf(*brute, "smooth_start_movement_time").SetAmount(c.smooth);
        hero->SetPosition({0, 0, 20}, false);
        const auto action = Prepare(*brute, hero.get(), 30);
        action->Update(0.1);
        EXPECT_FLOAT_EQ(brute->CurrentSpeed(), c.speed) << c.smooth;
        // The length is compared because the drawn side makes the bot walk at a slant, not along
        // one axis.
        EXPECT_NEAR(glm::length(brute->Position()), c.speed * 0.1f, 1e-5f) << c.smooth;
    }
}

TEST_F(FollowAttackTest, AnUnreachableTargetEndsTheAttackWithoutAStrike) {
    auto brute = Bot("brute", {0, 0, 0});
    hero->SetPosition({0, 0, 20}, false);
    for (const bool fails : {true, false}) {
        SCOPED_TRACE(fails ? "no path" : "landing 1 off");
        // When the query fails the landing error has no part; in the second round it alone makes
        // the path unusable. Both end the action on its first step, before a swing starts.
        paths->fails = fails;
        paths->landingError = Vector3(1, 0, 0);
        completions = 0;
        const auto action = Prepare(*brute, hero.get(), 30);
        action->Update(0.1);
        EXPECT_EQ(completions, 1);
        EXPECT_TRUE(verdicts.empty());
        EXPECT_EQ(starts, 0);
    }
}

TEST_F(FollowAttackTest, WithoutATargetItStandsAndSwingsAtNothing) {
    auto brute = Bot("brute", {0, 0, 0});
    brute->SetRotation({0, 30, 0});
    const auto action = Prepare(*brute, nullptr);
    // One long step both starts the swing and passes its damage moment, so start and verdict
    // arrive in the same Update. With nothing to face, the heading of 30 degrees must hold.
    action->Update(0.25);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(verdicts, (std::vector<std::int32_t>{static_cast<std::int32_t>(StrikeVerdict::Blank)}));
    action->Update(0.25);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(paths->queries, 0);
    EXPECT_EQ(brute->Position(), Vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(brute->Rotation().y, 30);
}

TEST_F(FollowAttackTest, ATargetThatStepsAwayDuringTheSwingIsFollowedWhileTheSwingGoesOn) {
    auto brute = Bot("brute", {0, 0, 0});
    hero->SetPosition({0, 0, 1.5f}, false);
    const auto action = Prepare(*brute, hero.get());
    action->Update(0.1);
    ASSERT_EQ(starts, 1);
    hero->SetPosition({0, 0, 10}, false);
    // The swing's clock keeps running during the chase: 0.1 + 0.0625 = 0.1625 s is still before
    // the damage moment, while the bot already covers 4 * 0.0625 = 0.25.
    action->Update(0.0625);
    EXPECT_EQ(paths->queries, 1);
    EXPECT_FLOAT_EQ(brute->Position().z, 0.25f);
    EXPECT_TRUE(verdicts.empty());
    // At 0.225 s the strike falls due although the target is far away. Only the number of verdicts
    // is checked, not which one it was.
    action->Update(0.0625);
    EXPECT_EQ(verdicts.size(), 1u);
    EXPECT_EQ(paths->queries, 2);
}

TEST_F(FollowAttackTest, AStrikeThatBreaksTheWeaponFinishesOnceAndTakesNoChargeOrAttackReward) {
    auto brute = Bot("brute", {0, 0, 0});
    Equip(*brute, "spear");
    hero->SetPosition({0, 0, 1}, false);
    const auto action = Prepare(*brute, hero.get());
    int breaks = 0;
    action->OnBreakWeapon().Subscribe([&](IWeaponAttackAction&) { ++breaks; });
    // Breaking empties the weapon cell in the middle of the swing. A changed cell otherwise
    // cancels an attack, so the action has to tell its own break apart and complete normally.
    action->Update(0.25);
    EXPECT_EQ(breaks, 1);
    EXPECT_TRUE(action->WeaponBroken());
    EXPECT_EQ(brute->WeaponStack(), nullptr);
    EXPECT_EQ(cancels, 0);
    EXPECT_EQ(Health(*hero), 80);
    action->Update(0.25);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(cancels, 0);

    // A kind with no weapon of its own keeps the broken one's reach for the rest of the swing.
    auto rookie = Bot("rookie", {0, 0, 0});
    completions = 0;
    const auto last = Prepare(*rookie, hero.get());
    last->Update(0.25);
    ASSERT_EQ(rookie->Weapon(), nullptr);
    hero->SetPosition({0, 0, 1.5f}, false);
    // The character has no weapon left to ask, so the rest of the swing must run on what the
    // action kept from before the break.
    last->Update(0.25);
    EXPECT_EQ(completions, 1);

    // The player's follow attack pays no attack reward.
    RewardLog().clear();
    hero->SwitchDefaultWeapon("claws");
    auto bot = Bot("bot", {0, 0, 2});
    const auto own = Prepare(*hero, bot.get());
    // Only the target's hurt entry is logged; a plain swing by the player would add an attack
    // entry after it.
    own->Update(0.25);
    EXPECT_EQ(RewardLog(), (Strings{"hurt:bot@default"}));
}

}  // namespace
}  // namespace attack_test
