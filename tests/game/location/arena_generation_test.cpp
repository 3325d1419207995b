// The arena's location of the game's own content generated whole: the same seed gives the same
// world, another seed another, and every chest and character slot can be walked to from the
// player's spawn.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/navigation/navigation.h"
#include "game/buildings/buildings.h"
#include "game/location/placement/location_navigation.h"
#include "tests/game/location/arena_content_support.h"

namespace game {
namespace {

using testing::GameArena;

// FNV-1a over everything placement decided.
class PlacementHash {
public:
    void Add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) _hash = (_hash ^ bytes[i]) * 1099511628211ull;
    }
    void Add(float value) { Add(&value, sizeof value); }
    void Add(std::int64_t value) { Add(&value, sizeof value); }
    void Add(const std::string& text) { Add(text.data(), text.size()); }
    void Add(const engine::Vector3& v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    void Add(const engine::Transform& transform) {
        Add(transform.Position());
        Add(transform.EulerAngles());
        Add(transform.LocalScale());
    }
    std::uint64_t Value() const { return _hash; }

private:
    std::uint64_t _hash = 14695981039346656037ull;
};

struct ArenaScene : GameArena {
    explicit ArenaScene(std::int32_t seed) : GameArena(seed) {
        const auto& description = *location->Description();
        controller.InitBuilderBlockedSlots(2, description.GridSizeX(), description.GridSizeZ());
    }

    std::uint64_t Hash() const {
        PlacementHash hash;
        for (const auto& [model, view] : controller.Loots()) {
            hash.Add(model->Id());
            hash.Add(std::int64_t{view->TemplateIndex()});
            hash.Add(view->GetTransform());
        }
        for (const auto& decor : controller.Decors()) hash.Add(decor->GetTransform());
        for (const auto& [model, view] : controller.Resources()) {
            hash.Add(model->Id());
            hash.Add(std::int64_t{model->Amount()});
            hash.Add(view->GetTransform());
            hash.Add(std::int64_t{view->Chunk()->X * 1000 + view->Chunk()->Z});
        }
        for (const auto& [model, view] : controller.Bushes()) {
            hash.Add(model->Id());
            hash.Add(view->GetTransform());
        }
        for (const auto& slot : controller.CharactersSlots()) {
            hash.Add(slot.Position);
            hash.Add(slot.Rotation);
        }
        hash.Add(controller.PlayerSpawnSlot()->Position);
        hash.Add(*controller.PlayerSpawnSlot()->Id);
        for (const auto& [key, count] : controller.BuilderBlockedSlots()) {
            hash.Add(key);
            hash.Add(std::int64_t{count});
        }
        return hash.Value();
    }
};

// One scene at a time: each installs the content as the running database.
std::uint64_t HashOfArena(std::int32_t seed) { return ArenaScene(seed).Hash(); }

TEST(ArenaGenerationTest, TheSameSeedGivesTheSameWorldAndAnotherSeedAnother) {
    const auto first = HashOfArena(4242);
    EXPECT_EQ(first, HashOfArena(4242));
    EXPECT_NE(first, HashOfArena(4243));
}

TEST(ArenaGenerationTest, EveryObjectOfTheContentIsPlacedAndEveryCharacterHasASlot) {
    const ArenaScene scene(4242);
    const auto& location = *scene.location;
    const auto& controller = scene.controller;
    EXPECT_EQ(controller.Loots().size(), location.LootObjects()->Count());
    EXPECT_EQ(controller.Resources().size(), location.ResourceObjects()->Count());
    EXPECT_EQ(controller.Bushes().size(), location.BushObjects()->Count());
    // The content's amounts: 10 to 13 chests, 32 to 42 trees and stones, 14 to 18 bushes, three bots.
    EXPECT_GE(controller.Loots().size(), 10u);
    EXPECT_LE(controller.Loots().size(), 13u);
    EXPECT_GE(controller.Resources().size(), 32u);
    EXPECT_LE(controller.Resources().size(), 42u);
    EXPECT_GE(controller.Bushes().size(), 14u);
    EXPECT_LE(controller.Bushes().size(), 18u);
    EXPECT_EQ(location.Characters()->Count(), 3u);
    EXPECT_GE(controller.CharactersSlots().size(), location.Characters()->Count());
    ASSERT_TRUE(controller.PlayerSpawnSlot().has_value());
    EXPECT_FALSE(controller.BuilderBlockedSlots().empty());
    const auto& description = *location.Description();
    for (const auto& slot : controller.CharactersSlots()) {
        EXPECT_GT(slot.Position.x, description.MinBorderX());
        EXPECT_LT(slot.Position.x, description.MaxBorderX());
        EXPECT_GT(slot.Position.z, description.MinBorderZ());
        EXPECT_LT(slot.Position.z, description.MaxBorderZ());
    }
    // Every chest is filled when the location is.
    for (const auto& [model, view] : controller.Loots()) {
        const auto& chest = dynamic_cast<const LootObjectModel&>(*model);
        EXPECT_FALSE(chest.Inventories()->IsEmpty()) << chest.Id();
    }
}

TEST(ArenaGenerationTest, EveryChestAndCharacterSlotIsReachableFromThePlayersSpawn) {
    ArenaScene scene(4242);
    BuildLocationNavMesh(scene.controller);
    auto& navigation = engine::Navigation::Of(scene.world);
    ASSERT_TRUE(navigation.IsReady());
    const auto start = scene.controller.PlayerSpawnSlot()->Position;
    const auto reaches = [&](const engine::Vector3& target) {
        engine::NavMeshPath path;
        if (!navigation.CalculatePath(start, target, path) || path.corners.empty()) return false;
        // A chest's own body is cut out of the mesh: standing beside it is reaching it.
        const auto end = path.corners.back();
        return std::hypot(end.x - target.x, end.z - target.z) <= 1.5f;
    };
    for (const auto& [model, view] : scene.controller.Loots())
        EXPECT_TRUE(reaches(view->GetTransform().Position())) << "chest at " << view->GetTransform().Position().x << ", "
                                                              << view->GetTransform().Position().z;
    ASSERT_FALSE(scene.controller.CharactersSlots().empty());
    for (const auto& slot : scene.controller.CharactersSlots())
        EXPECT_TRUE(reaches(slot.Position)) << "slot at " << slot.Position.x << ", " << slot.Position.z;
    // The points the bots walk to: the base's door and chest.
    const auto& description = *scene.location->Description();
    for (const auto& [x, z] : description.BuildingEnterPoints())
        EXPECT_TRUE(reaches({x, 0, z})) << "building entrance at " << x << ", " << z;
    for (const auto& [key, point] : description.ChestLootPoints())
        EXPECT_TRUE(reaches({point[0], 0, point[1]})) << "chest point " << key;
    // Outside the exit wall nothing is reached.
    engine::NavMeshPath outside;
    const bool found = navigation.CalculatePath(start, {0, 0, -112}, outside);
    EXPECT_TRUE(!found || outside.status != engine::NavMeshPathStatus::Complete);
}

// The bots find the base's chest by its furniture key and its world point, and enter the base
// through the door in front of its entrance point.
TEST(ArenaGenerationTest, TheBotsPointsNameTheBasesChestAndStandBeforeItsDoor) {
    const ArenaScene scene(4242);
    const auto& location = *scene.location;
    const auto& description = *location.Description();
    ASSERT_FALSE(description.ChestLootPoints().Empty());
    for (const auto& [key, point] : description.ChestLootPoints()) {
        const auto* piece = location.BuilderModel()->Furnitures().Find(key);
        ASSERT_NE(piece, nullptr) << "chest point " << key << " names no furniture";
        const auto chest = std::dynamic_pointer_cast<ContainerFurnitureBuilding>(*piece);
        ASSERT_NE(chest, nullptr) << "chest point " << key << " names no container";
        // The base is drawn one foundation cell in from its model's cells (the view grids' margin);
        // the point is where a bot stands to open the drawn chest, within its reach.
        const auto drawn = description.GridPointToReal(chest->X() + 1, chest->Y() + 1);
        EXPECT_LT(std::hypot(drawn.x - point[0], drawn.z - point[1]), 1.2f) << key;
        EXPECT_FALSE(chest->Inventories()->IsEmpty()) << "the placement's sure stack is in it";
    }
    ASSERT_EQ(description.Entrances().Size(), 1u);
    ASSERT_EQ(description.BuildingEnterPoints().size(), 1u);
    const auto& [index, entrance] = *description.Entrances().begin();
    const auto& door = *description.Walls()[static_cast<std::size_t>(std::stoi(index))];
    const auto cell = description.GridPointToReal(1, 0) - description.GridPointToReal(0, 0);
    const auto doorway = location.GetWallWorldPosition(door.Position().first, door.Position().second) +
                         engine::Vector3(cell.x, 0, cell.x);
    const auto [x, z] = description.BuildingEnterPoints()[0];
    EXPECT_EQ(x, doorway.x);
    EXPECT_LT(z, doorway.z) << "outside the base, past the door's line";
    EXPECT_LT(z, entrance->Redline());
    EXPECT_LE(doorway.z - z, 2.5f);
}

}  // namespace
}  // namespace game
