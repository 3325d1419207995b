/*
 * Exercises BuilderModel on small 4 × 4 grids: what may be built, graded, moved and removed, and
 * which refusal wins when several apply. A test mostly compares the code of a Check call, then
 * makes the Build, Set or Remove call that changes the model, then looks at its collections or
 * grids. Cells and walls have separate coordinates: cell (x, y) has its centre at wall point (2x +
 * 1, 2y + 1) and its sides at the four points around it. Descriptions come by id from the
 * fixture's tables, whose fields trigger the refusals. The last tests load container furniture
 * instead, whose contents decide whether it can be picked up.
 */
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/characters/inventory/inventory_content.h"
#include "tests/game/buildings/buildings_test_support.h"

namespace game {
namespace {

using testing::BuildingsTest;

// Two overloads let one generic step ask either kind of check for success. The enums number
// success differently: the expected log further down shows OK as 0 for buildings and as 5 for
// furniture, so a comparison with one number would not do for both.
bool Passed(ECheckBuilding code) { return code == ECheckBuilding::OK; }
bool Passed(ECheckPlaceFurnitureState code) { return code == ECheckPlaceFurnitureState::OK; }

// Sides are numbered 0 for lower y, 1 for lower x, 2 for higher y and 3 for higher x. Cell (3, 4)
// has its centre at (7, 9), so side 0 is (7, 8) and side 3 is (8, 9).
TEST(BuilderCoordinatesTest, CellSidesAndWallNeighboursMapBothWays) {
    const struct {
        int x, y, index;
        GridPoint expected;
    } toWall[] = {{3, 4, 0, {7, 8}}, {3, 4, 1, {6, 9}}, {3, 4, 2, {7, 10}}, {3, 4, 3, {8, 9}}};
    for (const auto& c : toWall) EXPECT_EQ(BuilderModel::FoundamentToWallCoords(c.x, c.y, c.index), c.expected) << c.index;
    // Back from a wall point, index 0 gives the cell on the higher side and index 1 the one on the
    // lower. (7, 8) has an odd x and separates (3, 4) from (3, 3) along y; (6, 9) has an even x
    // and separates (3, 4) from (2, 4). The conversion knows no grid size: (1, 0) yields (0, -1),
    // outside any grid, and callers must expect that.
    const struct {
        int x, y, index;
        GridPoint expected;
    } toCell[] = {{7, 8, 0, {3, 4}}, {7, 8, 1, {3, 3}}, {6, 9, 0, {3, 4}}, {6, 9, 1, {2, 4}}, {1, 0, 1, {0, -1}}};
    for (const auto& c : toCell)
        EXPECT_EQ(BuilderModel::WallToFoundamentCoords(c.x, c.y, c.index), c.expected) << c.x << ", " << c.y << " #" << c.index;
    EXPECT_THROW(BuilderModel::FoundamentToWallCoords(0, 0, 4), engine::ArgumentOutOfRangeError);
    // (2, 2) has two even coordinates, a corner where four cells meet, so there is no pair of
    // neighbours to choose from and it throws just as a bad index does.
    EXPECT_THROW(BuilderModel::WallToFoundamentCoords(2, 2, 0), engine::ArgumentOutOfRangeError);
    EXPECT_THROW(BuilderModel::WallToFoundamentCoords(1, 0, 2), engine::ArgumentOutOfRangeError);
}

// The "wall" record needs level 1 for its first grade and level 2 for its second, "fence" needs
// none. The floor at (0, 0) is built and later graded between the checks, so the same wall point
// gives a different answer each time.
TEST_F(BuildingsTest, WallsNeedASidePointFreeOfWallsAndTheirGradesFoundationLevel) {
    auto model = Model(4, 4);
    EXPECT_EQ(model->CheckBuildWall(&player, 2, 2, Wall("fence")), ECheckBuilding::ERROR_REQUIREMENT) << "a corner";
    EXPECT_EQ(model->CheckBuildWall(&player, 3, 5, Wall("fence")), ECheckBuilding::ERROR_REQUIREMENT) << "a centre";
    EXPECT_EQ(model->CheckBuildWall(&player, 1, 0, Wall("fence")), ECheckBuilding::OK) << "level 0: the edge beside bare ground";
    EXPECT_EQ(model->CheckBuildWall(&player, 1, 0, Wall("wall")), ECheckBuilding::ERROR_REQUIREMENT) << "level 1 needs a floor";
    model->BuildFoundament(&player, 0, 0, Foundation("floor"));
    EXPECT_EQ(model->CheckBuildWall(&player, 1, 0, Wall("wall")), ECheckBuilding::OK);
    model->BuildWall(&player, 1, 0, Wall("wall"));
    // The fence passed on this very point while it was empty, so the refusal comes from the wall
    // now standing there.
    EXPECT_EQ(model->CheckBuildWall(&player, 1, 0, Wall("fence")), ECheckBuilding::ERROR_REQUIREMENT) << "taken";
    EXPECT_TRUE(model->CheckRemoveWall(1, 0));
    EXPECT_EQ(model->CheckWallGrade(&player, 1, 0), ECheckBuilding::ERROR_REQUIREMENT) << "grade 1 needs level 2";
    model->FoundamentGrade(&player, 0, 0);
    EXPECT_EQ(model->FoundamentLevel(0, 0), 2);
    EXPECT_EQ(model->CheckWallGrade(&player, 1, 0), ECheckBuilding::OK);
    // Point (2, 1) is the side between cells (0, 0) and (1, 0), so the floor at (0, 0) carries
    // this wall. Its second grade has an impossible price.
    model->BuildWall(&player, 2, 1, Wall("wall_costly"));
    EXPECT_EQ(model->CheckWallGrade(&player, 2, 1), ECheckBuilding::ERROR_PRICE) << "the price is tested before the level";
    // No wall stands at (3, 0). Grading something that isn't there answers the plain ERROR, not
    // ERROR_REQUIREMENT, and the foundation test below expects the same.
    EXPECT_EQ(model->CheckWallGrade(&player, 3, 0), ECheckBuilding::ERROR);
}

TEST_F(BuildingsTest, FoundationGradesAndRemovalRules) {
    auto model = Model(4, 4);
    EXPECT_EQ(model->CheckFoundamentGrade(&player, 0, 0), ECheckBuilding::ERROR);
    model->BuildFoundament(&player, 0, 0, Foundation("floor"));
    EXPECT_EQ(model->CheckBuildFoundament(&player, 0, 0, Foundation("floor")), ECheckBuilding::ERROR_REQUIREMENT);
    EXPECT_EQ(model->GetFoundamentModel(0, 0)->Health(), 100);
    // Grading replaces the health with that of the new grade, here 100 with 200.
    model->FoundamentGrade(&player, 0, 0);
    EXPECT_EQ(model->GetFoundamentModel(0, 0)->Health(), 200);
    EXPECT_EQ(model->CheckFoundamentGrade(&player, 0, 0), ECheckBuilding::ERROR_PRICE) << "at the last grade";
    // Where the check returns a code, the changing call throws, so callers have to ask the check
    // first.
    EXPECT_THROW(model->FoundamentGrade(&player, 0, 0), engine::InvalidOperationError);
    model->BuildFurniture(&player, 1, 1, Furniture("statue"));
    model->BuildFoundament(&player, 2, 2, Foundation("floor"));
    // The statue was put on bare ground at (1, 1), and a foundation can't be laid under it
    // afterwards.
    EXPECT_EQ(model->CheckBuildFoundament(&player, 1, 1, Foundation("floor")), ECheckBuilding::ERROR_REQUIREMENT);
    EXPECT_EQ(model->CheckRemoveFoundament(3, 3), ECheckBuilding::ERROR_REQUIREMENT) << "nothing there";
    EXPECT_EQ(model->CheckRemoveFoundament(0, 0), ECheckBuilding::OK);
    EXPECT_THROW(model->RemoveFoundament(3, 3), engine::KeyNotFoundError);
    // On a 4 × 4 grid x = 4 is outside. A cell off the grid throws even in the check, while an
    // empty cell on the grid only gets a code.
    EXPECT_THROW(model->CheckBuildFoundament(&player, 4, 0, Foundation("floor")), engine::ArgumentOutOfRangeError);
}

TEST_F(BuildingsTest, RemovingAFoundationDropsOnlyTheWallsItAloneHeld) {
    auto model = Model(4, 4);
    model->BuildFoundament(&player, 1, 1, Foundation("floor"));
    model->BuildFoundament(&player, 2, 1, Foundation("floor"));
    model->BuildWall(&player, 4, 3, Wall("wall"));  // between the two floors
    model->BuildWall(&player, 3, 2, Wall("wall"));  // above (1, 1) only
    model->BuildWall(&player, 2, 3, Wall("fence"));  // left of (1, 1): level 0 stands anywhere
    // Each wall point touches two cells, and a wall stays as long as one of them still has the
    // level its grade needs. (4, 3) touches (1, 1) and (2, 1) and keeps the second; (3, 2) touches
    // (1, 1) and the bare (1, 0), so it goes.
    model->RemoveFoundament(1, 1);
    EXPECT_TRUE(model->GetWallModel(4, 3)) << "still held by the other floor";
    EXPECT_FALSE(model->GetWallModel(3, 2));
    EXPECT_TRUE(model->GetWallModel(2, 3));
    EXPECT_EQ(model->Walls().Count(), 2u);
}

TEST_F(BuildingsTest, FurniturePlacementTestsInTheirOrder) {
    auto model = Model(4, 4);
    // A piece that breaks several rules reports the first one tested. "locked" fails both its
    // requirement and its price and reports the requirement. "unlimited" gives no max_amount,
    // which reads as a limit of 0, yet at (5, 0) its place is reported first. "big" at (0, 0)
    // covers one floored and three bare cells, so the levels differ; at (2, 0) the fence cuts it
    // in two.
    const struct {
        const char* furniture;
        int x, y;
        ECheckPlaceFurnitureState expected;
    } cases[] = {
        {"locked", 0, 0, ECheckPlaceFurnitureState::ERROR_RRQUIREMENT},
        {"dear", 0, 0, ECheckPlaceFurnitureState::ERROR_PRICE},
        {"unlimited", 5, 0, ECheckPlaceFurnitureState::ERROR_PLACE},
        {"unlimited", 0, 0, ECheckPlaceFurnitureState::ERROR_LIMIT},
        {"table", 2, 3, ECheckPlaceFurnitureState::OK},
        {"table", 3, 3, ECheckPlaceFurnitureState::ERROR_PLACE},
        {"big", 0, 0, ECheckPlaceFurnitureState::ERROR_FOUNDAMENT_LEVEL},
        {"big", 2, 0, ECheckPlaceFurnitureState::ERROR_PLACE},
        {"table", 1, 2, ECheckPlaceFurnitureState::ERROR_PLACE},
    };
    model->BuildFoundament(&player, 0, 0, Foundation("floor"));
    model->BuildWall(&player, 6, 1, Wall("fence"));  // between (2, 0) and (3, 0)
    // The 2 × 1 table takes (1, 2) and (2, 2). A second table at (1, 2) is therefore refused, and
    // so is wall point (4, 5), which lies between those two cells.
    model->BuildFurniture(&player, 1, 2, Furniture("table"));
    for (const auto& c : cases)
        EXPECT_EQ(model->CheckBuildFurniture(&player, c.x, c.y, Furniture(c.furniture)), c.expected)
            << c.furniture << " at " << c.x << ", " << c.y;
    // A wall never cuts a placed piece; its outline is fine.
    EXPECT_EQ(model->CheckBuildWall(&player, 4, 5, Wall("fence")), ECheckBuilding::ERROR_REQUIREMENT);
    // Point (2, 5) separates (0, 2) from (1, 2), and only the latter belongs to the table.
    EXPECT_EQ(model->CheckBuildWall(&player, 2, 5, Wall("fence")), ECheckBuilding::OK);
}

TEST_F(BuildingsTest, PickingUpChecksInTheirOrder) {
    auto model = Model(4, 4);
    model->BuildFurniture(&player, 1, 1, Furniture("big"));
    model->BuildFurniture(&player, 0, 3, Furniture("statue"));
    model->BuildFurniture(&player, 3, 0, Furniture("stuck"));
    model->BuildFurniture(&player, 2, 3, Furniture("table"));
    // A piece is picked up by its origin cell alone. (2, 2) belongs to the big piece placed at (1,
    // 1), so a piece is found and still refused, unlike the empty (0, 0). "statue" is marked
    // not_pickable; "stuck" has a remove_requirement that is false, which is answered with
    // ERROR_NO_INVENTORY_PLACE.
    const struct {
        int x, y;
        ECheckRemoveFurnitureState expected;
    } cases[] = {
        {0, 0, ECheckRemoveFurnitureState::ERROR_NO_FURNITURE},
        {2, 2, ECheckRemoveFurnitureState::ERROR_WRONG_FURNITURE},
        {3, 3, ECheckRemoveFurnitureState::ERROR_WRONG_FURNITURE},  // past the edge from a non-origin cell
        {0, 3, ECheckRemoveFurnitureState::ERROR_NOT_PICKABLE},
        {3, 0, ECheckRemoveFurnitureState::ERROR_NO_INVENTORY_PLACE},
        {1, 1, ECheckRemoveFurnitureState::OK},
    };
    for (const auto& c : cases) EXPECT_EQ(model->CheckRemoveFurniture(&player, c.x, c.y), c.expected) << c.x << ", " << c.y;
    model->RemoveFurniture(&player, 1, 1);
    // Right and bottom are exclusive, so this rect is the four cells (1, 1) to (2, 2): removal
    // must free all of them, not just the origin.
    EXPECT_TRUE(model->FurnitureGrid().IsRectFree(1, 1, 3, 3));
    EXPECT_EQ(model->Furnitures().Count(), 3u);
}

TEST_F(BuildingsTest, MovingAPieceKeepsItsKeyAndRotation) {
    auto model = Model(4, 4);
    model->BuildFurniture(&player, 0, 0, Furniture("table"));
    const auto piece = model->GetFurnitureModel(0, 0);
    piece->SetRotation(2);
    // The table would go from cells (0, 0) and (1, 0) to (1, 0) and (2, 0). The shared cell must
    // not count as taken, or a piece could never move by less than its own size.
    EXPECT_TRUE(model->CheckTranslateFurniture(0, 0, 1, 0)) << "onto its own cells";
    EXPECT_FALSE(model->CheckTranslateFurniture(1, 0, 2, 0)) << "not from a non-origin cell";
    EXPECT_FALSE(model->CheckTranslateFurniture(0, 0, 3, 0)) << "past the edge";
    EXPECT_FALSE(model->CheckTranslateFurniture(2, 2, 0, 1)) << "nothing to move";
    model->TranslateFurniture(0, 0, 1, 0);
    // Lookup works from any covered cell, here the second one, and yields the same object as
    // before. The move updates the piece in place, which is why its rotation and its key "0"
    // survive.
    EXPECT_EQ(model->GetFurnitureModel(2, 0), piece);
    EXPECT_FALSE(model->FurnitureGrid().Cell(0, 0).Item());
    EXPECT_EQ(model->FurnitureGrid().Cell(1, 0).Item()->Index(), "0");
    EXPECT_EQ(piece->X(), 1);
    EXPECT_EQ(piece->Rotation(), 2);
    // Wall point (4, 3) lies between (1, 1) and (2, 1), the two cells the next move would cover.
    model->BuildWall(&player, 4, 3, Wall("fence"));
    EXPECT_FALSE(model->CheckTranslateFurniture(1, 0, 1, 1)) << "a wall between the new cells";
}

TEST_F(BuildingsTest, PrebuiltWallsKeepTheirLocationIndexUntilUnset) {
    auto model = Model(4, 4);
    // The Set calls take a grade index and no player. Index 1 is the second grade, hence level 2
    // here and health 80 for the wall below.
    model->SetFoundament(0, 0, Foundation("floor"), 1);
    EXPECT_EQ(model->FoundamentLevel(0, 0), 2);
    // The last argument is the location index, which WallLocationRelation stores under the wall
    // object itself.
    model->SetWall(1, 0, Wall("wall"), 1, 4);
    const auto wall = model->GetWallModel(1, 0);
    EXPECT_EQ(wall->Health(), 80);
    EXPECT_EQ(model->WallLocationRelation().at(wall), 4);
    model->UnsetWall(1, 0);
    EXPECT_TRUE(model->WallLocationRelation().empty());
    // UnsetWall erased the relation entry together with the wall; RemoveWall leaves it behind.
    // Code that reads the relation must cope with walls that are no longer on the grid, until
    // ClearAll empties it.
    model->SetWall(1, 0, Wall("wall"), 0, 2);
    model->RemoveWall(1, 0);
    EXPECT_EQ(model->WallLocationRelation().size(), 1u) << "a removed wall keeps its entry";
    model->UnsetFoundament(0, 0);
    EXPECT_EQ(model->Foundaments().Count(), 0u);
    int changed = 0;
    const auto subscription = model->Changed().Subscribe([&](BuilderModel&) { ++changed; });
    model->ClearAll();
    EXPECT_GT(changed, 0);
    EXPECT_TRUE(model->WallLocationRelation().empty());
}

// A player builds a walled 2 × 2 base with furniture inside, step by step through the checks.
TEST_F(BuildingsTest, AWalledBaseIsBuiltThroughTheChecks) {
    auto model = Model(4, 4);
    std::ostringstream log;
    // The code is logged in each case, but the build runs only when it passed, so a refused step
    // leaves the model as it was and a wrong refusal also shows in the final counts.
    const auto step = [&](const std::string& what, auto code, auto build) {
        log << what << ": " << static_cast<int>(code) << "\n";
        if (Passed(code)) build();
    };
    // No floor exists yet and this wall needs level 1, so the answer is 2, a failed requirement.
    // The same point (3, 2) is accepted further down, once the floors stand.
    step("wall first", model->CheckBuildWall(&player, 3, 2, Wall("wall")), [&] { model->BuildWall(&player, 3, 2, Wall("wall")); });
    for (int y = 1; y <= 2; ++y)
        for (int x = 1; x <= 2; ++x)
            step("floor", model->CheckBuildFoundament(&player, x, y, Foundation("floor")),
                 [&] { model->BuildFoundament(&player, x, y, Foundation("floor")); });
    // Walks the outline of cells (1, 1) to (2, 2). Sides 0 and 2 give (3, 2), (3, 6), (5, 2) and
    // (5, 6); the next loop adds (2, 3), (6, 3), (2, 5) and (6, 5), eight walls in all.
    for (int x = 1; x <= 2; ++x)
        for (int side : {0, 2}) {
            const auto [wx, wy] = BuilderModel::FoundamentToWallCoords(x, side == 0 ? 1 : 2, side);
            step("wall", model->CheckBuildWall(&player, wx, wy, Wall("wall")), [&] { model->BuildWall(&player, wx, wy, Wall("wall")); });
        }
    for (int y = 1; y <= 2; ++y)
        for (int side : {1, 3}) {
            const auto [wx, wy] = BuilderModel::FoundamentToWallCoords(side == 1 ? 1 : 2, y, side);
            step("wall", model->CheckBuildWall(&player, wx, wy, Wall("wall")), [&] { model->BuildWall(&player, wx, wy, Wall("wall")); });
        }
    step("furniture table", model->CheckBuildFurniture(&player, 1, 1, Furniture("table")),
         [&] { model->BuildFurniture(&player, 1, 1, Furniture("table")); });
    // The table would cover (0, 2) and (1, 2), which the wall at (2, 5) separates. Their
    // foundation levels differ too, but the place is refused first, with the same code 2 as the
    // taken cell in the next step.
    step("furniture across the wall", model->CheckBuildFurniture(&player, 0, 2, Furniture("table")), [] {});
    step("furniture over the table", model->CheckBuildFurniture(&player, 2, 1, Furniture("statue")), [] {});
    step("furniture statue", model->CheckBuildFurniture(&player, 2, 2, Furniture("statue")),
         [&] { model->BuildFurniture(&player, 2, 2, Furniture("statue")); });
    // A foundation with furniture on it can't be removed; the check answers 2 again, here from the
    // building enum.
    step("floor under the table", model->CheckRemoveFoundament(1, 1), [] {});
    EXPECT_EQ(log.str(),
              "wall first: 2\n"
              "floor: 0\nfloor: 0\nfloor: 0\nfloor: 0\n"
              "wall: 0\nwall: 0\nwall: 0\nwall: 0\nwall: 0\nwall: 0\nwall: 0\nwall: 0\n"
              "furniture table: 5\n"
              "furniture across the wall: 2\n"
              "furniture over the table: 2\n"
              "furniture statue: 5\n"
              "floor under the table: 2\n");
    EXPECT_EQ(model->Walls().Count(), 8u);
    EXPECT_EQ(model->Furnitures().Count(), 2u);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// A chest whose layout and goods come from the raw sections, as the game's content has them.
class ContainerTest : public testing::BuildingsTest {
protected:
    // The base fixture has already loaded the builder tables. This load starts again from the
    // shell document and puts in just these sections, so pieces such as "table" aren't part of it.
    // Loading accepts "lost" although the inventories section has no "nowhere".
    ContainerTest() {
        references.LoadFromText(testing::DocumentWith(std::string(R"({
          "items": {"wood": {"type": "resource"}},
          "inventory_stacks": {"wood": {"type": "limited", "tags": ["resource"], "max_amount": 50}},
          "inventories": {"chest": {"cells": {"0": {"type": "simple"}, "1": {"type": "simple"}}}},
          "builder_furnitures": {
            "chest": {"type": "container", "inventory": "chest", "unlock_duration": 2, "foundament_checker": {},
                      "size_x": 1, "size_z": 1, "max_amount": 3, "build_price": {"type": "free"},
                      "remove_requirement": {"type": "true"}, "remove_reward": {"type": "empty"}},
            "lost": {"type": "container", "inventory": "nowhere", "foundament_checker": {}, "size_x": 1, "size_z": 1,
                     "max_amount": 3, "build_price": {"type": "free"}, "remove_requirement": {"type": "true"},
                     "remove_reward": {"type": "empty"}}}})")));
    }
};

TEST_F(ContainerTest, AChestGetsItsLayoutOnPlacementAndMustBeEmptyToPickUp) {
    auto model = Model(4, 4);
    model->BuildFurniture(&player, 1, 1, Furniture("chest"));
    // The model hands out furniture by its base type. The cast proves that the record's type
    // "container" produced the container class, and the assertion guards the dereferences that
    // follow.
    const auto chest = std::dynamic_pointer_cast<ContainerFurnitureBuilding>(model->GetFurnitureModel(1, 1));
    ASSERT_TRUE(chest);
    // The lookups by name must lead to the same objects as the typed getters.
    EXPECT_EQ(chest->Get<IInventories>("inventories"), chest->Inventories());
    EXPECT_EQ(chest->Get<UnlockModel>("unlock"), chest->Unlock());
    EXPECT_EQ(chest->Unlock()->Description()->UnlockDuration(), 2.0f);
    EXPECT_EQ(model->CheckRemoveFurniture(&player, 1, 1), ECheckRemoveFurnitureState::OK);

    int changed = 0;
    const auto subscription = model->Furnitures().Changed().Subscribe([&](FurnitureBuildings&) { ++changed; });
    const auto wood = BuildInventoryStack("wood", engine::Json::ParseNode(R"({"amount": 5})"));
    // Five wood fit the stack limit of 50. The chest could be picked up while empty; with goods
    // inside, the same check now refuses.
    ASSERT_TRUE(chest->Inventories()->Add(*wood));
    EXPECT_GT(changed, 0) << "the goods' change is the piece's and its collection's";
    EXPECT_EQ(model->CheckRemoveFurniture(&player, 1, 1), ECheckRemoveFurnitureState::ERROR_SOMETHING_INSIDE);
    // Reset so that unlocking has to raise a change of its own; the count left by the goods would
    // satisfy the check otherwise.
    changed = 0;
    chest->Unlock()->Unlock(chest.get());
    EXPECT_TRUE(chest->Unlock()->State());
    EXPECT_GT(changed, 0);
}

TEST_F(ContainerTest, AChestWithAMissingLayoutFailsItsPlacement) {
    auto model = Model(4, 4);
    // The layout is looked up when the piece is placed, so a wrong inventory name surfaces here
    // and not at load time.
    EXPECT_THROW(model->BuildFurniture(&player, 0, 0, Furniture("lost")), engine::KeyNotFoundError);
}

}  // namespace
}  // namespace game
