/*
 * Evaluates conditions that read the surroundings of a bot: sight, walls, bushes, weapon range,
 * zones, loot and target choice. A condition is built from JSON, initialised, updated once and
 * then checked, against a fake world that the case has just arranged. Since a new condition is
 * made for each check, a changed answer comes from the world, the bot, the match or the scripted
 * answers. Many cases sit on a limit or barely past it, because whether a comparison is strict or
 * inclusive is part of what they pin down.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/ai/conditions/world_conditions.h"
#include "game/ai/conditions/world_detection_conditions.h"
#include "game/characters/inventory/inventory_stacks.h"
#include "tests/game/ai/bot_fixture.h"

namespace game {
namespace {

using namespace bot_test;
using engine::Vector3;

class WorldConditionsTest : public ::testing::Test, protected BotContent {
protected:
    // Both other characters start about 141 from the origin, far outside the radii used by the
    // sight cases, so neither is detected until a case moves it closer.
    WorldConditionsTest() : bot(world.Add("bot")), other(world.Add("other")), hero(world.Add("hero", false)) {
        world.playerCharacter = &hero;
        world.Body(hero).avatarId = "hero";
        world.Body(other).avatarId = "wolf";
        world.Body(hero).position = {100, 0, 100};
        world.Body(other).position = {100, 0, -100};
    }

    // One update of 0.1 runs between Init and Check, in that order. The condition is discarded
    // afterwards, so nothing it might remember reaches the next call.
    bool Holds(const std::string& json) {
        const auto condition = BuildCondition(BuildConditionDescription("", Node(json)));
        condition->Init();
        condition->Update(0.1, *player, locationModel, bot);
        return condition->Check(*player, locationModel, bot);
    }
    // The match is returned after the player has entered it, so a case can go on changing circles
    // and times while the conditions read the same object.
    std::shared_ptr<FakeVorx> EnterMatch() {
        auto vorx = std::make_shared<FakeVorx>();
        player->EnterToVorx(vorx);
        return vorx;
    }
    FakeBody& Me() { return world.Body(bot); }

    CharacterModel& bot;
    CharacterModel& other;
    CharacterModel& hero;
};

TEST_F(WorldConditionsTest, SightByRadiusAndConeSkipsTheOwnerAndPutsThePlayerFirst) {
    // The angle is the full opening of the cone: 90 allows 45 to either side, which is why 44 is
    // seen and 46 is not. "bot" is among the enemies so that a search that failed to skip its
    // owner would succeed at once.
    const std::string cone = R"({"type":"detect_enemy_cone","enemies":["wolf","bot"],"radius":10,"angle":90})";
    const std::string radius = R"({"type":"detect_enemy_radius","enemies":["wolf","bot"],"radius":10})";
    EXPECT_FALSE(Holds(radius)) << "the bot is of an enemy kind itself, at distance 0";
    EXPECT_FALSE(Holds(cone));

    // Facing +z: a wolf 8 m away at 44° is seen, at 46° it is not; behind, never.
    const struct {
        float degrees;
        bool seen;
    } cases[] = {{0, true}, {44, true}, {-44, true}, {46, false}, {-46, false}, {180, false}};
    for (const auto& c : cases) {
        const float radians = c.degrees * 0.017453292f;
        // Zero degrees is +z, so sine goes to x and cosine to z. At 44 degrees the wolf stands at
        // about (5.56, 0, 5.75), and it keeps its distance of 8 at every angle, inside the radius
        // of 10.
        world.Body(other).position = {8 * std::sin(radians), 0, 8 * std::cos(radians)};
        EXPECT_EQ(Holds(cone), c.seen) << c.degrees;
        EXPECT_TRUE(Holds(radius)) << c.degrees;
    }
    // Turned to face +x, the wolf at 90° is straight ahead; a pitch down puts it out of a narrow cone.
    world.Body(other).position = {8, 0, 0};
    Me().rotation = {0, 90, 0};
    EXPECT_TRUE(Holds(R"({"type":"detect_enemy_cone","enemies":["wolf"],"radius":10,"angle":10})"));
    // An opening of 10 leaves 5 to either side. The yaw still points at the wolf, but the pitch of
    // 30 tilts the view away from it, so the angle is measured in space and not just on the
    // ground.
    Me().rotation = {30, 90, 0};
    EXPECT_FALSE(Holds(R"({"type":"detect_enemy_cone","enemies":["wolf"],"radius":10,"angle":10})"));
    Me().rotation = {0, 0, 0};

    world.Body(other).position = {0, 0, 10.5f};
    EXPECT_FALSE(Holds(radius)) << "beyond the radius";
    // The player stands exactly on the radius while the wolf is half a metre beyond it. The first
    // check fails on the kind alone and the second succeeds on the distance alone.
    world.Body(hero).position = {0, 0, 10};
    EXPECT_FALSE(Holds(radius)) << "the player is not of an enemy kind";
    EXPECT_TRUE(Holds(R"({"type":"detect_enemy_radius","enemies":["hero"],"radius":10})")) << "inclusive";
    world.Body(hero).stats["health"] = 0;
    EXPECT_TRUE(Holds(R"({"type":"detect_enemy_radius","enemies":["hero"],"radius":10})")) << "no liveness test";
}

TEST_F(WorldConditionsTest, AWallOfTheAttackLayerBetweenOwnerAndTargetWithinRange) {
    Me().targetIndex = "other";
    world.Body(other).position = {0, 0, 10};
    const std::string walls = R"({"type":"weapon_check_walls"})";
    // The condition holds when nothing is in the way. With a target but no weapon there is no
    // reach to test, and that counts as holding too.
    EXPECT_TRUE(Holds(walls)) << "an unarmed bot";
    Me().weapon = references.Weapons().At("knife");  // reaches 1 m
    EXPECT_TRUE(Holds(walls)) << "a clear line";

    // A wall 0.5 m ahead at chest height, within the knife's reach.
    world.colliders.emplace_back("AttackCollider", engine::Bounds{{0, 0.6f, 0.75f}, {2, 1, 0.25f}});
    EXPECT_FALSE(Holds(walls));
    world.colliders.back().first = "Default";
    EXPECT_TRUE(Holds(walls)) << "other layers do not count";
    // Farther than the weapon reaches, or beyond the target, it is no wall.
    world.colliders = {{"AttackCollider", engine::Bounds{{0, 0.6f, 5}, {2, 1, 0.25f}}}};
    EXPECT_TRUE(Holds(walls));
    // The near face of the wall is at 5 - 0.25 = 4.75. The line is tested up to the target or the
    // weapon's reach, whichever is shorter: with the target at 3 it ends before the wall, and with
    // the target at 8 it runs to 6 and hits it.
    Me().weapon = Weapon("bow");
    world.Body(other).position = {0, 0, 3};
    EXPECT_TRUE(Holds(walls)) << "the wall stands behind the target";
    world.Body(other).position = {0, 0, 8};
    EXPECT_FALSE(Holds(walls)) << "within the bow's reach of 6";
    Me().targetIndex.clear();
    EXPECT_FALSE(Holds(walls)) << "no target";
}

TEST_F(WorldConditionsTest, StandingInTheBushThePlayerHidesIn) {
    const std::string inBush = R"({"type":"player_bush_condition"})";
    EXPECT_FALSE(Holds(inBush));
    world.Body(hero).bushes = {{"3", {4, 0, 0}, 2}};
    EXPECT_FALSE(Holds(inBush));
    // The bot is 5 above the bush and exactly 2 from its centre on the ground. The height is
    // ignored and the radius is inclusive, so it counts as inside, while 2.01 no longer does.
    Me().position = {4, 5, 2};
    EXPECT_TRUE(Holds(inBush)) << "on the rim, on the ground plane";
    Me().position = {4, 0, 2.01f};
    EXPECT_FALSE(Holds(inBush));
    // The player can be in several bushes, and sharing one of them is enough. The bot at z = 2.01
    // is 0.99 from this second centre, within 1.5.
    world.Body(hero).bushes.push_back({"4", {4, 0, 3}, 1.5f});
    EXPECT_TRUE(Holds(inBush));
}

TEST_F(WorldConditionsTest, TargetRangeAndPath) {
    const std::string inRange = R"({"type":"target_in_weapon_range"})";
    const std::string path = R"({"type":"path_to_target"})";
    EXPECT_FALSE(Holds(inRange));
    EXPECT_FALSE(Holds(path));
    Me().targetIndex = "other";
    EXPECT_FALSE(Holds(inRange)) << "unarmed";
    Me().weapon = Weapon("bow");  // attack range 6, effective range 3
    world.Body(other).position = {0, 0, 3};
    // At a distance of 3 the bot is within both ranges, so FirstContact makes no difference. At 6
    // it does: the limit drops from 6 to 3 once the flag is set.
    EXPECT_TRUE(Holds(inRange));
    bot.FirstContact = true;
    EXPECT_TRUE(Holds(inRange));
    world.Body(other).position = {0, 0, 6};
    EXPECT_FALSE(Holds(inRange)) << "the effective range after first contact";
    bot.FirstContact = false;
    EXPECT_TRUE(Holds(inRange));
    world.Body(other).position = {0, 0, 6.01f};
    EXPECT_FALSE(Holds(inRange));

    // A path whose end, on the ground, lands within 0.5 of the target (its height counting).
    world.Body(other).position = {3, 0.3f, 4};
    // The path ends 0.3 to the side, and its end is taken at ground level. With the target 0.3 up
    // the gap is √(0.09 + 0.09) ≈ 0.42, which passes. At 0.45 up it is about 0.54, which is more
    // than 0.5.
    world.pathEnd = [](Vector3 to) { return std::optional<Vector3>(to + Vector3(0.3f, 0, 0)); };
    EXPECT_TRUE(Holds(path));
    world.Body(other).position = {3, 0.45f, 4};
    EXPECT_FALSE(Holds(path));
    world.pathsExist = false;
    EXPECT_FALSE(Holds(path));
}

TEST_F(WorldConditionsTest, ZoneConditionsReadTheRunningMatchAndAreFalseWithoutOne) {
    for (const char* json :
         {R"({"type":"check_zone"})", R"({"type":"zone_changed"})", R"({"type":"check_white_zone","target":"self"})",
          R"({"type":"check_finish_zone"})", R"({"type":"check_ambush"})", R"({"type":"loot_exist"})",
          R"({"type":"check_loot_target_zone","point_of_interest":"loot"})"}) {
        // A bush, a piece of loot and a distant stored point are provided so that these conditions
        // have something to look at. The false answers then come from the absence of a match and
        // not from an empty world.
        world.bushes = {{"0", {0, 0, 0}, 1}};
        world.lootObjects = {{"0", {0, 0, 0}, 0}};
        bot.SetPointOfInterest("loot", {1000, 0, 0});
        EXPECT_FALSE(Holds(json)) << json << " with no match";
    }

    auto vorx = EnterMatch();
    Me().position = {1000, 0, -1000};
    EXPECT_FALSE(Holds(R"({"type":"check_zone"})")) << "during the start delay the circle covers everything";
    vorx->blue.Change({0, 0}, 10);
    // The condition holds when the bot, widened by the optional radius, reaches beyond the blue
    // circle of 10. With a radius of 2, 8 + 2 = 10 is still inside and 8.5 + 2 = 10.5 is out, so
    // touching the rim does not count.
    const struct {
        float x;
        const char* json;
        bool holds;
    } cases[] = {
        {8, R"({"type":"check_zone"})", false},           {10.5f, R"({"type":"check_zone"})", true},
        {8, R"({"type":"check_zone","radius":2})", false}, {8.5f, R"({"type":"check_zone","radius":2})", true},
    };
    for (const auto& c : cases) {
        Me().position = {c.x, 0, 0};
        EXPECT_EQ(Holds(c.json), c.holds) << c.x << c.json;
    }

    vorx->white.Change({20, 0}, 5);
    // The bot is 3 from the white centre at x = 20. An offset of 2 shrinks the circle from 5 to 3,
    // and exactly on that limit still counts as inside. An offset of 2.5 leaves 2.5, which is too
    // small.
    Me().position = {17, 0, 0};
    EXPECT_TRUE(Holds(R"({"type":"check_white_zone","target":"self","offset":2})"));
    EXPECT_FALSE(Holds(R"({"type":"check_white_zone","target":"self","offset":2.5})"));
    EXPECT_FALSE(Holds(R"({"type":"check_white_zone"})")) << "any target but self";
    EXPECT_FALSE(Holds(R"({"type":"check_white_zone","target":"player"})"));

    EXPECT_FALSE(Holds(R"({"type":"zone_changed"})"));
    vorx->isChanged = true;
    EXPECT_TRUE(Holds(R"({"type":"zone_changed"})"));

    // The check is inclusive at the start time and stays true afterwards, so 300 and 1000 both
    // hold while 299.9 does not.
    vorx->finalZoneStateTs = 300;
    world.now = 299.9;
    EXPECT_FALSE(Holds(R"({"type":"check_finish_zone"})"));
    for (double now : {300.0, 1000.0}) {
        world.now = now;
        EXPECT_TRUE(Holds(R"({"type":"check_finish_zone"})")) << now;
    }

    const std::string lootZone = R"({"type":"check_loot_target_zone","point_of_interest":"chest","radius":1})";
    EXPECT_FALSE(Holds(lootZone)) << "no stored point";
    // The stored point is measured here instead of the bot, by the same kind of rule: 9.5 + 1
    // passes the rim at 10, while 9 + 1 only touches it. A name without a stored point gives false
    // and does not throw.
    bot.SetPointOfInterest("chest", {9.5f, 0, 0});
    EXPECT_TRUE(Holds(lootZone));
    bot.SetPointOfInterest("chest", {9, 0, 0});
    EXPECT_FALSE(Holds(lootZone));
}

TEST_F(WorldConditionsTest, AmbushAndLootInsideTheZones) {
    auto vorx = EnterMatch();
    vorx->blue.Change({0, 0}, 10);
    vorx->white.Change({0, 0}, 10);
    // An ambush must lie at least 3 inside a circle of 10, so up to 7 from the centre. Bush "1" at
    // 2 qualifies and bush "0" at 9 does not.
    world.bushes = {{"0", {0, 0, 9}, 1}, {"1", {2, 0, 0}, 1}};
    EXPECT_TRUE(Holds(R"({"type":"check_ambush"})"));
    bot.SetAmbush("1");
    EXPECT_FALSE(Holds(R"({"type":"check_ambush"})")) << "the bush 9 m out is not 3 inside; the last one is skipped";
    // Naming the unsuitable bush as the last ambush frees "1" again, so the exclusion applies to
    // the latest id alone.
    bot.SetAmbush("0");
    EXPECT_TRUE(Holds(R"({"type":"check_ambush"})"));

    const std::string exist = R"({"type":"loot_exist"})";
    // The chest points of the location lie at (10, 0) and (-20, 5): both outside the white circle.
    world.lootObjects = {{"0", {9.5f, 0, 0}, 0}, {"1", {0, 3, 8.5f}, 0}};
    // Loot has to be within 10 - 1 = 9 of the centre. Object "1" is 8.5 away on the ground but
    // slightly over 9 in space because of its height of 3, so a true answer means height is left
    // out. Object "0" at 9.5 is too far.
    EXPECT_TRUE(Holds(exist));
    bot.LootedObjects = {"1"};
    EXPECT_FALSE(Holds(exist)) << "the unlooted one is not 1 inside the circle";
    bot.LootedObjects = {"0", "1"};
    // The circle moves onto chest_a, with chest_b about 30 away. Loot "0" would now be inside as
    // well, which is why both loot objects are marked as looted first.
    vorx->white.Change({10, 0}, 2);
    EXPECT_TRUE(Holds(exist)) << "the unlooted chest point alone";
    bot.BuildingLootedObjects = {"chest_a"};
    EXPECT_FALSE(Holds(exist)) << "a looted point, though inside";
}

TEST_F(WorldConditionsTest, LootLeftAndUsable) {
    world.lootObjects = {{"0", {}, 0}, {"1", {}, 0}};
    EXPECT_TRUE(Holds(R"({"type":"loot_available"})"));
    // Loot and building chests are tracked in separate lists, so emptying one does not affect the
    // other condition. Neither of these two needs a match to be running.
    bot.LootedObjects = {"0", "1"};
    EXPECT_FALSE(Holds(R"({"type":"loot_available"})"));
    EXPECT_TRUE(Holds(R"({"type":"building_chest_available"})"));
    bot.BuildingLootedObjects = {"chest_a", "chest_b"};
    EXPECT_FALSE(Holds(R"({"type":"building_chest_available"})"));

    const std::string usable = R"({"type":"target_loot_usable","point_of_interest":"loot"})";
    EXPECT_FALSE(Holds(usable)) << "no stored point";
    // The limit is strict: a point at 0.3 is too far and one at 0.29 is close enough.
    bot.SetPointOfInterest("loot", {0, 0, 0.3f});
    EXPECT_FALSE(Holds(usable)) << "exactly 0.3 away";
    bot.SetPointOfInterest("loot", {0, 0, 0.29f});
    EXPECT_TRUE(Holds(usable));

    const std::string corpse = R"({"type":"check_corpse_loot"})";
    EXPECT_FALSE(Holds(corpse)) << "no indexed target";
    Me().targetIndex = "other";
    EXPECT_FALSE(Holds(corpse)) << "nothing carried";
    // One stack in a single cell of the target's inventory is enough to make the corpse worth
    // looting.
    world.Body(other).inventories->InventoryParts()[0]->Cells()[0]->Add(*goods_test::Stack("club"));
    EXPECT_TRUE(Holds(corpse));
    Me().targetIndex = "gone";
    EXPECT_FALSE(Holds(corpse));
    // The player's character is listed in the location under an index and given a stack, so the
    // lookup succeeds and there is something to take. What remains to make the condition false is
    // who the character is.
    world.location.emplace_back("9", &hero);
    Me().targetIndex = "9";
    world.Body(hero).inventories->InventoryParts()[0]->Cells()[0]->Add(*goods_test::Stack("club"));
    EXPECT_FALSE(Holds(corpse)) << "the player's character is never a corpse to loot";

    world.resourceObjects = {{{"0", {}, 1}, "tree", 0}, {{"1", {}, 1}, "rock", 2}};
    EXPECT_FALSE(Holds(R"({"type":"detect_resource","resources":["tree"]})")) << "nothing left of it";
    EXPECT_TRUE(Holds(R"({"type":"detect_resource","resources":["tree","rock"]})"));
}

TEST_F(WorldConditionsTest, TargetRadius) {
    const std::string near = R"({"type":"detect_target_radius","radius":5})";
    EXPECT_FALSE(Holds(near));
    Me().targetIndex = "other";
    // The target is exactly 5 away, as √(9 + 16) = 5, so the radius is inclusive.
    world.Body(other).position = {3, 0, 4};
    EXPECT_TRUE(Holds(near));
    // The index still points to a character in range, so this shows that the player flag takes
    // precedence over it.
    Me().targetPlayer = true;
    EXPECT_FALSE(Holds(near)) << "the player's character is the target";
}

// The radius detections see whoever the requirement accepts.
constexpr const char* Seeing = R"("detect_requirement_argument_generator":{"type":"null"},
    "detect_requirement":{"type":"answer","name":"seen"})";

TEST_F(WorldConditionsTest, ANewTargetIsANearerCandidateThanTheCurrentOne) {
    // The requirement accepts everyone from here on, which leaves distance, health and the avatar
    // filter to decide.
    Rules().answers["seen"] = true;
    auto& third = world.Add("third");
    world.Body(third).avatarId = "wolf";
    world.Body(other).position = {0, 0, 5};
    world.Body(third).position = {0, 0, 2};
    world.Body(hero).position = {0, 0, 1};
    const std::string detect = std::string(R"({"type":"radius_detect_new_target",)") + Seeing + "}";
    // With the other character at 5, the third at 2 and the player at 1 or 9, the condition asks
    // whether the nearest candidate is someone other than the current target. A current target
    // must exist for that, so an empty or departed index without the player flag gives false.
    const struct {
        const char* index;
        bool targetPlayer;
        float heroZ;
        bool holds;
    } cases[] = {
        {"", false, 1, false},        // no target at all
        {"other", false, 1, true},    // the player is nearer
        {"other", false, 9, true},    // the third is nearer
        {"third", false, 9, false},   // the current one is the nearest
        {"", true, 1, false},         // the player targeted and nearest
        {"", true, 9, true},          // the player targeted, the third nearer
        {"third", true, 9, false},    // the nearest is the indexed one
        {"gone", false, 9, false},    // the index left the location
    };
    for (const auto& c : cases) {
        Me().targetIndex = c.index;
        Me().targetPlayer = c.targetPlayer;
        world.Body(hero).position.z = c.heroZ;
        EXPECT_EQ(Holds(detect), c.holds) << c.index << " " << c.targetPlayer << " " << c.heroZ;
    }
    // Ties keep the one met first: the location's characters before the player.
    Me().targetIndex = "third";
    Me().targetPlayer = false;
    // The player moves to 2, level with the third character. If the player won the tie, the
    // nearest would differ from the indexed target and the condition would hold.
    world.Body(hero).position.z = 2;
    EXPECT_FALSE(Holds(detect));
    // The dead and the filtered out are no candidates.
    Me().targetIndex = "other";
    // With the player and the third character dead, the one candidate left is the current target
    // itself, so there is nobody new.
    world.Body(hero).stats["health"] = 0;
    world.Body(third).stats["health"] = 0;
    EXPECT_FALSE(Holds(detect));
    // The third character is back as a nearer wolf. By default the avatars list names kinds to
    // leave out, so no wolf remains; with "inclusive" it names the only kinds to keep, and the
    // wolf is found.
    world.Body(third).stats["health"] = 1;
    EXPECT_FALSE(Holds(std::string(R"({"type":"radius_detect_new_target","avatars":["wolf"],)") + Seeing + "}"));
    EXPECT_TRUE(
        Holds(std::string(R"({"type":"radius_detect_new_target","inclusive":true,"avatars":["wolf"],)") + Seeing + "}"));
}

TEST_F(WorldConditionsTest, ADetectionSkipsWhomTheBotIgnoresAndOptionallyItsCurrentTarget) {
    const std::string detect = std::string(R"({"type":"radius_detect_target",)") + Seeing + "}";
    Rules().answers["seen"] = true;
    // The player is dead from the start, so the answers about ignoring depend on the other
    // character alone.
    world.Body(hero).stats["health"] = 0;
    Me().impassiveDuration = 10;
    world.now = 100;
    EXPECT_TRUE(Holds(detect));
    // The value is the time the ignoring began, and the duration of 10 is added to it. From 90 it
    // ends at 100, which is not later than now, so the character is seen; from 90.5 it lasts until
    // 100.5 and hides it.
    bot.ImpassiveTargets["other"] = 90;
    EXPECT_TRUE(Holds(detect)) << "ignored until 100, strictly";
    bot.ImpassiveTargets["other"] = 90.5;
    EXPECT_FALSE(Holds(detect));

    bot.ImpassiveTargets.clear();
    Me().targetIndex = "other";
    const std::string except = std::string(R"({"type":"radius_detect_target","except_current_target":true,)") + Seeing + "}";
    EXPECT_FALSE(Holds(except));
    // Once revived, the player becomes the candidate that satisfies the condition while the
    // indexed character is excepted.
    world.Body(hero).stats["health"] = 5;
    Me().targetPlayer = true;
    EXPECT_TRUE(Holds(except)) << "the player is not excepted, even as the current target";
    // The player has a separate timestamp under the same duration: 95 + 10 = 105 is still ahead of
    // 100, so nobody is left to detect.
    bot.PlayerImpassiveTs = 95;
    EXPECT_FALSE(Holds(except));

    const std::string wolves = std::string(R"({"type":"radius_detect_target","inclusive":true,"avatars":["bear"],)") + Seeing + "}";
    // Resetting the timestamp and the index makes both characters eligible again, so the false
    // answer comes from the filter: neither is a bear. Adding "all_alive" to the same filter lets
    // them through regardless of kind.
    bot.PlayerImpassiveTs = 0;
    Me().targetIndex.clear();
    EXPECT_FALSE(Holds(wolves));
    EXPECT_TRUE(Holds(std::string(R"({"type":"radius_detect_target","all_alive":true,"inclusive":true,"avatars":["bear"],)") + Seeing + "}"));
    // With no other exclusion active, a requirement that answers false is enough to reject both
    // candidates.
    Rules().answers["seen"] = false;
    EXPECT_FALSE(Holds(detect));

    // The first description has no argument generator and the second has no requirement. Neither
    // may be left out.
    EXPECT_THROW(Holds(R"({"type":"radius_detect_target","detect_requirement":{"type":"answer"}})"), engine::Error);
    EXPECT_THROW(Holds(R"({"type":"radius_detect_new_target","detect_requirement_argument_generator":{"type":"null"}})"),
                 engine::Error);
}

}  // namespace
}  // namespace game
