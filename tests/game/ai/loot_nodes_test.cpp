/*
 * Loot tree nodes run one at a time against a fake world, and the outcome is read from inventory
 * cells, the bot's target and its looted lists. The JSON content gives gear ids that carry their
 * value, so an expected cell list shows at once which piece won. A case fills inventories, points
 * the bot at a loot key or a corpse, then runs a node; taking acts at once, while unlocking goes
 * through the bot's action queue and needs a step of the world. World and bot keep their state
 * within a case, so later steps build on earlier ones.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/ai/nodes/loot_nodes.h"
#include "game/characters/inventory/inventory_stacks.h"
#include "tests/game/ai/bot_fixture.h"

namespace game {
namespace {

using namespace bot_test;
using engine::Vector3;
using R = EBehaviourTreeNodeResult;
using Ids = std::vector<std::string>;

// Blades named by their worth, helmets by their armour, a medkit that is used up, a log nobody
// wants; the bot wears one weapon and one head piece.
std::string LootContent() {
    std::string weapons, items, stacks;
    for (const char* worth : {"0", "3", "5", "6", "8"}) {
        const std::string id = std::string("blade") + worth;
        // Commas go between weapon entries because the weapons object closes right after this
        // list. The item and stack lists are followed by literal medkit and log entries, so theirs
        // trail instead; mixing up the two styles would leave a missing or a dangling comma.
        weapons += (weapons.empty() ? "" : ",") + ("\"" + id + "\":{\"worth\":" + worth +
                                                   R"(,"attack_range":1,"speed_modifier":1,"attack_action":{"type":"simple"}})");
        items += "\"" + id + R"(":{"type":"weapon","weapon":")" + id + "\"},";
        stacks += "\"" + id + R"(":{"type":"weapon","tags":["weapon"],"max_durability":10},)";
    }
    for (const char* armour : {"4", "5"}) {
        const std::string id = std::string("helm") + armour;
        items += "\"" + id + R"(":{"type":"equip","equip_behaviour":{"type":"states","stats":{"armor":)" + armour + "}}},";
        stacks += "\"" + id + R"(":{"type":"single","tags":["armor","head"]},)";
    }
    // The layouts decide what can be worn: bot_equip takes a weapon in cell 0 and a head piece in
    // cell 1, hence the two-entry lists expected of Equip(). Each only_ layout accepts one named
    // item, so that a better piece can be wanted and still not fit.
    return R"({"weapons":{)" + weapons + R"(},
        "items":{)" + items + R"("medkit":{"type":"resource"},"log":{"type":"resource"}},
        "inventory_stacks":{)" + stacks + R"(
            "medkit":{"type":"limited","tags":["medic"],"max_amount":3,"use_behaviour":{"type":"consume"}},
            "log":{"type":"limited","tags":["resource"],"max_amount":5}},
        "inventories":{
            "bot_equip":{"cells":{"0":{"type":"equip","tag":"weapon"},"1":{"type":"equip","tag":"head"}}},
            "only_blade5":{"cells":{"0":{"type":"item","item":"blade5"}}},
            "only_helm4":{"cells":{"0":{"type":"item","item":"helm4"}}}}})";
}

// The stack id of every cell in search order, "" for an empty one.
Ids Contents(const IInventories& inventories) {
    // Empty cells stay in the list, so a stack taken from the middle leaves a gap that shows its
    // position: {"blade3", "", "blade6"} rather than two ids.
    Ids ids;
    for (const auto& part : inventories.InventoryParts())
        for (const auto& cell : part->Cells()) ids.push_back(cell->IsEmpty() ? "" : cell->Stack()->Id());
    return ids;
}

// An amount of 0 means that no amount is given: the stack is then built from an empty node, which
// suits weapons and helmets. Medkits and logs are put in with an amount. A failed ASSERT_TRUE
// returns from this helper only, and the calling case runs on.
void Put(IInventories& inventories, const std::string& id, std::int32_t amount = 0) {
    auto stack = amount ? goods_test::Limited(id, amount) : BuildInventoryStack(id, Node("{}"));
    ASSERT_TRUE(inventories.Add(*stack)) << id;
}

class LootNodesTest : public ::testing::Test, protected BotContent {
protected:
    // The base is built before the members, and that order matters: world has to exist before
    // world.Add can supply the characters that the two references are bound to.
    LootNodesTest()
        : BotContent(LootContent()),
          bot(world.Add("bot", true, ArmouredBody())),
          hero(world.Add("hero", false)),
          vorx(std::make_shared<FakeVorx>()) {
        world.playerCharacter = &hero;
        Me().equip = goods_test::MakeInventories({"bot_equip"}, &bot);
        player->EnterToVorx(vorx);
    }

    static RawNodePtr ArmouredBody() {
        // The helmets' behaviour names an "armor" stat, and the first case reads it back from the
        // bot, so the bare body is given one.
        const auto body = game::testing::BareCharacterBody();
        body->At("stats").AsNode()->Set("armor", Node(R"({"type":"static_resource"})"));
        return body;
    }
    static std::shared_ptr<IBehaviourTreeNode> Build(const std::string& json) {
        auto node = BuildTreeNode(BuildTreeNodeDescription(Node(json)));
        node->Init();
        return node;
    }
    // A fresh node is built and initialised for every call, so nothing a node remembers carries
    // over from one Run to the next; only the bot and the world do. A case that has to run the
    // same node twice calls Build itself.
    R Run(const std::string& type) { return Build(R"({"type":")" + type + "\"}")->Run(*player, locationModel, bot); }
    FakeBody& Me() { return world.Body(bot); }
    IInventories& Equip() { return *Me().equip; }
    IInventories& Bag() { return *Me().inventories; }
    // A loot object at the point, known to the searches and to the taking.
    IInventories& AddLoot(const std::string& key, Vector3 position) {
        world.lootObjects.push_back({key, position, 0.0f});
        return *world.lootSources[key].inventories;
    }
    void Target(TargetLootType type, const std::string& key) { world.SetTargetLootObject(bot, type, key); }

    CharacterModel& bot;
    CharacterModel& hero;
    std::shared_ptr<FakeVorx> vorx;
};

// Blade 8 beats 5 and helmet 5 beats 4, so both are worn straight from the chest without passing
// through the bag, while the log stays in its cell. The replaced pieces end up in neither the
// chest nor the bag. A chest take is recorded in BuildingLootedObjects, apart from LootedObjects.
TEST_F(LootNodesTest, ABotEmptiesAChestOfWhatBeatsItsGearAndLeavesTheRest) {
    Put(Equip(), "blade5");
    Put(Equip(), "helm4");
    auto& chest = *world.containers["chest_a"].inventories;
    Put(chest, "helm5");
    Put(chest, "log", 2);
    Put(chest, "blade8");
    EXPECT_EQ(Contents(chest), (Ids{"helm5", "log", "blade8"}));
    EXPECT_EQ((*bot.Stats())["armor"].Amount(), 4);

    Target(TargetLootType::BuildingLoot, "chest_a");
    EXPECT_EQ(Run("take_chest_loot"), R::SUCCESS);
    EXPECT_EQ(Contents(chest), (Ids{"", "log", ""}));
    EXPECT_EQ(Contents(Equip()), (Ids{"blade8", "helm5"}));
    EXPECT_EQ(Contents(Bag()), (Ids{"", "", ""}));
    // If the old helmet's armour were not withdrawn, the stat would read 4 + 5 = 9.
    EXPECT_EQ((*bot.Stats())["armor"].Amount(), 5) << "the old helmet came off, the new one went on";
    EXPECT_EQ(world.containers["chest_a"].unlocks, 1);
    EXPECT_EQ(bot.BuildingLootedObjects, (Ids{"chest_a"}));
    EXPECT_TRUE(bot.LootedObjects.empty());
}

TEST_F(LootNodesTest, OnlyAWeaponWorthMoreThanTheBestWornOneIsTaken) {
    Put(Equip(), "blade5");
    auto& crate = AddLoot("crate", {1, 0, 0});
    // Against the worn 5, the 3 is too weak and the 8 wins. The 6 would beat the 5 as well, yet it
    // stays, since the 8 is what ends up worn.
    for (const char* id : {"blade3", "blade8", "blade6"}) Put(crate, id);
    Target(TargetLootType::Loot, "crate");
    EXPECT_EQ(Run("take_loot"), R::SUCCESS);
    EXPECT_EQ(Contents(Equip()), (Ids{"blade8", ""})) << "the 5 is discarded for the 8";
    EXPECT_EQ(Contents(crate), (Ids{"blade3", "", "blade6"}));
    EXPECT_EQ(bot.LootedObjects, (Ids{"crate"}));
    EXPECT_EQ(world.lootSources["crate"].unlocks, 1);

    // With the weapon cell empty there is no worn worth to beat, so what keeps the blade in the
    // box is its own worth of 0.
    Equip().ClearCells();
    auto& box = AddLoot("box", {2, 0, 0});
    Put(box, "blade0");
    Target(TargetLootType::Loot, "box");
    Run("take_loot");
    EXPECT_EQ(Contents(box), (Ids{"blade0", "", ""})) << "a weapon worth 0 is never taken";
}

TEST_F(LootNodesTest, ABetterHelmetReplacesTheWornOneFromAChestButNotFromACorpse) {
    auto& crate = AddLoot("crate", {});
    Put(crate, "helm5");
    Target(TargetLootType::Loot, "crate");
    Run("take_loot");
    EXPECT_EQ(Contents(Equip()), (Ids{"", "helm5"})) << "an empty head takes it";

    Equip().ClearCells();
    Put(Equip(), "helm4");
    // The crate's cells are free again because its helm5 was taken, so this helm4 lands in the
    // first one. The target set at the start still holds: a take from a crate does not clear it,
    // and the later runs need no new Target call.
    Put(crate, "helm4");
    Run("take_loot");
    EXPECT_EQ(Contents(crate), (Ids{"helm4", "", ""})) << "4 against 4 is no gain";

    crate.ClearCells();
    Put(crate, "helm5");
    Run("take_loot");
    EXPECT_EQ(Contents(Equip()), (Ids{"", "helm5"})) << "the full head slot gives up the worn piece";
    EXPECT_TRUE(Contents(crate) == (Ids{"", "", ""}));

    // The same 5 against 4 that has just led to a swap now moves nothing, and the node still
    // returns SUCCESS. Armour is therefore weighed against worn gear for crates and chests, but
    // left on a corpse.
    auto& dead = world.Add("dead");
    Put(*world.Body(dead).inventories, "helm5");
    Equip().ClearCells();
    Put(Equip(), "helm4");
    bot.SetTargetCorpse("dead");
    EXPECT_EQ(Run("take_corpse_loot"), R::SUCCESS);
    EXPECT_EQ(Contents(*world.Body(dead).inventories), (Ids{"helm5", "", ""})) << "a corpse keeps it";
    EXPECT_EQ(Contents(Equip()), (Ids{"", "helm4"}));
}

TEST_F(LootNodesTest, AReplacementThatDoesNotFitPutsTheWornPieceBack) {
    auto& crate = AddLoot("crate", {});
    Target(TargetLootType::Loot, "crate");
    // The better piece wins the comparison in both rounds, but the single cell refuses it. The
    // worn piece has to return to its cell and the better one must remain in the crate; the run
    // still counts as SUCCESS.
    for (const auto& [layout, worn, better] : {std::tuple{"only_blade5", "blade5", "blade8"},
                                               std::tuple{"only_helm4", "helm4", "helm5"}}) {
        Me().equip = goods_test::MakeInventories({layout}, &bot);
        Put(Equip(), worn);
        crate.ClearCells();
        Put(crate, better);
        EXPECT_EQ(Run("take_loot"), R::SUCCESS);
        EXPECT_EQ(Contents(Equip()), (Ids{worn})) << "nothing is lost";
        EXPECT_EQ(Contents(crate), (Ids{better, "", ""}));
    }
}

TEST_F(LootNodesTest, AMedkitGoesIntoTheBagAsFarAsItFits) {
    // A bag of one cell forces a partial move: it holds 2 of at most 3, so 1 of the 3 offered
    // medkits goes in and 2 remain. In the lists of amounts, -1 stands for an empty cell.
    Me().inventories = goods_test::MakeInventories({"bag1"});
    Put(Bag(), "medkit", 2);
    auto& crate = AddLoot("crate", {});
    Put(crate, "medkit", 3);
    Put(crate, "log", 1);
    Target(TargetLootType::Loot, "crate");
    EXPECT_EQ(Run("take_loot"), R::SUCCESS);
    EXPECT_EQ(goods_test::Amounts(Bag()), (std::vector<int>{3}));
    EXPECT_EQ(goods_test::Amounts(crate), (std::vector<int>{2, 1, -1})) << "the rest stays where it was";
    EXPECT_EQ(bot.LootedObjects, (Ids{"crate"})) << "and the crate counts as looted";
}

TEST_F(LootNodesTest, ACorpseIsEmptiedWithoutCountingAsALootedChest) {
    auto& dead = world.Add("dead");
    Put(*world.Body(dead).inventories, "medkit", 2);
    Target(TargetLootType::Corpse, "");
    bot.SetTargetCorpse("dead");
    EXPECT_EQ(Run("take_corpse_loot"), R::SUCCESS);
    EXPECT_EQ(goods_test::Amounts(Bag()), (std::vector<int>{2, -1, -1}));
    EXPECT_TRUE(bot.BuildingLootedObjects.empty());
    EXPECT_EQ(bot.TargetLootObject, "");
    EXPECT_EQ(Me().lootType, TargetLootType::None);
    EXPECT_EQ(bot.TargetLootCorpse, "dead");

    // Every row points its node at something that does not exist. The nodes must return FAIL, and
    // the two lists checked below must stay empty, so that a failed take never marks an object as
    // looted.
    for (const auto& [type, setUp] :
         std::vector<std::pair<std::string, std::function<void()>>>{
             {"take_corpse_loot", [&] { bot.SetTargetCorpse("nobody"); }},
             {"take_loot", [&] { Target(TargetLootType::Loot, "nothing"); }},
             {"take_chest_loot", [&] { Target(TargetLootType::BuildingLoot, "nothing"); }}}) {
        setUp();
        EXPECT_EQ(Run(type), R::FAIL) << type;
    }
    EXPECT_TRUE(bot.LootedObjects.empty());
    EXPECT_TRUE(bot.BuildingLootedObjects.empty());
}

TEST_F(LootNodesTest, TheNearerKindOfLootIsChosenALooseObjectOnATie) {
    // The chest points of the small location: chest_a at (10, 0), chest_b at (-20, 5).
    AddLoot("crate", {0, 0, 10});
    // The crate at (0, 0, 10) and chest_a at (10, 0) are both 10 away from the bot, and the tie
    // goes to the loose crate.
    EXPECT_EQ(Run("choose_loot_type"), R::SUCCESS);
    EXPECT_EQ(bot.TargetLootObject, "crate");
    EXPECT_EQ(Me().lootType, TargetLootType::Loot);

    // A step of 0.1 along x breaks the tie: chest_a is now 9.9 away and the crate slightly more
    // than 10.
    Me().position = {0.1f, 0, 0};
    Run("choose_loot_type");
    EXPECT_EQ(bot.TargetLootObject, "chest_a");
    EXPECT_EQ(Me().lootType, TargetLootType::BuildingLoot);

    bot.BuildingLootedObjects = {"chest_a", "chest_b"};
    // The white zone shrinks to radius 1 around (40, 40), about 50 away from the crate. The kind
    // Loot is still chosen, but without a key, so a chosen type does not guarantee a target
    // object.
    vorx->white.Change({40, 40}, 1);
    Run("choose_loot_type");
    EXPECT_EQ(Me().lootType, TargetLootType::Loot) << "loot is left, if only outside the zone";
    EXPECT_EQ(bot.TargetLootObject, "");

    bot.LootedObjects = {"crate"};
    Target(TargetLootType::Corpse, "kept");
    EXPECT_EQ(Run("choose_loot_type"), R::SUCCESS);
    EXPECT_EQ(bot.TargetLootObject, "kept") << "both kinds used up: the target stays";
    EXPECT_EQ(Me().lootType, TargetLootType::Corpse);
}

TEST_F(LootNodesTest, UnlocksAreQueuedForTheNearestUnlootedObjectAndTheTargetChest) {
    EXPECT_EQ(Run("unlock_loot"), R::FAIL) << "no loot object";
    AddLoot("far", {5, 0, 0});
    AddLoot("near", {2, 0, 0});
    AddLoot("looted", {1, 0, 0});
    // The looted object is the nearest at 1, so without the filter it would be picked ahead of
    // "near" at 2.
    bot.LootedObjects = {"looted"};
    EXPECT_EQ(Run("unlock_loot"), R::SUCCESS);
    auto* unlock = dynamic_cast<FakeUnlockAction*>(bot.Actions()->Peek().get());
    ASSERT_NE(unlock, nullptr);
    EXPECT_EQ(unlock->key, "near");
    // Running the node only queues the unlock, so the world has to step once before the source's
    // counter is read.
    world.StepActions();
    EXPECT_EQ(world.lootSources["near"].unlocks, 1);

    world.containers["chest_a"];
    Target(TargetLootType::BuildingLoot, "chest_b");
    EXPECT_EQ(Run("unlock_building_loot"), R::FAIL) << "no container under the key";
    Target(TargetLootType::BuildingLoot, "chest_a");
    EXPECT_EQ(Run("unlock_building_loot"), R::SUCCESS);
    unlock = dynamic_cast<FakeUnlockAction*>(bot.Actions()->Peek().get());
    ASSERT_NE(unlock, nullptr);
    EXPECT_EQ(unlock->source, BotLootSource::Container);
    bot.Actions()->Clear();
    // The target is still chest_a, which has a container and was accepted a moment ago. Marking
    // both chest points as looted is enough to turn the result into FAIL, and the queue was
    // cleared first so that IsEmpty proves nothing new was added.
    bot.BuildingLootedObjects = {"chest_b", "chest_a"};
    EXPECT_EQ(Run("unlock_building_loot"), R::FAIL) << "every chest point is looted";
    EXPECT_TRUE(bot.Actions()->IsEmpty());
}

TEST_F(LootNodesTest, AnItemIsUsedFromTheEquipmentFirstAndNeverFromAnEmptyStack) {
    // The usual equipment has cells for a weapon and a head piece only, so a plain bag layout
    // takes its place to let a medkit be worn.
    Me().equip = goods_test::MakeInventories({"bag1"});
    Put(Equip(), "medkit", 1);
    Put(Bag(), "medkit", 2);
    const auto use = Build(R"({"type":"use_item","item":"medkit"})");
    EXPECT_EQ(use->Run(*player, locationModel, bot), R::SUCCESS);
    EXPECT_EQ(goods_test::Amounts(Equip()), (std::vector<int>{-1}));
    EXPECT_EQ(goods_test::Amounts(Bag()), (std::vector<int>{2, -1, -1}));
    // The first use emptied the worn cell, so the second run of the same node passes over it and
    // draws on the bag: 2 becomes 1.
    EXPECT_EQ(use->Run(*player, locationModel, bot), R::SUCCESS);
    EXPECT_EQ(goods_test::Amounts(Bag()), (std::vector<int>{1, -1, -1}));
    EXPECT_EQ(Build(R"({"type":"use_item","item":"log"})")->Run(*player, locationModel, bot), R::FAIL);
}

TEST_F(LootNodesTest, TheTargetsInventoriesAreEmptiedAndTheOwnersKept) {
    // The bot is given no target here, yet the goods that vanish are those of the hero, the
    // world's player character. The bot's own medkit shows that the owner is spared.
    Put(*world.Body(hero).inventories, "medkit", 1);
    Put(*world.Body(hero).equip, "pistol");
    Put(Bag(), "medkit", 1);
    EXPECT_EQ(Run("clean_out_inventory_target"), R::SUCCESS);
    EXPECT_EQ(Contents(*world.Body(hero).inventories), (Ids{"", "", ""}));
    EXPECT_EQ(Contents(*world.Body(hero).equip), (Ids{"", "", ""}));
    EXPECT_EQ(Contents(Bag()), (Ids{"medkit", "", ""}));
    Target(TargetLootType::Loot, "x");
    EXPECT_EQ(Run("clear_loot_target"), R::SUCCESS);
    EXPECT_EQ(bot.TargetLootObject, "");
    EXPECT_EQ(Me().lootType, TargetLootType::None);
}

}  // namespace
}  // namespace game
