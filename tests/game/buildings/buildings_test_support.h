/*
 * Gives building tests loaded content, a player and short helpers for models and descriptions. The
 * fixture takes the shell's content file, replaces the builder sections with the tables below and
 * loads the result into its own References, which also serve as the global instance while the test
 * runs. Model then makes an empty grid over that content, and the helpers fetch the descriptions
 * its methods take. A derived fixture changes sections through the constructor argument or by
 * loading again.
 */
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/io/files.h"
#include "engine/json/json.h"
#include "game/buildings/builder_model.h"
#include "game/core/factory_manager.h"
#include "game/core/references.h"
#include "game/shell/requests/request_manager.h"
#include "tests/game/shell/requests/shell_test_support.h"

namespace game::testing {

// Time stands still, so whatever depends on the clock comes out the same in each run.
class FixedClock final : public ITsNow {
public:
    double Now() const override { return 1000; }
};

// Grades whose wall requirements step from 0 to 2, a grade nobody can pay for, and furniture
// kinds that fail each placement test in turn.
inline constexpr const char* BuilderTables = R"({
  "builder_grades": {
    "floor0": {"health": 100, "price": {"type": "free"}, "repair_price": {"type": "free"}},
    "floor1": {"health": 200, "price": {"type": "free"}, "repair_price": {"type": "free"}},
    "fence": {"health": 10, "price": {"type": "free"}, "repair_price": {"type": "free"}},
    "wall0": {"health": 50, "foundation_level_requirement": 1, "price": {"type": "free"}, "repair_price": {"type": "free"}},
    "wall1": {"health": 80, "foundation_level_requirement": 2, "price": {"type": "free"}, "repair_price": {"type": "free"}},
    "costly2": {"health": 90, "foundation_level_requirement": 2, "price": {"type": "impossible"},
                "repair_price": {"type": "free"}}
  },
  "builder_foundaments": {"floor": {"grades": ["floor0", "floor1"]}},
  "builder_walls": {"wall": {"grades": ["wall0", "wall1"]}, "fence": {"grades": ["fence"]},
                    "wall_costly": {"grades": ["wall0", "costly2"]}},
  "builder_furnitures": {
    "table": {"type": "decoration", "foundament_checker": {}, "size_x": 2, "size_z": 1, "max_amount": 3,
              "build_price": {"type": "free"}, "remove_requirement": {"type": "true"}, "remove_reward": {"type": "empty"}},
    "big": {"type": "decoration", "foundament_checker": {}, "size_x": 2, "size_z": 2, "max_amount": 3,
            "build_price": {"type": "free"}, "remove_requirement": {"type": "true"}, "remove_reward": {"type": "empty"}},
    "statue": {"type": "decoration", "foundament_checker": {}, "size_x": 1, "size_z": 1, "max_amount": 3, "not_pickable": true,
               "build_price": {"type": "free"}, "remove_requirement": {"type": "true"}, "remove_reward": {"type": "empty"}},
    "stuck": {"type": "decoration", "foundament_checker": {}, "size_x": 1, "size_z": 1, "max_amount": 3,
              "build_price": {"type": "free"}, "remove_requirement": {"type": "false"}, "remove_reward": {"type": "empty"}},
    "unlimited": {"type": "decoration", "foundament_checker": {}, "size_x": 1, "size_z": 1,
                  "build_price": {"type": "free"}, "remove_requirement": {"type": "true"}, "remove_reward": {"type": "empty"}},
    "locked": {"type": "decoration", "foundament_checker": {}, "size_x": 1, "size_z": 1, "max_amount": 3,
               "build_requirement": {"type": "false"}, "build_price": {"type": "impossible"},
               "remove_requirement": {"type": "true"}, "remove_reward": {"type": "empty"}},
    "dear": {"type": "decoration", "foundament_checker": {}, "size_x": 1, "size_z": 1, "max_amount": 3,
             "build_price": {"type": "impossible"}, "remove_requirement": {"type": "true"}, "remove_reward": {"type": "empty"}},
    "spawn": {"type": "spawn_point", "foundament_checker": {}, "size_x": 1, "size_z": 1, "max_amount": 3,
              "build_price": {"type": "free"}, "remove_requirement": {"type": "true"}, "remove_reward": {"type": "empty"}}
  }
})";

// The shell's content document with the given sections replaced, later ones last.
inline std::string DocumentWith(const std::string& sections, const std::string& more = "{}") {
    // Parsed anew on each call, because the loop below changes the node.
    const auto document = engine::Json::ParseNode(engine::Files::ReadAllText(ShellFixture("content.json")));
    // Whole top-level sections are replaced, not merged: a "builder_walls" section in the second
    // argument drops all walls given in the first.
    for (const auto& text : {sections, more}) {
        const auto replaced = engine::Json::ParseNode(text);
        for (const auto& [key, value] : *replaced) document->Set(key, value);
    }
    return engine::Json::Write(document);
}

// GoogleTest constructs a new fixture for each test, so the references and the player don't carry
// over from one test to the next.
class BuildingsTest : public ::testing::Test {
protected:
    // With further sections over the builder tables.
    explicit BuildingsTest(const std::string& moreSections = "{}") {
        FactoryManager::Init();
        // The global instance points at a member of this fixture. The destructor's body resets it
        // before the members are destroyed, so no dangling pointer is left for the next test.
        References::SetInstance(&references);
        references.LoadFromText(DocumentWith(BuilderTables, moreSections));
    }
    ~BuildingsTest() override { References::SetInstance(nullptr); }

    // Each model gets a clock and an empty state node of its own, so it starts without buildings.
    std::unique_ptr<BuilderModel> Model(int sizeX, int sizeY) {
        return std::make_unique<BuilderModel>(sizeX, sizeY, references, std::make_shared<FixedClock>(), RawNode::Make());
    }
    std::shared_ptr<const IGradeableBuildingDescription> Foundation(const std::string& id) const {
        return references.BuilderFoundaments().At(id);
    }
    std::shared_ptr<const IGradeableBuildingDescription> Wall(const std::string& id) const {
        return references.BuilderWalls().At(id);
    }
    // The record is looked up at the time of the call, so after a fixture loads other content the
    // helper returns the new records. What a record omits matters too: "unlimited" has no
    // max_amount and is refused for its limit, although nothing else about it is wrong.
    std::shared_ptr<const IFurnitureBuildingDescription> Furniture(const std::string& id) const {
        return references.BuilderFurnitures().At(id);
    }

    // Must stay above references, whose initialiser uses it: members are built in the order of
    // declaration and destroyed in reverse, so the manager also outlives the references.
    RequestManager requests;
    References references{requests, [](std::string_view) { return std::string(); }};
    Entity player{"player"};
};

}  // namespace game::testing
