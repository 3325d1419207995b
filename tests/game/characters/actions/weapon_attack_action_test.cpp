/*
 * Tests one weapon swing from its creation to its completion: the damage worked out from distance
 * and armour, the verdict at the damage moment, the rewards and wear that follow, and the ways it
 * ends early. Prepare builds a swing with queued random draws, and Swing also steps it until it
 * completes. Verdicts, the completion count and the global reward log are shared by the swings of
 * a test, so they must be reset between swings that are checked apart. The tests also cover
 * reloads, area strikes, physics walls and the errors for wrong set-ups.
 */
#include "game/characters/actions/weapon_attack_action.h"

#include <gtest/gtest.h>

#include "engine/physics/physics_world.h"
#include "engine/scene/layers.h"
#include "game/characters/inventory/inventory_cells.h"
#include "game/characters/inventory/inventory_stacks.h"
#include "game/core/state.h"
#include "tests/game/characters/actions/attack_fixture.h"

namespace attack_test {
namespace {

class WeaponAttackTest : public ::testing::Test, public AttackWorld {
protected:
    // Builds the attacker's swing with hit state index 0 and the given roll at its damage moment.
    std::shared_ptr<IWeaponAttackAction> Prepare(CharacterModel& attacker, CharacterModel* target, float roll = 1) {
        // The index is taken while the attack is being built, so it is queued first. The roll is
        // not needed until the damage moment and can follow.
        script.Script().PushInt(0);
        auto action = Attack(attacker, target);
        script.Script().PushValue(roll);
        action->OnHit().Subscribe([this](std::int32_t verdict) { verdicts.push_back(verdict); });
        action->SubscribeCompleted([this](IEntityAction&) { ++completions; });
        return action;
    }
    // Steps until the swing completes (at most 100 steps of dt).
    std::shared_ptr<IWeaponAttackAction> Swing(CharacterModel& attacker, CharacterModel* target, float roll = 1,
                                               double dt = 0.125) {
        auto action = Prepare(attacker, target, roll);
        // The loop tests the shared counter, so completions must be 0 on entry. Left at 1 by an
        // earlier swing, it would stop the loop before the first Update and nothing would be
        // struck.
        for (int i = 0; i < 100 && completions == 0; ++i) action->Update(dt);
        return action;
    }

    // A gunner's swing at a target, both at the origin.
    WeaponAttackActionBase& GunSwing() {
        shooter = Bot("bot", {0, 0, 0});
        Equip(*shooter, "gun");
        mark = Bot("bot", {0, 0, 0});
        script.Script().PushInt(0);
        // The fields keep both characters and the attack alive, since the caller gets only a
        // reference. The swing is returned unstepped.
        gunSwing = Attack(*shooter, mark.get());
        return dynamic_cast<WeaponAttackActionBase&>(*gunSwing);
    }

    engine::ScopedRandomScript script;
    std::shared_ptr<CharacterModel> shooter, mark;
    std::shared_ptr<IWeaponAttackAction> gunSwing;
    std::vector<std::int32_t> verdicts;
    int completions = 0;
};

TEST_F(WeaponAttackTest, DamageFollowsTheBracketOfTheDistanceAndBeyondTheLastOneTheFirst) {
    auto& swing = GunSwing();
    // Damage and miss chance are interpolated: 2.5 is half way between 0 and 5, giving (10 + 15) /
    // 2 = 12.5 and (0.5 + 0.3) / 2 = 0.4. Distance 12 lies past the last bracket and gets the same
    // values as distance 0.
    const struct {
        float distance, damage, miss;
    } cases[] = {{5, 15, 0.3f}, {10, 10, 0.5f}, {12, 10, 0.5f}, {0, 10, 0.5f}, {2.5f, 12.5f, 0.4f}};
    for (const auto& c : cases) {
        mark->SetPosition({0, 0, c.distance}, false);
        swing.PrecomputeDamage();
        EXPECT_FLOAT_EQ(swing.PrecomputedDamage(), c.damage) << c.distance;
        EXPECT_FLOAT_EQ(swing.PrecomputedMiss(), c.miss) << c.distance;
    }
}

TEST_F(WeaponAttackTest, ArmourAndTheDamageModifierScaleTheDamageAndAModifierOfZeroCountsAsOne) {
    auto& swing = GunSwing();
    mark->SetPosition({0, 0, 5}, false);
    swing.PrecomputeDamage();
    // This is the base for the table below: CalculateDamage scales the precomputed figure, so
    // PrecomputeDamage has to run first.
    ASSERT_FLOAT_EQ(swing.PrecomputedDamage(), 15);
    // The figures fit 15 * 15 / (15 + armour): armour 10 gives 225 / 25 = 9, and armour 100 gives
    // 1.96, reported as the whole number 2. A modifier of 0 acts as 1, otherwise an unset stat
    // would wipe out the damage.
    const struct {
        double modifier, armour;
        std::int32_t damage;
    } cases[] = {{0, 10, 9}, {1, 10, 9}, {0, 0, 15}, {2, 0, 30}, {1, 100, 2}};
    for (const auto& c : cases) {
        StatOf(*shooter, "attack_damage_modifier").SetAmount(c.modifier);
        StatOf(*mark, "armor").SetAmount(c.armour);
        EXPECT_EQ(swing.CalculateDamage(*mark), c.damage) << c.modifier << " " << c.armour;
    }
}

TEST_F(WeaponAttackTest, TheVerdictOfEachKindOfStrike) {
    // Miss means a living target was there but was not hit; Blank means there was nothing alive to
    // hit. The attack reward is paid in each case, and the hurt entry comes before it when the
    // strike lands.
    const struct {
        const char* name;
        bool wall;
        float roll;
        bool deadTarget;
        bool noTarget;
        StrikeVerdict verdict;
        double health;
        Strings rewards;
    } cases[] = {
        {"clear line", false, 1, false, false, StrikeVerdict::True, 50,
         {"hurt:bot@default", "attack:player@character"}},
        {"wall", true, 1, false, false, StrikeVerdict::Miss, 60, {"attack:player@character"}},
        // The fist misses with chance 0, so only a roll above 0 lands.
        {"failed roll", false, 0, false, false, StrikeVerdict::Miss, 60, {"attack:player@character"}},
        {"dead target", false, 1, true, false, StrikeVerdict::Blank, 0, {"attack:player@character"}},
        {"no target", false, 1, false, true, StrikeVerdict::Blank, 60, {"attack:player@character"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto target = Bot("bot", {0, 0, 1});
        // Writing the stat directly makes the target dead without a strike, so no death or kill
        // entry reaches the log.
        if (c.deadTarget) StatOf(*target, "health").SetAmount(0);
        walls->wallAt = c.wall ? std::optional<float>(0.5f) : std::nullopt;
        verdicts.clear();
        completions = 0;
        RewardLog().clear();
        // With no target the bot still stands there, and its health of 60 shows that the swing did
        // not pick it up by itself.
        Swing(*hero, c.noTarget ? nullptr : target.get(), c.roll);
        EXPECT_EQ(verdicts, (std::vector<std::int32_t>{static_cast<std::int32_t>(c.verdict)}));
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(Health(*target), c.health);
        EXPECT_EQ(RewardLog(), c.rewards);
    }
}

TEST_F(WeaponAttackTest, APlayersSwingThroughAWallMissesButStillBreaksItsBushInvisibility) {
    auto target = Bot("bot", {0, 0, 1});
    hero->SetPosition({0, 0, -1}, false);
    hero->States()->Activate("in_bush_not_visible");
    // A recognisable time, so that the break of invisibility can be traced to this swing.
    content.clock->now = 1234;
    // The two stand 2 apart, so this wall is exactly at the target's distance. It still blocks:
    // the limit is inclusive.
    walls->wallAt = 2.0f;
    Swing(*hero, target.get());
    EXPECT_EQ(verdicts, (std::vector<std::int32_t>{static_cast<std::int32_t>(StrikeVerdict::Miss)}));
    EXPECT_EQ(Health(*target), 60);
    EXPECT_EQ(walls->lastOrigin, Vector3(0, 0.6f, -1));
    EXPECT_EQ(walls->lastDirection, Vector3(0, 0, 1));
    EXPECT_FLOAT_EQ(walls->lastMaxDistance, 2);
    const auto& bush = dynamic_cast<const InBushNotVisibleState&>(*hero->States()->Values().At("in_bush_not_visible"));
    // The stamp is set even though the strike missed; swinging is what gives the player away, not
    // hitting.
    EXPECT_EQ(bush.BreakInviseTs(), 1234);

    // A wall beyond the target does not stand in the way.
    verdicts.clear();
    completions = 0;
    walls->wallAt = 2.5f;
    Swing(*hero, target.get());
    EXPECT_EQ(verdicts, (std::vector<std::int32_t>{static_cast<std::int32_t>(StrikeVerdict::True)}));
}

TEST_F(WeaponAttackTest, OnlyAColliderOnTheAttackLayerStopsThePlayersStrike) {
    engine::Layers::Set(9, "AttackCollider");
    NavScene scene;
    // The fixture's wall stub is replaced by real ray casts against this scene.
    ActionServices::SetWalls(std::make_shared<PhysicsAttackWalls>(engine::PhysicsWorld::Of(scene.world)));
    hero->SetPosition({0, 0, -2}, false);
    auto target = Bot("bot", {0, 0, 2});
    scene.Box({0, 1, -1}, {1, 2, 0.5f});
    // The box at z = -1 stands right between the two but has no attack layer, so the strike passes
    // through it.
    Swing(*hero, target.get());
    // The second box differs in its layer, and the first one stays in place. Verdicts are not
    // cleared in between, so the check below sees both results in order.
    scene.Box({0, 1, 1}, {1, 2, 0.5f}).SetLayer(9);
    completions = 0;
    Swing(*hero, target.get());
    EXPECT_EQ(verdicts, (std::vector<std::int32_t>{static_cast<std::int32_t>(StrikeVerdict::True),
                                                   static_cast<std::int32_t>(StrikeVerdict::Miss)}));
    // Layer names are set through static calls, so the name given above has to be taken back.
    engine::Layers::Reset();
}

TEST_F(WeaponAttackTest, ABotsSwingNeverTestsForWalls) {
    auto bot = Bot("bot", {0, 0, 0});
    // This wall would stop a player's strike at once. The cast count of 0 shows that the test is
    // skipped for bots, not merely passed.
    walls->wallAt = 0.1f;
    Swing(*bot, hero.get());
    EXPECT_EQ(walls->casts, 0);
    EXPECT_EQ(verdicts, (std::vector<std::int32_t>{static_cast<std::int32_t>(StrikeVerdict::True)}));
    EXPECT_EQ(Health(*hero), 90);
}

TEST_F(WeaponAttackTest, TheEndingTimeCountsFromTheDamageMomentAndTheAttackerFacesItsTarget) {
    auto bot = Bot("bot", {0, 0, 0});
    hero->SetPosition({-3, 0, 0}, false);
    const auto action = Prepare(*bot, hero.get());
    action->Update(0.375);  // damage at 0.25, 0.125 of the ending's 0.5 gone
    EXPECT_EQ(verdicts.size(), 1u);
    EXPECT_FLOAT_EQ(bot->Rotation().y, 270);
    EXPECT_EQ(bot->CurrentSpeed(), 0);
    // The ending has now used 0.125 + 0.25 = 0.375 of its 0.5 s, and the next 0.125 completes it
    // exactly. Dropping the time left over from the damage step would delay completion beyond
    // that.
    action->Update(0.25);
    EXPECT_EQ(completions, 0);
    action->Update(0.125);
    EXPECT_EQ(completions, 1);
    // After the strike the attacker no longer turns.
    hero->SetPosition({3, 0, 0}, false);
    // The swing is over and the hero is now on the other side; facing it would give 90 degrees.
    action->Update(0.125);
    EXPECT_FLOAT_EQ(bot->Rotation().y, 270);
}

TEST_F(WeaponAttackTest, TheAttackSpeedDividesEveryTimingAndAZeroEndingCompletesWithTheDamage) {
    auto bot = Bot("bot", {0, 0, 0});
    StatOf(*bot, "attack_speed_modifier").SetAmount(2);
    const auto action = Prepare(*bot, hero.get());
    action->Update(0.125);  // 0.25 / 2
    EXPECT_EQ(verdicts.size(), 1u);
    action->Update(0.25);  // 0.5 / 2
    EXPECT_EQ(completions, 1);

    bot->SwitchDefaultWeapon("burst");
    verdicts.clear();
    completions = 0;
    // The modifier of 2 still applies, so this step covers 0.125 s of unscaled time. That reaches
    // the damage moment, and with no ending time the same Update completes the swing.
    Prepare(*bot, hero.get())->Update(0.0625);
    EXPECT_EQ(verdicts.size(), 1u);
    EXPECT_EQ(completions, 1);
}

TEST_F(WeaponAttackTest, ChangingTheWeaponCellCancelsTheSwing) {
    auto bot = Bot("bot", {0, 0, 0});
    const auto action = Prepare(*bot, hero.get());
    // The swing sits in the bot's own queue here, so the test can also see that cancelling takes
    // it out and leaves idle on top.
    bot->Actions()->Add(action);
    int cancels = 0;
    action->OnCanceled().Subscribe([&](IEntityAction&) { ++cancels; });
    // Half of the 0.25 s before the damage, so the weapon change comes while no strike has been
    // made.
    action->Update(0.125);
    Equip(*bot, "blade");
    EXPECT_EQ(cancels, 1);
    // Cancelling raises completion as well, so a listener for completion alone still learns that
    // the swing ended.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(bot->Actions()->Peek()->Type(), "idle");
    EXPECT_TRUE(verdicts.empty());
}

TEST_F(WeaponAttackTest, AHitThatBreaksTheWeaponFinishesTheSwingOnce) {
    auto bot = Bot("bot", {0, 0, 0});
    Equip(*bot, "blade");
    ASSERT_EQ(bot->Weapon()->Id(), "blade");
    const auto action = Prepare(*bot, hero.get());
    bot->Actions()->Add(action);
    int breaks = 0, cancels = 0;
    action->OnBreakWeapon().Subscribe([&](IWeaponAttackAction& broken) {
        ++breaks;
        EXPECT_EQ(&broken, action.get());
    });
    action->OnCanceled().Subscribe([&](IEntityAction&) { ++cancels; });
    action->Update(0.0625);  // blade: 0.1 / 2
    EXPECT_EQ(breaks, 1);
    EXPECT_TRUE(action->WeaponBroken());
    // The break empties the weapon cell, the same kind of change that cancels a swing when the bot
    // swaps weapons. It must not count as one here, or the swing would finish twice.
    EXPECT_EQ(cancels, 0);
    EXPECT_EQ(Health(*hero), 70);
    EXPECT_EQ(bot->WeaponStack(), nullptr);
    // The character falls back to its default weapon at once, while the action holds on to the
    // blade until its end. Code that reads the weapon during a swing gets different answers from
    // the two.
    EXPECT_EQ(bot->Weapon()->Id(), "fist");
    EXPECT_EQ(completions, 0);
    action->Update(0.0625);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(action->Weapon()->Id(), "blade");
}

TEST_F(WeaponAttackTest, AKillPaysAndDropsOnceAndALaterStrikeOnTheCorpseIsBlank) {
    auto bot = Bot("bot", {0, 0, 1});
    // Health 5 is below the fist's damage of 10, so a single strike kills.
    StatOf(*bot, "health").SetAmount(5);
    int drops = 0;
    bot->OnMakeDrop().Subscribe([&](CharacterModel&) { ++drops; });
    Swing(*hero, bot.get());
    EXPECT_TRUE(bot->IsDead());
    EXPECT_EQ(drops, 1);
    // The order is part of the check: the death is logged from within the hit, before the hurt
    // entry, then the kill, and last the attack reward.
    EXPECT_EQ(RewardLog(),
              (Strings{"die:bot@profile/default", "hurt:bot@default", "kill:bot@0", "attack:player@character"}));
    // The worn vest went into the loot.
    EXPECT_EQ(character_test::CellIds(*bot->Inventories()).front(), "vestx1");

    RewardLog().clear();
    verdicts.clear();
    completions = 0;
    // The corpse can still be targeted, but the swing hits nothing: no second drop, no hurt or
    // kill entry, just the attack reward.
    Swing(*hero, bot.get());
    EXPECT_EQ(verdicts, (std::vector<std::int32_t>{static_cast<std::int32_t>(StrikeVerdict::Blank)}));
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(RewardLog(), (Strings{"attack:player@character"}));
}

TEST_F(WeaponAttackTest, EveryHitWearsTheTargetsArmourUntilItBreaks) {
    auto bot = Bot("bot", {0, 0, 1});
    const auto vest = std::dynamic_pointer_cast<DurabilityInventoryStack>(bot->Equip()->FindStacks("armor", {}).at(0));
    ASSERT_EQ(vest->Durability(), 2);
    Swing(*hero, bot.get());
    EXPECT_EQ(vest->Durability(), 1);
    completions = 0;
    // The second hit takes the last point of durability. The check looks at the worn equipment
    // because the local pointer keeps the vest object alive after its removal.
    Swing(*hero, bot.get());
    EXPECT_TRUE(bot->Equip()->FindStacks("armor", {}).empty());
}

TEST_F(WeaponAttackTest, ARechargeableWeaponSpendsAChargeOnEverySwingAndReloadsWhenEmpty) {
    auto gunner = Bot("bot", {0, 0, 0});
    Equip(*gunner, "gun");
    const auto gun = std::dynamic_pointer_cast<WeaponInventoryStack>(gunner->WeaponStack());
    ASSERT_EQ(gun->Recharge(), 2);
    // A swing at nothing: no wear, but a charge and the attack reward.
    Swing(*gunner, nullptr);
    EXPECT_EQ(verdicts, (std::vector<std::int32_t>{static_cast<std::int32_t>(StrikeVerdict::Blank)}));
    EXPECT_EQ(gun->Recharge(), 1);
    EXPECT_EQ(gun->Durability(), 100);
    EXPECT_EQ(RewardLog(), (Strings{"attack:bot@default"}));
    // A hit wears the weapon.
    hero->SetPosition({0, 0, 10}, false);
    completions = 0;
    // The miss chance at distance 10 is 0.5, so the default roll of 1 lands. Charge and wear are
    // separate: the charge goes with any swing, the durability falls by 5 only on the hit.
    Swing(*gunner, hero.get());
    EXPECT_EQ(gun->Recharge(), 0);
    EXPECT_EQ(gun->Durability(), 95);

    // Empty: the next attack reloads for the scaled recharging time and strikes nothing.
    verdicts.clear();
    completions = 0;
    // Index 1 instead of the usual 0 shows that a reload takes its state index from the same draw
    // as a strike.
    script.Script().PushInt(1);
    // The call is the same as for a strike; the empty gun turns it into a reload.
    const auto reload = Attack(*gunner, hero.get());
    reload->SubscribeCompleted([this](IEntityAction&) { ++completions; });
    EXPECT_TRUE(reload->IsRecharge());
    EXPECT_EQ(reload->HitState(), 100);
    EXPECT_EQ(reload->CurrentIndexState(), 1);
    reload->Update(0.5);
    EXPECT_EQ(completions, 0);
    // The two halves make up the 1 s reload. The gun is back at 2 charges once it has completed,
    // with no verdict raised on the way.
    reload->Update(0.5);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(gun->Recharge(), 2);
    EXPECT_TRUE(verdicts.empty());

    // A reload asked for while charged.
    script.Script().PushInt(0);
    // The last argument asks for a reload even though both charges are there.
    EXPECT_TRUE(Attack(*gunner, hero.get(), true)->IsRecharge());
}

TEST_F(WeaponAttackTest, WrongSetUpsFailWithClearErrors) {
    auto bot = Bot("bot", {0, 0, 0});
    // A rechargeable weapon held without its stack has no charges to count.
    bot->SwitchDefaultWeapon("gun");
    script.Script().PushInt(0);
    EXPECT_THROW(Attack(*bot, hero.get()), engine::InvalidOperationError);
    EXPECT_THROW(MakeWeaponAttack(*bot, nullptr, &location, hero.get(), false), engine::ArgumentNullError);
    // Building by key goes round the choice MakeWeaponAttack makes, so a key can meet the wrong
    // description. The fist's description does not fit an area attack, and the factory has to
    // refuse it.
    EXPECT_THROW(FactoryManager::Factory().Build<IWeaponAttackAction>(
                     "radius", *bot, player.get(), static_cast<IAttackLocation*>(&location), hero.get(),
                     References::Instance().Weapons().At("fist")->AttackActionDescription(), false),
                 engine::InvalidCastError);
    // These are the factory's keys, which are not the names Type returns: "radius" builds an
    // action of type "radius_attack".
    EXPECT_EQ(FactoryManager::Factory().Keys("IWeaponAttackAction"), (Strings{"simple", "follow_attack", "radius"}));
}

TEST_F(WeaponAttackTest, AnAreaSwingStrikesThePlayerFirstThenTheCollectionInOrderWithinAStrictRadius) {
    auto bomber = Bot("bot", {0, 0, 0});
    bomber->SwitchDefaultWeapon("burst");
    auto near = Bot("bot", {2, 0, 0});
    // Exactly 3 away, which is outside: the distance must be strictly less than the radius. The
    // hero at 2.9 is still inside.
    auto edge = Bot("bot", {3, 0, 0});
    auto corpse = Bot("bot", {1, 0, 0});
    StatOf(*corpse, "health").SetAmount(0);
    hero->SetPosition({0, 0, 2.9f}, false);
    // The hero is not in the collection; the area strike adds it on its own and puts it first. The
    // attacker is listed and must be left out, as must the corpse.
    location.characters = {edge, bomber, corpse, near};
    Strings struck;
    hero->OnHit().Subscribe([&](CharacterModel&, std::int32_t, Vector3, const WeaponDescription*, std::int32_t,
                                const std::string&) { struck.push_back("hero"); });
    near->OnHit().Subscribe([&](CharacterModel&, std::int32_t, Vector3, const WeaponDescription*, std::int32_t,
                                const std::string&) { struck.push_back("near"); });
    for (auto* other : {edge.get(), bomber.get(), corpse.get()})
        other->OnHit().Subscribe([&](CharacterModel& c, std::int32_t, Vector3, const WeaponDescription*, std::int32_t,
                                     const std::string&) { struck.push_back("other:" + c.Name()); });
    const auto action = Swing(*bomber, near.get());
    EXPECT_EQ(action->Type(), "radius_attack");
    // The bot at 2 is both the main target and a candidate of the area, yet it is struck once, and
    // after the hero.
    EXPECT_EQ(struck, (Strings{"hero", "near"}));
    EXPECT_EQ(Health(*hero), 90);
    EXPECT_EQ(Health(*near), 50);
    EXPECT_EQ(Health(*edge), 60);

    // A missed main strike catches nobody.
    struck.clear();
    completions = 0;
    // A roll of 0 does not beat the miss chance, and the area strike depends on the main verdict,
    // so even the hero within range is spared.
    Swing(*bomber, near.get(), 0);
    EXPECT_TRUE(struck.empty());
}

TEST_F(WeaponAttackTest, TheCharactersCollectionGivesTheAreaItsCandidatesInCollectionOrder) {
    Characters characters{content.clock, References::Instance().GetNode("characters"), RawNode::Make()};
    OwnDraws draws;
    const auto first = characters.CreateCharacter("bot", {1, 0, 0}, player.get(), 0, "", 0);
    const auto second = characters.CreateCharacter("brute", {2, 0, 0}, player.get(), 0, "", 0);
    const CharactersAttackLocation candidates(characters);
    // Shared pointers compare by identity, so the list must hold the very characters that were
    // created, in creation order.
    EXPECT_EQ(candidates.LocationCharacters(), (std::vector<std::shared_ptr<CharacterModel>>{first, second}));
}

TEST_F(WeaponAttackTest, AnAttackDroppedBeforeItRanLetsGoOfTheWeaponCell) {
    auto bot = Bot("bot", {0, 0, 0});
    // The returned pointer is dropped at once, which destroys the attack unless something else
    // holds it. If its subscription to the weapon cell stayed behind, the next line would call
    // into a dead object.
    Prepare(*bot, hero.get());
    Equip(*bot, "blade");
    EXPECT_EQ(completions, 0);
}

}  // namespace
}  // namespace attack_test
