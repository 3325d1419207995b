/*
 * Checks the parts beneath the builder model one by one: descriptions and views read from content,
 * the cell grid, and the keyed collections of walls and furniture. The content tests reload the
 * fixture's references with small sections and look at the defaults or at the error raised. The
 * grid tests need no content and run without the fixture. Several tests subscribe to Changed and
 * count events exactly, so altering how often a change is raised breaks them even when the final
 * state is right.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/buildings/builder_grid.h"
#include "game/buildings/building_collections.h"
#include "game/buildings/structure_views.h"
#include "tests/game/buildings/buildings_test_support.h"

namespace game {
namespace {

using testing::BuildingsTest;
using testing::DocumentWith;

// Grade "g" says nothing of availability, which then reads as true. Tool pairs become a map with
// whole numbers, so 2.0 is read as 2. A repeated grade id is kept, so ["g", "g"] gives two grades,
// and a foundation without "grades" has none.
TEST_F(BuildingsTest, DescriptionsReadTheirDefaultsAndToolPairs) {
    references.LoadFromText(DocumentWith(R"({
      "builder_grades": {"g": {"price": {"type": "free"}, "repair_price": {"type": "free"},
                               "destruct_tools": [["axe", 3], ["saw", 2.0]]}},
      "builder_foundaments": {"two": {"grades": ["g", "g"]}, "none": {}},
      "builder_furnitures": {
        "plain": {"type": "container", "foundament_checker": {}, "build_price": {"type": "free"},
                  "remove_requirement": {"type": "true"}, "remove_reward": {"type": "empty"}},
        "empty": {"type": "container", "foundament_checker": {}, "build_price": {"type": "free"}, "build_requirement": {},
                  "unlock_requirement": {}, "remove_requirement": {"type": "true"}, "remove_reward": {"type": "empty"}}},
      "grade_views": {"g": {"coords": [1, 2]}, "h": {"coords": [0, 0], "structure_type": "wall",
                            "loot_progress_bar_offset": [1, 2, 3]}}})"));
    const auto& grade = *references.Grades().At("g");
    EXPECT_TRUE(grade.AvailableForBuilding());
    EXPECT_EQ(grade.DestructTools(), (std::map<std::string, std::int32_t>{{"axe", 3}, {"saw", 2}}));
    EXPECT_EQ(references.BuilderFoundaments().At("two")->Grades().size(), 2u);
    EXPECT_TRUE(references.BuilderFoundaments().At("none")->Grades().empty());
    // A requirement left out and one given as an empty object must behave alike: both pass, even
    // with null arguments.
    for (const auto* id : {"plain", "empty"}) {
        const auto& furniture = *references.BuilderFurnitures().At(id);
        EXPECT_TRUE(furniture.BuildRequirement()->Check(nullptr, nullptr)) << id;
        EXPECT_EQ(furniture.MaxAmount(), 0) << id;
        // A cast to a reference throws on a wrong type, so a record that produced another class
        // fails the test here.
        const auto& container = dynamic_cast<const ContainerFurnitureBuildingDescription&>(furniture);
        EXPECT_TRUE(container.UnlockDesctiption()->UnlockRequirement()->Check(nullptr, nullptr)) << id;
    }
    const auto& plain = references.GradesViews().At("g");
    EXPECT_EQ(plain.Type(), StructureType::None);
    EXPECT_EQ(plain.LootProgressBarOffset(), engine::Vector3(0.0f));
    EXPECT_EQ(plain.CoordsY(), 2);
    EXPECT_EQ(references.GradesViews().At("h").Type(), StructureType::Wall);
    EXPECT_EQ(references.GradesViews().At("h").LootProgressBarOffset(), engine::Vector3(1, 2, 3));
}

TEST_F(BuildingsTest, MalformedRecordsFailTheLoadNamingTableAndEntry) {
    // The rows include a tool listed twice, a tool without its number, a missing repair_price, a
    // reference to an unknown grade, an unknown furniture type and coordinate lists that are too
    // short.
    const struct {
        const char* sections;
        const char* table;
        const char* entry;
    } cases[] = {
        {R"({"builder_grades": {"g": {"price": {"type": "free"}, "repair_price": {"type": "free"},
             "destruct_tools": [["axe", 1], ["axe", 2]]}}})", "builder_grades", "g"},
        {R"({"builder_grades": {"g": {"price": {"type": "free"}, "repair_price": {"type": "free"},
             "destruct_tools": ["axe"]}}})", "builder_grades", "g"},
        {R"({"builder_grades": {"g": {"price": {"type": "free"}}}})", "builder_grades", "g"},
        {R"({"builder_walls": {"w": {"grades": ["missing"]}}})", "builder_walls", "w"},
        {R"({"builder_furnitures": {"f": {"type": "decoration", "build_price": {"type": "free"},
             "remove_requirement": {"type": "true"}, "remove_reward": {"type": "empty"}}}})", "builder_furnitures", "f"},
        {R"({"builder_furnitures": {"f": {"type": "sofa", "foundament_checker": {}}}})", "builder_furnitures", "f"},
        {R"({"furniture_views": {"v": {"coords": [0, 0], "structure_type": "roof"}}})", "furniture_views", ""},
        {R"({"furniture_views": {"v": {"coords": [0]}}})", "furniture_views", ""},
        {R"({"furniture_views": {"v": {"coords": [0, 0], "loot_progress_bar_offset": [1, 2]}}})", "furniture_views", ""},
        {R"({"furniture_views": {"v": 3}})", "furniture_views", ""},
    };
    for (const auto& c : cases) {
        try {
            // DocumentWith parses the shell document afresh for each row, so one row's fault can't
            // carry into the next. A load that succeeds reaches ADD_FAILURE, and an exception
            // other than ContentError escapes the loop and fails the test.
            references.LoadFromText(DocumentWith(c.sections));
            ADD_FAILURE() << "loaded: " << c.sections;
        } catch (const ContentError& error) {
            EXPECT_EQ(error.Table(), c.table) << error.what();
            EXPECT_EQ(error.EntryId(), c.entry) << error.what();
            // A view map is built whole: its faults name the view in the text.
            if (!*c.entry) {
                EXPECT_NE(std::string(error.what()).find("\"v\""), std::string::npos) << error.what();
            }
        }
    }
}

TEST(BuilderGridTest, BoundsAreHalfOpenExceptRectInsideGrid) {
    BuilderGridModel grid(3, 2, RawNode::Make());
    EXPECT_EQ(grid.SizeX(), 3);
    EXPECT_EQ(grid.SizeY(), 2);
    const struct {
        int x, y;
        bool inside;
    } points[] = {{2, 1, true}, {3, 0, false}, {0, 2, false}, {-1, 0, false}, {0, 0, true}};
    for (const auto& p : points) EXPECT_EQ(grid.PointInsideGrid(p.x, p.y), p.inside) << p.x << ", " << p.y;
    // Right and bottom are compared strictly with the size: on a grid 3 wide, right = 2 passes and
    // right = 3 does not. SetRectItem and IsRectFree take an exclusive edge, so a rect reaching
    // the last column is valid for them yet fails this test.
    EXPECT_TRUE(grid.RectInsideGrid(0, 0, 2, 1));
    EXPECT_FALSE(grid.RectInsideGrid(0, 0, 3, 1));
    EXPECT_TRUE(grid.RectInsideGrid(2, 1, 0, 0)) << "x and y are not compared with right and bottom";
    EXPECT_THROW(grid.Cell(3, 0), engine::ArgumentOutOfRangeError);
    EXPECT_THROW(grid.SetItem(0, 2, IndexedItem("a", "0")), engine::ArgumentOutOfRangeError);
}

TEST(BuilderGridTest, ChangesAreRaisedPerCellAndOncePerOperation) {
    BuilderGridModel grid(3, 2, RawNode::Make());
    int raised = 0;
    const auto subscription = grid.Changed().Subscribe([&](IBuilderGridModel&) { ++raised; });
    grid.SetItem(0, 0, IndexedItem("a", "0"));
    // One event comes from the cell and one from the operation.
    EXPECT_EQ(raised, 2);
    raised = 0;
    grid.SetRectItem(1, 0, 3, 2, IndexedItem("b", "1"));
    // Columns 1 and 2 in rows 0 and 1 make four cells. Each raises the two events of a single
    // SetItem and the rect adds one: 4 × 2 + 1 = 9.
    EXPECT_EQ(raised, 9);
    raised = 0;
    grid.Clear();
    // Clear raises one event for each of the 3 × 2 cells, the empty (0, 1) included, and one for
    // itself: 6 + 1 = 7.
    EXPECT_EQ(raised, 7);
    EXPECT_TRUE(grid.IsRectFree(0, 0, 3, 2));
}

TEST(BuilderGridTest, RectItemsAndFreedomIgnoringAnItem) {
    const IndexedItem table("table", "0");
    BuilderGridModel grid(4, 1, RawNode::Make());
    grid.SetRectItem(0, 0, 2, 1, table);
    grid.SetItem(3, 0, IndexedItem("chair", "1"));
    // The result follows occupied cells, not distinct pieces: the table appears twice, for cells 0
    // and 1, the empty cell 2 is skipped, and the chair comes last.
    const auto items = grid.GetRectItems(0, 0, 4, 1);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_TRUE(SameItem(items[0], table) && SameItem(items[1], table));
    EXPECT_TRUE(grid.IsRectFree(1, 0, 3, 1, table)) << "the piece's own cells count as free";
    // One column more than the rect above, and it meets the chair, which isn't the ignored item.
    EXPECT_FALSE(grid.IsRectFree(1, 0, 4, 1, table));
    EXPECT_FALSE(grid.IsRectFree(0, 0, 2, 1, IndexedItem("table", "5"))) << "the same id with another key is another piece";
}

TEST(BuilderGridTest, InitialCellsComeFromTheRowAndColumnNode) {
    // The outer key is the row y and the inner key the column x, so "0" inside "1" fills Cell(0,
    // 1). An "item" node without fields still makes its cell occupied.
    BuilderGridModel grid(2, 2, engine::Json::ParseNode(R"({"1": {"0": {"item": {}}, "1": {"item": {"id": "w", "index": "4"}}},
                                                           "0": {"1": {}}})"));
    EXPECT_FALSE(grid.Cell(1, 0).Item()) << "a cell node without \"item\" is empty";
    ASSERT_TRUE(grid.Cell(0, 1).Item());
    EXPECT_EQ(grid.Cell(0, 1).Item()->Id(), "");
    EXPECT_EQ(grid.Cell(1, 1).Item()->Index(), "4");
}

TEST_F(BuildingsTest, CollectionKeysCountOnUntilCleared) {
    GradeableBuildings walls(references.BuilderWalls(), RawNode::Make());
    int changed = 0;
    const auto subscription = walls.Changed().Subscribe([&](GradeableBuildings&) { ++changed; });
    for (int i = 0; i < 3; ++i) walls.AddItem(Wall("wall"));
    // Removal doesn't free the key: the next add gets "3", not "1". A key kept elsewhere, as in a
    // grid cell, thus can't come to mean another structure.
    walls.RemoveItem("1");
    EXPECT_EQ(walls.Keys(), (std::vector<std::string>{"0", "2"}));
    EXPECT_EQ(walls.AddItem(Wall("fence")), "3");
    // Three adds, one removal and one more add.
    EXPECT_EQ(changed, 5);
    walls["0"]->DamageBuilding(7);
    EXPECT_EQ(changed, 6) << "a structure's change is the collection's";
    EXPECT_THROW(walls.RemoveItem("1"), engine::KeyNotFoundError);
    walls.Clear();
    EXPECT_EQ(walls.Count(), 0u);
    // Clear restarts the count, so keys kept from before it must not be used afterwards. The
    // serialised "index" is the next key to hand out, 1 once "0" is taken.
    EXPECT_EQ(walls.AddItem(Wall("wall")), "0");
    EXPECT_EQ(GetInt(walls.Serialize(), "index", -1), 1);
}

TEST_F(BuildingsTest, GradesResetHealthAndEndAtTheLast) {
    GradeableBuildings walls(references.BuilderWalls(), RawNode::Make());
    const auto& wall = walls[walls.AddItem(Wall("wall"))];
    EXPECT_EQ(wall->Health(), 50);
    // 80 damage against 50 health stops at 0 and doesn't go negative.
    wall->DamageBuilding(80);
    EXPECT_EQ(wall->Health(), 0);
    ASSERT_TRUE(wall->NextGradeDescription());
    // The new grade brings its full health of 80, whatever damage the old one had taken.
    wall->Grade();
    EXPECT_EQ(wall->Health(), 80);
    EXPECT_FALSE(wall->NextGradeDescription());
    // With two grades the valid indices are 0 and 1. The index has to be tested before anything is
    // changed, as the next check shows.
    EXPECT_THROW(wall->SetGrade(2), engine::ArgumentOutOfRangeError);
    EXPECT_EQ(wall->GradeIndex(), 1) << "a bad grade leaves the structure as it was";
}

TEST_F(BuildingsTest, FurnitureCollectionsCountByIdAndFindByType) {
    // In the restored state "index" is the next key to hand out. It lies above the stored key "6",
    // so the first new piece gets "7" and can't collide.
    FurnitureBuildings pieces(references.BuilderFurnitures(), std::make_shared<testing::FixedClock>(),
                              engine::Json::ParseNode(R"({"index": 7, "items": {
                                  "6": {"description_id": "table", "building": {"x": 2, "y": 3, "rotation": 1}}}})"));
    std::vector<std::string> events;
    const auto added = pieces.Added().Subscribe([&](FurnitureBuildings&, const auto&) { events.push_back("added"); });
    const auto removed = pieces.Removed().Subscribe([&](FurnitureBuildings&, const auto&) { events.push_back("removed"); });
    const auto changed = pieces.Changed().Subscribe([&](FurnitureBuildings&) { events.push_back("changed"); });
    EXPECT_EQ(pieces["6"]->Rotation(), 1);
    EXPECT_EQ(pieces["6"]->X(), 2);
    EXPECT_EQ(pieces.AddItem(Furniture("big")), "7");
    pieces.AddItem(Furniture("spawn"));
    EXPECT_EQ(pieces.CountFurniture(*Furniture("table")), 1);
    // The restored table and the new big piece are decorations; the spawn point has a type of its
    // own.
    EXPECT_EQ(pieces.Get("decoration").size(), 2u);
    pieces.RemoveItem("7");
    // The table and the spawn point are still there, yet Clear raises a single "changed" and no
    // "removed". A listener that tracks pieces through Added and Removed has to follow Changed as
    // well.
    pieces.Clear();
    EXPECT_EQ(events, (std::vector<std::string>{"added", "changed", "added", "changed", "removed", "changed", "changed"}));
}

}  // namespace
}  // namespace game
