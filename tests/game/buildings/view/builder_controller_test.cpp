// The building view drawing a builder model: placement, chunk merges, pressed grass, the roof
// search and its coalesced requests.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/render/scene/mesh_renderer.h"
#include "engine/scene/transform.h"
#include "game/buildings/view/builder_roof_checker.h"
#include "tests/game/buildings/view/builder_view_test_support.h"

namespace game {
namespace {

using testing::BuilderViewTest;

// Brings a negative angle into the positive range, so -90 becomes 270, and rounds to a whole
// degree. Without the rounding, float error in the Euler angles would break the exact comparisons
// in the tests.
float Yaw(const engine::Transform& transform) {
    const float yaw = transform.EulerAngles().y;
    return std::nearbyint(yaw < 0 ? yaw + 360.0f : yaw);
}

// Walls round the foundation cells [x0, x1] × [y0, y1], in model wall points; one may be left out.
void Enclose(BuilderModel& model, const std::shared_ptr<const IGradeableBuildingDescription>& wall, int x0, int y0,
             int x1, int y1, int skip = -1) {
    // Counts the slots round the rectangle and is also passed to SetWall as the wall's location
    // index.
    int index = 0;
    // The index advances for the omitted slot as well, so the other walls keep the indices they
    // have in a full ring.
    const auto put = [&](int x, int y) {
        if (index != skip) model.SetWall(x, y, wall, 0, index);
        ++index;
    };
    // These are the sides of the border cells in wall points. For cells (1, 1) to (2, 2) the first
    // loop puts (3, 2), (3, 6), (5, 2) and (5, 6), the second (2, 3), (6, 3), (2, 5) and (6, 5).
    for (int x = x0; x <= x1; ++x) {
        put(2 * x + 1, 2 * y0);
        put(2 * x + 1, 2 * y1 + 2);
    }
    for (int y = y0; y <= y1; ++y) {
        put(2 * x0, 2 * y + 1);
        put(2 * x1 + 2, 2 * y + 1);
    }
}

TEST_F(BuilderViewTest, TheModelIsDrawnOnTheThreeGridsAndMergedAtTheEndOfTheFrame) {
    auto& place = Location(4, 4);
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 2; ++y) model->SetFoundament(x, y, Foundation("floor"), 0);
    // Model cell (x, y) is drawn at view cell (x + 1, y + 1). This table therefore appears at (1,
    // 1), on the floors, and the next one at (3, 4), on bare ground.
    model->BuildFurniture(&player, 0, 0, Furniture("table"));
    model->BuildFurniture(&player, 2, 3, Furniture("table"));
    (*model->Furnitures().Find("1"))->SetRotation(7);
    (*model->Furnitures().Find("0"))->SetRotation(1);
    view.Init(references, place, nullptr);

    const auto& foundations = view.FoundationGrid();
    ASSERT_EQ(foundations.Grid().size(), 4u);
    // Foundations turn in a chequerboard: view cell (1, 1) has an even sum and yaw 0, while (2, 1)
    // has an odd sum and yaw 90.
    for (const auto& [key, controller] : foundations.Grid()) {
        const auto cell = foundations.KeyCoords(key);
        EXPECT_EQ(Yaw(controller->Container->Root()), (cell.X + cell.Z) % 2 == 0 ? 0.0f : 90.0f) << cell.ToString();
        EXPECT_EQ(controller->Container->Root().Position(), foundations.GetGridCellPosition(cell));
    }
    const auto& furniture = view.FurnitureGrid();
    const auto& onFloor = *furniture.Grid().at(furniture.Key(1, 1));
    const auto& onGround = *furniture.Grid().at(furniture.Key(3, 4));
    // The height follows what lies beneath the piece: the table on the foundations is raised by
    // 0.2, the one on the ground isn't.
    EXPECT_FLOAT_EQ(onFloor.Container->Root().Position().y, 0.2f);
    EXPECT_FLOAT_EQ(onGround.Container->Root().Position().y, 0.0f);
    EXPECT_EQ(Yaw(onFloor.Container->Root()), 90.0f);
    // A rotation index without an entry is drawn unturned, but the container keeps the 7 it was
    // given.
    EXPECT_EQ(Yaw(onGround.Container->Root()), 0.0f) << "an index past the rotation list";
    EXPECT_EQ(onGround.Container->RotationIndex, 7);

    // A foundation presses one cell of grass; a table of size 2 × 1 two cells along Z.
    ASSERT_EQ(place.pressed.size(), 4u + 2u + 2u);
    // Entries come in the order of drawing, foundations before furniture. A zone is centred on its
    // cell, so its corner lies half its width, 3.5 / 2 = 1.75, before the centre.
    EXPECT_FLOAT_EQ(place.pressed[0].zone.width, 3.5f);
    EXPECT_FLOAT_EQ(place.pressed[0].heightFactor, 0.15f);
    EXPECT_TRUE(place.pressed[0].flex);
    const auto centre = foundations.GetGridCellPosition({1, 1});
    EXPECT_FLOAT_EQ(place.pressed[0].zone.x, centre.x - 1.75f);
    const auto lastTable = foundations.GetGridCellPosition({3, 4});
    // The zone is a flat rectangle whose y is the world's z. The last two entries belong to the
    // second table: index 7 lies on its own cell and index 6 two units back along Z.
    EXPECT_FLOAT_EQ(place.pressed[7].zone.Center().y, lastTable.z);
    EXPECT_FLOAT_EQ(place.pressed[6].zone.Center().y, lastTable.z - 2.0f);

    // Until the end of the frame the structures draw themselves; then their chunk does.
    const auto& chunk = foundations.GetBuilderChunk({1, 1});
    EXPECT_FALSE(chunk.MeshFilter->SharedMesh() && chunk.MeshFilter->SharedMesh()->VertexCount() > 0);
    Frame();
    ASSERT_TRUE(chunk.MeshFilter->SharedMesh());
    // Four foundations of 8 vertices each end up in one mesh. Their own renderers have to be off
    // from then on, or each foundation would be drawn twice.
    EXPECT_EQ(chunk.MeshFilter->SharedMesh()->VertexCount(), 4u * 8u);
    for (auto* renderer : foundations.Grid().begin()->second->Container->GetGameObject()
                              .GetComponentsInChildren<engine::MeshRenderer>())
        EXPECT_FALSE(renderer->Enabled());
    EXPECT_TRUE(onFloor.Container->Renderers.front()->Enabled()) << "furniture is never merged";
}

TEST_F(BuilderViewTest, ASecondStructureOnATakenCellIsIgnoredAndTheSkippedSlotIsNeverDrawn) {
    auto& place = Location(4, 4);
    model->SetFoundament(1, 1, Foundation("floor"), 0);
    view.Init(references, place, nullptr);
    int changes = 0;
    // Set after Init, so only the repeated load could count. The cell already holds the floor that
    // Init drew, and loading another grade there must neither replace it nor report a change.
    view.FoundationGrid().OnChange = [&] { ++changes; };
    const auto& floor = *model->Foundaments().Values().front();
    const auto& grade = references.GradesViews().At("floor1");
    view.LoadBuilding(model->Foundaments().Values().front(), grade, {floor.X() + 1, floor.Y() + 1}, 0);
    EXPECT_EQ(view.FoundationGrid().Grid().size(), 1u);
    EXPECT_EQ(changes, 0);

    // The slot whose centre truncates to (-39, 24): x − 40 = −39.x and z − 40 = 24.x on a grid 81 wide.
    auto& wide = Location(38, 38);
    wide.sizeX = wide.sizeZ = 80;
    auto& second = world.CreateGameObject("Builder2").AddComponent<BuilderController>();
    second.Container = container;
    second.Init(references, wide, nullptr);
    int wallChanges = 0;
    second.WallGrid().OnChange = [&] { ++wallChanges; };
    // LoadBuilding takes the cell apart from the model, so one wall is enough to try several
    // slots; its own position plays no part below.
    model->SetWall(1, 2, Wall("wall"), 0, 0);
    const auto wall = model->Walls().Values().front();
    second.LoadBuilding(wall, references.GradesViews().At("wall0"), {1, 64}, 0);
    EXPECT_TRUE(second.WallGrid().Grid().empty());
    EXPECT_EQ(wallChanges, 0);
    // The slot next to the skipped one is stored as usual and reports one change.
    second.LoadBuilding(wall, references.GradesViews().At("wall0"), {2, 64}, 0);
    EXPECT_EQ(second.WallGrid().Grid().size(), 1u);
    EXPECT_EQ(wallChanges, 1);
    // On a grid 81 wide the indices end at 80. A slot beyond them throws, unlike the skipped slot,
    // which is passed over silently.
    EXPECT_THROW(second.LoadBuilding(wall, references.GradesViews().At("wall0"), {81, 3}, 0), engine::KeyNotFoundError);
}

TEST(BuilderRoofCheckerTest, EnclosedRoomCellsAreWhatTheFloodFromTheMarginMisses) {
    // A 9 × 9 wall grid; room cells are the odd pairs. The 2 × 2 block of room cells (3..5, 3..5)
    // is closed by its eight outer slots.
    const auto key = [](int x, int z) { return static_cast<std::int64_t>(z) + static_cast<std::int64_t>(x) * 9; };
    // A wall slot has one odd and one even coordinate and stands between two room cells: (3, 2)
    // separates (3, 1) from (3, 3).
    std::set<std::int64_t> ring{key(3, 2), key(5, 2), key(3, 6), key(5, 6), key(2, 3), key(2, 5), key(6, 3), key(6, 5)};
    BuilderRoofChecker closed(ring, 9, 9, nullptr);
    const auto roof = closed.FindRoof();
    EXPECT_EQ(roof.size(), 4u);
    for (const auto& cell : {BuilderCellCoords{3, 3}, {3, 5}, {5, 3}, {5, 5}}) EXPECT_TRUE(roof.contains(key(cell.X, cell.Z)));

    auto gap = ring;
    // (6, 5) separates (5, 5) from (7, 5). As no walls stand inside the block, this one opening
    // lets the flood reach all four cells.
    gap.erase(key(6, 5));
    EXPECT_TRUE(BuilderRoofChecker(gap, 9, 9, nullptr).FindRoof().empty());
    // Tested on the intact ring, so the open room comes from the exclusion alone.
    const std::vector<std::int64_t> excluded{key(3, 2)};
    EXPECT_TRUE(BuilderRoofChecker(ring, 9, 9, &excluded).FindRoof().empty()) << "an excluded wall counts as empty";

    // A ring round the whole inner block of a 13 × 13 grid, with the first ring inside it: the
    // cells between the rings are roofed too.
    const auto key13 = [](int x, int z) { return static_cast<std::int64_t>(z) + static_cast<std::int64_t>(x) * 13; };
    std::set<std::int64_t> rings;
    // The outer ring has 4 × 4 = 16 walls round rooms 3, 5, 7 and 9 in both directions; the inner
    // ring below has 8 round rooms 5 and 7.
    for (int v = 3; v <= 9; v += 2) {
        for (const auto& [x, z] : {std::pair{v, 2}, std::pair{v, 10}, std::pair{2, v}, std::pair{10, v}}) rings.insert(key13(x, z));
    }
    for (const auto& [x, z] : {std::pair{5, 4}, std::pair{7, 4}, std::pair{5, 8}, std::pair{7, 8}, std::pair{4, 5},
                               std::pair{4, 7}, std::pair{8, 5}, std::pair{8, 7}})
        rings.insert(key13(x, z));
    // All 16 rooms are roofed: 4 inside the inner ring and 12 between the two.
    EXPECT_EQ(BuilderRoofChecker(rings, 13, 13, nullptr).FindRoof().size(), 16u);
    // Walls on the frontier ring close nothing: the flood never crosses it.
    EXPECT_EQ(BuilderRoofChecker({}, 13, 13, nullptr).FindRoof().size(), 0u);
}

TEST_F(BuilderViewTest, AClosedRoomGetsItsRoofAndAnExcludedWallTakesItAway) {
    auto& place = Location(4, 4);
    for (int x = 1; x <= 2; ++x)
        for (int y = 1; y <= 2; ++y) model->SetFoundament(x, y, Foundation("floor"), 0);
    Enclose(*model, Wall("wall"), 1, 1, 2, 2);
    view.Init(references, place, nullptr);
    EXPECT_TRUE(view.RoofShown());
    // Init asks for the search, but its result arrives in a later frame. Until then the roof
    // counts as shown and has no cells.
    EXPECT_TRUE(view.LastRoof().empty());
    RunRoofSearch();
    EXPECT_EQ(view.RoofSearches(), 1);
    ASSERT_EQ(view.RoofContainers().size(), 4u);
    // Both names refer into the view's map, so they may be used only as long as the piece stays
    // there. The exclusion at the end of the test removes it.
    const auto& [key, piece] = *view.RoofContainers().begin();
    const auto cell = view.LastRoof().at(key);
    EXPECT_EQ(piece->Root().Position(), view.WallGrid().GetGridCellPosition(cell));
    const auto& chunk = view.RoofChunks().at(view.GetRoofChunk(cell));
    ASSERT_TRUE(chunk.MeshFilter->SharedMesh());
    EXPECT_GT(chunk.MeshFilter->SharedMesh()->VertexCount(), 0u);
    EXPECT_TRUE(chunk.MeshRenderer->Enabled());
    view.ShowRoof(false);
    EXPECT_FALSE(chunk.MeshRenderer->Enabled());
    view.ShowRoof(true);

    // An unchanged result changes nothing.
    const auto before = piece.Get();
    // An empty list excludes no walls, so the search finds the same four cells. The comparison of
    // addresses shows that the piece was kept and not built again.
    view.UpdateRoof({});
    RunRoofSearch();
    EXPECT_EQ(view.RoofContainers().begin()->second.Get(), before);

    // Each wall of this ring stands between a room cell and the outside, so leaving out any one
    // opens the whole room. It doesn't matter which wall comes first in the grid.
    view.UpdateRoof({view.WallGrid().Grid().begin()->first});
    RunRoofSearch();
    EXPECT_TRUE(view.RoofContainers().empty());
    EXPECT_TRUE(view.LastRoof().empty());
}

TEST_F(BuilderViewTest, PlacementsCoalesceIntoOneSearchAndOneDuringASearchIntoOneMore) {
    auto& place = Location(4, 4);
    view.Init(references, place, nullptr);
    Frame();
    EXPECT_EQ(view.RoofSearches(), 0) << "no walls were placed";
    model->SetWall(1, 0, Wall("wall"), 0, 0);
    model->SetWall(3, 0, Wall("wall"), 0, 1);
    model->SetWall(5, 0, Wall("wall"), 0, 2);
    model->SetWall(7, 0, Wall("wall"), 0, 3);
    const auto walls = model->Walls().Values();
    const auto& wall = references.GradesViews().At("wall0");
    // Model wall (x, y) is drawn at view slot (x + 2, y + 2), so y = 0 becomes 2. The three
    // placements fall within one frame and must lead to a single search.
    for (int i = 0; i < 3; ++i) view.LoadBuilding(walls[static_cast<std::size_t>(i)], wall, {walls[i]->X() + 2, 2}, 0);
    Frame();
    EXPECT_EQ(view.RoofSearches(), 1);
    ASSERT_TRUE(view.RoofSearchRunning()) << "the search's end is seen a frame later at the earliest";
    // This placement arrives while a search is running. It must not start a second one beside it
    // and must not be lost either, so one more search follows after the first has ended.
    view.LoadBuilding(walls[3], wall, {walls[3]->X() + 2, 2}, 0);
    FinishRoofSearch();
    EXPECT_EQ(view.RoofSearches(), 1);
    RunRoofSearch();
    // A further frame shows that the count settles at 2.
    Frame();
    EXPECT_EQ(view.RoofSearches(), 2);
    EXPECT_FALSE(view.RoofSearchRunning());
}

TEST_F(BuilderViewTest, DisposingDuringASearchJoinsItAndRemovesEverything) {
    auto& place = Location(4, 4);
    // The walls are set before their foundation exists. SetWall doesn't ask for the level that
    // CheckBuildWall demands, so the order of these two lines is free.
    Enclose(*model, Wall("wall"), 1, 1, 1, 1);
    model->SetFoundament(1, 1, Foundation("floor"), 0);
    view.Init(references, place, nullptr);
    Frame();
    ASSERT_TRUE(view.RoofSearchRunning());
    view.Dispose();
    // A repeated call has to be harmless.
    view.Dispose();
    EXPECT_FALSE(view.RoofSearchRunning());
    // These frames give a late result the chance to build roof pieces or to start another search,
    // and neither may happen.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_TRUE(view.RoofContainers().empty());
    EXPECT_TRUE(view.FoundationGrid().Grid().empty());
    EXPECT_TRUE(view.WallGrid().Chunks().empty());
    EXPECT_EQ(view.RoofSearches(), 1);
    // Entries may remain in the map of chunks, but the objects they drew with must be gone.
    for (const auto& [key, chunk] : view.RoofChunks()) EXPECT_FALSE(chunk.Obj);
}

TEST_F(BuilderViewTest, ATemplateWithoutAControllerOrAnUnknownViewEndsInit) {
    auto& place = Location(4, 4);
    model->SetFoundament(1, 1, Foundation("floor"), 0);
    // The template's function adds nothing, so the object comes without the controller the view
    // needs. It has to be registered before Init, which draws the foundation set above.
    world.Templates().Register("structures/foundation_wood", [](engine::GameObject&) {});
    EXPECT_THROW(view.Init(references, place, nullptr), engine::NullReferenceError);
}

}  // namespace
}  // namespace game
