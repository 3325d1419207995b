/*
 * Builds LocationModel from small documents and checks its two stages. Construction settles the
 * seed, the noise and whatever the init node restores; Init then places the structures and
 * generates objects and characters. LocationContent loads the document and hands out models, and
 * the random source is replaced by a recording or scripted one where draws matter. The later tests
 * cover the running model: change notifications, parties, triggers, raid targets and events.
 */
#include "game/location/location_model.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "engine/base/random.h"
#include "engine/base/source_tree.h"
#include "engine/io/files.h"
#include "engine/json/json.h"
#include "tests/game/location/location_model_support.h"
#include "tests/game/location/location_test_support.h"

namespace game {
namespace {

using game::testing::CountingRandom;
using game::testing::LocationContent;
using game::testing::LocationJson;
using game::testing::ScopedCountingRandom;
using Draw = CountingRandom::Draw;
using Strings = std::vector<std::string>;

// Lets a test write the init node, the saved state handed to the constructor, as inline JSON.
RawNodePtr Node(std::string_view json) { return engine::Json::ParseNode(json); }

// The raw object records and the layout a loot container fills.
constexpr const char* ObjectRecords = R"(
  "inventories": {"chest": {"cells": {"0": {"type": "simple"}}}},
  "inventory_stacks": {"ammo": {"type": "limited", "max_amount": 50}},
  "loot_objects": {"crate": {"inventory": "chest", "creation_reward": {"type": "empty"}}},
  "bush_objects": {"fern": {"radius": 2}},
  "resource_objects": {"oak": {"health": 4, "character_gathering_reward": {"type": "empty"},
                               "gathering_reward": {"type": "empty"}, "inventory_requirement": {"type": "true"}}})";

// Returns members without the outer braces, which LocationContent adds. The object records are
// always included, so any test may name "crate", "fern" or "oak". The last comma is written only
// when more text follows, because a trailing one would not be valid JSON.
std::string Sections(std::string_view locationKeys, std::string_view more = "") {
    std::string text = R"("locations":{"arena":)" + LocationJson(locationKeys) + "}," + ObjectRecords;
    if (!more.empty()) text += "," + std::string(more);
    return text;
}

// Whether a draw happens depends on the description alone. With no seed key and an init seed of 77
// the model still draws once and then uses 77, so the draws that follow stay in step whether or
// not a seed was saved. A seed in the description means no draw, and the init node may still
// replace it.
TEST(LocationModelTest, ARandomLocationDrawsItsSeedOnceEvenWhenTheInitNodeNamesIt) {
    struct Case {
        const char* locationKeys;
        const char* init;
        std::int32_t seed;
        bool draws;
    };
    for (const auto& c : {Case{"", "{}", 0, true}, Case{"", R"({"seed": 77})", 77, true},
                          Case{R"("seed": 5)", "{}", 5, false}, Case{R"("seed": 5)", R"({"seed": 9})", 9, false}}) {
        LocationContent content(Sections(c.locationKeys));
        // Installed after the content has been loaded, so only draws made while building the model
        // are recorded.
        ScopedCountingRandom counting;
        const auto model = content.Model("arena", Node(c.init));
        EXPECT_EQ(model->Seed(), c.seed) << c.locationKeys << " " << c.init;
        // The draw is an integer from 0 up to the 32-bit maximum. The bound is held as a float,
        // which rounds 2147483647 to 2147483648.
        const auto expected = c.draws ? std::vector<Draw>{{'i', 0, 2147483647.0f}} : std::vector<Draw>{};
        EXPECT_EQ(counting.random->draws, expected) << c.locationKeys << " " << c.init;
    }
}

// Each noise amount a float range starting at its position in the order (1 to 12).
std::string DrawnNoise() {
    std::string keys;
    int position = 1;
    for (const char* layer : {"a", "b", "c"})
        for (const std::string& key : {"noise_shift_" + std::string(layer) + "_x", "noise_shift_" + std::string(layer) + "_y",
                                      "noise_shift_" + std::string(layer) + "_z", "noise_scale_" + std::string(layer)}) {
            // The upper bound is the position with ".5" appended as text: position 3 gives min 3
            // and max 3.5. Since each range is different, a recorded draw tells which amount it
            // belongs to: layer a takes 1 to 4, b takes 5 to 8 and c takes 9 to 12.
            keys += (position > 1 ? "," : "") + ("\"" + key + "\":{\"type\":\"float_range\",\"min\":") +
                    std::to_string(position) + ",\"max\":" + std::to_string(position) + ".5}";
            ++position;
        }
    return keys;
}

// Values in the init node replace the results but do not skip the draws. If an overridden amount
// were not generated, every later draw would shift and the same seed would give a different
// location.
TEST(LocationModelTest, AllTwelveNoiseAmountsAreGeneratedInOrderWhateverTheInitNodeOverrides) {
    // The fixed seed keeps the seed draw out of the record, which leaves exactly the twelve noise
    // draws.
    LocationContent content(Sections(R"("seed": 1,)" + DrawnNoise()));
    std::vector<Draw> inOrder;
    for (int position = 1; position <= 12; ++position)
        inOrder.push_back({'f', static_cast<float>(position), static_cast<float>(position) + 0.5f});
    {
        // The inner block ends this recording before the second one is installed, so each list
        // starts empty.
        ScopedCountingRandom counting;
        const auto model = content.Model("arena", Node(R"({"noise_shift_a": [-1, -2, -3], "noise_scale_a": 0.25,
            "noise_shift_b": [-4, -5, -6], "noise_scale_b": 0.5, "noise_shift_c": [-7, -8, -9], "noise_scale_c": 0.75})"));
        EXPECT_EQ(counting.random->draws, inOrder);
        EXPECT_EQ(model->NoiseShiftA(), engine::Vector3(-1, -2, -3));
        EXPECT_EQ(model->NoiseScaleA(), 0.25f);
        EXPECT_EQ(model->NoiseShiftB(), engine::Vector3(-4, -5, -6));
        EXPECT_EQ(model->NoiseScaleB(), 0.5f);
        EXPECT_EQ(model->NoiseShiftC(), engine::Vector3(-7, -8, -9));
        EXPECT_EQ(model->NoiseScaleC(), 0.75f);
    }
    ScopedCountingRandom counting;
    const auto model = content.Model("arena", Node(R"({"noise_shift_a": [1, 2], "noise_shift_b": [1, 2, 3, 4]})"));
    EXPECT_EQ(counting.random->draws, inOrder);
    EXPECT_EQ(model->NoiseShiftA(), engine::Vector3(1.5f, 2.5f, 3.5f)) << "a list of two keeps the generated shift";
    EXPECT_EQ(model->NoiseShiftB(), engine::Vector3(1, 2, 3)) << "a longer list gives its first three";
    // The init node says nothing about this scale, so the generated value stays. The recording
    // source answers a float range with its upper bound, here 4.5 for position 4.
    EXPECT_EQ(model->NoiseScaleA(), 4.5f);
    EXPECT_EQ(model->NoiseShiftC(), engine::Vector3(9.5f, 10.5f, 11.5f));
}

// Amounts are rounded up, so 0.5 gives one object and 2.5 gives three, while zero and negative
// amounts give none. The kinds are generated one after another: resources, bushes, loot and then
// characters.
TEST(LocationModelTest, GeneratedCountsRoundUpAndTheKindsComeInTheirOrder) {
    struct Case {
        const char* amount;
        std::size_t count;
    };
    for (const auto& c : {Case{"0.5", 1}, Case{"1", 1}, Case{"2.5", 3}, Case{"0", 0}, Case{"-1", 0}}) {
        const std::string amount = std::string(R"({"type": "single", "amount": )") + c.amount + "}";
        LocationContent content(Sections(R"("resource_objects": {"oak": )" + amount + R"(}, "bush_objects": {"fern": )" +
                                         amount + R"(}, "loot_objects": {"crate": )" + amount +
                                         R"(}, "avatars": {"bot": [{"type": "common", "amount": )" + amount + "}]}"));
        const auto model = content.Model("arena");
        // The handlers have to be connected before Init, because that is where the objects are
        // added.
        Strings order;
        engine::Connections connections;
        connections += model->ResourceObjects()->Added().Subscribe([&](auto&, auto&) { order.push_back("oak"); });
        connections += model->BushObjects()->Added().Subscribe([&](auto&, auto&) { order.push_back("fern"); });
        connections += model->LootObjects()->Added().Subscribe([&](auto&, const auto& crate) {
            // The crate is inspected at the moment it is announced, which shows that its inventory
            // is in place before listeners hear of it and not filled in afterwards.
            order.push_back(crate->Inventories()->InventoryParts().size() == 1 ? "filled crate" : "empty crate");
        });
        connections += model->Characters()->Added().Subscribe([&](auto&, auto&) { order.push_back("bot"); });
        model->Init(nullptr);
        EXPECT_EQ(model->ResourceObjects()->Count(), c.count) << c.amount;
        EXPECT_EQ(model->BushObjects()->Count(), c.count) << c.amount;
        EXPECT_EQ(model->LootObjects()->Count(), c.count) << c.amount;
        EXPECT_EQ(model->Characters()->Count(), c.count) << c.amount;
        Strings expected;
        // Each kind is repeated as often as its count before the next begins: for 2.5 the list is
        // three oaks, three ferns, three filled crates and three bots. A count of zero inserts
        // nothing.
        for (const char* kind : {"oak", "fern", "filled crate", "bot"}) expected.insert(expected.end(), c.count, kind);
        EXPECT_EQ(order, expected) << c.amount;
        connections.DisconnectAll();
    }
}

// Bushes are the exception: adding one raises nothing, so a listener on Changed never learns of
// it. Adding loot or a resource raises the event exactly once.
TEST(LocationModelTest, EveryCollectionButTheBushesChangesTheLocation) {
    LocationContent content(Sections(""));
    const auto model = content.Model("arena");
    int changes = 0;
    auto connection = model->Changed().Subscribe([&](LocationModel&) { ++changes; });
    const auto records = content.Database().GetNode("bush_objects");
    model->BushObjects()->AddItem(std::make_shared<BushObjectModel>("fern", GetNode(records, "fern")));
    EXPECT_EQ(changes, 0);
    model->LootObjects()->AddItem(std::make_shared<LootObjectModel>(
        "crate", GetNode(content.Database().GetNode("loot_objects"), "crate"), RawNode::Make()));
    EXPECT_EQ(changes, 1);
    model->ResourceObjects()->AddItem(std::make_shared<ResourceObjectModel>(
        "oak", GetNode(content.Database().GetNode("resource_objects"), "oak"), RawNode::Make()));
    EXPECT_EQ(changes, 2);
    const auto bot = model->Characters()->CreateCharacter("bot", {0, 0, 0}, nullptr, 0, "", 0);
    // Only a lower bound is checked, since creating a character also sets it up and may raise more
    // than one change.
    EXPECT_GE(changes, 3);
    // The count is taken again here so that the health change is measured by itself, whatever the
    // creation raised.
    const auto before = changes;
    (*bot->Stats())["health"].SetAmount(5);
    EXPECT_GT(changes, before) << "a character's change is the location's";
    connection.Disconnect();
}

// The constructor takes version and time from the init node, and Init replaces both: the version
// with the description's 3 and the time with the clock's current value.
TEST(LocationModelTest, InitPlacesUniqueCharactersAndTakesTheVersionAndTheTime) {
    LocationContent content(Sections(R"("version": 3, "unique_avatars": {"scout": [
        {"position": [1, 2, 3], "rotation": [0, 90, 0]}, {"position": [4, 5, 6], "rotation": [10, 0, 0]}]})"));
    const auto model = content.Model("arena", Node(R"({"version": 1, "last_update": 7.5})"));
    EXPECT_EQ(model->Version(), 1);
    EXPECT_EQ(model->LastUpdate(), 7.5);
    // The model shares this clock, so a time set after construction is what Init reads.
    content.clock->now = 1234.5;
    model->Init(nullptr);
    EXPECT_EQ(model->Version(), 3);
    EXPECT_EQ(model->LastUpdate(), 1234.5);
    const auto characters = model->Characters()->Values();
    ASSERT_EQ(characters.size(), 2u);
    EXPECT_EQ(characters[0]->AvatarId(), "scout");
    // The content asks for height 2 and the character ends up at 0; x and z are kept.
    EXPECT_EQ(characters[0]->Position(), engine::Vector3(1, 0, 3)) << "the kind keeps to the ground";
    EXPECT_EQ(characters[0]->Rotation(), engine::Vector3(0, 90, 0));
    // A unique character's place is fixed by the content, so it counts as positioned as soon as
    // Init is done.
    EXPECT_TRUE(characters[0]->InitedPosition());
    EXPECT_EQ(characters[1]->Rotation(), engine::Vector3(10, 0, 0));
}

// The least the builder needs: one grade shared by floor and wall, and a chest whose inventory is
// the "chest" layout from ObjectRecords. These tables therefore work only together with that text.
constexpr const char* BuilderTables = R"(
  "builder_grades": {"g": {"health": 10, "price": {"type": "free"}, "repair_price": {"type": "free"}}},
  "builder_foundaments": {"floor": {"grades": ["g"]}},
  "builder_walls": {"wall": {"grades": ["g"]}},
  "builder_furnitures": {"chest": {"type": "container", "inventory": "chest", "foundament_checker": {}, "size_x": 1,
      "size_z": 1, "build_price": {"type": "free"}, "remove_requirement": {"type": "true"}, "remove_reward": {"type": "empty"}}})";

// Each wall is registered under its position in the description's list, the same numbering that
// the keys of the entrances use.
TEST(LocationModelTest, PrebuiltStructuresArePlacedWithTheirWallIndicesAndFilledContainers) {
    LocationContent content(Sections(R"("chunk_grid_size": 4, "buildings": {
        "foundaments": [{"id": "floor", "position": [1, 1]}],
        "walls": [{"id": "wall", "position": [3, 2]}, {"id": "wall", "position": [2, 3]}, {"id": "wall", "position": [3, 4]}],
        "furnitures": [{"type": "container", "id": "chest", "position": [1, 1],
                        "stacks": [{"stack_id": "ammo", "stack": {"amount": {"type": "single", "amount": 12}}}]}]})",
                                     BuilderTables));
    const auto model = content.Model("arena");
    // The builder can be reached by name as well as by its getter, and both must give the same
    // object.
    EXPECT_EQ(model->Get<BuilderModel>("builder"), model->BuilderModel());
    // Installed after the model is built. This location has no seed, so its constructor draws one
    // and would otherwise take the scripted value meant for Init.
    engine::ScopedRandomScript script;
    script.Script().PushValue(0.5f);
    model->Init(nullptr);
    auto& builder = *model->BuilderModel();
    EXPECT_NE(builder.GetFoundamentModel(1, 1), nullptr);
    // Same order as in the document, so the loop index is the expected wall index. The three
    // points are sides of cell (1,1), where the floor and the chest stand.
    const std::vector<std::pair<int, int>> walls{{3, 2}, {2, 3}, {3, 4}};
    for (std::size_t i = 0; i < walls.size(); ++i)
        EXPECT_EQ(builder.WallLocationRelation().at(builder.GetWallModel(walls[i].first, walls[i].second)),
                  static_cast<std::int32_t>(i));
    const auto chest = std::dynamic_pointer_cast<ContainerFurnitureBuilding>(builder.GetFurnitureModel(1, 1));
    ASSERT_NE(chest, nullptr);
    // The amount of 12 fits the stack limit of 50, so it arrives uncut.
    EXPECT_EQ(chest->Inventories()->StackAmount("ammo"), 12);
}

// Restoring drops characters whose health is zero or less, unless their kind is in
// "always_show_corpse". So the bot with 0 goes, the scout with -3 stays and the bot with 5 stays.
TEST(LocationModelTest, CharactersFromTheInitNodeRebuildPartiesAndLoseTheirDeadButTheAlwaysShownKinds) {
    LocationContent content(Sections(R"("always_show_corpse": ["scout"])"));
    const auto model = content.Model("arena", Node(R"({"characters": {"index": 3, "items": {
        "0": {"description_id": "bot", "item": {"avatar_id": "bot", "stats": {"health": {"amount": 0}}}},
        "1": {"description_id": "scout", "item": {"avatar_id": "scout", "stats": {"health": {"amount": -3}}}},
        "2": {"description_id": "bot", "item": {"avatar_id": "bot", "parties": ["red", "red"],
                                                  "stats": {"health": {"amount": 5}}}}}}})"));
    Strings kept;
    for (const auto& [key, character] : model->Characters()->Entries()) kept.push_back(key + " " + character->AvatarId());
    // The survivors keep their saved keys; nothing is renumbered to close the gap left by "0".
    EXPECT_EQ(kept, (Strings{"1 scout", "2 bot"}));
    const auto bot = model->Characters()->GetItem("2");
    // The saved list names "red" twice and the party then holds the bot twice. Membership is a
    // list without a check for duplicates.
    EXPECT_EQ(model->GetParty("red"), (LocationModel::Party{bot, bot}));
    EXPECT_EQ(bot->Parties(), (Strings{"red", "red"})) << "rebuilding a party records nothing on the character";
    model->AddToParty("blue", bot);
    model->AddToParty("blue", bot);
    EXPECT_EQ(model->GetParty("blue"), (LocationModel::Party{bot, bot}));
    // Unlike restoring, AddToParty writes to both sides, the party and the character, and does so
    // on each call.
    EXPECT_EQ(bot->Parties(), (Strings{"red", "red", "blue", "blue"}));
    // Asking for an unknown party throws; it neither returns an empty one nor creates it.
    EXPECT_THROW(model->GetParty("green"), engine::KeyNotFoundError);
}

// An unknown trigger simply reads as false, whereas an unknown point of interest throws, so only
// triggers may be queried without knowing that they exist.
TEST(LocationModelTest, TriggersAndPointsOfInterestComeFromTheInitNode) {
    LocationContent content(Sections(""));
    const auto model = content.Model("arena", Node(R"({"triggers": {"gate": true, "door": false},
        "points_of_interest": {"camp": [1, 2, 3, 4]}})"));
    EXPECT_TRUE(model->CheckTrigger("gate"));
    EXPECT_FALSE(model->CheckTrigger("door"));
    EXPECT_FALSE(model->CheckTrigger("never"));
    Strings raised;
    auto connection = model->TriggerChanged().Subscribe([&](const std::string& trigger, bool value) {
        // The handler asks the model during the notification, which proves that SetTrigger stores
        // the value before it raises the event. CallTriggerChange raises the event and stores
        // nothing, so "bell" is still false afterwards.
        raised.push_back(trigger + (value ? " on" : " off") + (model->CheckTrigger(trigger) ? " stored" : ""));
    });
    model->SetTrigger("door", true);
    model->CallTriggerChange("bell", true);
    EXPECT_EQ(raised, (Strings{"door on stored", "bell on"}));
    EXPECT_FALSE(model->CheckTrigger("bell"));
    EXPECT_EQ(model->GetPointOfInterest("camp"), engine::Vector3(1, 2, 3));
    // The fourth number of the saved list is dropped on reading, so the raw form holds three as
    // well.
    EXPECT_EQ(model->RawPointsOfInterest().At("camp"), (std::vector<float>{1, 2, 3}));
    EXPECT_THROW(model->GetPointOfInterest("well"), engine::KeyNotFoundError);
    connection.Disconnect();
}

TEST(LocationModelTest, FaultsOfTheInitNodeOrTheContentAreRefused) {
    LocationContent content(Sections(R"("loot_objects": {"ghost": {"type": "single", "amount": 1}})"));
    EXPECT_THROW(content.Model("nowhere"), engine::KeyNotFoundError);
    // The number 1 is not accepted as true; a trigger has to be a JSON boolean.
    EXPECT_THROW(content.Model("arena", Node(R"({"triggers": {"gate": 1}})")), engine::InvalidCastError);
    // A point with two numbers is an error, unlike a noise shift of two numbers, which is ignored
    // in favour of the generated one.
    EXPECT_THROW(content.Model("arena", Node(R"({"points_of_interest": {"camp": [1, 2]}})")),
                 engine::ArgumentOutOfRangeError);
    // The missing loot record does not stop construction. It surfaces only in Init, when the
    // object is to be created, and the message must name both the table and the id.
    const auto model = content.Model("arena");
    try {
        model->Init(nullptr);
        ADD_FAILURE() << "a loot id without a record was accepted";
    } catch (const engine::KeyNotFoundError& e) {
        EXPECT_NE(std::string(e.what()).find("\"loot_objects\" has no record \"ghost\""), std::string::npos) << e.what();
    }
    {
        LocationContent sections(Sections(R"("buildings": {"walls": [{"id": "stone", "position": [1, 0]}]})", BuilderTables));
        // InitBuilder is called on its own because the wall alone is under test. Its position [1,
        // 0] is a valid wall point, which leaves the unknown id "stone" as the reason for the
        // throw.
        EXPECT_THROW(sections.Model("arena")->InitBuilder(), engine::KeyNotFoundError);
    }
}

// Without walls the target is a random wall point; once walls stand, it is one of them.
TEST(LocationModelTest, RaidTargetsLieOnTheGridsEdgesAndOnWallPoints) {
    LocationContent content(Sections(R"("chunk_grid_size": 4)", BuilderTables));
    const auto model = content.Model("arena");
    // A fixed seed makes the 400 draws repeatable, so the check that all four edges turn up cannot
    // fail by chance.
    engine::Random::InitState(2024);
    std::set<std::string> edges;
    for (int i = 0; i < 400; ++i) {
        const auto p = LocationModel::RandomEdgeGridPoint(10, 6);
        ASSERT_TRUE(p.x >= 0 && p.x <= 10 && p.y >= 0 && p.y <= 6) << p.x << "," << p.y;
        ASSERT_TRUE(p.x == 0 || p.x == 10 || p.y == 0 || p.y == 6) << "inside: " << p.x << "," << p.y;
        // A corner counts as left or right because x is tested first, so "bottom" and "top" need a
        // point between the corners.
        edges.insert(p.x == 0 ? "left" : p.x == 10 ? "right" : p.y == 0 ? "bottom" : "top");
        const auto cell = model->GetDirectionCellInWallGrid();
        // Exactly one coordinate must be odd, otherwise the point would be a cell's middle or a
        // corner and no wall could stand there.
        ASSERT_NE(static_cast<int>(cell.x) % 2, static_cast<int>(cell.y) % 2) << cell.x << "," << cell.y;
    }
    EXPECT_EQ(edges.size(), 4u);
    // A wall point's world position is the middle of the two cells it separates.
    const auto& d = *model->Description();
    // Wall point (3,2) lies in cell column (3 - 1) / 2 = 1, on the line between rows 0 and 1,
    // hence the average of those two cells.
    EXPECT_EQ(model->GetWallWorldPosition(3, 2), (d.GridPointToReal(1, 0) + d.GridPointToReal(1, 1)) * 0.5f);
    model->BuilderModel()->SetWall(3, 2, content.Database().BuilderWalls().At("wall"), 0, 0);
    // This is checked while only one wall stands; with the second one in place the choice would no
    // longer be certain.
    EXPECT_EQ(model->GetDirectionCellInWallGrid(), engine::Vector2(3, 2)) << "with walls, one of them is the target";
    model->BuilderModel()->SetWall(3, 8, content.Database().BuilderWalls().At("wall"), 0, 1);
    const auto near = model->BuilderModel()->GetWallModel(3, 8);
    const auto far = model->BuilderModel()->GetWallModel(3, 2);
    // The walls go in with the farther one first, so a result in input order would fail. The
    // reference point is the near wall's own position, which makes its distance exactly zero.
    const auto sorted = model->GetSortedWalls({far, near}, model->GetWallWorldPosition(3, 8));
    ASSERT_EQ(sorted.size(), 2u);
    EXPECT_EQ(sorted[0].first, near);
    EXPECT_EQ(sorted[0].second, 0.0f);
    // With no walls to choose from, the flag is false and the position is only a filler that
    // callers should not use.
    EXPECT_EQ(model->GetFurnitureWallDirectionPosition({}), (std::pair<bool, engine::Vector2>{false, {0, 0}}));
}

// Runs the real content through both stages. Equal counts show that no placement was refused or
// landed on a spot already taken by another.
TEST(LocationModelTest, TheArenaBuildsAndFillsFromTheContentDocument) {
    LocationContent content(LocationContent::WholeDocument{
        engine::Files::ReadAllText(engine::SourceTree() / "content/content.json")});
    const auto model = content.Model("vorx_0");
    model->Init(nullptr);
    const auto& d = *model->Description();
    EXPECT_EQ(model->BuilderModel()->Foundaments().Count(), d.Foundaments().size());
    EXPECT_EQ(model->BuilderModel()->Walls().Count(), d.Walls().size());
    EXPECT_EQ(model->BuilderModel()->Furnitures().Count(), d.Furnitures().size());
    EXPECT_EQ(model->Version(), d.Version());
    // The drawn value is not known in advance, but a draw starts at 0, so anything negative would
    // mean that the description's -1 came through.
    EXPECT_GE(model->Seed(), 0) << "the arena's seed is drawn";
}

TEST(LocationModelTest, TheLocationsEventsAreBuiltUnderTheirKeysAndSpawnIntoItsCharactersAndParties) {
    LocationContent content(Sections(R"("events": {"wave": {"type": "single", "delay": 2, "action": {"type": "spawn_avatar",
        "avatar": "bot", "amount": 2, "parties": ["pack"], "position": {"type": "global", "position": [4, 0, -6]}}}})"));
    const auto model = content.Model("arena");
    ASSERT_EQ(model->Events().Size(), 1u);
    const auto& event = model->Events().At("wave");
    ASSERT_NE(event, nullptr);
    // The same description object is expected, not an equal copy.
    EXPECT_EQ(event->Description(), model->Description()->Events().At("wave"));
    Entity player("0");
    event->Restart();
    // The event's delay is 2. After 1.0 nothing has spawned; the next update brings the total to
    // 2.5 and both bots appear at once.
    event->Update(&player, model.get(), 1.0);
    EXPECT_EQ(model->Characters()->Count(), 0u);
    event->Update(&player, model.get(), 1.5);
    const auto characters = model->Characters()->Values();
    ASSERT_EQ(characters.size(), 2u);
    EXPECT_EQ(characters[1]->Position(), engine::Vector3(4, 0, -6));
    EXPECT_TRUE(characters[1]->InitedPosition());
    EXPECT_EQ(characters[1]->Parties(), (Strings{"pack"}));
    // Spawned characters join in the order they were created, and the party is recorded on the
    // character too, as with a direct AddToParty.
    EXPECT_EQ(model->GetParty("pack"), (LocationModel::Party{characters[0], characters[1]}));
}

}  // namespace
}  // namespace game
