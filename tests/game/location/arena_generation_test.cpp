// The arena's location generated whole: the same seed gives the same world, and every chest and
// character slot can be walked to from the player's spawn.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/navigation/navigation.h"
#include "game/location/placement/location_navigation.h"
#include "tests/game/location/generator_test_support.h"

namespace game {
namespace {

using game::testing::TheArena;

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

struct ArenaScene : testing::ArenaScene {
    explicit ArenaScene(std::int32_t seed) : testing::ArenaScene(seed) {
        controller.Init(Inputs());
        controller.InitBuilderBlockedSlots(2, TheArena().description->GridSizeX(), TheArena().description->GridSizeZ());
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

TEST(ArenaGenerationTest, TheSameSeedGivesTheSameWorldAndAnotherSeedAnother) {
    const ArenaScene first(4242);
    const ArenaScene again(4242);
    const ArenaScene other(4243);
    EXPECT_EQ(first.controller.Loots().size(), 8u);
    EXPECT_EQ(first.controller.Resources().size(), 36u);
    EXPECT_EQ(first.controller.Bushes().size(), 16u);
    EXPECT_FALSE(first.controller.BuilderBlockedSlots().empty());
    EXPECT_EQ(first.Hash(), again.Hash());
    EXPECT_NE(first.Hash(), other.Hash());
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
    // Outside the exit wall nothing is reached.
    engine::NavMeshPath outside;
    const bool found = navigation.CalculatePath(start, {0, 0, -112}, outside);
    EXPECT_TRUE(!found || outside.status != engine::NavMeshPathStatus::Complete);
}

}  // namespace
}  // namespace game
