/*
 * Drives single characters through their life without an engine: building from a body and a kind,
 * restoring saved state, moving, being hit, dying, dropping loot and recovering over time. Most
 * tests build a character with CharacterContent::Make, which runs the constructor and then Init;
 * those that call the constructor directly look at the state before a kind is set. Observed
 * effects come from event subscriptions and from the shared RewardLog, which the fixture clears
 * for each test. The closing test builds each body of the shipped content.
 */
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/errors.h"
#include "game/characters/inventory/inventory_cells.h"
#include "game/characters/inventory/inventory_stacks.h"
#include "game/characters/weapons/weapon_description.h"
#include "tests/game/characters/character_fixture.h"

namespace character_test {
namespace {

using Strings = std::vector<std::string>;
using engine::Vector3;

class CharacterModelTest : public ::testing::Test {
protected:
    // A new one is made for each test, so the database, clock and reward log start afresh.
    CharacterContent content;
};

TEST_F(CharacterModelTest, InitSetsUpTheKindStatsPartsStartingGoodsWeaponAndCreationReward) {
    const auto hero = CharacterContent::Make("player", "Hero");
    EXPECT_EQ(hero->AvatarId(), "player");
    EXPECT_EQ(hero->Name(), "Hero");
    EXPECT_EQ((*hero->Stats())["health"].Amount(), 100);
    EXPECT_FALSE(hero->IsDead());
    EXPECT_EQ(CellIds(*hero->Inventories()), (Strings{"herbx2", "-", "-", "-"}));
    EXPECT_EQ(CellIds(*hero->Equip()), (Strings{"pistolx1", "vestx1"}));
    const auto vest = std::dynamic_pointer_cast<DurabilityInventoryStack>(hero->Equip()->InventoryParts()[0]->Cells()[1]->Stack());
    // Stops here if the cell holds another sort of stack, since the next line reads through the
    // pointer.
    ASSERT_TRUE(vest);
    EXPECT_EQ(vest->Durability(), 30);
    ASSERT_TRUE(hero->WeaponCell());
    EXPECT_EQ(hero->Weapon()->Id(), "pistol");
    // The weapon in use and the default are separate: the pistol comes from the equip cell, the
    // fist from the kind.
    EXPECT_EQ(hero->DefaultWeaponDescription()->Id(), "fist");
    EXPECT_EQ(hero->StatsCritical().at("health"), 20);
    // The creation reward is paid to the character itself, whose id is that of its body,
    // "default", and not that of its kind, "player".
    EXPECT_EQ(RewardLog(), (Strings{"created:player@default"}));
    // Every named sub-model is reachable by name.
    for (const auto* name : {"stats", "inventories", "equip", "effects", "states", "position", "rotation"})
        EXPECT_TRUE(hero->HasProperty(name)) << name;
}

TEST_F(CharacterModelTest, TheWeaponInUseFallsBackToTheDefaultWhenWornOutOrAbsent) {
    const auto hero = CharacterContent::Make("player");
    const auto pistol = std::dynamic_pointer_cast<DurabilityInventoryStack>(hero->WeaponStack());
    ASSERT_TRUE(pistol);
    // Wears the pistol out but leaves it in its cell, so the fallback must look at durability and
    // not only at whether the cell is empty.
    pistol->ChangeDurability(-50);
    EXPECT_EQ(hero->Weapon()->Id(), "fist");
    // Changes only what the character falls back to. The worn pistol is still unusable, yet the
    // fallback is now a pistol too, while the default named by the kind stays "fist" below.
    hero->SwitchDefaultWeapon("pistol");
    EXPECT_EQ(hero->Weapon()->Id(), "pistol");
    EXPECT_EQ(hero->DefaultWeaponDescription()->Id(), "fist");
    EXPECT_THROW(hero->SwitchDefaultWeapon("laser"), engine::KeyNotFoundError);

    // Two weapon cells: the last one is the weapon cell; empty, it leaves the default.
    const auto bird = CharacterContent::Make("bird");
    EXPECT_EQ(bird->WeaponCell(), bird->Equip()->InventoryParts()[0]->Cells()[1]);
    EXPECT_EQ(bird->Weapon()->Id(), "fist");
}

// Covers the values read straight from saved state by the constructor, with Init left out on
// purpose.
TEST_F(CharacterModelTest, TheInitNodeRestoresMemoryAndAShortPositionIsTheOrigin) {
    const auto bodies = References::Instance().GetNode("characters");
    CharacterModel character("bot", GetNode(bodies, "bot"), engine::Json::ParseNode(R"({
        "parties": ["red"], "behaviour_vars": {"fear": 2.5}, "name": "Old", "luid": "spot_1",
        "position": [1, 2], "rotation": [0, 90, 0], "points_of_interest": {"den": [4, 0, 5]},
        "triggers": {"open": "door_3"}, "prefab_index": 2, "ts_create": 77})"));
    EXPECT_EQ(character.Parties(), (Strings{"red"}));
    EXPECT_EQ(character.GetVar("fear"), 2.5);
    EXPECT_EQ(character.Name(), "Old");
    EXPECT_EQ(character.LocationCharacterId(), "spot_1");
    // Two numbers are too few for a position, which then quietly becomes the origin. A point of
    // interest of the same shape throws instead, as the end of this test shows.
    EXPECT_EQ(character.Position(), (Vector3{0, 0, 0}));
    EXPECT_EQ(character.Rotation(), (Vector3{0, 90, 0}));
    EXPECT_EQ(character.GetPointOfInterest("den"), (Vector3{4, 0, 5}));
    EXPECT_THROW(character.GetPointOfInterest("lair"), engine::KeyNotFoundError);
    EXPECT_EQ(character.GetTrigger("open"), "door_3");
    // A trigger with no entry answers with its own name, whereas an unknown point of interest
    // throws.
    EXPECT_EQ(character.GetTrigger("close"), "close");
    EXPECT_EQ(character.PrefabIndex(), 2);
    EXPECT_EQ(character.TsCreate(), 77);
    // No kind yet: no behaviour, and health at its start of 0 reads as dead.
    EXPECT_FALSE(character.Behaviour());
    EXPECT_TRUE(character.IsDead());
    // Variables do not go below zero: -3 is stored as 0. One that was never set also reads as 0.
    character.SetVar("fear", -3);
    EXPECT_EQ(character.GetVar("fear"), 0);
    EXPECT_EQ(character.GetVar("never"), 0);
    // The body here has nothing but "states", and the constructor refuses it for a missing key.
    EXPECT_THROW(CharacterModel("bad", engine::Json::ParseNode(R"({"states": []})"), RawNode::Make()),
                 engine::KeyNotFoundError);
    EXPECT_THROW(CharacterModel("bad", GetNode(bodies, "bot"),
                                engine::Json::ParseNode(R"({"points_of_interest": {"den": [1, 2]}})")),
                 engine::ArgumentOutOfRangeError);
}

TEST_F(CharacterModelTest, AKindSettingAStatTheBodyLacksFails) {
    const auto bodies = References::Instance().GetNode("characters");
    // "bird" sets only "health", which every body has; a body without "move_speed" refuses "bot".
    CharacterModel bare("bare", engine::Json::ParseNode(R"({"stats": {"health": {"type": "limited_resource"}}})"),
                        RawNode::Make());
    // The stats of a kind only set amounts on stats the body already has; they do not add new
    // ones.
    EXPECT_THROW(bare.Init("bot", CharacterServices::Avatars().Avatar("bot"), "x", 0, false, 0, nullptr, "", 0),
                 engine::KeyNotFoundError);
    EXPECT_THROW(CharacterServices::Avatars().Avatar("dragon"), engine::KeyNotFoundError);
}

// The frame stats are found once, so they must stay the collection's own: what is written under
// their ids reads back through them, and one the body lacks fails as its look-up does.
TEST_F(CharacterModelTest, TheFrameStatsAreTheCollectionsOwnAndALackingOneFails) {
    using FrameStat = CharacterModel::FrameStat;
    const auto bodies = References::Instance().GetNode("characters");
    CharacterModel bot("bot", GetNode(bodies, "bot"), RawNode::Make());
    const std::vector<std::pair<FrameStat, const char*>> stats = {
        {FrameStat::Health, "health"}, {FrameStat::MoveSpeed, "move_speed"}, {FrameStat::MoveSpeedModifier, "move_speed_modifier"}};
    // Goes up by one for each stat, so a value written for an earlier one cannot pass for the
    // next.
    double amount = 3;
    for (const auto& [stat, id] : stats) {
        auto& resource = (*bot.Stats())[id];
        // Compares addresses, because a copy with an equal amount would pass a check by value and
        // then go stale.
        EXPECT_EQ(&bot.Stat(stat), &resource) << id;
        resource.SetAmount(amount);
        EXPECT_EQ(bot.Stat(stat).Amount(), amount) << id;
        amount += 1;
    }
    // This body has no smooth start; "scout" has nothing but health.
    EXPECT_THROW(bot.Stat(FrameStat::SmoothStartMovementTime), engine::KeyNotFoundError);
    CharacterModel scout("scout", GetNode(bodies, "scout"), RawNode::Make());
    EXPECT_EQ(&scout.Stat(FrameStat::Health), &(*scout.Stats())["health"]);
    EXPECT_THROW(scout.Stat(FrameStat::MoveSpeed), engine::KeyNotFoundError);
}

// --- movement

TEST_F(CharacterModelTest, AVetoKeepsAllThreeCoordinatesAndTheMoveIsStillAnnounced) {
    const auto bird = CharacterContent::Make("bird");
    // Placed before the handlers are subscribed, so this move is not in the log.
    bird->SetPosition({1, 2, 3}, true);
    Strings log;
    bird->OnChangePositionLocker().Subscribe([&](CharacterModel&, ChangePositionLockerEventArgs& args) {
        log.push_back("veto");
        // Refuses any move beyond x = 5. At this moment the position has not changed yet.
        if (args.NewPosition.x > 5) args.Lock();
    });
    bird->OnChangePosition().Subscribe([&](Vector3 oldPosition, Vector3 newPosition, bool send) {
        // Equal old and new positions mark an announced move that did not happen, so listeners
        // must not take the event as proof of movement.
        log.push_back(oldPosition == newPosition ? "same" : "moved");
        EXPECT_TRUE(send);
    });
    bool locked = false;
    // A veto by x alone must hold back y and z too; {9, 8, 7} leaves the bird at {1, 2, 3}.
    bird->SetPosition({9, 8, 7}, true, locked);
    EXPECT_TRUE(locked);
    EXPECT_EQ(bird->Position(), (Vector3{1, 2, 3}));
    bird->SetPosition({4, 5, 6}, true, locked);
    // The flag is still true from the call before, so SetPosition must write it on success as
    // well.
    EXPECT_FALSE(locked);
    EXPECT_EQ(bird->Position(), (Vector3{4, 5, 6}));
    EXPECT_EQ(log, (Strings{"veto", "same", "veto", "moved"}));
}

TEST_F(CharacterModelTest, AGroundBoundKindIsHeldOnTheGroundBeforeTheVetoSeesTheMove) {
    const auto bot = CharacterContent::Make("bot");
    // Starts at a height the move cannot give, so reading 0 proves that the handler ran.
    float seenY = -1;
    bot->OnChangePositionLocker().Subscribe(
        [&](CharacterModel&, ChangePositionLockerEventArgs& args) { seenY = args.NewPosition.y; });
    // The height of 5 is brought to 0 before the handler is asked, so a veto judges the place the
    // bot would really reach.
    bot->Move({1, 5, 2}, {0, 45, 0});
    EXPECT_EQ(seenY, 0);
    EXPECT_EQ(bot->Position(), (Vector3{1, 0, 2}));
    EXPECT_EQ(bot->Rotation(), (Vector3{0, 45, 0}));
    // A character without a kind cannot move.
    const auto bodies = References::Instance().GetNode("characters");
    CharacterModel nobody("bot", GetNode(bodies, "bot"), RawNode::Make());
    // Whether a character is held to the ground is up to its kind, so without one the move is an
    // error.
    EXPECT_THROW(nobody.SetPosition({1, 1, 1}, true), engine::InvalidOperationError);
}

// --- hits

struct HitLog {
    // Records both events in one list so that tests can check their order. The handlers hold a
    // pointer to this object, which must therefore stay where it was built.
    explicit HitLog(CharacterModel& character) {
        connections += character.OnDie().Subscribe([this](CharacterModel&) { events.push_back("die"); });
        connections += character.OnHit().Subscribe(
            [this](CharacterModel&, std::int32_t damage, Vector3, const WeaponDescription*, std::int32_t, const std::string& id) {
                events.push_back("hit:" + std::to_string(damage) + ":" + id);
            });
    }
    // Disconnects so that a character living longer than the log does not call into a destroyed
    // object.
    ~HitLog() { connections.DisconnectAll(); }
    Strings events;
    engine::Connections connections;
};

TEST_F(CharacterModelTest, AKillingHitRaisesDieBeforeHitAndPaysTheDieRewardOnce) {
    const auto bot = CharacterContent::Make("bot");
    HitLog hits(*bot);
    // Removes anything that building the bot has logged, leaving only rewards paid from here on.
    RewardLog().clear();
    const auto pistol = References::Instance().Weapons().At("pistol");
    bot->Hit(25, {1, 0, 1}, pistol, 2, "player", "Hero");
    EXPECT_EQ((*bot->Stats())["health"].Amount(), 35);
    // 60 less 25 leaves 35, and a hit of 50 stops at 0 instead of going to -15. The hit event
    // still reports the full 50.
    bot->Hit(50, {3, 0, 3}, pistol, 1, "player", "Hero");
    EXPECT_EQ((*bot->Stats())["health"].Amount(), 0);
    EXPECT_TRUE(bot->IsDead());
    // Listeners of the hit event already find the bot dead, since die is raised inside the killing
    // hit and ahead of it.
    EXPECT_EQ(hits.events, (Strings{"hit:25:player", "die", "hit:50:player"}));
    EXPECT_EQ(RewardLog(), (Strings{"die:bot@profile/bot"}));
    EXPECT_EQ(bot->LastHitPosition(), (Vector3{3, 0, 3}));
    EXPECT_EQ(bot->LastHitState(), 1);
    EXPECT_EQ(bot->LastAvatarId(), "player");
    EXPECT_EQ(bot->LastTargetName(), "Hero");
    EXPECT_EQ(bot->LastWeapon(), pistol.get());
    // One step for each of the two weapon hits.
    EXPECT_EQ(bot->AggressionLevel(), 2);
}

TEST_F(CharacterModelTest, AHitOnTheDeadOnlyMarksItDeadAndAHealArmsTheDieRewardAgain) {
    const auto bot = CharacterContent::Make("bot");
    // Kills before the log is attached, so its die event is not recorded.
    bot->Hit(100, {1, 0, 1}, nullptr, 0, "", "");
    HitLog hits(*bot);
    RewardLog().clear();
    // On a dead bot the hit event is still raised, but the last hit, the attacker, the aggression
    // and the reward are left alone.
    bot->Hit(5, {7, 0, 7}, nullptr, 3, "wolf", "Wolf");
    EXPECT_TRUE(bot->IsDead());
    EXPECT_EQ((*bot->Stats())["health"].Amount(), 0);
    EXPECT_EQ(bot->LastHitPosition(), (Vector3{1, 0, 1}));
    EXPECT_EQ(bot->LastAvatarId(), "");
    EXPECT_EQ(bot->AggressionLevel(), 0);
    EXPECT_EQ(hits.events, (Strings{"hit:5:wolf"}));
    EXPECT_TRUE(RewardLog().empty());

    (*bot->Stats())["health"].SetAmount(10);
    // Rising above zero revives the bot and arms the reward again. The next fall to zero pays it
    // though no Hit is involved, so payment follows the health stat itself.
    EXPECT_FALSE(bot->IsDead());
    (*bot->Stats())["health"].SetAmount(0);
    EXPECT_EQ(RewardLog(), (Strings{"die:bot@profile/bot"}));
}

TEST_F(CharacterModelTest, AZeroHitWithAWeaponStillCountsAndAggressionStopsAtTheTop) {
    const auto bot = CharacterContent::Make("bot");
    HitLog hits(*bot);
    const auto fist = References::Instance().Weapons().At("fist");
    // One below the largest value: the first hit reaches the top and the second must stay there,
    // where a plain increment would overflow.
    bot->SetAggressionLevel(std::numeric_limits<std::int32_t>::max() - 1);
    bot->Hit(0, {2, 0, 2}, fist, 0, "player", "Hero");
    bot->Hit(0, {2, 0, 2}, fist, 0, "player", "Hero");
    EXPECT_EQ(bot->AggressionLevel(), std::numeric_limits<std::int32_t>::max());
    // No damage is done, yet the attacker is remembered and the hit event raised, because a weapon
    // was used.
    EXPECT_EQ((*bot->Stats())["health"].Amount(), 60);
    EXPECT_EQ(bot->LastAvatarId(), "player");
    EXPECT_EQ(hits.events, (Strings{"hit:0:player", "hit:0:player"}));
}

// --- the loot drop

TEST_F(CharacterModelTest, MakeDropFillsOneLootPartWithTheCarriedThenTheWornGoodsOnce) {
    const auto bot = CharacterContent::Make("bot");
    int drops = 0;
    bot->OnMakeDrop().Subscribe([&](CharacterModel&) { ++drops; });
    bot->Hit(100, {0, 0, 0}, nullptr, 0, "", "");
    bot->MakeDrop();
    // The carried parts are replaced by a single loot part of nine cells.
    ASSERT_EQ(bot->Inventories()->InventoryParts().size(), 1u);
    EXPECT_EQ(bot->Inventories()->InventoryParts()[0]->Id(), "loot_9");
    // Wood and herb come from the inventory and the vest from the equipment, packed without gaps
    // in that order.
    EXPECT_EQ(CellIds(*bot->Inventories()), (Strings{"woodx3", "herbx1", "vestx1", "-", "-", "-", "-", "-", "-"}));
    // The corpse still wears its goods.
    EXPECT_EQ(CellIds(*bot->Equip()), (Strings{"-", "vestx1"}));
    // The loot holds its own vest stack, so changing or taking it does not reach into what the
    // corpse wears.
    EXPECT_NE(bot->Inventories()->InventoryParts()[0]->Cells()[2]->Stack(),
              bot->Equip()->InventoryParts()[0]->Cells()[1]->Stack());
    // A second call neither adds the goods again nor raises the event again.
    bot->MakeDrop();
    EXPECT_EQ(CellIds(*bot->Inventories()), (Strings{"woodx3", "herbx1", "vestx1", "-", "-", "-", "-", "-", "-"}));
    EXPECT_EQ(drops, 1);
}

// --- time

TEST_F(CharacterModelTest, ServerUpdateAdvancesRecoveryStats) {
    const auto bodies = engine::Json::ParseNode(R"({"stats": {
        "health": {"type": "limited_resource", "max_amount": 10},
        "stamina": {"type": "recovery_resource", "max_amount": 5, "time_recovery": 10}}})");
    // The saved stamina is empty as of time 100, and recovery is counted from that saved time.
    CharacterModel runner("runner", bodies, engine::Json::ParseNode(R"({"stats": {"stamina": {"amount": 0, "ts": 100}}})"));
    double recovered = -1;
    (*runner.Stats())["stamina"].AmountChanged().Subscribe([&](IResource&, double, double now) { recovered = now; });
    runner.ServerUpdate(130);
    // 30 s at one unit per 10 s gives 3, below the maximum of 5.
    EXPECT_EQ(recovered, 3);
}

}  // namespace
}  // namespace character_test

namespace character_test {
namespace {

// The bodies of the packaged content build as characters, "default" for the player among them.
TEST(ContentBodiesTest, EveryBodyOfTheContentBuildsACharacter) {
    FactoryManager::Init();
    NoRequests requests;
    References references(requests, nullptr);
    // Installed before loading, in place of the CharacterContent that the other tests use.
    References::SetInstance(&references);
    references.LoadFromText(engine::Files::ReadAllText((engine::SourceTree() / "content/content.json").string()));
    const auto bodies = references.GetNode("characters");
    ASSERT_TRUE(bodies->Contains("default"));
    for (const auto& [id, body] : *bodies) {
        CharacterModel character(id, GetNode(bodies, id), RawNode::Make());
        // Health is what decides whether a character is dead, so each body must have it.
        EXPECT_TRUE(character.Stats()->ContainsKey("health")) << id;
    }
    // The database is local to this test, so the global pointer is cleared before it goes out of
    // scope.
    References::SetInstance(nullptr);
}

}  // namespace
}  // namespace character_test
