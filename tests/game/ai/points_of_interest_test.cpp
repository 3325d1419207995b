/*
 * Turns small JSON descriptions into points of interest and compares the position each one yields
 * with one worked out by hand. A description is built and asked for its point in a single call,
 * against a fake world whose characters, bushes, loot and circles are set just before. Searches
 * also write to the bot, such as its loot target or last ambush, and later calls read that back,
 * so statements within a case depend on their order. Random points draw from a script of queued
 * values, which must be pushed in the order the point consumes them.
 */
#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/random.h"
#include "game/ai/points/points_of_interest.h"
#include "tests/game/ai/bot_fixture.h"

namespace game {
namespace {

using namespace bot_test;
using engine::Vector3;

// Compares by the length of the difference, so float rounding below 0.0001 passes while a wrong
// axis or sign does not.
MATCHER_P(Near, expected, "") {
    return glm::length(arg - expected) < 1e-4f;
}

class PointsOfInterestTest : public ::testing::Test, protected BotContent {
protected:
    // The references stay bound for the whole case, so the world has to keep its characters in
    // place as more are added. The wolf kind given to the other character is the one the escape
    // cases list as an enemy.
    PointsOfInterestTest() : bot(world.Add("bot")), other(world.Add("other")), hero(world.Add("hero", false)) {
        world.playerCharacter = &hero;
        world.Body(hero).avatarId = "hero";
        world.Body(other).avatarId = "wolf";
    }

    // A new point object is built on every call, so whatever carries over between calls, such as
    // the alternation of ambushes, has to be stored on the bot or in the world. Errors from
    // building and from generating both surface here, so the throwing cases do not tell the two
    // stages apart.
    Vector3 Generate(const std::string& json) {
        return BuildPointOfInterest(Node(json))->Generate(*player, locationModel, bot);
    }
    FakeBody& Me() { return world.Body(bot); }

    CharacterModel& bot;
    CharacterModel& other;
    CharacterModel& hero;
};

TEST_F(PointsOfInterestTest, FixedAndDerivedPoints) {
    Me().position = {1, 2, 3};
    world.Body(hero).position = {7, 0, 7};
    world.locationPoints["gate"] = {4, 0, -4};
    bot.SetPointOfInterest("home", {-1, 0, -1});
    // The line continuation runs from (0, 0, 0) to (3, 0, 4), a length of 5, so another 5 along
    // (0.6, 0, 0.8) ends at (6, 0, 8). The mirror goes through the centre of the rectangle and
    // keeps the height of 2. The zone and bush points fall back to the origin, as there is no
    // match and no bush yet. For the building, the owner at (1, 2, 3) is about 7.8 from the
    // entrance at (-5, 8) and about 40 from the other.
    const struct {
        const char* json;
        Vector3 expected;
    } cases[] = {
        {R"({"type":"owner"})", {1, 2, 3}},
        {R"({"type":"owner_saved","key":"home"})", {-1, 0, -1}},
        {R"({"type":"point","point":[5, 6, 7]})", {5, 6, 7}},
        {R"({"type":"player"})", {7, 0, 7}},
        {R"({"type":"location","name":"gate"})", {4, 0, -4}},
        {R"({"type":"line_continuation","start_point":{"type":"point","point":[0,0,0]},
             "end_point":{"type":"point","point":[3,0,4]},"continuation_length":5})", {6, 0, 8}},
        // The playable rectangle is [-50, 50] on both axes.
        {R"({"type":"location_mirror","point":{"type":"point","point":[30, 2, -10]}})", {-30, 2, 10}},
        {R"({"type":"zone_safe_point"})", {0, 0, 0}},
        {R"({"type":"player_bush_point"})", {0, 0, 0}},
        // The building entrances stand at (30, 30) and (-5, 8).
        {R"({"type":"vorx_building"})", {-5, 0, 8}},
    };
    for (const auto& c : cases) EXPECT_THAT(Generate(c.json), Near(c.expected)) << c.json;

    // The second bush is the nearer one to the bot at (1, 2, 3), so getting (9, 0, 9) shows that
    // list order decides here and not distance.
    world.Body(hero).bushes = {{"2", {9, 0, 9}, 1}, {"5", {3, 0, 3}, 1}};
    EXPECT_THAT(Generate(R"({"type":"player_bush_point"})"), Near(Vector3(9, 0, 9))) << "the first bush";
    auto vorx = std::make_shared<FakeVorx>();
    // The circle's centre has two coordinates, which land on x and z of the resulting point with a
    // height of 0.
    vorx->blue.Change({12, -3}, 40);
    player->EnterToVorx(vorx);
    EXPECT_THAT(Generate(R"({"type":"zone_safe_point"})"), Near(Vector3(12, 0, -3)));

    // A name or key that cannot be found gives KeyNotFoundError, whereas a point with two numbers
    // instead of three is a FormatError. Composite points that lack a nested point are only held
    // to the common engine::Error.
    EXPECT_THROW(Generate(R"({"type":"owner_saved","key":"never"})"), engine::KeyNotFoundError);
    EXPECT_THROW(Generate(R"({"type":"location","name":"nowhere"})"), engine::KeyNotFoundError);
    EXPECT_THROW(Generate(R"({"type":"point","point":[1, 2]})"), engine::FormatError);
    EXPECT_THROW(Generate(R"({"type":"point"})"), engine::KeyNotFoundError);
    EXPECT_THROW(Generate(R"({"type":"random_shift"})"), engine::Error);
    EXPECT_THROW(Generate(R"({"type":"line_continuation","start_point":{"type":"owner"}})"), engine::Error);
    EXPECT_THROW(Generate(R"({"type":"nothing"})"), engine::Error);
}

TEST_F(PointsOfInterestTest, SearchesTakeTheStrictlyNearestAndRecordTheirChoice) {
    EXPECT_THAT(Generate(R"({"type":"loot_object"})"), Near(Vector3(0)));
    // The distances are 8, 5 and 5. A later object must be strictly nearer to replace the one
    // already found, so "1" survives the tie with "2", and its point is scaled by 4/5: (3, 0, 4)
    // becomes (2.4, 0, 3.2).
    world.lootObjects = {{"0", {0, 0, 8}, 0}, {"1", {3, 0, 4}, 0}, {"2", {-4, 0, 3}, 0}};
    EXPECT_THAT(Generate(R"({"type":"loot_object"})"), Near(Vector3(2.4f, 0, 3.2f))) << "one unit short of the first of two at 5";
    EXPECT_EQ(bot.TargetLootObject, "1");
    EXPECT_EQ(bot.TargetLootType, TargetLootType::Loot);
    bot.LootedObjects = {"0", "1", "2"};
    // A recognisable target is stored first, to show that a search that finds nothing leaves the
    // earlier choice alone and does not clear it.
    bot.SetTargetLootObject(TargetLootType::Corpse, "kept");
    EXPECT_THAT(Generate(R"({"type":"loot_object"})"), Near(Vector3(0))) << "everything looted";
    EXPECT_EQ(bot.TargetLootObject, "kept");

    // The chest points are "chest_a" (10, 0) and "chest_b" (-20, 5).
    EXPECT_THAT(Generate(R"({"type":"vorx_building_chest"})"), Near(Vector3(10, 0, 0)));
    // Chest names go into the same field as loot ids, so TargetLootType is what tells the two
    // apart. Unlike loot, a chest is approached exactly, with no unit taken off.
    EXPECT_EQ(bot.TargetLootObject, "chest_a");
    EXPECT_EQ(bot.TargetLootType, TargetLootType::BuildingLoot);
    bot.BuildingLootedObjects = {"chest_a"};
    EXPECT_THAT(Generate(R"({"type":"vorx_building_chest"})"), Near(Vector3(-20, 0, 5)));
    bot.BuildingLootedObjects = {"chest_a", "chest_b"};
    EXPECT_THAT(Generate(R"({"type":"vorx_building_chest"})"), Near(Vector3(0)));

    // The tree at 4 has nothing left and the rock at 5 is not asked for. That leaves the tree at 6
    // with radius 2, and 6 - 2 = 4.
    world.resourceObjects = {{{"0", {0, 0, 4}, 1}, "tree", 0}, {{"1", {0, 0, 6}, 2}, "tree", 3},
                             {{"2", {0, 0, 5}, 1}, "rock", 3}};
    EXPECT_THAT(Generate(R"({"type":"closest_resources","resources":["tree"]})"), Near(Vector3(0, 0, 4)))
        << "one radius short of the nearest with something left";
    EXPECT_THAT(Generate(R"({"type":"closest_resources","resources":["iron"]})"), Near(Vector3(0)));
}

TEST_F(PointsOfInterestTest, AnAmbushAlternatesBetweenTheTwoNearestBushesInsideTheZone) {
    auto vorx = std::make_shared<FakeVorx>();
    vorx->blue.Change({0, 0}, 20);
    player->EnterToVorx(vorx);
    Me().position = {0, 0, 0};
    // The bushes lie 18, 4, 6 and 9 from the bot. The nearest one that is not the last ambush
    // wins, so the calls give "1", "2", "1", "2", and "3" is not reached.
    world.bushes = {{"0", {0, 0, 18}, 2}, {"1", {4, 0, 0}, 2}, {"2", {0, 0, -6}, 2}, {"3", {9, 0, 0}, 2}};
    const char* ambush = R"({"type":"ambush"})";
    const Vector3 expected[] = {{4, 0, 0}, {0, 0, -6}, {4, 0, 0}, {0, 0, -6}};
    for (const auto& point : expected) EXPECT_THAT(Generate(ambush), Near(point));
    EXPECT_EQ(bot.LastAmbushId, "2");
    // A bush has to lie at least 3 inside the circle: 18 + 3 = 21 exceeds the radius of 20. With
    // "2" excluded as the last ambush nothing remains, and the stored id stays as it was.
    world.bushes = {{"2", {0, 0, -6}, 2}, {"0", {0, 0, 18}, 2}};
    EXPECT_THAT(Generate(ambush), Near(Vector3(0))) << "only the last ambush and one 3 inside the rim";
    EXPECT_EQ(bot.LastAmbushId, "2");

    // Sneaking stays inside the bush the bot stands in; without one it stays where it is.
    engine::ScopedRandomScript script;
    // The first value shifts x and the second shifts z, both from the centre of the bush: (9 - 2,
    // 0 + 1.5). The bush's own height of 1 does not appear in the result.
    script.Script().PushValue(-2);
    script.Script().PushValue(1.5f);
    Me().bushes = {{"1", {4, 0, 0}, 2}, {"3", {9, 1, 0}, 2}};
    EXPECT_THAT(Generate(R"({"type":"sneak_inside_ambush"})"), Near(Vector3(7, 0, 1.5f))) << "the last bush";
    Me().bushes.clear();
    Me().position = {1, 0, 1};
    EXPECT_THAT(Generate(R"({"type":"sneak_inside_ambush"})"), Near(Vector3(1, 0, 1)));
}

TEST_F(PointsOfInterestTest, TheCorpseIsTheIndexedTarget) {
    world.Body(other).position = {5, 0, 5};
    EXPECT_THAT(Generate(R"({"type":"corpse"})"), Near(Vector3(0)));
    Me().targetIndex = "other";
    EXPECT_THAT(Generate(R"({"type":"corpse"})"), Near(Vector3(5, 0, 5)));
    EXPECT_EQ(bot.TargetLootCorpse, "other");
    // The index still names the other character, so the origin returned here shows that targeting
    // the player overrides it.
    Me().targetPlayer = true;
    EXPECT_THAT(Generate(R"({"type":"corpse"})"), Near(Vector3(0)));
}

TEST_F(PointsOfInterestTest, RandomPointsDrawInOrderAndInWholeDegreesWhereTheyMust) {
    engine::ScopedRandomScript script;
    // A heading of 90 moves along +x, so a distance of 2 from (1, 0, 1) gives (3, 0, 1). Swapping
    // the two pushes would change both direction and length.
    script.Script().PushValue(90);  // the heading first
    script.Script().PushValue(2);   // then the distance
    EXPECT_THAT(Generate(R"({"type":"random_shift","radius":3,"point":{"type":"point","point":[1,0,1]}})"),
                Near(Vector3(3, 0, 1)));

    // The location box is 120 × 120 about the origin; from the centre a line east meets it at 60
    // behind the owner, which the near-face distance reports as -60.
    script.Script().PushInt(0);
    EXPECT_THAT(Generate(R"({"type":"random_escape"})"), Near(Vector3(-60, 0, 0)));
    // At 90 degrees the escape runs along z: x stays at 10 and the point lands on the box face at
    // z = 60.
    script.Script().PushInt(90);
    Me().position = {10, 0, 0};
    EXPECT_THAT(Generate(R"({"type":"random_escape"})"), Near(Vector3(10, 0, 60)));
}

TEST_F(PointsOfInterestTest, EscapesFleeFromAnEnemyOrTheCurrentTarget) {
    engine::ScopedRandomScript script;
    const char* escape = R"({"type":"escape","enemies":["wolf"],"safe_distance":10})";
    world.Body(other).avatarId = "deer";
    EXPECT_THAT(Generate(escape), Near(Vector3(0))) << "nobody to flee from";
    world.Body(other).avatarId = "wolf";
    world.Body(other).position = {3, 0, 0};
    // The queued integer is the index into the list of enemies found. The way out is measured from
    // the owner, not from the enemy: 10 from the origin, directly away from (3, 0, 0).
    script.Script().PushInt(0);
    EXPECT_THAT(Generate(escape), Near(Vector3(-10, 0, 0)));
    // The player first, then the location's characters.
    world.Body(hero).avatarId = "wolf";
    world.Body(hero).position = {0, 0, 2};
    // Both characters now count as enemies, so index 0 is the player at (0, 0, 2) and index 1 the
    // wolf at (3, 0, 0). The two flight directions differ, which reveals the order of the list.
    script.Script().PushInt(0);
    EXPECT_THAT(Generate(escape), Near(Vector3(0, 0, -10)));
    script.Script().PushInt(1);
    EXPECT_THAT(Generate(escape), Near(Vector3(-10, 0, 0)));

    // Without a safe distance: back along the line by the near-face distance of the 120 × 120
    // location box, which from inside is the way to the face behind, 70 from (10, 0, 0).
    world.Body(hero).avatarId = "hero";
    world.Body(other).position = {0, 0, 0};
    Me().position = {10, 0, 0};
    script.Script().PushInt(0);
    EXPECT_THAT(Generate(R"({"type":"escape","enemies":["wolf"]})"), Near(Vector3(80, 0, 0)));
    Me().position = {0, 0, 0};
    world.Body(other).position = {3, 0, 0};

    const char* vorx = R"({"type":"vorx_escape","safe_distance":10})";
    EXPECT_THAT(Generate(vorx), Near(Vector3(0))) << "no current target";
    Me().targetIndex = "other";
    EXPECT_THAT(Generate(vorx), Near(Vector3(-10, 0, 0))) << "10 west of a target 3 east";
    Me().position = {3, 0, 0};
    // The substitute direction is used without being normalised: (3, 0, 0) + 10 × (0.7, 0, 0.3) =
    // (10, 0, 3).
    EXPECT_THAT(Generate(vorx), Near(Vector3(10, 0, 3))) << "on the same spot: along (0.7, 0, 0.3)";

    // Without a safe distance: to where the line from the target through the owner leaves the
    // ±80 square, or, that being under 2 away, along the edge.
    const char* square = R"({"type":"vorx_escape"})";
    Me().position = {10, 0, 0};
    world.Body(other).position = {20, 0, 0};
    EXPECT_THAT(Generate(square), Near(Vector3(-80, 0, 0)));
    // Moving on west, the edge at -80 is just 1 away, below the limit of 2, so the opposite edge
    // at the same z is taken.
    Me().position = {-79, 0, 5};
    world.Body(other).position = {-60, 0, 5};
    EXPECT_THAT(Generate(square), Near(Vector3(80, 0, 5))) << "the way out ahead is under 2 away: across";
    // North of the square neither line meets it, which counts as a distance of 0: slide 20 along x.
    Me().position = {-79, 0, 90};
    world.Body(other).position = {-60, 0, 90};
    EXPECT_THAT(Generate(square), Near(Vector3(-59, 0, 90)));
}

}  // namespace
}  // namespace game
