/*
 * Checks that a placement model gives access to the location's own objects rather than copies, and
 * that the object view tables become the look records placement reads. Both tests load the same
 * JSON sections. The first initialises the "arena" location, writes through the placement and
 * reads the result back from the location, while the second needs only the loaded database.
 */
#include "game/location/location_placement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "engine/json/json.h"
#include "tests/game/location/location_model_support.h"
#include "tests/game/location/location_test_support.h"

namespace game {
namespace {

using game::testing::LocationContent;
using Strings = std::vector<std::string>;

// A run of tables without outer braces, so that it can be joined to the locations table. It has no
// decor views, which is why the looks test can expect that table to be empty.
constexpr const char* ObjectSections = R"(
  "inventories": {"chest": {"cells": {"0": {"type": "simple"}}}},
  "loot_objects": {"crate": {"inventory": "chest", "creation_reward": {"type": "empty"}}},
  "bush_objects": {"fern": {}},
  "resource_objects": {
    "oak": {"health": 4, "character_gathering_reward": {"type": "empty"}, "gathering_reward": {"type": "empty"},
            "inventory_requirement": {"type": "true"}},
    "stone": {"health": 2, "character_gathering_reward": {"type": "empty"}, "gathering_reward": {"type": "empty"},
              "inventory_requirement": {"type": "true"}}},
  "loot_object_views": {"crate": {"prefabs": ["Loot/Crate"], "rotation_random": [0, 90], "translate_random": 0.5,
                                  "loot_progress_bar_offset": [0, 1, 0]}},
  "resource_object_views": {"oak": {"prefabs": ["Trees/Oak"], "scale": [1, 2], "rotation": [0, 360], "translate": [0, 1],
                                    "set_zone_a": true}},
  "bush_object_views": {"fern": {"prefabs": ["Bushes/Fern"], "scale": [2, 3], "rotation": [0, 180], "translate": [0, 2]}})";

// The amounts are all of the fixed "single" type, so the location holds two oaks, one stone, one
// fern, one crate and one bot whatever the seed.
std::string Sections() {
    return R"("locations": {"arena": )" + testing::LocationJson(R"("seed": 42,
    "resource_objects": {"oak": {"type": "single", "amount": 2}, "stone": {"type": "single", "amount": 1}},
    "bush_objects": {"fern": {"type": "single", "amount": 1}},
    "loot_objects": {"crate": {"type": "single", "amount": 1}},
    "avatars": {"bot": [{"type": "common", "amount": {"type": "single", "amount": 1}}]})") + "}," + ObjectSections;
}

TEST(LocationPlacementTest, PlacementReachesTheModelsOwnObjectsAndCharactersInCollectionOrder) {
    LocationContent content(Sections());
    const auto location = content.Model("arena");
    location->Init(nullptr);
    const LocationPlacementModel placement(location);
    EXPECT_EQ(placement.Seed(), 42);

    Strings resources;
    for (const auto& resource : placement.ResourceObjects()) resources.push_back(resource->Id());
    // Objects follow their collection's order, so index 2 here and the item with id "2" below are
    // both the stone.
    EXPECT_EQ(resources, (Strings{"oak", "oak", "stone"}));
    std::vector<std::int32_t> amounts;
    // Listening on the location's side while writing through the placement shows that both hold
    // the same object; a copy would leave the list empty.
    auto connection = location->ResourceObjects()->GetItem("2")->OnAmountChanged().Subscribe(
        [&](std::int32_t, std::int32_t now) { amounts.push_back(now); });
    placement.ResourceObjects()[2]->SetAmount(0);
    EXPECT_EQ(amounts, (std::vector<std::int32_t>{0}));
    connection.Disconnect();

    placement.LootObjects()[0]->SetPosition({3, 4, 5});
    // The height is dropped on the way in: (3, 4, 5) is read back as (3, 0, 5).
    EXPECT_EQ(location->LootObjects()->GetItem("0")->Position(), engine::Vector3(3, 0, 5));
    placement.BushObjects()[0]->SetPosition({-1, 0, 2});
    EXPECT_EQ(location->BushObjects()->GetItem("0")->Position(), engine::Vector3(-1, 0, 2));

    const auto characters = placement.Characters();
    // Stops the test here if the count is wrong, since the lines below index the first character.
    ASSERT_EQ(characters.size(), 1u);
    EXPECT_EQ(characters[0]->Id(), "bot") << "placement knows a character by its kind";
    characters[0]->SetHealth(30);
    EXPECT_EQ((*location->Characters()->Values()[0]->Stats())["health"].Amount(), 30);
    EXPECT_EQ(characters[0]->Health(), 30);
    EXPECT_EQ(characters[0]->MaximumHealth(), 60);
    EXPECT_THROW(LocationPlacementModel(nullptr), engine::ArgumentNullError);
}

TEST(LocationPlacementTest, TheObjectViewTablesBecomePlacementLooks) {
    LocationContent content(Sections());
    const auto looks = ObjectPlacementLooks(content.Database());
    const auto& crate = looks.LootObjectViews.At("crate");
    EXPECT_EQ(crate.Prefabs, (Strings{"Loot/Crate"}));
    EXPECT_EQ(crate.RotationRandom, engine::Vector2(0, 90));
    EXPECT_EQ(crate.TranslateRandom, 0.5f);
    const auto& oak = looks.ResourceObjectViews.At("oak");
    EXPECT_EQ(oak.Scale, engine::Vector2(1, 2));
    EXPECT_TRUE(oak.SetZoneA);
    const auto& fern = looks.BushObjectViews.At("fern");
    EXPECT_EQ(fern.Translate, engine::Vector2(0, 2));
    // The fern's record has no "set_zone_a", so the flag falls back to false.
    EXPECT_FALSE(fern.SetZoneA);
    EXPECT_TRUE(looks.DecorObjectViews.Empty());
}

}  // namespace
}  // namespace game
