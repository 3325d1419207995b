/*
 * Exercises the objects that stand in a location, from single models up to the collections that
 * restore them from saved data, then their view records, and last the initializers that fill
 * furniture. Models get their rules from a description node and their state from a separate init
 * node, and much of what is checked is which of the two wins. The furniture tests script the
 * random draws, so the stacks that end up in a container can be listed exactly. Faulty records are
 * expected to throw, and the tests pin down at which step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "engine/base/random.h"
#include "engine/json/json.h"
#include "game/buildings/buildings.h"
#include "game/characters/inventory/inventories.h"
#include "game/location/objects/bush_object_model.h"
#include "game/location/objects/furniture_initializers.h"
#include "game/location/objects/location_object_views.h"
#include "game/location/objects/loot_object_model.h"
#include "game/location/objects/resource_object_model.h"
#include "tests/game/location/location_model_support.h"

namespace game {
namespace {

using Strings = std::vector<std::string>;

RawNodePtr Node(std::string_view json) { return engine::Json::ParseNode(json); }

// Stacks, a two-cell chest layout and a container furniture kind over it.
constexpr const char* Goods = R"(
  "inventory_stacks": {"bandage": {"type": "limited", "max_amount": 10}, "ammo": {"type": "limited", "max_amount": 50},
                       "splint": {"type": "limited", "max_amount": 10}},
  "inventories": {"chest": {"cells": {"0": {"type": "simple"}, "1": {"type": "simple"}, "2": {"type": "simple"}}}},
  "builder_furnitures": {
    "crate": {"type": "container", "inventory": "chest", "foundament_checker": {}, "size_x": 1, "size_z": 1,
              "build_price": {"type": "free"}, "remove_requirement": {"type": "true"}, "remove_reward": {"type": "empty"}},
    "vase": {"type": "decoration", "foundament_checker": {}, "size_x": 1, "size_z": 1,
             "build_price": {"type": "free"}, "remove_requirement": {"type": "true"}, "remove_reward": {"type": "empty"}}})";

// The models under test are handed ids such as "chest" and "bandage" but no database. The content
// loaded by this fixture is what lets those ids be found, so it has to exist before a model is
// initialised.
class LocationObjectsTest : public ::testing::Test {
protected:
    LocationObjectsTest() : content(Goods) {}

    // Lists the filled cells as "id:amount", part by part and cell by cell. Empty cells are left
    // out, and the order is kept, so expectations also fix which stack was placed first.
    static std::vector<std::string> StackIds(const IInventories& inventories) {
        Strings ids;
        for (const auto& part : inventories.InventoryParts())
            for (const auto& cell : part->Cells())
                if (!cell->IsEmpty()) ids.push_back(cell->Stack()->Id() + ":" + std::to_string(cell->Stack()->GetAmount()));
        return ids;
    }

    testing::LocationContent content;
};

TEST_F(LocationObjectsTest, ALootContainerIsFilledIntoOneFreshPartOfItsLayoutByItsCreationReward) {
    LootObjectModel chest("crate", Node(R"({"inventory": "chest",
        "creation_reward": {"type": "entity_single_inventory_stack", "stack": "bandage"}})"), RawNode::Make());
    // Building and filling are separate steps: the constructor only reads the init node, and the
    // goods appear when Init is called.
    EXPECT_TRUE(chest.Inventories()->InventoryParts().empty()) << "built from an empty init node it holds nothing";
    int changes = 0;
    auto connection = chest.Changed().Subscribe([&](LootObjectModel&) { ++changes; });
    chest.Init();
    ASSERT_EQ(chest.Inventories()->InventoryParts().size(), 1u);
    EXPECT_EQ(chest.Inventories()->InventoryParts()[0]->Cells().size(), 3u);
    // The reward names no amount and adds a single bandage; the other two of the three cells stay
    // empty and are not listed.
    EXPECT_EQ(StackIds(*chest.Inventories()), (Strings{"bandage:1"}));
    EXPECT_EQ(chest.Get<IInventories>("inventories"), chest.Inventories()) << "the property follows the new goods";
    // Filling may report more than one change, so only the fact that it reports is checked. The
    // unlock further down must add exactly one.
    EXPECT_GT(changes, 0) << "a change of the new goods is the container's change";
    const auto before = changes;
    // There is no character to pass, and with no requirement in the record none is needed.
    chest.UnlockModel()->Unlock(nullptr);
    EXPECT_TRUE(chest.UnlockModel()->State()) << "no \"unlock_requirement\": anyone may open it";
    EXPECT_EQ(chest.UnlockModel()->Description()->UnlockDuration(), 0.0f);
    EXPECT_EQ(changes, before + 1);
    connection.Disconnect();
}

TEST_F(LocationObjectsTest, LootRecordFaultsAreRefused) {
    // A missing creation reward is found at once, in the constructor.
    EXPECT_THROW(LootObjectModel("crate", Node(R"({"inventory": "chest"})"), RawNode::Make()), engine::KeyNotFoundError);
    // An unknown inventory id is not noticed on construction. The model is therefore built outside
    // the expectation, and the error belongs to Init, which looks the layout up.
    LootObjectModel lost("lost", Node(R"({"inventory": "nowhere", "creation_reward": {"type": "empty"}})"), RawNode::Make());
    EXPECT_THROW(lost.Init(), engine::KeyNotFoundError);
}

// All three kinds set the height to zero when a position is assigned: (1, 5, 2) becomes (1, 0, 2).
// The crate's record names no inventory, which does no harm here because Init is not called.
TEST_F(LocationObjectsTest, EveryObjectStaysOnTheGround) {
    LootObjectModel chest("crate", Node(R"({"creation_reward": {"type": "empty"}})"), RawNode::Make());
    BushObjectModel bush("fern", Node(R"({"radius": 2, "speed_reduce": 0.5})"));
    ResourceObjectModel tree("oak", Node(R"({"health": 3, "character_gathering_reward": {"type": "empty"},
        "gathering_reward": {"type": "empty"}, "inventory_requirement": {"type": "true"}})"), RawNode::Make());
    chest.SetPosition({1, 5, 2});
    bush.SetPosition({3, 5, 4});
    tree.SetPosition({5, 5, 6});
    EXPECT_EQ(chest.Position(), engine::Vector3(1, 0, 2));
    EXPECT_EQ(bush.Position(), engine::Vector3(3, 0, 4));
    EXPECT_EQ(tree.Position(), engine::Vector3(5, 0, 6));
    EXPECT_EQ(bush.Radius(), 2.0f);
    EXPECT_EQ(bush.SpeedReduce(), 0.5f);
}

TEST_F(LocationObjectsTest, AResourceObjectReportsEverySetOfItsAmountUnbounded) {
    const auto record = Node(R"({"health": 3, "radius": 1.5, "character_gathering_reward": {"type": "empty"},
        "gathering_reward": {"type": "empty"}, "inventory_requirement": {"type": "false"}})");
    ResourceObjectModel tree("oak", record, RawNode::Make());
    EXPECT_EQ(tree.Amount(), 3) << "a fresh object is whole";
    // A saved amount takes precedence over the record's health: 1 is kept although a whole oak has
    // 3.
    EXPECT_EQ(ResourceObjectModel("oak", record, Node(R"({"amount": 1})")).Amount(), 1);
    Strings events;
    auto amount = tree.OnAmountChanged().Subscribe(
        [&](std::int32_t old, std::int32_t now) { events.push_back(std::to_string(old) + ">" + std::to_string(now)); });
    auto changed = tree.Changed().Subscribe([&](ResourceObjectModel&) { events.push_back("changed"); });
    tree.SetAmount(3);
    tree.SetAmount(-1);
    // Setting the amount to its current value still notifies, and -1 is stored without clamping.
    // For each set, the amount event comes before the general change event, so listeners to the
    // latter already had the old and new values reported.
    EXPECT_EQ(events, (Strings{"3>3", "changed", "3>-1", "changed"}));
    EXPECT_EQ(tree.Amount(), -1);
    EXPECT_EQ(tree.Radius(), 1.5f);
    EXPECT_FALSE(tree.InventoryRequirement()->Check(nullptr, nullptr));
    // An absent rule node is empty, and the empty type is nobody's.
    EXPECT_THROW(ResourceObjectModel("oak", Node(R"({"gathering_reward": {"type": "empty"},
        "inventory_requirement": {"type": "true"}})"), RawNode::Make()), engine::KeyNotFoundError);
    // Here the inventory requirement is left out, where the record above left out the character's
    // gathering reward.
    EXPECT_THROW(ResourceObjectModel("oak", Node(R"({"character_gathering_reward": {"type": "empty"},
        "gathering_reward": {"type": "empty"}})"), RawNode::Make()), engine::KeyNotFoundError);
}

TEST_F(LocationObjectsTest, CollectionsBuildSavedItemsFromTheirRecordsAndFollowTheirChanges) {
    const auto clock = std::make_shared<testing::ManualClock>();
    const auto loot = Node(R"({"crate": {"inventory": "chest", "creation_reward": {"type": "entity_single_inventory_stack",
        "stack": "bandage"}}})");
    // A saved container keeps its goods and is not filled again.
    LootObjects chests(clock, loot, Node(R"({"index": 4, "items": {"2": {"description_id": "crate", "item":
        {"unlocked": true, "inventories": {"0": {"id": "chest", "inventory": {}}}}}}})"));
    ASSERT_EQ(chests.Count(), 1u);
    // Items keep the id they were saved under; a lone item doesn't become "0".
    const auto saved = chests.GetItem("2");
    EXPECT_TRUE(saved->UnlockModel()->State());
    ASSERT_EQ(saved->Inventories()->InventoryParts().size(), 1u);
    // The saved inventory has no stacks, and it stays that way: the record's bandage reward is not
    // applied when a container is restored.
    EXPECT_TRUE(StackIds(*saved->Inventories()).empty());
    int changes = 0;
    auto connection = chests.Changed().Subscribe([&](auto&) { ++changes; });
    saved->Init();
    EXPECT_GT(changes, 0) << "an item's change is the collection's";
    // The new id comes from the saved "index", not from the number of items: with one item stored
    // under "2" and an index of 4, the next id is "4".
    EXPECT_EQ(chests.AddItem(std::make_shared<LootObjectModel>("crate", GetNode(loot, "crate"), RawNode::Make())), "4");

    BushObjects bushes(clock, Node(R"({"fern": {"radius": 2}})"),
                       Node(R"({"items": {"0": {"description_id": "fern", "item": {"radius": 9}}}})"));
    EXPECT_EQ(bushes.GetItem("0")->Radius(), 2.0f) << "a bush reads its record, never the saved item";

    // A saved item whose description id has no record can't be rebuilt, and the whole collection
    // refuses to load instead of dropping the item.
    EXPECT_THROW(ResourceObjects(clock, Node("{}"), Node(R"({"items": {"0": {"description_id": "oak", "item": {}}}})")),
                 engine::KeyNotFoundError);
    connection.Disconnect();
}

TEST_F(LocationObjectsTest, ViewRecordsReadTheirKeysAndNeedTheirRanges) {
    // The key in the table becomes the record's id, which is why "crate" is not repeated inside
    // the record.
    const auto loot = BuildDictionaryDescription<LootObjectView>(Node(R"({"crate": {"title_name": "Crate",
        "prefabs": ["Loot/Crate"], "unlock_sounds": ["creak"], "rotation_random": [0, 90], "translate_random": 0.5,
        "loot_progress_bar_offset": [0, 2, 0]}})"));
    const auto& crate = *loot.At("crate");
    EXPECT_EQ(crate.Id(), "crate");
    EXPECT_EQ(crate.Name(), "Crate");
    EXPECT_EQ(crate.Prefabs(), (Strings{"Loot/Crate"}));
    EXPECT_TRUE(crate.LootSounds().empty());
    EXPECT_EQ(crate.UnlockSounds(), (Strings{"creak"}));
    EXPECT_EQ(crate.RotationRandom(), engine::Vector2(0, 90));
    EXPECT_EQ(crate.TranslateRandom(), 0.5f);
    // An absent number reads as 0 and an absent list as empty, so a missing scale does not default
    // to 1.
    EXPECT_EQ(crate.LootProgressBarScale(), 0.0f);
    EXPECT_EQ(crate.LootProgressBarOffset(), engine::Vector3(0, 2, 0));

    const auto bush = BushObjectView("fern", Node(R"({"scale": [1, 2], "rotation": [0, 360], "translate": [0, 1]})"));
    EXPECT_EQ(bush.Scale(), engine::Vector2(1, 2));
    EXPECT_FALSE(bush.SetZoneA());
    const auto tree = ResourceObjectView("oak", Node(R"({"scale": [1, 2], "rotation": [0, 360], "translate": [0, 1],
        "set_zone_a": true, "disolve_sound": "fall", "tool": "axe", "use_icon": "chop"})"));
    EXPECT_TRUE(tree.SetZoneA());
    EXPECT_EQ(tree.DisolveSound(), "fall");

    // A pair needs two numbers; one is not stretched to fill both.
    EXPECT_THROW(BushObjectView("fern", Node(R"({"scale": [1], "rotation": [0, 360], "translate": [0, 1]})")),
                 engine::ArgumentOutOfRangeError);
    // The offset is a vector of three, so the two numbers that would do for a pair are too few
    // here.
    EXPECT_THROW(LootObjectView("crate", Node(R"({"rotation_random": [0, 90], "loot_progress_bar_offset": [0, 2]})")),
                 engine::ArgumentOutOfRangeError);
    // Leaving "translate" out altogether fails in the same way as giving a list that is too short.
    EXPECT_THROW(ResourceObjectView("oak", Node(R"({"scale": [1, 2], "rotation": [0, 360]})")),
                 engine::ArgumentOutOfRangeError);
    // An entry that is not an object is refused too; only the common error base is checked, not a
    // particular kind.
    EXPECT_THROW(BuildDictionaryDescription<BushObjectView>(Node(R"({"fern": 3})")), engine::Error);
}

// Adds what is needed to run an initializer on a real piece of furniture. Piece builds the
// furniture, Placement reads the location's entry for it, and Fill joins the two under scripted
// draws and returns the resulting stacks.
class FurnitureInitializerTest : public LocationObjectsTest {
protected:
    // The furniture's record decides, through its type, which building class the factory makes.
    // Each call builds and initialises a new piece from an empty node, so nothing carries over
    // from one fill to the next.
    std::shared_ptr<IFurnitureBuilding> Piece(const std::string& id) {
        auto piece = FactoryManager::Factory().Build<IFurnitureBuilding>(
            content.Database().BuilderFurnitures().At(id)->Type(), id, content.Database().BuilderFurnitures().At(id),
            content.clock, RawNode::Make());
        piece->Init();
        return piece;
    }
    // The "type" inside the JSON selects the description class, and the initializer later casts to
    // the class it expects, so the type given here must match the initializer's.
    static std::shared_ptr<const IBuildingFurnitureLocationDescription> Placement(std::string_view json) {
        return BuildTyped<IBuildingFurnitureLocationDescription>(Node(json));
    }
    // Draws are used in the order given, one for each stack entry. The piece must be a "crate",
    // since the result is read by casting it to a container.
    Strings Fill(const std::shared_ptr<const IBuildingFurnitureLocationDescription>& placement, std::vector<float> draws) {
        // The script has to be in place before the initializer runs and lasts until the function
        // returns, by which time the stacks have been collected.
        engine::ScopedRandomScript script;
        for (const auto draw : draws) script.Script().PushValue(draw);
        const auto piece = Piece("crate");
        FactoryManager::Factory().Build<IFurnitureInitializer>("container", &location, piece, placement)->Init();
        return StackIds(*std::dynamic_pointer_cast<ContainerFurnitureBuilding>(piece)->Inventories());
    }

    // Initializers receive this by address, so it is a member and outlives each one a test builds.
    Entity location{"arena"};
};

// An entry is skipped when its draw is greater than its probability, so equality keeps it: a draw
// of 0 keeps even a probability of 0. In the second case 0.3 against 1 keeps the bandages, while
// 0.01 against 0 and 0.51 against 0.5 skip the rest. In the third, the ammo is skipped on 1.0 yet
// still uses up its draw, so the splint gets 0.2 and stays.
TEST_F(FurnitureInitializerTest, EachStackEntryDrawsOnceAndOnlyADrawAboveItsProbabilitySkipsIt) {
    const auto placement = Placement(R"({"type": "container", "id": "crate", "position": [0, 0], "stacks": [
        {"stack_id": "bandage", "probability": 1, "stack": {"amount": {"type": "single", "amount": 2}}},
        {"stack_id": "ammo", "probability": 0, "stack": {"amount": {"type": "single", "amount": 30}}},
        {"stack_id": "splint", "probability": 0.5, "stack": {"amount": {"type": "single", "amount": 5}}}]})");
    struct Case {
        std::vector<float> draws;
        Strings stacks;
    };
    for (const auto& c : {Case{{1.0f, 0.0f, 0.5f}, {"bandage:2", "ammo:30", "splint:5"}},
                          Case{{0.3f, 0.01f, 0.51f}, {"bandage:2"}}, Case{{0.0f, 1.0f, 0.2f}, {"bandage:2", "splint:5"}}})
        EXPECT_EQ(Fill(placement, c.draws), c.stacks) << c.draws[0] << "," << c.draws[1] << "," << c.draws[2];
}

TEST_F(FurnitureInitializerTest, AnEntryWithoutProbabilityIsKeptAndTheCreationRewardFollowsTheStacks) {
    // A draw of 1.0 would skip an entry with any probability below 1, so keeping the ammo shows
    // that an absent probability counts as certain. The bandage comes second because the reward is
    // given after the stacks.
    EXPECT_EQ(Fill(Placement(R"({"type": "container", "id": "crate", "position": [0, 0],
        "stacks": [{"stack_id": "ammo", "stack": {"amount": {"type": "single", "amount": 7}}}],
        "creation_reward": {"type": "entity_single_inventory_stack", "stack": "bandage"}})"), {1.0f}),
              (Strings{"ammo:7", "bandage:1"}));
    // No draws are scripted, as there are no entries to use them.
    EXPECT_TRUE(Fill(Placement(R"({"type": "container", "id": "crate", "position": [0, 0]})"), {}).empty())
        << "no entries and no creation reward leave the container empty";
}

TEST_F(FurnitureInitializerTest, FaultsOfAnEntryOrOfTheKindsAreRefused) {
    // The draw of 0 makes sure the entry is kept, so its unknown stack id is really looked up.
    EXPECT_THROW(Fill(Placement(R"({"type": "container", "id": "crate", "position": [0, 0],
        "stacks": [{"stack_id": "gold", "stack": {}}]})"), {0.0f}), engine::KeyNotFoundError);
    // Here the stack id is known, but the entry lacks the "stack" node that describes the amount.
    EXPECT_THROW(Fill(Placement(R"({"type": "container", "id": "crate", "position": [0, 0],
        "stacks": [{"stack_id": "ammo"}]})"), {0.0f}), engine::KeyNotFoundError);
    const auto decoration = Placement(R"({"type": "decoration", "id": "vase", "position": [0, 0]})");
    // The placement is for a decoration, which the container initializer can't accept. The cast
    // fails while the initializer is being built, so Init is not needed to reveal the mismatch.
    EXPECT_THROW(FactoryManager::Factory().Build<IFurnitureInitializer>("container", &location, Piece("crate"), decoration),
                 engine::InvalidCastError);
    // The opposite mismatch: the placement fits this time, but the piece is a container.
    EXPECT_THROW(FactoryManager::Factory().Build<IFurnitureInitializer>("decoration", &location, Piece("crate"), decoration),
                 engine::InvalidCastError);
    // With piece and placement both of the decoration kind, building and running the initializer
    // succeeds, so the two refusals above come from the mismatch alone.
    EXPECT_NO_THROW(FactoryManager::Factory().Build<IFurnitureInitializer>("decoration", &location, Piece("vase"), decoration)->Init());
}

TEST(LocationObjectViewsTest, TheViewTablesFollowTheInventoryViewsAndNameTheirFaults) {
    const auto keys = References::TableKeys();
    // Gives a key's position in the table list; a key that is not there gives the list's length.
    const auto at = [&](const char* key) { return std::find(keys.begin(), keys.end(), key) - keys.begin(); };
    // These checks want the tables directly next to each other, so a new table inserted anywhere
    // between the inventory views and the weapon views breaks them.
    EXPECT_EQ(at("loot_object_views"), at("inventories_view") + 1);
    EXPECT_EQ(at("resource_object_views"), at("loot_object_views") + 1);
    EXPECT_EQ(at("bush_object_views"), at("resource_object_views") + 1);
    EXPECT_EQ(at("weapon_views"), at("bush_object_views") + 1);

    testing::LocationContent content(R"("bush_object_views": {"fern": {"scale": [1, 2], "rotation": [0, 9], "translate": [0, 1]}},
        "resource_object_views": {"oak": {"scale": [1, 2], "rotation": [0, 9], "translate": [0, 1], "tool": "axe"}})");
    EXPECT_EQ(content.Database().BushObjectViews().At("fern")->Rotation(), engine::Vector2(0, 9));
    EXPECT_EQ(content.Database().ResourceObjectViews().At("oak")->Tool(), "axe");
    // The section was not given, and its table is empty rather than an error.
    EXPECT_TRUE(content.Database().LootObjectViews().Empty());
    testing::NoRequests requests;
    References references(requests, nullptr);
    try {
        // Every other table is filled in as empty, so the one-number range is the sole fault in
        // the document, and the error must name its table, its entry and its key.
        references.LoadFromText(testing::DocumentWith(R"("loot_object_views": {"crate": {"rotation_random": [0]}})"));
        // Reached only if loading did not throw. An error of another type is not caught below and
        // fails the test as well.
        ADD_FAILURE() << "a short pair was accepted";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.Table(), "loot_object_views");
        EXPECT_EQ(e.EntryId(), "crate");
        EXPECT_NE(std::string(e.what()).find("rotation_random"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace game
