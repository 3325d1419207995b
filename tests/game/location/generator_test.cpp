/*
 * Generates small locations from JSON settings with fake models and checks where everything ends
 * up. A scene is given its models first; Generate then runs the controller's steps in a fixed
 * order, and places taken by one step are gone for later ones, so the order decides the result.
 * Draws go to two sources: the shared random generator, which a counting one can replace to record
 * the requests, and a separate one for the damage step. The remaining tests read the finished
 * controller, from chests and minimap icons to blocked building cells, and then its release.
 */
#include "game/location/location_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "engine/base/source_tree.h"
#include "engine/physics/collider.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "game/location/placement/location_damage.h"
#include "game/ui/hud/minimap.h"
#include "tests/game/location/generator_test_support.h"
#include "tests/support/log_capture.h"

namespace game {
namespace {

using game::testing::CountingRandom;
using game::testing::GeneratorScene;
using game::testing::ScopedCountingRandom;
using Draw = CountingRandom::Draw;

// 6 × 6 chunks of 20 with a ring of 1: 16 playable chunks, the four centre ones not frontier.
constexpr const char* SmallGrid = R"("chunks_count_x":6,"chunks_count_z":6,"chunk_border":1,"chunk_scale":20)";

void Append(std::vector<Draw>& draws, std::initializer_list<Draw> more) { draws.insert(draws.end(), more); }

TEST(GeneratorDrawsTest, NothingDrawsBeforeTheGrassThenEveryStepInItsOrder) {
    GeneratorScene scene;
    scene.objects->AddLoots("crate", 1);
    scene.objects->AddResources("tree", 1);
    scene.objects->AddBushes("bush", 1);
    scene.objects->AddCharacters("bot", 1);
    // The damage step draws from its own generator only.
    scene.controller.SetDamageRandom([] { return 0.0; });
    ScopedCountingRandom counting;
    counting.random->value = 0.5f;
    // Two slots a side on each of the 16 playable chunks give the 64 slots counted below. The
    // damage range [5, 5] fixes the loss whatever is drawn.
    scene.Generate(std::string(SmallGrid) +
                       R"(,"damage_location":[{"weigth":1,"characters":{"bot":{"count":[1,1],"damage":[5,5]}},"resources":{}}])",
                   R"("grass_grid_resolution":1,"grass_density":0,"objects_grid_resolution":2,)"
                              R"("entrance_slots":{"player_spawn_a":[0,0,-30],"gate":[500,0,500],"player_spawn_b":[0,180,30]},)"
                              R"("decor_objects":{"rock":{"amount":1}})");

    // The list starts with the seed and follows the steps. A draw added, dropped or moved in
    // generation shifts what comes after it and so changes the location a given seed produces.
    std::vector<Draw> expected{{'s', 7}};
    // Step 5: one draw for the only grass point of every chunk; density 0 grows no blade.
    for (int chunk = 0; chunk < 36; ++chunk) Append(expected, {{'v'}});
    // Step 6: the player's spawn among two candidates.
    Append(expected, {{'i', 0, 2}});
    // Step 8: a place among 16 chunks, heading and length of the scatter, the heading, the template.
    Append(expected, {{'i', 0, 16}, {'f', 0, 360}, {'v'}, {'f', 0, 0}, {'i', 0, 1}});
    // Step 9: the chest's chunk left the decor places too; no template draw.
    Append(expected, {{'i', 0, 15}, {'f', 0, 360}, {'v'}, {'f', 0, 0}});
    // Steps 11 and 12: the stone kind has no objects and draws nothing. 64 slots, the checker
    // boxes and the far gate taking none of them.
    Append(expected, {{'i', 0, 64}, {'f', 0, 360}, {'f', 0, 0}, {'f', 0, 0}, {'f', 1, 1}, {'i', 0, 1}});
    // The bush repeats the tree's six draws over the 63 slots the tree left.
    Append(expected, {{'i', 0, 63}, {'f', 0, 360}, {'f', 0, 0}, {'f', 0, 0}, {'f', 1, 1}, {'i', 0, 1}});
    const auto& draws = counting.random->draws;
    // What follows this prefix depends on how many slots are still free, so it is compared
    // separately. The check also guards the index used next.
    ASSERT_GT(draws.size(), expected.size());
    EXPECT_EQ(std::vector<Draw>(draws.begin(), draws.begin() + static_cast<std::ptrdiff_t>(expected.size())), expected);

    // Step 13: the 16 slots of the centre chunks less those the tree and the bush took; every one
    // becomes a character slot (more than the 4 the one character needs).
    const auto first = draws[expected.size()];
    ASSERT_EQ(first.kind, 'i');
    const int free = static_cast<int>(first.max);
    EXPECT_GE(free, 14);
    EXPECT_LE(free, 16);
    // One integer draw over the pool, then four draws a slot from a pool that shrinks by one: 15
    // free slots would make 1 + 15 * 4 = 61 draws.
    std::vector<Draw> slots{{'i', 0, static_cast<float>(free)}};
    for (int left = free; left > 0; --left) Append(slots, {{'i', 0, static_cast<float>(left)}, {'f', 0, 360}, {'v'}, {'i', 0, 360}});
    EXPECT_EQ(std::vector<Draw>(draws.begin() + static_cast<std::ptrdiff_t>(expected.size()), draws.end()), slots);
    EXPECT_EQ(scene.controller.CharactersSlots().size(), static_cast<std::size_t>(free));
    ASSERT_TRUE(scene.controller.PlayerSpawnSlot());
    // The integer draw gives 0, the first candidate. The candidate not chosen is dropped as well,
    // so the entrance list keeps just the gate.
    EXPECT_EQ(*scene.controller.PlayerSpawnSlot()->Id, "player_spawn_a");
    ASSERT_EQ(scene.controller.EntranceSlots().size(), 1u);
    EXPECT_EQ(*scene.controller.EntranceSlots()[0].Id, "gate");
    // The bot starts at 100 and loses the fixed 5.
    EXPECT_EQ(scene.objects->characters[0]->health, 95.0);
}

TEST(GeneratorDrawsTest, WithoutPlayerSpawnsNoSlotIsDrawnAndNoneIsSet) {
    GeneratorScene scene;
    ScopedCountingRandom counting;
    scene.Generate(SmallGrid, R"("grass_grid_resolution":0,"entrance_slots":{"gate":[10,90,20]})");
    EXPECT_FALSE(scene.controller.PlayerSpawnSlot());
    ASSERT_EQ(scene.controller.EntranceSlots().size(), 1u);
    const auto& gate = scene.controller.EntranceSlots()[0];
    // The middle number of an entrance is its heading, not a height: [10, 90, 20] stands at x 10
    // and z 20, turned by 90 degrees.
    EXPECT_EQ(gate.Position, engine::Vector3(10, 0, 20));
    EXPECT_EQ(gate.Rotation, engine::Vector3(0, 90, 0));
    // No grass, no objects and no characters: the seeding is all.
    EXPECT_EQ(counting.random->draws, (std::vector<Draw>{{'s', 7}}));
}

// --- the damage step

struct DamageCase {
    const char* name;
    std::vector<double> health;  // of "bot" characters, maximum 100
    const char* entries;
    // Handed out front to back: one for the entry, then for each kind its count, followed by a
    // victim and, for characters, a damage for each one hurt.
    std::deque<double> draws;
    std::vector<double> hurt;    // the damage of each hurt character, in order
    std::size_t destroyed;
    // Draws the step must leave untouched; 0 means that the plan is used up exactly.
    std::size_t drawsLeft = 0;
};

class DamageTableTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamageTableTest, ChoosesTheEntryAndItsVictimsFromItsOwnGenerator) {
    const auto& c = GetParam();
    testing::FakeLocation location;
    for (double health : c.health) location.characters.push_back(std::make_shared<testing::FakeCharacter>("bot", health, 100));
    location.AddResources("tree", 3);
    // Copied because the parameter is const and the lambda takes values off the front.
    auto draws = c.draws;
    const auto entries = GetNodeList(engine::Json::ParseNode(std::string("{\"l\":") + c.entries + "}"), "l");
    const auto damage = DamageLocation(location, entries, [&] {
                                           // Throwing here turns a draw too many into a test
                                           // failure, as the count of leftovers below does for a
                                           // draw too few.
                                           if (draws.empty()) throw engine::InvalidOperationError("an unplanned draw");
                                           const double r = draws.front();
                                           draws.pop_front();
                                           return r;
                                       });
    std::vector<double> hurt;
    for (const auto& [character, amount] : damage.CharacterDamage) hurt.push_back(amount);
    EXPECT_EQ(hurt, c.hurt);
    EXPECT_EQ(damage.DestroyedResources.size(), c.destroyed);
    EXPECT_EQ(draws.size(), c.drawsLeft);
}

// One entry hurts a bot and the other destroys a tree, so the result shows which was chosen. With
// both weights 0 the first is taken.
const char* const TwoEntries =
    R"([{"weigth":0,"characters":{"bot":{"count":[1,1],"damage":[10,20]}},"resources":{}},)"
    R"({"weigth":0,"characters":{},"resources":{"tree":[1,1]}}])";

// A range value is low + draw * (high - low), with counts cut down to a whole number: [2, 4] at
// 0.99 gives 3.98 and hurts 3, so 4 isn't reached. Damage [10, 20] at 0.25 gives 12.5. Entries are
// chosen by running weight: weights 1 and 2.5 at a draw of 0.5 give 1.75, past the first. A
// character at 99.9 of 100 stops the step before any draw, while 99.9995 counts as full. Kinds
// with nothing present, such as ghost and rock, still use their count draw.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamageTableTest,
    ::testing::Values(
        DamageCase{"OneBelowFullHealthStopsEverything", {100, 99.9}, TwoEntries, {0.5}, {}, 0, 1},
        DamageCase{"WithinTheToleranceCountsAsFull", {100, 99.9995}, TwoEntries, {0.5, 0, 0, 0.25}, {12.5}, 0},
        DamageCase{"AllWeightsZeroChooseTheFirst", {100}, TwoEntries, {0.9, 0, 0, 0.5}, {15}, 0},
        DamageCase{"NoEntriesDrawNothing", {100}, "[]", {}, {}, 0},
        DamageCase{"CountTwoToFourHurtsTwoOrThree",
                   {100, 100, 100, 100},
                   R"([{"weigth":1,"characters":{"bot":{"count":[2,4],"damage":[0,10]}},"resources":{}}])",
                   {0, 0.99, 0, 0.1, 0, 0.2, 0, 0.3},
                   {1, 2, 3},
                   0},
        DamageCase{"CountTwoAtItsLowestHurtsTwo",
                   {100, 100, 100},
                   R"([{"weigth":1,"characters":{"bot":{"count":[2,4],"damage":[0,10]}},"resources":{}}])",
                   {0, 0, 0, 0.5, 0, 0.75},
                   {5, 7.5},
                   0},
        DamageCase{"MoreThanPresentHurtsAllPresent",
                   {100},
                   R"([{"weigth":1,"characters":{"bot":{"count":[5,5],"damage":[1,1]},"ghost":{"count":[1,1],"damage":[1,1]}},"resources":{"tree":[2,2],"rock":[1,1]}}])",
                   {0, 0, 0, 0, 0, 0.5, 0.9, 0.3, 0},
                   {1},
                   2},
        DamageCase{"TheRunningWeightChoosesTheSecond",
                   {100},
                   R"([{"weigth":1,"characters":{},"resources":{}},{"weigth":2.5,"characters":{},"resources":{"tree":[0,1]}}])",
                   {0.5, 0.7},
                   {},
                   0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DamageTest, AnEntryWithoutItsKeysFailsTheRead) {
    testing::FakeLocation location;
    const auto never = [] { return 0.0; };
    const auto entries = [](const char* text) { return GetNodeList(engine::Json::ParseNode(std::string("{\"l\":") + text + "}"), "l"); };
    // The reader looks for the key spelled weigth, and an entry without it gets no default.
    EXPECT_THROW(DamageLocation(location, entries(R"([{"characters":{},"resources":{}}])"), never), engine::KeyNotFoundError);
    EXPECT_THROW(DamageLocation(location, entries(R"([{"weigth":1,"resources":{}}])"), never), engine::KeyNotFoundError);
    location.AddCharacters("bot", 1);
    // A range needs two numbers: count [1] has no second one to read.
    EXPECT_THROW(DamageLocation(location, entries(R"([{"weigth":1,"characters":{"bot":{"count":[1],"damage":[1,2]}},"resources":{}}])"), never),
                 engine::ArgumentOutOfRangeError);
}

TEST(GeneratorDamageTest, HurtCharactersAndDestroyedObjectsStartTheBattleSo) {
    GeneratorScene scene;
    scene.objects->AddCharacters("bot", 2);
    scene.objects->AddResources("tree", 2);
    // In order: 0 takes the entry, 0 gives a count of 1, 0 the first bot, and 0.5 a damage of 10 +
    // 0.5 * 20 = 20, hence the 80 below. The last two are the count of trees and the first tree.
    std::deque<double> draws{0, 0, 0, 0.5, 0, 0};
    scene.controller.SetDamageRandom([&] {
        const double r = draws.front();
        draws.pop_front();
        return r;
    });
    scene.Generate(std::string(SmallGrid) +
                       R"(,"damage_location":[{"weigth":1,"characters":{"bot":{"count":[1,1],"damage":[10,30]}},"resources":{"tree":[1,1]}}])",
                   R"("objects_grid_resolution":1)");
    EXPECT_TRUE(draws.empty());
    EXPECT_EQ(scene.objects->characters[0]->health, 80.0);
    EXPECT_EQ(scene.objects->characters[1]->health, 100.0);
    EXPECT_EQ(scene.objects->resources[0]->amount, 0);
    EXPECT_EQ(scene.objects->resources[1]->amount, 3);
    // Both trees have a view: one destroyed by the damage step stays in the list as gathered, with
    // amount 0.
    ASSERT_EQ(scene.controller.Resources().size(), 2u);
    const auto& destroyed = *scene.controller.Resources()[0].second;
    EXPECT_TRUE(destroyed.IsGathered());
    // Gathered from the start, it blocks neither movement nor paths.
    EXPECT_FALSE(destroyed.ColliderRef->Enabled());
    EXPECT_FALSE(destroyed.ObstacleRef->Enabled());
    EXPECT_TRUE(scene.controller.Resources()[1].second->ColliderRef->Enabled());
}

TEST(GeneratorDamageTest, AnObjectWithoutAmountGetsNoView) {
    GeneratorScene scene;
    // Having amount 0 before generation differs from being destroyed during it: this tree gets no
    // view at all.
    scene.objects->AddResources("tree", 1, 0);
    scene.objects->AddResources("tree", 1, 2);
    scene.Generate(SmallGrid, R"("objects_grid_resolution":1)");
    ASSERT_EQ(scene.controller.Resources().size(), 1u);
    EXPECT_EQ(scene.controller.Resources()[0].first.get(), scene.objects->resources[1].get());
}

// --- slots

TEST(GeneratorSlotsTest, TenObjectsOverFourSlotsShareTheFallbackOfTheirKind) {
    test_support::LogCapture log;
    GeneratorScene scene;
    ScopedCountingRandom counting;
    // One playable chunk: 1, 4 and 16 slots in three fills, too few for 22 objects.
    scene.objects->AddResources("stone", 12);
    // The stones were added first and take 12 of the 16 slots, which leaves 4 for the ten trees.
    scene.objects->AddResources("tree", 10);
    scene.Generate(R"("chunks_count_x":3,"chunks_count_z":3,"chunk_border":1,"chunk_scale":20)",
                   R"("objects_grid_resolution":1)");
    EXPECT_EQ(log.Count("Location too small for this objects!"), 1);
    // The grid was doubled twice, from 1 to 2 to 4 slots a side. After that the search stops, and
    // one warning covers the whole shortage.
    EXPECT_EQ(scene.controller.ObjectsGridResolution(), 4);
    const auto& views = scene.controller.Resources();
    ASSERT_EQ(views.size(), 22u);
    std::vector<engine::Vector3> trees;
    for (std::size_t i = 12; i < 22; ++i) trees.push_back(views[i].second->GetTransform().Position());
    // The first four take the four slots left, best billow value first; the other six stand on
    // the fallback, which the integer draw of 0 made the best of the four.
    const auto& helper = scene.controller.Helper();
    // The second value, b, is the one that ranks the slots. Previous starts high so that the first
    // tree passes.
    float previous = 2;
    for (std::size_t i = 0; i < 4; ++i) {
        float a = 0, b = 0;
        helper.GetRiggedBillowValue(trees[i], scene.location->NoiseShiftA(), scene.location->NoiseScaleA(), a,
                                    scene.location->NoiseShiftB(), scene.location->NoiseScaleB(), b);
        EXPECT_LE(b, previous);
        previous = b;
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(trees[i], trees[j]);
    }
    for (std::size_t i = 4; i < 10; ++i) EXPECT_EQ(trees[i], trees[0]);
}

TEST(GeneratorSlotsTest, WithoutAGridEveryObjectStandsOnTheFallbackOfAPlayableChunk) {
    test_support::LogCapture log;
    GeneratorScene scene;
    scene.objects->AddResources("tree", 2);
    scene.objects->AddBushes("bush", 1);
    scene.Generate(SmallGrid, "");
    EXPECT_TRUE(log.Contains("Location too small for this objects!"));
    const auto* chunk = scene.controller.Resources()[0].second->Chunk();
    ASSERT_NE(chunk, nullptr);
    EXPECT_FALSE(chunk->IsBorder);
    // Chunk (1, 1) is the first one inside the ring of 1. With no grid to choose from, its centre
    // serves the trees and the bush alike.
    EXPECT_EQ(chunk->X, 1);
    EXPECT_EQ(chunk->Z, 1);
    const auto centre = chunk->Transform().Position();
    for (const auto& [model, view] : scene.controller.Resources()) EXPECT_EQ(view->GetTransform().Position(), centre);
    EXPECT_EQ(scene.controller.Bushes()[0].second->GetTransform().Position(), centre);
}

TEST(GeneratorSlotsTest, ALocationWithoutPlayableChunksRefusesItsObjects) {
    GeneratorScene scene;
    scene.objects->AddResources("tree", 1);
    // Two by two chunks with a ring of 1 are all border, so there is neither a slot nor a fallback
    // for the tree.
    EXPECT_THROW(scene.Generate(R"("chunks_count_x":2,"chunks_count_z":2,"chunk_border":1)", R"("objects_grid_resolution":1)"),
                 engine::InvalidOperationError);
}

TEST(GeneratorSlotsTest, CharacterCountGuardsANarrowPlayableArea) {
    GeneratorScene scene;
    scene.objects->AddCharacters("bot", 3);
    // Two playable chunks across: no inner area to spread the characters over.
    scene.Generate(R"("chunks_count_x":4,"chunks_count_z":6,"chunk_border":1,"chunk_scale":20)", R"("objects_grid_resolution":1)");
    // The playable area is 4 - 2 = 2 chunks across, so each playable chunk touches the ring and
    // none is an inner one. The count then equals the number of bots.
    EXPECT_EQ(scene.controller.CharactersCount(), 3);
    EXPECT_EQ(scene.controller.CharactersSlots().size(), 3u);
}

TEST(GeneratorSlotsTest, SlotsKeepOffCheckerBoxesAndEntrances) {
    GeneratorScene scene;
    scene.objects->AddLoots("crate", 1);
    // A fixed chest at the only playable chunk's one slot, a gate within reach of another chunk's.
    scene.Generate(R"("chunks_count_x":4,"chunks_count_z":3,"chunk_border":1,"chunk_scale":20)",
                   R"("objects_grid_resolution":1,"loot_objects_places":{"crate":[[-10,90,0]]},)"
                   R"("entrance_slots":{"gate":[12,0,3]})");
    // The playable chunks have their centres at x -10 and 10. The chest's box covers the first
    // centre but not a point 5 units further in z.
    EXPECT_FALSE(scene.controller.CheckPositionAvailable({-10, 0, 0}));
    EXPECT_TRUE(scene.controller.CheckPositionAvailable({-10, 0, 5}));
    // Measured from the gate at x 12 and z 3, the first point is 2 and 3 away and the second 2 and
    // 4, so the reach ends between them.
    EXPECT_TRUE(scene.controller.EntranceSlotsContains({10, 0, 0}));
    EXPECT_FALSE(scene.controller.EntranceSlotsContains({10, 0, -1}));
}

// --- chests and decorations

TEST(GeneratorChestsTest, FixedPlacesAndTheFallbackChunk) {
    GeneratorScene scene;
    scene.objects->AddLoots("crate", 3);
    // The zone covers the single chunk (2, 3). Once a chest has taken it no other place is left,
    // and the remaining chests fall back to the same chunk.
    scene.Generate(SmallGrid, R"("loot_zones":[[2,3,2,3]],"loot_objects_places":{"crate":[[3,90,4]]},)"
                              R"("decor_objects":{"rock":{"amount":2,"places":[[-25,45,-25]]}})");
    const auto& loots = scene.controller.Loots();
    ASSERT_EQ(loots.size(), 3u);
    const auto& only = scene.controller.ChunkAt(2, 3);
    for (const auto& [model, view] : loots) EXPECT_EQ(view->GetTransform().Parent(), &only.Transform());
    EXPECT_EQ(loots[0].second->GetTransform().Position(), engine::Vector3(3, 0, 4));
    EXPECT_NEAR(loots[0].second->GetTransform().EulerAngles().y, 90.0f, 1e-3f);
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& model = *scene.objects->loots[i];
        EXPECT_EQ(model.position, loots[i].second->GetTransform().Position());
    }
    // The chest took its chunk from the decor places as well.
    ASSERT_EQ(scene.controller.Decors().size(), 2u);
    EXPECT_EQ(scene.controller.Decors()[0]->GetTransform().Position(), engine::Vector3(-25, 0, -25));
    // Of the 16 playable chunks the chests used one and the two rocks one each, which leaves 13.
    EXPECT_EQ(scene.controller.DecorPlaces().size(), 16u - 1u - 2u);
    for (const auto& decor : scene.controller.Decors()) EXPECT_NE(decor->GetTransform().Parent(), &only.Transform());
}

TEST(GeneratorChestsTest, WithoutAChestPlaceNoContainerIsPlaced) {
    GeneratorScene scene;
    scene.objects->AddLoots("crate", 2);
    // The empty zone spans chunks 0 to 5 both ways, the whole grid. The chests are then left out
    // without an error, and their models keep the position they had.
    scene.Generate(SmallGrid, R"("empty_zones":[[0,0,5,5]])");
    EXPECT_TRUE(scene.controller.Loots().empty());
    EXPECT_EQ(scene.objects->loots[0]->position, engine::Vector3(0.0f));
}

TEST(GeneratorChestsTest, AnUnknownDecorViewOrNoTemplateFailsGeneration) {
    {
        GeneratorScene scene;
        EXPECT_THROW(scene.Generate(SmallGrid, R"("decor_objects":{"statue":{"amount":1}})"), engine::KeyNotFoundError);
    }
    GeneratorScene scene;
    // This look offers no template, so picking one fails with the standard library's range error
    // rather than an engine error.
    scene.looks->LootObjectViews.Set("crate", {{}, {0, 0}, 0});
    scene.objects->AddLoots("crate", 1);
    EXPECT_THROW(scene.Generate(SmallGrid, ""), std::out_of_range);
}

// --- the bushes, the exit wall and the side entrances

TEST(GeneratorBushesTest, OneBushPerChunkAndKindLosesItsItems) {
    GeneratorScene scene;
    scene.objects->AddBushes("bush", 3);
    // One playable chunk with four slots: all three bushes on it.
    scene.Generate(R"("chunks_count_x":3,"chunks_count_z":3,"chunk_border":1,"chunk_scale":20)", R"("objects_grid_resolution":2)");
    scene.Frame();  // the destroyed items go at the end of the frame
    std::vector<std::size_t> items;
    for (const auto& [model, view] : scene.controller.Bushes()) {
        EXPECT_EQ(view->Tag(), "bush");
        EXPECT_TRUE(view->Ready());
        EXPECT_EQ(static_cast<const testing::FakeBush&>(*model).position, view->GetTransform().Position());
        items.push_back(view->GetGameObject().GetComponentInChildren<LocationBushContainer>()->Items->GetTransform().ChildCount());
    }
    // The three bushes share chunk and kind, so the first loses its items and the others keep
    // theirs.
    EXPECT_EQ(items, (std::vector<std::size_t>{0, 1, 1}));
}

// The minimap marks every bush and decoration from the moment the location stands: the icon its
// template carries is placed under it, on the minimap's layer, with the map's heading whatever the
// object's own, and stays out of the bushes' merged batch.
TEST(GeneratorMinimapTest, BushesAndDecorationsCarryTheirPlacedIcons) {
    GeneratorScene scene;
    scene.objects->AddBushes("bush", 3);
    scene.Generate(R"("chunks_count_x":3,"chunks_count_z":3,"chunk_border":1,"chunk_scale":20)",
                   R"("objects_grid_resolution":2,"decor_objects":{"rock":{"amount":1,"places":[[-2,130,3]]}})");
    // Shared by the rock and the bushes. An ASSERT inside the lambda leaves the lambda, not the
    // test, so the checks of the other objects still run.
    const auto check = [](const engine::Handle<engine::GameObject>& live, const engine::Transform& owner) {
        const auto* icon = live.Get();
        ASSERT_NE(icon, nullptr) << owner.GetGameObject().Name();
        EXPECT_EQ(icon->Layer(), MiniMapRendererBase::Layer());
        const auto* placing = icon->GetComponent<MinimapIconController>();
        ASSERT_NE(placing, nullptr);
        EXPECT_TRUE(placing->Inited()) << "placed by the generator";
        const auto at = icon->GetTransform().Position();
        // Height orders the map's layers: the icon has to lie below its owner by more than the
        // depth of the resources layer.
        EXPECT_LT(at.y, owner.Position().y - static_cast<float>(MinimapDepthLayer::Resources)) << "under the resources";
        EXPECT_NEAR(at.x, owner.Position().x, 1e-4f);
        EXPECT_NEAR(at.z, owner.Position().z, 1e-4f);
        const auto heading = glm::angleAxis(glm::radians(45.0f), engine::Vector3(0, 1, 0));
        // A quaternion and its negative are the same rotation, so the absolute dot product is
        // compared with 1. The icon keeps 45 degrees although the rock is turned by 130.
        EXPECT_NEAR(std::abs(glm::dot(icon->GetTransform().Rotation(), heading)), 1.0f, 1e-4f);
        const auto* renderer = icon->GetComponent<engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_TRUE(renderer->Enabled()) << "drawn on its own, not merged into a batch";
    };
    ASSERT_EQ(scene.controller.Decors().size(), 1u);
    const auto& rock = *scene.controller.Decors().front();
    const auto turned = glm::angleAxis(glm::radians(130.0f), engine::Vector3(0, 1, 0));
    EXPECT_NEAR(std::abs(glm::dot(rock.GetTransform().Rotation(), turned)), 1.0f, 1e-4f) << "the rock is turned its own way";
    check(rock.MiniMapIconLive, rock.GetTransform());
    ASSERT_EQ(scene.controller.Bushes().size(), 3u);
    for (const auto& [model, view] : scene.controller.Bushes())
        check(view->GetGameObject().GetComponentInChildren<LocationBushContainer>()->MiniMapIconLive, view->GetTransform());
    for (const auto* sprite : {MiniMapRenderer::BushIconSprite, MiniMapRenderer::DecorIconSprite})
        EXPECT_TRUE(std::filesystem::exists(engine::SourceTree() / "content/atlases" / (std::string(sprite) + ".png")))
            << sprite << " is made by the atlas script";

    // The component that placed the icon is still there right after generation and is gone once a
    // frame has ended.
    scene.Frame();
    for (const auto& [model, view] : scene.controller.Bushes()) {
        const auto* icon = view->GetGameObject().GetComponentInChildren<LocationBushContainer>()->MiniMapIconLive.Get();
        EXPECT_FALSE(icon->GetComponent<MinimapIconController>()) << "a still icon needs no step of its own";
    }
}

TEST(GeneratorExitTest, TheWallStandsAQuarterChunkOutsideThePlayableArea) {
    GeneratorScene scene;
    scene.Generate(SmallGrid, "");
    auto* exit = scene.controller.ExitCollider();
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->Name(), "exit_collider");
    EXPECT_EQ(exit->GetTransform().Parent(), &scene.root.GetTransform());
    auto* collider = exit->GetComponent<engine::MeshCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_FALSE(collider->IsTrigger());
    // 4 × 20 + 10 wide and deep.
    const float h = 45;
    // Vertices 0 to 3 are the top corners at height 5, and 4 to 7 the same corners on the ground.
    // The half-width is 4 * 20 / 2 + 20 / 4 = 45.
    EXPECT_EQ(collider->Vertices(), (std::vector<engine::Vector3>{{-h, 5, -h}, {h, 5, -h}, {-h, 5, h}, {h, 5, h},
                                                                  {-h, 0, -h}, {h, 0, -h}, {-h, 0, h}, {h, 0, h}}));
    // Eight triangles, two for each of the four sides, with no floor or lid. The list is compared
    // in order, so turning a triangle round fails here too.
    EXPECT_EQ(collider->Indices(), (std::vector<std::uint32_t>{0, 4, 1, 4, 5, 1, 5, 7, 3, 5, 3, 1,
                                                               6, 2, 7, 2, 3, 7, 0, 2, 6, 0, 6, 4}));
}

TEST(GeneratorSidesTest, SideSlotsLieAtOneFractionOfEachSideAndFaceTheCentre) {
    GeneratorScene scene;
    scene.Generate(SmallGrid, "");
    // One unit inside the playable half-width of 4 * 20 / 2 = 40.
    EXPECT_EQ(scene.controller.LocationScaleX(), 39.0f);
    double clock = 1.0e10;  // past the 32-bit range of seconds
    scene.controller.SetClock([&] { return clock; });
    const auto slots = scene.controller.GetSideEntranceSlots();
    ASSERT_EQ(slots.size(), 4u);
    // Recovers the drawn fraction from the first slot's x. With x = -19.5 it is 19.5 / 78 = 0.25,
    // and the others must be at z 19.5, x 19.5 and z -19.5.
    const float t = (slots[0].Position.x + 39.0f) / 78.0f;
    EXPECT_EQ(slots[0].Position.z, 39.0f);
    EXPECT_NEAR(slots[1].Position.z, 39.0f - 78.0f * t, 1e-3f);
    EXPECT_EQ(slots[1].Position.x, 39.0f);
    EXPECT_NEAR(slots[2].Position.x, 39.0f - 78.0f * t, 1e-3f);
    EXPECT_NEAR(slots[3].Position.z, -39.0f + 78.0f * t, 1e-3f);
    for (const auto& slot : slots) {
        EXPECT_FALSE(slot.Id);
        // Heading 0 looks along +z, so the sine is compared with the direction's x and the cosine
        // with its z, which the 2D vector holds in y.
        const float heading = glm::radians(slot.Rotation.y);
        const auto towards = glm::normalize(engine::Vector2(-slot.Position.x, -slot.Position.z));
        EXPECT_NEAR(std::sin(heading), towards.x, 1e-4f);
        EXPECT_NEAR(std::cos(heading), towards.y, 1e-4f);
        EXPECT_GE(slot.Rotation.y, 0.0f);
        EXPECT_LT(slot.Rotation.y, 360.0f);
    }
    // The seconds wrap in 64 bits: 2^32 seconds later the same seed.
    clock += 4294967296.0;
    // Both clock values are whole numbers far below 2^53, which a double holds exactly, so no
    // rounding blurs the comparison.
    EXPECT_EQ(scene.controller.GetSideEntranceSlots()[0].Position, slots[0].Position);
}

// --- blocked building cells

TEST(GeneratorBlockedCellsTest, CellsCountEveryObjectOnThemAndRoundHalfToEven) {
    GeneratorScene scene;
    // A chest fixed on the one slot of the only playable chunk: the tree then stands on the
    // fallback slot, the same centre.
    scene.objects->AddLoots("crate", 1);
    scene.objects->AddResources("tree", 1);
    scene.Generate(R"("chunks_count_x":3,"chunks_count_z":3,"chunk_border":1,"chunk_scale":20)",
                   R"("objects_grid_resolution":1,"loot_objects_places":{"crate":[[0,0,0]]})");
    auto& controller = scene.controller;
    controller.InitBuilderBlockedSlots(2, 10, 10);
    // A cell is x / size + (count - 1) / 2, rounded: 0 / 2 + 4.5 = 4.5 goes down to 4, while 2 / 2
    // + 4.5 = 5.5 goes up to 6, since ties go to the even number.
    EXPECT_EQ(controller.GetGridCellCoords({0, 0, 0}).X, 4);
    EXPECT_EQ(controller.GetGridCellCoords({2, 0, 0}).X, 6);
    EXPECT_EQ(controller.GetGridCellCoords({0, 0, 2}).Z, 6);
    // Chest checker (3.2 × 2.8) and tree (0.8 × 0.8) both cover cells 4 and 5 in x and z.
    const std::map<std::int64_t, std::int32_t> both{{44, 2}, {45, 2}, {54, 2}, {55, 2}};
    // The chest's 3.2 reaches from -1.6 to 1.6, which is 3.7 to 5.3 in cells and rounds to 4 and
    // 5; the tree's 0.8 gives 4.3 to 4.7 and the same cells. A key is ten times one index plus the
    // other.
    EXPECT_EQ(controller.BuilderBlockedSlots(), both);
    const auto& tree = *controller.Resources()[0].second;
    // Removal lowers the count instead of erasing the cell, or the chest standing there would no
    // longer block it.
    controller.RemoveResourceFromBlockedSlots(tree);
    const std::map<std::int64_t, std::int32_t> chestOnly{{44, 1}, {45, 1}, {54, 1}, {55, 1}};
    EXPECT_EQ(controller.BuilderBlockedSlots(), chestOnly);
    EXPECT_TRUE(controller.CheckBuilderBlockedSlots({5, 4}));
    EXPECT_FALSE(controller.CheckBuilderBlockedSlots({6, 4}));
}

TEST(GeneratorBlockedCellsTest, ATallGridKeysEveryCellApart) {
    GeneratorScene scene;
    scene.objects->AddLoots("crate", 1);
    scene.Generate(R"("chunks_count_x":3,"chunks_count_z":3,"chunk_border":1,"chunk_scale":20)",
                   R"("loot_objects_places":{"crate":[[0,0,0]]})");
    // 2 columns, 5 rows: the checker covers columns 0 and 1, rows 1 to 3.
    scene.controller.InitBuilderBlockedSlots(2, 2, 5);
    // The 2 * 3 covered cells need six different keys. If an index were multiplied by the column
    // count where the row count belongs, (0, 2) and (1, 0) would both become 2; below, one is
    // blocked and the other free.
    EXPECT_EQ(scene.controller.BuilderBlockedSlots().size(), 6u);
    EXPECT_TRUE(scene.controller.CheckBuilderBlockedSlots({0, 2}));
    EXPECT_FALSE(scene.controller.CheckBuilderBlockedSlots({1, 0}));
}

// --- the lifecycle

struct FakeReflections final : ILocationReflections {
    void Init(const LocationController& location) override { initialised = &location; }
    void Dispose() override { ++disposed; }
    const LocationController* initialised = nullptr;
    int disposed = 0;
};

TEST(GeneratorLifecycleTest, PositionsGoBackIntoTheModelsAndDisposeReleasesTheWorld) {
    GeneratorScene scene;
    auto reflections = std::make_shared<FakeReflections>();
    scene.container.ReflectionController = reflections;
    scene.objects->AddResources("tree", 2);
    scene.objects->AddBushes("bush", 2);
    scene.Generate(SmallGrid, R"("objects_grid_resolution":2)");
    EXPECT_EQ(reflections->initialised, &scene.controller);
    // The size counts the ring too: 6 * 20 = 120, against 80 for the playable part.
    EXPECT_EQ(scene.controller.LocationSize(), 120.0f);
    for (const auto& [model, view] : scene.controller.Resources()) {
        const auto& fake = static_cast<const testing::FakeResource&>(*model);
        EXPECT_EQ(fake.position, view->GetTransform().Position());
        // Rules out that model and view agree just because both were left at zero.
        EXPECT_NE(fake.position, engine::Vector3(0.0f));
    }
    for (const auto& [model, view] : scene.controller.Bushes())
        EXPECT_EQ(static_cast<const testing::FakeBush&>(*model).position, view->GetTransform().Position());

    auto& chunk = scene.controller.ChunkAt(2, 2);
    // The handle is copied before Dispose, because the chunk reference must not be used after it.
    // The object goes at the end of a frame, hence the Frame call before the handle is tested.
    auto chunkObject = chunk.Obj;
    scene.controller.Dispose();
    scene.Frame();
    EXPECT_FALSE(chunkObject);
    EXPECT_TRUE(scene.controller.Resources().empty());
    EXPECT_EQ(reflections->disposed, 1);
    // No chunk is left, so even the first index is out of range.
    EXPECT_THROW(scene.controller.ChunkAt(0, 0), engine::ArgumentOutOfRangeError);
}

}  // namespace
}  // namespace game
