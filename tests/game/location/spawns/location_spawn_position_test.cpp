/*
 * Checks the generators that turn a JSON node, a player and a location into a spawn point. Each
 * case sets the player's position, scripts the random draws and compares the generated point with
 * one worked out by hand. The scene installs its content as the running database for its lifetime,
 * so the generators find the location "arena" there. Zone-dependent cases also have to enter a
 * match before generating. The remaining tests cover the registered kinds, the circle
 * classification and the errors for missing data.
 */
#include "game/location/spawns/location_spawn_position.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/errors.h"
#include "engine/base/random.h"
#include "engine/json/json.h"
#include "game/location/location_description.h"
#include "tests/game/location/spawns/spawn_test_support.h"

namespace game {
namespace {

using engine::Vector2;
using engine::Vector3;
using testing::SpawnScene;
using Strings = std::vector<std::string>;

// The factory must be initialised first. SpawnScene does that in its constructor, and tests
// without a scene call Init themselves.
std::shared_ptr<ILocationSpawnPosition> Build(const std::string& json) {
    return BuildTyped<ILocationSpawnPosition>(engine::Json::ParseNode(json));
}

// Compares with a tolerance because normalising and rotating in floats rarely gives exact values.
void ExpectNear(const Vector3& actual, const Vector3& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// One scripted call: the generator's node, the player's position and the draws it is given.
struct Case {
    const char* name;
    const char* node;
    Vector3 player;
    // Consumed in order. For a random point in the area the first draw gives x and the second z,
    // each as -40 + 80 * draw, so 0.25 and 0.75 mean (-20, 0, 20).
    std::vector<float> floats;
    // Used by the edge kind to choose a side: {1, 1} is east, {1, 0} north, {0, 1} west and {0, 0}
    // south.
    std::vector<std::int32_t> ints;
    // Points of the unit disc, whose y component becomes z in the world.
    std::vector<Vector2> points;
    Vector3 expected;
};

void Generate(SpawnScene& scene, const Case& c) {
    // The character holds this same property object, so setting it moves the player without
    // rebuilding the scene.
    scene.position->SetValue(c.player);
    // The script has to stay in scope through both the generation and the check for leftover
    // draws.
    engine::ScopedRandomScript random;
    for (float f : c.floats) random.Script().PushValue(f);
    for (auto i : c.ints) random.Script().PushInt(i);
    for (auto p : c.points) random.Script().PushPoint(p);
    ExpectNear(Build(c.node)->Generate(scene.player.get(), &scene.location), c.expected, c.name);
    // Every scripted draw was taken: one more of each kind finds the script empty.
    if (!c.floats.empty()) {
        EXPECT_THROW(engine::Random::Value(), engine::Error) << c.name << ": draws left";
    }
}

TEST(SpawnPositionTest, TheFamilyHoldsItsSevenKindsInOrderAndEachKeepsItsType) {
    FactoryManager::Init();
    // The order matters as well as the names, since the vectors are compared element by element.
    const Strings keys{"global", "player", "out_of_player_vision", "player_vision", "edge", "near_player",
                       "vorx_near_player"};
    EXPECT_EQ(FactoryManager::Factory().Keys("ILocationSpawnPosition"), keys);
    // Every node carries a "position" because the global kind cannot be built without one; the
    // other kinds accept the extra key.
    for (const auto& key : keys)
        EXPECT_EQ(Build(R"({"type":")" + key + R"(","position":[1,2,3]})")->Type(), key);
    EXPECT_THROW(Build(R"({"type":"somewhere"})"), engine::KeyNotFoundError);
}

TEST(SpawnPositionTest, AGlobalPositionNeedsThreeNumbersWhenRead) {
    FactoryManager::Init();
    // Null player and location are fine here, because a global position comes from the node alone.
    EXPECT_EQ(Build(R"({"type":"global","position":[1,2,3]})")->Generate(nullptr, nullptr), Vector3(1, 2, 3));
    // Only Build is called, so a position that is too short or missing is refused on reading and
    // not at the first spawn.
    EXPECT_THROW(Build(R"({"type":"global","position":[1,2]})"), engine::ArgumentOutOfRangeError);
    EXPECT_THROW(Build(R"({"type":"global"})"), engine::ArgumentOutOfRangeError);
}

// The test location's rectangle is x, z in [-40, 40]; its centre is the origin.
TEST(SpawnPositionTest, EachKindPlacesItsPointFromTheDraws) {
    SpawnScene scene;
    // Points that are too close are replaced by one at the radius from the player, not from the
    // drawn point: with the player at x = -35, a draw at -40 and radius 100 the result is -35 +
    // 100 = 65. With border 2 an east edge lies at 40 - 2 = 38, while the coordinate along it
    // still spans the full side: 0.25 gives -20. A disc point gives only a direction: (0.3, 0.4)
    // becomes (0.6, 0.8), and radius 10 moves the player from (1, 7, 2) to (7, 7, 10).
    const Case cases[] = {
        {"player", R"({"type":"player"})", {3, 4, 5}, {}, {}, {}, {3, 4, 5}},
        {"out of vision with radius 0 keeps the random point", R"({"type":"out_of_player_vision"})", {0, 0, 0},
         {0.25f, 0.75f}, {}, {}, {-20, 0, 20}},
        {"out of vision keeps a point exactly at the radius", R"({"type":"out_of_player_vision","radius":20})",
         {-20, 0, 0}, {0.25f, 0.75f}, {}, {}, {-20, 0, 20}},
        {"out of vision pushes a near point out towards the centre", R"({"type":"out_of_player_vision","radius":30})",
         {-30, 0, 0}, {0.125f, 0.5f}, {}, {}, {0, 0, 0}},
        {"out of vision at the centre turns the x axis by an extra angle",
         R"({"type":"out_of_player_vision","radius":10})", {0, 0, 0}, {0.5f, 0.5f, 90.0f}, {}, {}, {0, 0, -10}},
        {"out of vision is not clamped", R"({"type":"out_of_player_vision","radius":100})", {-35, 0, 0},
         {0.0f, 0.5f}, {}, {}, {65, 0, 0}},
        {"vision goes the radius towards the random point", R"({"type":"player_vision","radius":5})", {0, 0, 0},
         {1.0f, 0.5f}, {}, {}, {5, 0, 0}},
        {"vision onto the player itself stays at the player", R"({"type":"player_vision","radius":5})", {0, 0, 0},
         {0.5f, 0.5f}, {}, {}, {0, 0, 0}},
        {"edge east", R"({"type":"edge","border":2})", {}, {0.25f}, {1, 1}, {}, {38, 0, -20}},
        {"edge north", R"({"type":"edge","border":2})", {}, {0.25f}, {1, 0}, {}, {-20, 0, 38}},
        {"edge west", R"({"type":"edge","border":2})", {}, {0.25f}, {0, 1}, {}, {-38, 0, -20}},
        {"edge south", R"({"type":"edge","border":2})", {}, {0.25f}, {0, 0}, {}, {-20, 0, -38}},
        {"edge with no border lies on the edge line", R"({"type":"edge"})", {}, {1.0f}, {1, 0}, {}, {40, 0, 40}},
        {"near keeps the height and the radius on the ground", R"({"type":"near_player","radius":10})",
         {1, 7, 2}, {}, {}, {{0.3f, 0.4f}}, {7, 7, 10}},
        {"near from a disc point at the origin stays at the player", R"({"type":"near_player","radius":10})",
         {1, 7, 2}, {}, {}, {{0.0f, 0.0f}}, {1, 7, 2}},
    };
    for (const auto& c : cases) Generate(scene, c);
}

// The classification depends on the distance between centres compared with the radii. Inner needs
// one circle strictly within the other, whichever of the two is larger.
TEST(SpawnPositionTest, CircleIntersectionTable) {
    using K = VorxCircleIntersection;
    struct Circles {
        Vector2 c1;
        float r1;
        Vector2 c2;
        float r2;
        K expected;
    };
    // Comparisons with NaN are false, so a NaN centre matches none of the ordinary cases and ends
    // in ManyPoints.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The limits are the interesting rows. Radii 1 and 5 at distance 4 touch from inside and count
    // as TwoPoints, not Inner. Radii 3 and 3 at distance 6 touch from outside and give OnePoint,
    // and at distance 10 they give NotPoints. An unbounded radius contains any ordinary circle.
    const Circles cases[] = {
        {{0, 0}, 1, {0, 0}, 5, K::Inner},      {{1, 0}, 1, {0, 0}, 5, K::Inner},
        {{0, 0}, 5, {1, 0}, 1, K::Inner},      {{4, 0}, 1, {0, 0}, 5, K::TwoPoints},
        {{3, 0}, 3, {0, 0}, 3, K::TwoPoints},  {{6, 0}, 3, {0, 0}, 3, K::OnePoint},
        {{0, 10}, 3, {0, 0}, 3, K::NotPoints}, {{nan, 0}, 1, {0, 0}, 1, K::ManyPoints},
        {{0, 0}, 1, {0, 0}, VorxZone::Unbounded, K::Inner},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VorxNearPlayerSpawnPosition::CheckCirclesOfIntersection(c.c1, c.r1, c.c2, c.r2), c.expected)
            << c.c1.x << "," << c.c1.y << " r" << c.r1 << " against " << c.c2.x << "," << c.c2.y << " r" << c.r2;
}

TEST(SpawnPositionTest, NearThePlayerInTheZone) {
    // Each rectangle is minimum x, minimum z, width and depth, so they span 10 to 20, 5 to 35 and
    // -45 to -35 on both axes. The first two overlap to show that the first match in the list
    // wins, and the third reaches past the playable area.
    SpawnScene scene(testing::LocationJson(R"("not_spawn_zones":[[10,10,10,10],[5,5,30,30],[-45,-45,10,10]])"));
    const char* node = R"({"type":"vorx_near_player","radius":10})";
    struct ZoneCase {
        const char* name;
        Vector2 zoneCenter;
        float zoneRadius;
        Case c;
    };
    // The player at (2, 12) with direction (1, 0) and radius 10 gives (12, 12), nearer the corner
    // (10, 10), so the point moves to (20, 20). From (-28, -38) the point (-38, -38) goes to the
    // corner (-45, -45) and is then clamped to (-40, -40). Crossing circles take one float instead
    // of a disc point; draw 0.5 gives (-10, 0, 0), 5 from the zone centre at (-15, 0) and thus
    // kept.
    const ZoneCase cases[] = {
        {"a zone far away draws a disc point", {100, 100}, 5, {"", node, {0, 3, 0}, {}, {}, {{0.0f, -0.5f}}, {0, 3, -10}}},
        {"a spawn circle inside the zone draws a disc point", {0, 0}, 50,
         {"", node, {0, 3, 0}, {}, {}, {{-0.3f, 0.4f}}, {-6, 3, 8}}},
        {"crossing circles keep a point inside the zone", {-15, 0}, 10, {"", node, {0, 0, 0}, {0.5f}, {}, {}, {-10, 0, 0}}},
        {"crossing circles flip a point outside the zone", {-15, 0}, 10, {"", node, {0, 0, 0}, {0.0f}, {}, {}, {-10, 0, 0}}},
        // (20, 20) lies in the second rectangle too: the corner is not tested again.
        {"a point nearer a no-spawn minimum corner moves to the maximum one", {0, 0}, 1000,
         {"", node, {2, 0, 12}, {}, {}, {{1.0f, 0.0f}}, {20, 0, 20}}},
        {"a point nearer the maximum corner moves to the minimum one", {0, 0}, 1000,
         {"", node, {8, 0, 18}, {}, {}, {{1.0f, 0.0f}}, {10, 0, 10}}},
        {"a point midway goes to the maximum corner", {0, 0}, 1000,
         {"", node, {5, 0, 15}, {}, {}, {{1.0f, 0.0f}}, {20, 0, 20}}},
        {"a point of the second rectangle only takes the second's corner", {0, 0}, 1000,
         {"", node, {20, 0, 30}, {}, {}, {{1.0f, 0.0f}}, {5, 0, 5}}},
        {"the corner is clamped into the playable rectangle", {0, 0}, 1000,
         {"", node, {-28, 0, -38}, {}, {}, {{-1.0f, 0.0f}}, {-40, 0, -40}}},
        {"a point past the border is clamped", {0, 0}, 1000, {"", node, {35, 0, 0}, {}, {}, {{1.0f, 0.0f}}, {40, 0, 0}}},
    };
    for (const auto& z : cases) {
        // The zone must be entered before generating, because the generator reads it from the
        // player's match. Entering again replaces the previous case's zone on the shared scene.
        scene.EnterZone(z.zoneCenter, z.zoneRadius);
        // The table is const, so the case is copied to receive the outer name, which labels the
        // failure messages.
        Case c = z.c;
        c.name = z.name;
        Generate(scene, c);
    }
}

TEST(SpawnPositionTest, FailuresNameWhatIsMissing) {
    SpawnScene scene;
    const auto near = Build(R"({"type":"vorx_near_player","radius":1})");
    engine::ScopedRandomScript random;
    // This scene has not entered a zone, so the player has no match to read.
    EXPECT_THROW(near->Generate(scene.player.get(), &scene.location), engine::InvalidOperationError) << "no match";
    // Same id and character as the real player but not a Player, so it is the type that fails and
    // not a lookup.
    Entity notProfile("0");
    notProfile.AddProperty("character", scene.character);
    EXPECT_THROW(near->Generate(&notProfile, &scene.location), engine::InvalidCastError);

    const auto edge = Build(R"({"type":"edge"})");
    // Its id names no location in the database, and the edge kind needs the area from there.
    Entity elsewhere("elsewhere");
    EXPECT_THROW(edge->Generate(scene.player.get(), &elsewhere), engine::KeyNotFoundError);

    const auto player = Build(R"({"type":"player"})");
    Entity noCharacter("0");
    EXPECT_THROW(player->Generate(&noCharacter, &scene.location), engine::KeyNotFoundError);
    // The property now exists but holds null, which gives a null reference instead of the key
    // error above. This comes last because the scene's player has no character afterwards.
    scene.player->ExchangeProperty<IModel>("character", nullptr);
    EXPECT_THROW(player->Generate(scene.player.get(), &scene.location), engine::NullReferenceError);
}

}  // namespace
}  // namespace game
