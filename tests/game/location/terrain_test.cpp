/*
 * Exercises the terrain of a location: zones, ground chunks, textures, grass, chunk lookup and the
 * mesh helpers behind them. A small harness builds the model, descriptions and controller from
 * JSON keys, and the ground steps run before grass is grown or chunks are looked up. Expected
 * coordinates follow from a grid centred on the origin, with chunk indices counted from its
 * minimum corner. Where randomness matters, a counting generator records every draw, so the order
 * and number of draws are checked along with the result. The last test merges a resource batch
 * again and then releases the whole terrain.
 */
#include "game/location/location_controller.h"

#include <gtest/gtest.h>

#include <libnoise/noise.h>

#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/scene/world.h"
#include "game/core/factory_manager.h"
#include "game/location/location_description.h"
#include "game/location/location_model.h"
#include "game/location/location_view_description.h"
#include "tests/game/location/location_model_support.h"
#include "tests/game/location/location_test_support.h"

namespace game {
namespace {

using game::testing::CountingRandom;
using game::testing::ScopedCountingRandom;
using Draw = CountingRandom::Draw;

// One location's terrain in a world of its own.
struct Terrain {
    // The same location keys go into both the content behind the model and the separate
    // description handed to the controller, so that the two agree on the grid.
    Terrain(const std::string& locationKeys, const std::string& viewKeys,
            engine::Vector3 shiftA = {1, 2, 3})
        : content(R"("locations":{"arena":)" + game::testing::LocationJson(locationKeys) + "}") {
        // The noise shifts and scales are fixed here instead of being drawn, which makes the
        // ground repeatable. Only shift A can be varied by a test.
        model = content.Model("arena", engine::Json::ParseNode(
                                           R"({"noise_shift_a":[)" + std::to_string(shiftA.x) + "," + std::to_string(shiftA.y) +
                                           "," + std::to_string(shiftA.z) + R"(],"noise_scale_a":0.05,)"
                                           R"("noise_shift_b":[5,6,7],"noise_scale_b":0.07,)"
                                           R"("noise_shift_c":[9,10,11],"noise_scale_c":0.03})"));
        controller.SetTerrainInputs(
            model,
            std::make_shared<const LocationDescription>("arena", engine::Json::ParseNode(game::testing::LocationJson(locationKeys))),
            std::make_shared<const LocationViewDescription>("arena", engine::Json::ParseNode(game::testing::ViewJson(viewKeys))),
            root.GetTransform());
    }
    // Runs the ground steps in their working order and leaves grass out, so a test can install its
    // own generator or check the ground first.
    void Ground() {
        controller.PrepareShaders();
        controller.GenerateZones();
        controller.GenerateChunks();
        controller.SetGroundTextures();
    }
    // Needs the chunks to exist, so Ground has to run first.
    std::vector<engine::Color> Colors(int x, int z) const {
        return controller.ChunkAt(x, z).Obj->GetComponent<engine::MeshFilter>()->SharedMesh()->Colors();
    }

    game::testing::LocationContent content;
    engine::World world;
    // Both references point to objects owned by the world. The world must stay declared above
    // them, because members are initialised in declaration order.
    engine::GameObject& root = world.CreateGameObject("Location");
    LocationController& controller = world.CreateGameObject("Generator").AddComponent<LocationController>();
    std::shared_ptr<LocationModel> model;
};

// Exact comparison on purpose: equal inputs should give identical floats. The size check comes
// first so that the loop cannot read past the shorter list.
bool Same(const std::vector<engine::Color>& a, const std::vector<engine::Color>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b || a[i].a != b[i].a) return false;
    return true;
}

// Ten chunks of 20 span -100 to 100. The zone [2,3,2,3] names first and last chunk inclusively, so
// X1 = 2 * 20 - 100 = -60 and X2 = (2 + 1) * 20 - 100 = -40.
TEST(TerrainZonesTest, ChunkRectanglesBecomeHalfOpenWorldRectangles) {
    Terrain terrain(R"("chunks_count_x":10,"chunks_count_z":10,"chunk_scale":20)", R"("loot_zones":[[2,3,2,3]])");
    terrain.controller.GenerateZones();
    ASSERT_EQ(terrain.controller.LootZones().size(), 1u);
    const auto& zone = terrain.controller.LootZones()[0];
    EXPECT_EQ(zone.X1, -60.0f);
    EXPECT_EQ(zone.Z1, -40.0f);
    EXPECT_EQ(zone.X2, -40.0f);
    EXPECT_EQ(zone.Z2, -20.0f);
    EXPECT_EQ(zone.ZoneRect.width, 20.0f);
    struct Case {
        engine::Vector3 point;
        bool inside;
    };
    // The minimum side belongs to the zone and the maximum side does not, so neighbouring zones
    // share no points. Height is ignored, as the point with y = 5 shows.
    for (const auto& c : {Case{{-60, 0, -40}, true}, Case{{-41, 5, -21}, true}, Case{{-40, 0, -30}, false},
                          Case{{-50, 0, -20}, false}, Case{{-61, 0, -30}, false}})
        EXPECT_EQ(terrain.controller.LootZonesContains(c.point), c.inside) << c.point.x << "," << c.point.z;
    // Empty lists: the excluding ones exclude nothing, the confining ones confine nothing.
    const engine::Vector3 anywhere(500, 0, 500);
    EXPECT_FALSE(terrain.controller.EmptyZonesContains(anywhere));
    EXPECT_FALSE(terrain.controller.GrasslessZonesContains(anywhere));
    EXPECT_TRUE(terrain.controller.AvatarsZonesContains(anywhere));
    EXPECT_TRUE(terrain.controller.DecorZonesContains(anywhere));
    EXPECT_FALSE(terrain.controller.LootZonesContains(anywhere));
}

// The grid starts at -12.5, so chunk 4 begins at 4 * 2.5 - 12.5 = -2.5, which rounds to the even
// -2 and not to -3. In z the zone runs from -5 to -2.5, again rounded to -2, so a 2.5-wide chunk
// becomes 2 by 3.
TEST(TerrainZonesTest, CornersRoundHalfToEven) {
    Terrain terrain(R"("chunks_count_x":10,"chunks_count_z":10,"chunk_scale":2.5)", R"("empty_zones":[[4,3,4,3]])");
    terrain.controller.GenerateZones();
    const auto& zone = terrain.controller.EmptyZones().at(0);
    EXPECT_EQ(zone.X1, -2.0f);  // -2.5
    EXPECT_EQ(zone.Z1, -5.0f);
    EXPECT_EQ(zone.X2, 0.0f);
    EXPECT_EQ(zone.Z2, -2.0f);  // -2.5
}

TEST(TerrainChunksTest, TheRingIsBorderAndItsInsideEdgeFrontier) {
    Terrain terrain(R"("chunks_count_x":6,"chunks_count_z":6,"chunk_border":1,"chunk_scale":20,"chunk_res":4)", "");
    terrain.Ground();
    std::vector<std::string> map;
    // Rows are z and columns x, with the minimum z first. With a border of 1 the outer ring is
    // border, the next ring frontier and the middle 2 by 2 neither.
    for (int z = 0; z < 6; ++z) {
        std::string row;
        for (int x = 0; x < 6; ++x) {
            const auto& chunk = terrain.controller.ChunkAt(x, z);
            EXPECT_FALSE(chunk.IsBorder && chunk.IsFrontier);
            row += chunk.IsBorder ? 'B' : chunk.IsFrontier ? 'F' : '.';
        }
        map.push_back(row);
    }
    EXPECT_EQ(map, (std::vector<std::string>{"BBBBBB", "BFFFFB", "BF..FB", "BF..FB", "BFFFFB", "BBBBBB"}));

    const auto& chunk = terrain.controller.ChunkAt(4, 1);
    EXPECT_EQ(chunk.Obj->Name(), "Chunk(4,1)");
    // The object sits at the centre of its chunk: x = 4 * 20 - 60 + 10 = 30 and z = 1 * 20 - 60 +
    // 10 = -30.
    EXPECT_EQ(chunk.Transform().Position(), engine::Vector3(30, 0, -30));
    EXPECT_EQ(chunk.Transform().Parent(), &terrain.root.GetTransform());
    const auto& mesh = *chunk.Obj->GetComponent<engine::MeshFilter>()->SharedMesh();
    // The resolution counts vertices per side, so 4 gives 4 * 4 = 16.
    EXPECT_EQ(mesh.VertexCount(), 16u);
    EXPECT_EQ(mesh.Colors().size(), 16u);
    EXPECT_EQ(chunk.Obj->GetComponent<engine::MeshRenderer>()->SharedMaterial(), terrain.controller.GroundMaterial());
    EXPECT_EQ(chunk.Obj->GetComponent<engine::MeshRenderer>()->ShadowCasting(), engine::ShadowCastingMode::Off);
    // Vertex alpha separates playable ground from the border: the frontier chunk (4, 1) has 1
    // throughout and the border chunk (5, 1) has 0.
    for (const auto& color : terrain.Colors(4, 1)) EXPECT_EQ(color.a, 1.0f);
    for (const auto& color : terrain.Colors(5, 1)) EXPECT_EQ(color.a, 0.0f);
}

TEST(TerrainChunksTest, GroundColoursDependOnShiftsAndScalesNotOnTheSeed) {
    std::vector<std::vector<engine::Color>> colours;
    for (const auto seed : {1, 2024}) {
        // The seed is set before the terrain is built, so a draw in the constructor or in the
        // ground steps would show up as a colour difference.
        engine::Random::InitState(seed);
        Terrain terrain("", "");
        terrain.Ground();
        colours.push_back(terrain.Colors(2, 3));
    }
    EXPECT_TRUE(Same(colours[0], colours[1]));
    // Only the x component of shift A differs, 40 instead of 1, and that alone must change the
    // colours.
    Terrain moved("", "", {40, 2, 3});
    moved.Ground();
    EXPECT_FALSE(Same(colours[0], moved.Colors(2, 3)));
    // Blue carries layer C unclamped over [0, 8]; red and green stay blends in [0, 1].
    for (const auto& color : colours[0]) {
        EXPECT_TRUE(color.r >= 0 && color.r <= 1 && color.g >= 0 && color.g <= 1) << color.r << "," << color.g;
        EXPECT_TRUE(color.b >= 0 && color.b <= 8) << color.b;
    }
}

TEST(TerrainChunksTest, GroundTexturesAndTheWetLayer) {
    for (const bool wet : {false, true}) {
        Terrain terrain("", wet ? R"("layer_wet_tex_path":"Textures/wet","layer_0_tex_path":"Textures/grass")" : "");
        std::vector<std::string> asked;
        // A second call replaces the inputs from the constructor in order to add a texture loader,
        // and it has to come before Ground, which asks for the textures.
        terrain.controller.SetTerrainInputs(terrain.model, std::make_shared<const LocationDescription>(
                                                                  "arena", engine::Json::ParseNode(game::testing::LocationJson())),
                                            terrain.controller.ViewDescription(), terrain.root.GetTransform(),
                                            [&](const std::string& path) -> std::shared_ptr<engine::Texture> {
                                                // Empty paths are recorded too, so the count at the
                                                // end covers every request and not only those that
                                                // yield a texture.
                                                asked.push_back(path);
                                                if (path.empty()) return nullptr;
                                                return engine::Texture2D::Solid({1, 1, 1, 1});
                                            });
        terrain.Ground();
        const auto& material = *terrain.controller.GroundMaterial();
        EXPECT_EQ(material.IsKeywordEnabled("REFLECTION"), wet);
        EXPECT_EQ(material.GetTexture("_LayerWet") != nullptr, wet);
        EXPECT_EQ(material.GetTexture("_Layer0") != nullptr, wet);
        EXPECT_EQ(material.GetTexture("_Layer1"), nullptr);  // no path: the slot stays empty
        // Tiling is applied even to a slot whose texture is missing.
        EXPECT_EQ(material.GetTextureScale("_Layer1"), engine::Vector2(3, 4));
        EXPECT_EQ(material.GetTextureScale("_LayerMix"), engine::Vector2(9, 10));
        EXPECT_EQ(material.GetColor("_BorderColor").b, 0.176f);
        // The dry terrain still makes four requests; the wet configuration adds one more.
        EXPECT_EQ(asked.size(), wet ? 5u : 4u);
    }
}

TEST(TerrainGrassTest, OnlyTheGrassDrawsAndItDrawsPointByPointThenBladeByBlade) {
    // 3 × 3 chunks of 2 × 2 candidate points; chunk (0, 1) lies in a grassless zone.
    Terrain terrain(R"("chunks_count_x":3,"chunks_count_z":3,"chunk_border":0,"chunk_scale":10)",
                    R"("grass_grid_resolution":2,"grass_density":1,"grass_atlas_tiling":[2,4],"grass_translate":1,
                       "grassless_zones":[[0,1,0,1]])");
    // Installed before the ground is built, so that the check below can show the ground leaves the
    // seeded stream untouched. Otherwise a change to the ground would shift all the grass after
    // it.
    ScopedCountingRandom counting;
    terrain.Ground();
    EXPECT_TRUE(counting.random->draws.empty()) << "the ground draws nothing from the seeded stream";

    terrain.controller.GenerateGrass();
    std::vector<Draw> perChunk;
    // Each accepted point takes five draws: the density test, a range 0.5 to 1.5, a range 0 to
    // 360, a plain value and a range 30 to 60. The order is part of the contract, since swapping
    // two draws changes the grass for a given seed.
    for (int point = 0; point < 4; ++point)
        perChunk.insert(perChunk.end(), {{'v'}, {'f', 0.5f, 1.5f}, {'f', 0, 360}, {'v'}, {'f', 30, 60}});
    // The blades are meshed after all points of the chunk are placed. Each takes an atlas column
    // out of 2, a row out of 4 and the mirror draw, so a chunk makes 4 * 5 + 4 * 3 = 32 draws.
    for (int blade = 0; blade < 4; ++blade) perChunk.insert(perChunk.end(), {{'i', 0, 2}, {'i', 0, 4}, {'v'}});
    std::vector<Draw> expected;
    // Eight chunks and not nine: the grassless chunk is skipped before it draws anything.
    for (int chunk = 0; chunk < 8; ++chunk) expected.insert(expected.end(), perChunk.begin(), perChunk.end());
    EXPECT_EQ(counting.random->draws, expected);

    for (int x = 0; x < 3; ++x)
        for (int z = 0; z < 3; ++z) {
            const auto& chunk = terrain.controller.ChunkAt(x, z);
            // A grassless chunk gets neither a mesh nor a child object, so code that reads
            // GrassMesh must allow for null.
            if (x == 0 && z == 1) {
                EXPECT_EQ(chunk.GrassMesh, nullptr);
                EXPECT_EQ(chunk.Transform().ChildCount(), 0u);
                continue;
            }
            ASSERT_NE(chunk.GrassMesh, nullptr);
            // Four blades with four vertices each.
            EXPECT_EQ(chunk.GrassMesh->VertexCount(), 16u);
            ASSERT_EQ(chunk.Transform().ChildCount(), 1u);
            const auto& grass = chunk.Transform().GetChild(0);
            EXPECT_EQ(grass.GetGameObject().Name(), "Grass");
            EXPECT_EQ(grass.Position(), chunk.Transform().Position());
        }
}

TEST(TerrainGrassTest, WithDensityZeroNoPointGrowsABlade) {
    Terrain terrain(R"("chunks_count_x":2,"chunks_count_z":2,"chunk_border":0)",
                    R"("grass_grid_resolution":3,"grass_density":0,"grass_atlas_tiling":[1,1])");
    terrain.Ground();
    ScopedCountingRandom counting;
    // Zero is the lowest possible draw, so this shows that the density comparison is strict: 0
    // does not pass a density of 0.
    counting.random->value = 0.0f;
    terrain.controller.GenerateGrass();
    // A rejected point stops after its density draw, leaving one draw for each of the 9 points in
    // 4 chunks.
    EXPECT_EQ(counting.random->draws, std::vector<Draw>(4 * 9, Draw{'v'}));
    // The mesh exists but is empty, unlike in a grassless zone, where it is null.
    EXPECT_EQ(terrain.controller.ChunkAt(1, 1).GrassMesh->VertexCount(), 0u);
}

TEST(TerrainGrassTest, FlexingPressesTheBladesOfTheCentreChunkOnly) {
    // Chunk (2, 2) is grassless for the last check: the rectangle {8, 8, 2, 2} has its centre at
    // (9, 9), which lies in that chunk.
    Terrain terrain(R"("chunks_count_x":3,"chunks_count_z":3,"chunk_border":0,"chunk_scale":10)",
                    R"("grass_grid_resolution":2,"grass_density":1,"grass_atlas_tiling":[1,1],"grassless_zones":[[2,2,2,2]])");
    ScopedCountingRandom counting;
    terrain.Ground();
    terrain.controller.GenerateGrass();
    // Reads the current mesh on each call, so the results before and after a flex can be compared.
    auto heights = [&](int x, int z) {
        std::vector<float> ys;
        for (const auto& v : terrain.controller.ChunkAt(x, z).GrassMesh->Vertices()) ys.push_back(v.y);
        return ys;
    };
    const auto before = heights(1, 1);
    // The zone reaches one unit into this chunk, whose grass must nevertheless stay exactly as it
    // was: the chunk is chosen by the zone's centre, not by overlap.
    const auto neighbour = heights(0, 1);
    // The whole centre chunk and a little of its neighbours.
    const engine::Rect zone{-6, -6, 12, 12};
    // A partial press followed by a full one ends 10 units below the original height, with nothing
    // extra left over from the first call.
    terrain.controller.FlexGrass(zone, true, 0.15f);
    terrain.controller.FlexGrass(zone, true, 1.0f);
    const auto pressed = heights(1, 1);
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_NEAR(pressed[i], before[i] - 10.0f, 1e-5f);
    EXPECT_EQ(heights(0, 1), neighbour);
    // Releasing twice must end at the original height, so the second release may not lift the
    // blades any further.
    terrain.controller.FlexGrass(zone, false, 0.0f);
    terrain.controller.FlexGrass(zone, false, 0.0f);
    const auto released = heights(1, 1);
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_NEAR(released[i], before[i], 1e-5f);
    // A chunk without grass is left alone.
    EXPECT_NO_THROW(terrain.controller.FlexGrass({8, 8, 2, 2}, true, 1.0f));
}

TEST(TerrainChunksTest, ChunkLookupRoundsHalfToEvenAndRefusesPointsOutside) {
    Terrain terrain(R"("chunks_count_x":6,"chunks_count_z":6,"chunk_scale":20)", "");
    terrain.Ground();
    struct Case {
        engine::Vector2 point;
        int x, z;
    };
    // The index is (coordinate + 60) / 20 - 0.5, rounded half to even. Points on a shared edge
    // therefore go to the even chunk: 0 gives 2.5 and chunk 2, while 20 gives 3.5 and chunk 4.
    // Inside a chunk the result is the expected one: -25 gives 1.25 and chunk 1.
    for (const auto& c : {Case{{0, 0}, 2, 2}, Case{{20, 20}, 4, 4}, Case{{-59, 59}, 0, 5}, Case{{-25, 7}, 1, 3}}) {
        const auto& chunk = terrain.controller.GetChunk(c.point);
        EXPECT_EQ(chunk.X, c.x) << c.point.x;
        EXPECT_EQ(chunk.Z, c.z) << c.point.y;
    }
    // -70 gives index -1 and 70 gives 6, both outside 0 to 5. The huge value checks that a number
    // too large for an integer index is refused as well.
    for (const auto point : {engine::Vector2(-70, 0), engine::Vector2(0, 70), engine::Vector2(1e30f, 0)})
        EXPECT_THROW(terrain.controller.GetChunk(point), engine::ArgumentOutOfRangeError) << point.x << "," << point.y;
    // Flexing looks its chunk up by the zone's centre, here (101, 101), so it fails in the same
    // way outside the grid.
    EXPECT_THROW(terrain.controller.FlexGrass({100, 100, 2, 2}, true, 1), engine::ArgumentOutOfRangeError);
}

TEST(ProceduralHelperTest, ThePlaneIsARowMajorGridCentredOnItsObject) {
    engine::World world;
    auto& object = world.CreateGameObject("plane");
    // Three vertices per side over a size of 2 give a spacing of 1 from -1 to 1. Vertex 5 is row
    // 1, column 2, hence position (1, 0, 0) and UV (1, 0.5).
    ProceduralHelper::GeneratePlaneMesh(object, 3, 2.0f);
    const auto& mesh = *object.GetComponent<engine::MeshFilter>()->SharedMesh();
    ASSERT_EQ(mesh.VertexCount(), 9u);
    EXPECT_EQ(mesh.Vertices()[0], engine::Vector3(-1, 0, -1));
    EXPECT_EQ(mesh.Vertices()[1], engine::Vector3(0, 0, -1));
    EXPECT_EQ(mesh.Vertices()[5], engine::Vector3(1, 0, 0));
    EXPECT_EQ(mesh.UVs()[5], engine::Vector2(1, 0.5f));
    EXPECT_EQ(mesh.Normals()[8], engine::Vector3(0, 1, 0));
    // Two triangles for each of the four quads, 24 indices in all. The order within a triangle
    // sets which side faces up, so it is compared literally.
    EXPECT_EQ(mesh.Indices(), (std::vector<std::uint32_t>{3, 1, 0, 3, 4, 1, 4, 2, 1, 4, 5, 2, 6, 4, 3, 6, 7, 4, 7, 5, 4,
                                                          7, 8, 5}));
    // A single vertex per side spans no quad and leaves no spacing to compute.
    EXPECT_THROW(ProceduralHelper::GeneratePlaneMesh(object, 1, 2.0f), engine::ArgumentOutOfRangeError);
}

TEST(ProceduralHelperTest, ABladeIsAQuadWithItsAtlasCellAndBorderFlag) {
    engine::World world;
    auto& object = world.CreateGameObject("grass");
    GrassInfo blade;
    // The position is the middle of the blade's foot: x = 1 with width 2 spans 0 to 2, the height
    // runs from 0 to 3, and z stays at 2.
    blade.Position = {1, 0, 2};
    blade.Scale = {2, 3, 1};
    // Two columns and four rows make an atlas cell 0.5 wide and 0.25 high.
    blade.Tiling = {2, 4};
    blade.IsBorder = true;
    struct Case {
        float mirror;
        std::vector<engine::Vector2> uvs;
    };
    // A mirror draw of 1 keeps the cell as it is, while 0.5 swaps its left and right u
    // coordinates. Only the UVs change; vertices and indices are the same in both cases.
    for (const auto& c : {Case{1.0f, {{0, 0}, {0.5f, 0}, {0, 0.25f}, {0.5f, 0.25f}}},
                          Case{0.5f, {{0.5f, 0}, {0, 0}, {0.5f, 0.25f}, {0, 0.25f}}}}) {
        ScopedCountingRandom counting;
        counting.random->value = c.mirror;
        const auto mesh = ProceduralHelper::GenerateGrassMesh(object, {blade});
        EXPECT_EQ(mesh.get(), object.GetComponent<engine::MeshFilter>()->SharedMesh().get());
        EXPECT_EQ(mesh->Vertices(), (std::vector<engine::Vector3>{{0, 0, 2}, {2, 0, 2}, {0, 3, 2}, {2, 3, 2}}));
        EXPECT_EQ(mesh->Indices(), (std::vector<std::uint32_t>{0, 2, 1, 2, 3, 1}));
        EXPECT_EQ(mesh->UVs(), c.uvs) << c.mirror;
        ASSERT_EQ(mesh->Colors().size(), 4u);
        // Red is 0 at the foot and 1 at the tip. Alpha is 1 for this border blade, whereas border
        // ground has alpha 0.
        EXPECT_EQ(mesh->Colors()[0].r, 0.0f);
        EXPECT_EQ(mesh->Colors()[3].r, 1.0f);
        EXPECT_EQ(mesh->Colors()[2].a, 1.0f);
        EXPECT_EQ(counting.random->draws, (std::vector<Draw>{{'i', 0, 2}, {'i', 0, 4}, {'v'}}));
    }
    // Tiling needs both a column and a row count, and a single number is refused.
    blade.Tiling = {2};
    ScopedCountingRandom counting;
    EXPECT_THROW(ProceduralHelper::GenerateGrassMesh(object, {blade}), engine::ArgumentOutOfRangeError);
}

// Every copy has its own three vertices at the same place, which makes it cheap to reach a given
// vertex count.
std::shared_ptr<engine::Mesh> Triangle(std::size_t copies = 1) {
    auto mesh = std::make_shared<engine::Mesh>();
    std::vector<engine::Vector3> vertices;
    std::vector<std::uint32_t> indices;
    for (std::size_t i = 0; i < copies; ++i) {
        // Taken before the insertion, so the base is the index of the copy's first vertex: 0, 3, 6
        // and so on.
        const auto b = static_cast<std::uint32_t>(vertices.size());
        vertices.insert(vertices.end(), {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
        indices.insert(indices.end(), {b, b + 1, b + 2});
    }
    mesh->SetVertices(std::move(vertices));
    mesh->SetIndices(std::move(indices));
    return mesh;
}

TEST(ProceduralHelperTest, CombiningMergesTheChildrenRelativeToTheObjectAndKeepsItWhereItWas) {
    engine::World world;
    auto& holder = world.CreateGameObject("holder");
    auto& batch = world.CreateGameObject("batch", &holder.GetTransform());
    batch.GetTransform().SetLocalPosition({10, 0, 0});
    // The batch's own triangle must not survive the merge: the expected total counts only the rock
    // and the big mesh.
    batch.AddComponent<engine::MeshFilter>(Triangle());
    auto& rock = world.CreateGameObject("rock", &batch.GetTransform());
    rock.GetTransform().SetLocalPosition({1, 0, 0});
    rock.AddComponent<engine::MeshFilter>(Triangle());
    auto& rockRenderer = rock.AddComponent<engine::MeshRenderer>();
    auto& marker = world.CreateGameObject("marker", &batch.GetTransform());
    // The tag keeps the marker out of the merged mesh and leaves its renderer on.
    marker.SetTag("IgnoreMeshCombine");
    marker.AddComponent<engine::MeshFilter>(Triangle());
    auto& markerRenderer = marker.AddComponent<engine::MeshRenderer>();
    // Many vertices: the merge has no 16-bit limit.
    auto& big = world.CreateGameObject("big", &batch.GetTransform());
    // 30000 triangles make 90000 vertices, above the 65535 that 16-bit indices can address. The
    // object has no renderer, and merging has to cope with that.
    big.AddComponent<engine::MeshFilter>(Triangle(30000));

    ProceduralHelper::CombineMesh(batch, false);
    const auto& merged = *batch.GetComponent<engine::MeshFilter>()->SharedMesh();
    ASSERT_EQ(merged.VertexCount(), 3u + 90000u);
    // The first vertex is the rock's offset from the batch. The batch's own offset of 10 is left
    // out, since its transform still applies it; including it would move the merged mesh twice.
    EXPECT_EQ(merged.Vertices()[0], engine::Vector3(1, 0, 0));
    // The big mesh is appended after the rock's 3 vertices, so its last index 89999 becomes 90002.
    EXPECT_EQ(merged.Indices().back(), 90002u);
    // The merged child stops rendering, otherwise it would be drawn a second time on top of the
    // batch.
    EXPECT_FALSE(rockRenderer.Enabled());
    EXPECT_TRUE(markerRenderer.Enabled());
    // The batch was created without a renderer, so the merge has to provide one.
    EXPECT_TRUE(batch.GetComponent<engine::MeshRenderer>()->Enabled());
    EXPECT_EQ(batch.GetTransform().Parent(), &holder.GetTransform());
    EXPECT_EQ(batch.GetTransform().LocalPosition(), engine::Vector3(10, 0, 0));

    // Only ignored children: an empty mesh, and the renderer still on.
    auto& lonely = world.CreateGameObject("lonely");
    auto& only = world.CreateGameObject("only", &lonely.GetTransform());
    only.SetTag("IgnoreMeshCombine");
    only.AddComponent<engine::MeshFilter>(Triangle());
    // This object starts with neither a mesh filter nor a renderer, and both must exist afterwards
    // even though there was nothing to merge.
    ProceduralHelper::CombineMesh(lonely, false);
    EXPECT_EQ(lonely.GetComponent<engine::MeshFilter>()->SharedMesh()->VertexCount(), 0u);
    EXPECT_TRUE(lonely.GetComponent<engine::MeshRenderer>()->Enabled());
}

TEST(ProceduralHelperTest, EveryNoiseKindHasItsModuleWithTheLibraryDefaults) {
    EXPECT_NE(dynamic_cast<noise::module::Billow*>(ProceduralHelper::GetNoise(NoiseType::Billow).get()), nullptr);
    EXPECT_NE(dynamic_cast<noise::module::Checkerboard*>(ProceduralHelper::GetNoise(NoiseType::Checker).get()), nullptr);
    EXPECT_NE(dynamic_cast<noise::module::Voronoi*>(ProceduralHelper::GetNoise(NoiseType::Voronoi).get()), nullptr);
    EXPECT_NE(dynamic_cast<noise::module::RidgedMulti*>(ProceduralHelper::GetNoise(static_cast<NoiseType>(7)).get()),
              nullptr);
    // The module is kept in a local variable because the reference below points into it. In the
    // checks above the temporary only has to last for one expression.
    const auto perlin = ProceduralHelper::GetNoise(NoiseType::Perlin);
    const auto& p = dynamic_cast<const noise::module::Perlin&>(*perlin);
    EXPECT_EQ(p.GetSeed(), 0);
    EXPECT_EQ(p.GetFrequency(), 1.0);
    EXPECT_EQ(p.GetLacunarity(), 2.0);
    EXPECT_EQ(p.GetOctaveCount(), 6);
    EXPECT_EQ(p.GetPersistence(), 0.5);
    const auto ridged = ProceduralHelper::GetNoise(NoiseType::RiggedMultifractal);
    EXPECT_EQ(dynamic_cast<const noise::module::RidgedMulti&>(*ridged).GetSeed(), 0);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Covers the merge of a resource batch through its chunk, followed by the release of the terrain
// together with everything parented to it.
TEST(LocationChunkTest, ABatchIsMergedAgainInItsPlaceAndTheTerrainIsReleased) {
    Terrain terrain(R"("chunks_count_x":2,"chunks_count_z":2,"chunk_border":0)", "");
    terrain.Ground();
    auto& chunk = terrain.controller.ChunkAt(1, 0);
    auto& batchObject = ProceduralHelper::CreateEmptyObject(terrain.world, engine::ShadowCastingMode::On, true, nullptr,
                                                            "bush", "Default", &chunk.Transform());
    // The batch is offset from its chunk and the bush from the batch, so a merge that mixed up the
    // two spaces would give a different first vertex.
    batchObject.GetTransform().SetLocalPosition({1, 0, 2});
    auto& bush = terrain.world.CreateGameObject("bush_0", &batchObject.GetTransform());
    bush.GetTransform().SetLocalPosition({0, 0, 1});
    bush.AddComponent<engine::MeshFilter>(Triangle());
    auto& bushRenderer = bush.AddComponent<engine::MeshRenderer>();
    auto batch = std::make_shared<ResourcesChunk>();
    batch->Obj = batchObject;
    batch->MeshFilter = batchObject.GetComponent<engine::MeshFilter>();
    batch->MeshRenderer = batchObject.GetComponent<engine::MeshRenderer>();
    // Switched off beforehand, so that finding it on later proves the merge did it.
    batch->MeshRenderer->SetEnabled(false);
    // The chunk finds its batches by this key, and an unknown key such as "rock" throws.
    chunk.ResourcesChunks.Set("bush", batch);

    chunk.CombineResourceChunk("bush");
    EXPECT_EQ(batch->Transform().Parent(), &chunk.Transform());
    EXPECT_EQ(batch->Transform().LocalPosition(), engine::Vector3(1, 0, 2));
    EXPECT_TRUE(batch->MeshRenderer->Enabled());
    EXPECT_FALSE(bushRenderer.Enabled());
    // The vertex holds the bush's offset from the batch alone; the batch's (1, 0, 2) stays in its
    // transform.
    EXPECT_EQ(batch->MeshFilter->SharedMesh()->Vertices()[0], engine::Vector3(0, 0, 1));
    EXPECT_THROW(chunk.CombineResourceChunk("rock"), engine::KeyNotFoundError);

    const auto objects = terrain.world.ObjectCount();
    terrain.controller.DisposeTerrain();
    // Objects leave the world when the destroy queue runs, so the count is taken only after that.
    terrain.world.RunDestroyQueue();
    // The batch and its bush hang below a chunk and go with it, although only the chunks belong
    // directly to the terrain.
    EXPECT_EQ(terrain.world.ObjectCount(), objects - 4 - 2);  // four chunks, the batch and its bush
    EXPECT_EQ(terrain.controller.GroundMaterial(), nullptr);
    // After the release a chunk lookup fails with a range error instead of returning a destroyed
    // chunk.
    EXPECT_THROW(terrain.controller.ChunkAt(0, 0), engine::ArgumentOutOfRangeError);
}

}  // namespace
}  // namespace game
