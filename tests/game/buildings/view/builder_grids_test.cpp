// The building view's grids: their sizes and chunks, cell geometry and the wall grid's side tables.

#include <gtest/gtest.h>

#include <vector>

#include "game/buildings/view/builder_grids.h"
#include "tests/game/buildings/view/builder_view_test_support.h"

namespace game {
namespace {

using testing::BuilderViewTest;

// Pins the arithmetic that turns cells into points and back, then checks that a whole view builds
// its grids by the same rules. The geometry tests use hand-computed values; the later ones go
// through the fixture, where Location sets the playable size and Init has to run before a grid is
// read. Foundation cells are 2 wide and n of them go with 2n + 1 wall slots per axis, so 50 cells
// give 101 slots.
TEST(BuilderGridGeometryTest, CellCentresAreCentredOnTheOriginAndPointsRoundHalfToEven) {
    // A centre is (index - (count - 1) / 2) * size: index 0 of 50 gives (0 - 24.5) * 2 = -49, and
    // index 0 of 40 gives (0 - 19.5) * 2 = -39.
    EXPECT_EQ(GridCellCentre({0, 0}, 50, 40, 2), engine::Vector3(-49, 0, -39));
    EXPECT_EQ(GridCellCentre({25, 20}, 50, 40, 2), engine::Vector3(1, 0, 1));
    EXPECT_EQ(GridCellCentre({100, 0}, 101, 101, 1), engine::Vector3(50, 0, -50));
    // The last row of the table checks saturation: 1e12 / 2 is far beyond a 32-bit integer, so the
    // result is held at one billion with the sign kept.
    struct Case {
        float x, z;
        BuilderCellCoords cell;
    };
    // Grid 50 × 40 of size 2: x / 2 + 24.5 and z / 2 + 19.5.
    for (const auto& c : std::vector<Case>{{1.0f, 1.0f, {25, 20}},     // 25 and 20 exactly
                                           {0.0f, 0.0f, {24, 20}},     // 24.5 → 24, 19.5 → 20
                                           {2.0f, -2.0f, {26, 18}},    // 25.5 → 26, 18.5 → 18
                                           {-1.2f, 0.9f, {24, 20}},
                                           {1e12f, -1e12f, {1000000000, -1000000000}}})
        EXPECT_EQ(GridCellOf({c.x, 0, c.z}, 50, 40, 2), c.cell) << c.x << ", " << c.z;
    EXPECT_EQ((BuilderCellCoords{7, 12}).ToString(), "7, 12");
}

TEST(BuilderGridGeometryTest, WallSlotsNeighboursAndYawFollowTheViewsSideOrder) {
    const BuilderCellCoords f{3, 5};
    // Foundation (x, z) has the slots (2x + 1, 2z + 2), (2x + 2, 2z + 1), (2x + 1, 2z) and (2x, 2z
    // + 1) for sides 0 to 3, which face +Z, +X, -Z and -X.
    const std::vector<BuilderCellCoords> slots{{7, 12}, {8, 11}, {7, 10}, {6, 11}};
    const std::vector<BuilderCellCoords> near{{3, 6}, {4, 5}, {3, 4}, {2, 5}};
    for (int side = 0; side < 4; ++side) {
        EXPECT_EQ(BuilderGridWall::GetWallCoords(f, side), slots[static_cast<std::size_t>(side)]) << side;
        EXPECT_EQ(BuilderGridWall::GetNearParentCoords(f, side), near[static_cast<std::size_t>(side)]) << side;
    }
    EXPECT_THROW(BuilderGridWall::GetWallCoords(f, 4), engine::ArgumentOutOfRangeError);
    EXPECT_THROW(BuilderGridWall::GetNearParentCoords(f, -1), engine::ArgumentOutOfRangeError);
    BuilderGridWall grid;
    // Odd Z: a wall between neighbours along X, turned 90°; even Z: along X at 0°.
    EXPECT_EQ(grid.GetGridCellRotation({8, 11}), 90.0f);
    EXPECT_EQ(grid.GetGridCellRotation({7, 12}), 0.0f);
    // In C++ -1 % 2 is -1, so a parity test written as == 1 would take this odd slot for an even
    // one.
    EXPECT_EQ(grid.GetGridCellRotation({7, -1}), 90.0f);
    EXPECT_EQ(grid.GetGridCellRotation({7, -2}), 0.0f);
}

TEST_F(BuilderViewTest, APlayableWidthOf100GivesTheGridsAndChunkRanges) {
    auto& place = Location(2, 2);
    // The size has to be replaced before Init, which derives the grids from it; Location(2, 2)
    // alone gives a width of 8.
    place.sizeX = place.sizeZ = 100;
    view.Init(references, place, nullptr);
    EXPECT_EQ(view.FoundationGrid().GridSizeX(), 50);
    EXPECT_EQ(view.FurnitureGrid().GridSizeX(), 50);
    EXPECT_EQ(view.WallGrid().GridSizeX(), 101);
    const auto origins = [](const BuilderGrid& grid) {
        std::vector<std::int32_t> xs;
        for (const auto& [key, chunk] : grid.Chunks())
            if (grid.KeyCoords(key).Z == 0) xs.push_back(grid.KeyCoords(key).X);
        return xs;
    };
    EXPECT_EQ(origins(view.FoundationGrid()), (std::vector<std::int32_t>{0, 5, 10, 15, 20, 25, 30, 35, 40, 45}));
    // Wall chunks start every 10 slots, so the last slot, index 100, needs an eleventh chunk of
    // its own; that makes 11 * 11 = 121 below.
    EXPECT_EQ(origins(view.WallGrid()), (std::vector<std::int32_t>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    EXPECT_EQ(view.FoundationGrid().Chunks().size(), 100u);
    EXPECT_EQ(view.WallGrid().Chunks().size(), 121u);
    EXPECT_EQ(view.RoofChunks().size(), 121u);
    EXPECT_EQ(view.FoundationGrid().Chunks().begin()->second.Obj->Name(), "BuilderChunk(0,0)");
    EXPECT_TRUE(view.FoundationGrid().UseCombine());
    EXPECT_FALSE(view.FurnitureGrid().UseCombine());
    EXPECT_EQ(place.blockedSlots, (std::vector<std::int32_t>{2, 50, 50}));
    EXPECT_THROW(view.FoundationGrid().GetBuilderChunk({50, 0}), engine::KeyNotFoundError);
    EXPECT_THROW(view.FoundationGrid().GetBuilderChunk({-1, 3}), engine::KeyNotFoundError);
}

TEST_F(BuilderViewTest, AGroundPointFindsTheNearestWallSlotOfItsFoundationCell) {
    view.Init(references, Location(2, 2), nullptr);
    const auto& walls = view.WallGrid();
    // Foundation grid 4 × 4 of size 2 and wall grid 9 × 9: cell (1, 1) spans [-2, 0] on both axes.
    EXPECT_EQ(walls.GetGridCellCoords({-1.0f, 0, -0.1f}), (BuilderCellCoords{3, 4}));
    EXPECT_EQ(walls.GetGridCellCoords({-0.1f, 0, -1.0f}), (BuilderCellCoords{4, 3}));
    EXPECT_EQ(walls.GetGridCellCoords({-1.0f, 0, -1.9f}), (BuilderCellCoords{3, 2}));
    // The centre is as near to every side: side 0 wins.
    EXPECT_EQ(walls.GetGridCellCoords({-1.0f, 0, -1.0f}), (BuilderCellCoords{3, 4}));
    EXPECT_TRUE(walls.CheckCellFrontier(0, 4));
    EXPECT_TRUE(walls.CheckCellFrontier(8, 4));
    EXPECT_FALSE(walls.CheckCellFrontier(1, 7));
}

}  // namespace
}  // namespace game
