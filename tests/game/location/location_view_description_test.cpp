/*
 * Checks how a location's look is read from its JSON record: which values stand in for absent
 * keys, how lists of numbers become vectors, and which short lists are refused. Each test builds a
 * description through one helper, which supplies the required scales and adds the keys under test,
 * then compares the getters with the JSON.
 */
#include "game/location/location_view_description.h"

#include <gtest/gtest.h>

#include "engine/base/errors.h"
#include "tests/game/location/location_test_support.h"

namespace game {
namespace {

// The extra keys are written after the six required scales, so a test can also give a scale a
// second time to override it, as the last test does with "grass_scale".
LocationViewDescription Describe(std::string_view extra = "") {
    return LocationViewDescription("arena", engine::Json::ParseNode(game::testing::ViewJson(extra)));
}

// Absent keys read as empty or zero, with one exception to keep in mind: a location can be arrived
// at unless its record says otherwise.
TEST(LocationViewDescriptionTest, AbsentKeysTakeTheirDefaults) {
    const auto view = Describe();
    EXPECT_TRUE(view.LayerWetTexPath().empty());
    EXPECT_TRUE(view.CanArrive());
    EXPECT_EQ(view.Difficulty(), 0);
    EXPECT_EQ(view.ObjectsGridResolution(), 0);
    EXPECT_EQ(view.GrassDensity(), 0.0f);
    EXPECT_TRUE(view.GrassAtlasTiling().empty());
    EXPECT_TRUE(view.EmptyZones().empty());
    EXPECT_TRUE(view.GrasslessZones().empty());
    EXPECT_TRUE(view.EntranceSlots().Empty());
    EXPECT_TRUE(view.DecorObjects().Empty());
    EXPECT_EQ(view.FoundamentTutorialStartPosition(), engine::Vector3(0.0f));
    EXPECT_TRUE(view.Scene().empty());
}

// Each list holds different numbers, so a getter that read a neighbour's key would return a
// visibly wrong value. The two loot zones also show that a list keeps its order.
TEST(LocationViewDescriptionTest, EachScaleAndZoneListKeepsItsOwnKey) {
    const auto view = Describe(R"("empty_zones":[[1,2,3,4]],"loot_zones":[[5,6,7,8],[0,0,1,1]],
        "avatars_zones":[[9,9,9,9]],"decor_zones":[[2,2,2,2]],"grassless_zones":[[3,3,3,3]],
        "layer_wet_tex_path":"wet","grass_atlas_tiling":[4,2])");
    EXPECT_EQ(view.Layer0Scale(), engine::Vector2(1, 2));
    EXPECT_EQ(view.Layer1Scale(), engine::Vector2(3, 4));
    EXPECT_EQ(view.Layer2Scale(), engine::Vector2(5, 6));
    EXPECT_EQ(view.LayerWetScale(), engine::Vector2(7, 8));
    EXPECT_EQ(view.LayerMixScale(), engine::Vector2(9, 10));
    EXPECT_EQ(view.GrassScale(), engine::Vector2(0.5f, 1.5f));
    EXPECT_EQ(view.LayerWetTexPath(), "wet");
    EXPECT_EQ(view.GrassAtlasTiling(), (std::vector<std::int32_t>{4, 2}));
    EXPECT_EQ(view.EmptyZones(), (std::vector<engine::Vector4>{{1, 2, 3, 4}}));
    EXPECT_EQ(view.LootZones(), (std::vector<engine::Vector4>{{5, 6, 7, 8}, {0, 0, 1, 1}}));
    EXPECT_EQ(view.AvatarsZones(), (std::vector<engine::Vector4>{{9, 9, 9, 9}}));
    EXPECT_EQ(view.DecorZones(), (std::vector<engine::Vector4>{{2, 2, 2, 2}}));
    EXPECT_EQ(view.GrasslessZones(), (std::vector<engine::Vector4>{{3, 3, 3, 3}}));
}

TEST(LocationViewDescriptionTest, PlacesSlotsAndSpawnsKeepTheirElements) {
    const auto view = Describe(R"("avatars_spawn":{"a":[4,9,7]},
        "entrance_slots":{"player_spawn_0":[10,90,-20,5]},
        "loot_objects_places":{"chest":[[1,45,2],[3,0,4]]},
        "decor_objects":{"rock":{"amount":2,"places":[[5,180,6]]},"tree":{}},
        "ambient_sounds":["wind"],"music_theme":["a","b"],"difficulty":3,"scene":"s","can_arrive":false)");
    // A spawn is written with three numbers but kept as two: the first and the third. [4, 9, 7]
    // becomes (4, 7).
    EXPECT_EQ(view.AvatarsSpawn().At("a"), engine::Vector2(4, 7));
    // An entrance slot keeps its first three numbers in order and ignores the fourth, so the 5 is
    // lost.
    EXPECT_EQ(view.EntranceSlots().At("player_spawn_0"), engine::Vector3(10, 90, -20));
    EXPECT_EQ(view.LootObjectsPlaces().At("chest"), (std::vector<engine::Vector3>{{1, 45, 2}, {3, 0, 4}}));
    EXPECT_EQ(view.DecorObjects().At("rock").Amount, 2);
    EXPECT_EQ(view.DecorObjects().At("rock").Places, (std::vector<engine::Vector3>{{5, 180, 6}}));
    // An empty decor record is valid and means an amount of 0 and no fixed places.
    EXPECT_EQ(view.DecorObjects().At("tree").Amount, 0);
    EXPECT_TRUE(view.DecorObjects().At("tree").Places.empty());
    EXPECT_EQ(view.AmbientSounds(), (std::vector<std::string>{"wind"}));
    EXPECT_EQ(view.MusicTheme(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(view.Difficulty(), 3);
    EXPECT_EQ(view.Scene(), "s");
    EXPECT_FALSE(view.CanArrive());
}

// A list that is too short gives the zero vector as a whole, not a partly filled one: [1, 2] reads
// as (0, 0, 0). Elements past the third are ignored, so [1, 2, 3, 4] reads as (1, 2, 3).
TEST(LocationViewDescriptionTest, TutorialVectorsNeedThreeElements) {
    struct Case {
        const char* list;
        engine::Vector3 expected;
    };
    for (const auto& c : {Case{"[1,2]", {0, 0, 0}}, Case{"[1,2,3,4]", {1, 2, 3}}, Case{"[]", {0, 0, 0}}}) {
        const auto view = Describe(std::string(R"("foundament_tutorial_start_position":)") + c.list +
                                   R"(,"foundament_tutorial_start_rotation":)" + c.list);
        EXPECT_EQ(view.FoundamentTutorialStartPosition(), c.expected) << c.list;
        EXPECT_EQ(view.FoundamentTutorialStartRotation(), c.expected) << c.list;
    }
}

// Unlike the tutorial vectors, a scale has no fallback for a short list, and the error comes while
// the description is being built, before a getter is called.
TEST(LocationViewDescriptionTest, AScaleWithOneNumberIsRefused) {
    EXPECT_THROW(Describe(R"("grass_scale":[1])"), engine::ArgumentOutOfRangeError);
}

}  // namespace
}  // namespace game
