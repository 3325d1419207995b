// What the arena's loot containers of the game's own content hold: every fill gives goods of the
// content in their right shape, each kind of container its kind of goods, the common goods more
// often than the rare.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/base/random.h"
#include "game/characters/inventory/inventory_interfaces.h"
#include "game/location/objects/loot_object_model.h"
#include "tests/game/location/arena_content_support.h"

namespace game {
namespace {

using testing::GameContentText;
using testing::LocationContent;

struct Fills {
    // Containers that held the item at least once.
    std::map<std::string, int> containers;
    // Containers that held something of the tag.
    std::map<std::string, int> tagged;
};

constexpr int Count = 400;

// `Count` containers of the kind, each filled as a battle fills it, checking every stack on the way.
Fills Fill(LocationContent& content, const std::string& kind) {
    const auto& document = content.Database();
    const auto record = GetNode(document.GetNode("loot_objects"), kind);
    const auto items = document.GetNode("items");
    engine::Random::InitState(31);
    Fills fills;
    for (int i = 0; i < Count; ++i) {
        LootObjectModel chest(kind, record, RawNode::Make());
        chest.Init();
        std::set<std::string> ids, tags;
        for (const auto& part : chest.Inventories()->InventoryParts())
            for (const auto& cell : part->Cells()) {
                if (cell->IsEmpty()) continue;
                const auto& stack = *cell->Stack();
                EXPECT_TRUE(items->Contains(stack.Id())) << kind << " gives " << stack.Id();
                if (const auto* worn = dynamic_cast<const IDurabilityInventoryStack*>(&stack)) {
                    EXPECT_GT(worn->Durability(), 0) << stack.Id();
                    EXPECT_LE(worn->Durability(), worn->MaxDurability()) << stack.Id();
                } else {
                    EXPECT_GE(stack.GetAmount(), 1) << stack.Id();
                }
                ids.insert(stack.Id());
                tags.insert(stack.Tags().begin(), stack.Tags().end());
            }
        for (const auto& id : ids) ++fills.containers[id];
        for (const auto& tag : tags) ++fills.tagged[tag];
        // Something to heal with or eat is in every container.
        EXPECT_TRUE(tags.contains("heal") || tags.contains("food")) << kind << " #" << i;
    }
    return fills;
}

TEST(ArenaLootTest, CratesHoldFoodOrHealingAndNowAndThenGearAndMaterials) {
    LocationContent content(LocationContent::WholeDocument{GameContentText()});
    const auto fills = Fill(content, "crate");
    for (const char* id : {"bandage", "medkit", "berries", "knife", "axe", "pistol", "leather_cap", "leather_vest",
                           "pickaxe", "scrap", "wood", "stone", "scrap_bundle", "supply_crate"})
        EXPECT_GT(fills.containers.count(id) ? fills.containers.at(id) : 0, 0) << id << " never turns up";
    EXPECT_GT(fills.containers.at("bandage"), fills.containers.at("medkit"));
    EXPECT_GT(fills.containers.at("knife"), fills.containers.at("pistol"));
    EXPECT_LT(fills.tagged.at("weapon"), Count) << "not every crate arms its finder";
    EXPECT_LT(fills.tagged.at("resource"), Count);
    for (const char* rare : {"rifle", "shotgun", "plate_armor", "iron_helmet"})
        EXPECT_EQ(fills.containers.count(rare), 0u) << rare << " belongs in the weapon cases";
}

TEST(ArenaLootTest, WeaponCasesAlwaysHoldAWeaponArmourAndHealing) {
    LocationContent content(LocationContent::WholeDocument{GameContentText()});
    const auto fills = Fill(content, "weapon_case");
    EXPECT_EQ(fills.tagged.at("weapon"), Count);
    EXPECT_EQ(fills.tagged.at("armor"), Count);
    EXPECT_EQ(fills.tagged.at("heal"), Count);
    for (const char* id : {"pistol", "rifle", "shotgun", "axe", "iron_helmet", "plate_armor", "leather_vest",
                           "leather_cap", "medkit", "bandage"})
        EXPECT_GT(fills.containers.count(id) ? fills.containers.at(id) : 0, 0) << id << " never turns up";
    EXPECT_LT(fills.containers.at("plate_armor"), fills.containers.at("iron_helmet")) << "plate armour is the rarest";
}

}  // namespace
}  // namespace game
