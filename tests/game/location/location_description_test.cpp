/*
 * Feeds small JSON locations to LocationDescription and checks what comes back: the derived
 * geometry, the defaults, the flattened character lists, the placements and the errors for bad
 * input. Most tests go through Describe, which parses one location under the id "arena", while the
 * load tests push a whole document through References to see which table and entry an error names.
 * Generation is checked with fakes that append to one shared CallLog, so a single list comparison
 * covers both the calls and their order. One test reads the real content document instead and
 * checks that its base lies within its own grid.
 */
#include "game/location/location_description.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "engine/base/source_tree.h"
#include "engine/io/files.h"
#include "game/core/factory_manager.h"
#include "tests/game/location/location_test_support.h"

namespace game {
namespace {

using game::testing::LocationJson;
using Strings = std::vector<std::string>;

// The extra text holds bare JSON members without outer braces, which LocationJson works into its
// base location. Called without arguments it gives the base location alone, which the tests of
// defaults and noise rely on.
std::shared_ptr<const LocationDescription> Describe(std::string_view extra = "") {
    return std::make_shared<const LocationDescription>("arena", engine::Json::ParseNode(LocationJson(extra)));
}

// Reading a location picks classes by their "type" strings, so the factories have to be filled
// before any test parses one. SetUp runs before each test, so Init is called again for every test
// in the same process.
class LocationDescriptionTest : public ::testing::Test {
protected:
    void SetUp() override { FactoryManager::Init(); }
};

// Playable chunks are the count less a border on both sides, and the building grid loses
// grid_border cells on both sides as well. First case: 10 - 2 = 8 chunks, 8 * 32 = 256 units, 8 *
// 8 - 2 * 2 = 60 cells. A cell is 32 / 8 = 4 units wide, so the first centre lies at -60 * 4 / 2 +
// 2 = -118. The third case has 6 - 2 = 4 chunks along z, hence 128 units, 28 cells and a first
// centre at -54.
TEST_F(LocationDescriptionTest, GeometryFollowsTheChunkGridAndCentresTheBuildingGrid) {
    struct Case {
        const char* keys;
        float xRange, zRange;
        std::int32_t gridX, gridZ;
        // GridPointToReal of the first and the last cell along each axis.
        float firstX, lastX, firstZ, lastZ;
    };
    const Case cases[] = {
        {R"("chunks_count_x":10,"chunks_count_z":10,"chunk_border":1,"chunk_scale":32,"chunk_grid_size":8,"grid_border":2,"chunk_res":32)",
         256, 256, 60, 60, -118, 118, -118, 118},
        // The resolution of the ground mesh does not move the building grid off the centre.
        {R"("chunks_count_x":10,"chunks_count_z":10,"chunk_border":1,"chunk_scale":32,"chunk_grid_size":8,"grid_border":2,"chunk_res":16)",
         256, 256, 60, 60, -118, 118, -118, 118},
        {R"("chunks_count_x":10,"chunks_count_z":6,"chunk_border":1,"chunk_scale":32,"chunk_grid_size":8,"grid_border":2,"chunk_res":32)",
         256, 128, 60, 28, -118, 118, -54, 54},
        {R"("chunks_count_x":12,"chunks_count_z":12,"chunk_border":1,"chunk_scale":20,"chunk_grid_size":10,"grid_border":0,"chunk_res":11)",
         200, 200, 100, 100, -99, 99, -99, 99},
    };
    // The floats are compared exactly. That works because the expected numbers are whole and small
    // enough for a float to hold without rounding. Each message carries the keys, since the cases
    // share the same assertions.
    for (const auto& c : cases) {
        const auto d = Describe(c.keys);
        EXPECT_EQ(d->XRange(), c.xRange) << c.keys;
        EXPECT_EQ(d->ZRange(), c.zRange) << c.keys;
        EXPECT_EQ(d->MinBorderX(), -c.xRange / 2) << c.keys;
        EXPECT_EQ(d->MaxBorderX(), c.xRange / 2) << c.keys;
        EXPECT_EQ(d->MinBorderZ(), -c.zRange / 2) << c.keys;
        EXPECT_EQ(d->MaxBorderZ(), c.zRange / 2) << c.keys;
        EXPECT_EQ(d->GridSizeX(), c.gridX) << c.keys;
        EXPECT_EQ(d->GridSizeZ(), c.gridZ) << c.keys;
        EXPECT_EQ(d->GridPointToReal(0, 0).x, c.firstX) << c.keys;
        EXPECT_EQ(d->GridPointToReal(c.gridX - 1, 0).x, c.lastX) << c.keys;
        EXPECT_EQ(d->GridPointToReal(0, 0).z, c.firstZ) << c.keys;
        EXPECT_EQ(d->GridPointToReal(0, c.gridZ - 1).z, c.lastZ) << c.keys;
        EXPECT_EQ(d->GridPointToReal(3, 4).y, 0.0f) << c.keys;
    }
}

// A seed of -1 marks a location without a fixed seed; the model draws one for it when it is built.
// The other absent keys read as zero, false or an empty collection, so callers can loop over them
// without first asking whether the key was there.
TEST_F(LocationDescriptionTest, AbsentKeysTakeTheirDefaults) {
    const auto d = Describe();
    EXPECT_EQ(d->Seed(), -1);
    EXPECT_FALSE(d->Serializable());
    EXPECT_EQ(d->Version(), 0);
    EXPECT_EQ(d->LeaveBorder(), 0.0f);
    EXPECT_EQ(d->BuilderUpdatePeriod(), 0.0);
    EXPECT_TRUE(d->Foundaments().empty());
    EXPECT_TRUE(d->Walls().empty());
    EXPECT_TRUE(d->Furnitures().empty());
    EXPECT_TRUE(d->Events().Empty());
    EXPECT_TRUE(d->Avatars().empty());
    EXPECT_TRUE(d->UniqueAvatars().Empty());
    EXPECT_TRUE(d->DamageLocation().empty());
    EXPECT_TRUE(d->NotSpawnZones().empty());
    EXPECT_TRUE(d->Entrances().Empty());
    EXPECT_TRUE(d->BuildingEnterPoints().empty());
    EXPECT_TRUE(d->ChestLootPoints().Empty());
    EXPECT_FALSE(d->IsUnique("bandit"));
}

// The base location gives its twelve noise amounts the constants 1 to 12, shift x, y, z and then
// scale for each layer. As no two are equal, a getter that read a neighbouring layer or axis would
// show up here.
TEST_F(LocationDescriptionTest, EachNoiseLayerGeneratesItsOwnAmounts) {
    const auto d = Describe();
    Entity location("arena");
    EXPECT_EQ(d->GenerateNoiseShiftA(&location), engine::Vector3(1, 2, 3));
    EXPECT_EQ(d->GenerateNoiseScaleA(&location), 4.0f);
    EXPECT_EQ(d->GenerateNoiseShiftB(&location), engine::Vector3(5, 6, 7));
    EXPECT_EQ(d->GenerateNoiseScaleB(&location), 8.0f);
    EXPECT_EQ(d->GenerateNoiseShiftC(&location), engine::Vector3(9, 10, 11));
    EXPECT_EQ(d->GenerateNoiseScaleC(&location), 12.0f);
}

// An entry's amount does not multiply it in the list: amounts of 2, 1 and 3 still give three
// entries. The kinds keep the order of the document, with "wolf" ahead of "bandit", so sorting the
// keys by name would fail the id check.
TEST_F(LocationDescriptionTest, AvatarListsBecomeOneListAvatarAfterAvatar) {
    const auto d = Describe(R"("avatars":{
        "wolf":[{"type":"common","amount":{"type":"single","amount":2},"luid":"w1"},
                {"type":"custom","amount":{"type":"single","amount":1},"behaviour":"guard"}],
        "bandit":[{"type":"common","amount":{"type":"single","amount":3},"parties":["red","blue"]}]},
      "unique_avatars":{"boss":[{"position":[1,2,3],"rotation":[0,90,0]}]})");
    Strings ids, types, luids;
    for (const auto& entry : d->Avatars()) {
        ids.push_back(entry->Id());
        types.push_back(entry->Type());
        luids.push_back(entry->LocationCharacterId());
    }
    EXPECT_EQ(ids, (Strings{"wolf", "wolf", "bandit"}));
    EXPECT_EQ(types, (Strings{"common", "custom", "common"}));
    EXPECT_EQ(luids, (Strings{"w1", "", ""}));
    EXPECT_EQ(d->Avatars()[2]->Parties(), (Strings{"red", "blue"}));
    // A "single" amount is a constant, so it can be generated here without an entity or arguments.
    EXPECT_EQ(d->Avatars()[2]->Amount()->Generate(nullptr, nullptr), 3.0);
    // The behaviour and the reward belong to the custom kind, so the test needs the concrete class
    // behind the entry. The assertion on the cast has to stop the test, because the next lines
    // dereference the pointer.
    const auto* custom = dynamic_cast<const CustomLocationCharacterDescription*>(d->Avatars()[1].get());
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->Behaviour(), "guard");
    // A custom entry without a reward key has a null reward, so code that awards it has to check
    // first.
    EXPECT_EQ(custom->Reward(), nullptr);
    // Being unique comes from having a key in "unique_avatars"; "boss" has no entry under
    // "avatars" at all.
    EXPECT_TRUE(d->IsUnique("boss"));
    ASSERT_EQ(d->UniqueAvatars().At("boss").size(), 1u);
    EXPECT_EQ(d->UniqueAvatars().At("boss")[0].position, engine::Vector3(1, 2, 3));
    EXPECT_EQ(d->UniqueAvatars().At("boss")[0].rotation, engine::Vector3(0, 90, 0));
}

// The input mixes entries with and without their optional keys, so one document shows both the
// values read and the fallbacks, such as grade 0 for the door and rotation 0 for the spawn point.
TEST_F(LocationDescriptionTest, PlacementsPointsAndEntrancesAreRead) {
    const auto d = Describe(R"(
      "buildings":{"foundaments":[{"id":"floor","grade":1,"position":[3,4]}],
                   "walls":[{"id":"wall","position":[7,8]},{"id":"door","position":[9,8]}],
                   "furnitures":[{"type":"container","id":"chest","position":[3,4],"rotation":90,
                                  "stacks":[{"id":"coin"}],"creation_reward":{"type":"empty"}},
                                 {"type":"spawn_point","id":"spawn","position":[5,5]}]},
      "entrances":{"1":{"direction":3,"redline":-4.5}},
      "not_spawn_zones":[[1,2,3,4]],
      "building_enter_points":[[1,2,99]],
      "chest_loot_points":{"c":[5,6]},
      "always_show_corpse":["boss","boss","wolf"],
      "damage_location":[{"weigth":1}])");
    ASSERT_EQ(d->Foundaments().size(), 1u);
    EXPECT_EQ(d->Foundaments()[0]->Id(), "floor");
    EXPECT_EQ(d->Foundaments()[0]->Grade(), 1);
    EXPECT_EQ(d->Foundaments()[0]->Position(), std::make_pair(3, 4));
    ASSERT_EQ(d->Walls().size(), 2u);
    EXPECT_EQ(d->Walls()[1]->Id(), "door");
    EXPECT_EQ(d->Walls()[1]->Grade(), 0);
    ASSERT_EQ(d->Furnitures().size(), 2u);
    // The stacks and the creation reward are reached through the container class, so the cast also
    // proves that "type" chose the class and was not merely stored as text.
    const auto* chest = dynamic_cast<const ContainerBuildingFurnitureLocationDescription*>(d->Furnitures()[0].get());
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->Type(), "container");
    EXPECT_EQ(chest->Rotation(), 90);
    EXPECT_EQ(chest->Stacks().size(), 1u);
    EXPECT_NE(chest->CreationReward(), nullptr);
    EXPECT_NE(dynamic_cast<const SpawnPointBuildingFurnitureLocationDescription*>(d->Furnitures()[1].get()), nullptr);
    EXPECT_EQ(d->Furnitures()[1]->Rotation(), 0);
    EXPECT_EQ(d->Entrances().At("1")->Direction(), 3);
    EXPECT_EQ(d->Entrances().At("1")->Redline(), -4.5f);
    ASSERT_EQ(d->NotSpawnZones().size(), 1u);
    // A zone is a list of four numbers in the order x, y, width, height, not two corners:
    // [1,2,3,4] starts at (1,2) and spans 3 by 4.
    EXPECT_EQ(d->NotSpawnZones()[0].x, 1.0f);
    EXPECT_EQ(d->NotSpawnZones()[0].y, 2.0f);
    EXPECT_EQ(d->NotSpawnZones()[0].width, 3.0f);
    EXPECT_EQ(d->NotSpawnZones()[0].height, 4.0f);
    // The input point was [1,2,99]; numbers after the second are dropped without an error. A list
    // that is too short is refused instead, as the load faults below show.
    EXPECT_EQ(d->BuildingEnterPoints(), (std::vector<std::array<float, 2>>{{1, 2}}));
    EXPECT_EQ(d->ChestLootPoints().At("c"), (std::array<float, 2>{5, 6}));
    // Three ids were given but "boss" came twice, so duplicates collapse and two remain.
    EXPECT_EQ(d->AlwaysShowCorpse().size(), 2u);
    EXPECT_EQ(d->DamageLocation().size(), 1u);
}

// Whole lists are compared, so a kind that is added, dropped or moved fails here. The "logging"
// reward that another test registers belongs to the IReward family and does not disturb these two.
TEST_F(LocationDescriptionTest, TheTwoFamiliesHoldTheirKeysInOrder) {
    EXPECT_EQ(FactoryManager::Factory().Keys("IBuildingFurnitureLocationDescription"),
              (Strings{"container", "decoration", "spawn_point"}));
    EXPECT_EQ(FactoryManager::Factory().Keys("LocationCharacterDescription"), (Strings{"common", "custom"}));
}

// Who was asked for what, in order.
struct CallLog {
    Strings calls;
};

// Takes its id from Entity and writes down each setup call instead of acting on it. The log is
// held by reference and must outlive the character.
class FakeCharacter final : public Entity, public ILocationCharacter {
public:
    FakeCharacter(std::string id, CallLog& log) : Entity(std::move(id)), _log(log) {}
    void SetTriggerAssociations(const RawNodePtr& triggers) override {
        _log.calls.push_back("triggers " + engine::Json::Write(triggers));
    }
    void SetPointOfInterest(const std::string& id, const engine::Vector3& p) override {
        // Coordinates are cut to whole numbers to keep the expected text short, so (1,2,3) is
        // logged as "1,2,3". Points with fractions would lose them here.
        _log.calls.push_back("point " + id + " " + std::to_string(static_cast<int>(p.x)) + "," +
                             std::to_string(static_cast<int>(p.y)) + "," + std::to_string(static_cast<int>(p.z)));
    }
    void SetBehaviour(const std::string& behaviourId) override { _log.calls.push_back("behaviour " + behaviourId); }
    void InitPosition() override { _log.calls.push_back("init position"); }

private:
    CallLog& _log;
};

// Each character it creates gets the same log, so the creation and the later setup calls form one
// sequence.
class FakeCharacters final : public ILocationCharacters {
public:
    explicit FakeCharacters(CallLog& log) : _log(log) {}
    std::shared_ptr<ILocationCharacter> CreateAvatar(const std::string& avatarId, const engine::Vector3& position,
                                                     IEntity* player, float rotation, const std::string& luid,
                                                     std::int32_t rewardSet) override {
        // The position is logged only as its length, which is enough to tell the origin from
        // anything else: zero prints as "0.000000". The " for " part appears only when a player
        // was passed, so a null player can be seen in the log too.
        _log.calls.push_back("create " + avatarId + " at " + std::to_string(glm::length(position)) + " yaw " +
                             std::to_string(rotation) + " luid " + luid + " set " + std::to_string(rewardSet) +
                             (player ? " for " + player->Id() : ""));
        return std::make_shared<FakeCharacter>(avatarId, _log);
    }

private:
    CallLog& _log;
};

// Keeps no membership; the call order is all the test needs from it.
class FakeParties final : public ILocationParties {
public:
    explicit FakeParties(CallLog& log) : _log(log) {}
    void AddToParty(const std::string& partyId, const std::shared_ptr<ILocationCharacter>& character) override {
        _log.calls.push_back("party " + partyId + " " + character->Id());
    }

private:
    CallLog& _log;
};

// The factory builds a LoggingReward from its node alone, which leaves no way to hand it a log, so
// the log is reached through this pointer. It must point to a living CallLog whenever such a
// reward is awarded.
CallLog* rewardLog = nullptr;

// Writes whom it was awarded to into the running test's log.
class LoggingReward final : public Reward {
public:
    explicit LoggingReward(const RawNodePtr& node) : Reward(node) {}
    RewardResultPtr Award(IEntity* entity, const IArguments*) const override {
        rewardLog->calls.push_back("reward " + entity->Id());
        // Award has to return a result, and an empty one carrying this reward's type is enough
        // because the test looks only at the log.
        return std::make_shared<EmptyRewardResult>(Type());
    }
};

// A common character gets its triggers first and then its parties. A custom one gets its reward,
// its points of interest and its parties, with the behaviour last. The guard entry lists triggers
// as well, yet the expected calls for it contain none.
TEST_F(LocationDescriptionTest, EachKindCreatesItsCharacterAndSetsItUpInItsOrder) {
    // The variant is registered before Describe reads the entry that names the "logging" type.
    FactoryManager::Factory().AddVariant<IReward, LoggingReward>("logging");
    CallLog log;
    rewardLog = &log;
    FakeCharacters characters(log);
    FakeParties parties(log);
    Entity player("player");
    const auto d = Describe(R"("avatars":{
        "wolf":[{"type":"common","amount":{"type":"single","amount":1},"luid":"w1","parties":["red","blue"],
                 "triggers":{"alarm":"run"}}],
        "guard":[{"type":"custom","amount":{"type":"single","amount":1},"luid":"g1","parties":["red"],
                  "behaviour":"patrol","reward":{"type":"logging"},"points":{"home":[1,2,3],"gate":[4,5,6]},
                  "triggers":{"alarm":"run"}}]})");

    d->Avatars()[0]->Generate(characters, parties, &player, 2);
    // Luid, reward set and player are passed through as given, and the parties follow the order of
    // the entry. There is no "init position" call, so the position is left for someone else to
    // settle.
    EXPECT_EQ(log.calls, (Strings{"create wolf at 0.000000 yaw 0.000000 luid w1 set 2 for player",
                                  R"(triggers {"alarm":"run"})", "party red wolf", "party blue wolf"}));

    // The log is emptied so that the second comparison holds the guard's calls alone.
    log.calls.clear();
    d->Avatars()[1]->Generate(characters, parties, nullptr, 0);
    EXPECT_EQ(log.calls, (Strings{"create guard at 0.000000 yaw 0.000000 luid g1 set 0", "reward guard",
                                  "point home 1,2,3", "point gate 4,5,6", "party red guard", "behaviour patrol"}));
    // The log is a local of this test, so the global pointer must not keep its address after the
    // test ends.
    rewardLog = nullptr;
}

// Guards the shipped content rather than the parser: someone who moves a wall or shrinks the grid
// in the document learns here that the two no longer agree.
TEST_F(LocationDescriptionTest, TheArenasBaseFitsItsBuildingGrid) {
    const auto document = engine::Json::ParseNode(engine::Files::ReadAllText(engine::SourceTree() / "content/content.json"));
    const auto node = GetNode(GetNode(document, "locations"), "vorx_0");
    const LocationDescription arena("vorx_0", node);
    // Without this the loop below would pass on an empty base and prove nothing.
    ASSERT_FALSE(arena.Foundaments().empty());
    for (const auto& foundation : arena.Foundaments()) {
        const auto [x, y] = foundation->Position();
        // Foundations use cell coordinates, so the upper bound is exclusive: on a grid of 60 cells
        // the last valid index is 59.
        EXPECT_TRUE(x >= 0 && y >= 0 && x < arena.GridSizeX() && y < arena.GridSizeZ()) << x << "," << y;
    }
    for (const auto& wall : arena.Walls()) {
        const auto [x, y] = wall->Position();
        // Walls use a grid of twice the resolution, with the outer edges included: 60 cells give
        // coordinates from 0 to 120.
        EXPECT_TRUE(x >= 0 && y >= 0 && x <= 2 * arena.GridSizeX() && y <= 2 * arena.GridSizeZ()) << x << "," << y;
        // Cell (1,1) has its middle at wall point (3,3) and its sides at (3,2), (2,3), (4,3) and
        // (3,4). Two odd numbers therefore mean a cell's middle and two even ones a corner, and
        // neither can carry a wall.
        EXPECT_EQ((x + y) % 2, 1) << "a wall stands on a point with exactly one odd coordinate: " << x << "," << y;
    }
    for (const auto& [index, entrance] : arena.Entrances()) {
        // The key of an entrance is the index of its wall as text, so reordering the walls in the
        // content silently moves the entrances. A negative index becomes a huge number in the cast
        // and fails the range check, which must come before the lookup.
        const auto wall = static_cast<std::size_t>(std::stoi(index));
        ASSERT_LT(wall, arena.Walls().size());
        EXPECT_EQ(arena.Walls()[wall]->Id(), "wood_door") << "entrance " << index;
    }
}

// One broken document with the table and the piece of message text its error has to carry. The
// entry id is not listed, since each case breaks "arena".
struct LoadFault {
    const char* name;
    std::string sections;
    const char* table;
    const char* mentioned;
};

TEST_F(LocationDescriptionTest, LoadFaultsNameTheTableAndTheEntry) {
    const auto location = [](std::string_view extra) {
        return R"("locations":{"arena":)" + LocationJson(extra) + "}";
    };
    const auto view = [](std::string_view extra) { return R"("locations_view":{"arena":)" + game::testing::ViewJson(extra) + "}"; };
    // Cuts one required entry out of the base text, along with its comma so that the rest stays
    // valid JSON. The wording must match LocationJson exactly; if it did not, find would give npos
    // and erase would throw.
    const std::string noScaleC = [] {
        auto text = LocationJson();
        const std::string entry = R"("noise_scale_c":{"type":"single","amount":12},)";
        text.erase(text.find(entry), entry.size());
        return R"("locations":{"arena":)" + text + "}";
    }();
    // The overflow case has 2147483647 chunks and a border of -1, so the playable count is
    // 2147483647 + 2 = 2147483649, two past the largest 32-bit integer. It has to be refused
    // rather than wrap to a negative size.
    const LoadFault cases[] = {
        {"a noise amount missing", noScaleC, "locations", "noise_scale_c"},
        {"chunk_res below 2", location(R"("chunk_res":1)"), "locations", "chunk_res"},
        {"a chunk grid past the integer range", location(R"("chunks_count_x":2147483647,"chunk_border":-1)"),
         "locations", "playable chunks along x"},
        {"a building grid past the integer range", location(R"("chunk_grid_size":2147483647)"), "locations",
         "grid size x"},
        {"an event of a kind nobody registered", location(R"("events":{"wave":{"type":"storm"}})"), "locations",
         "storm"},
        {"an event without its action", location(R"("events":{"wave":{"type":"period"}})"), "locations", "action"},
        {"a character entry without its amount", location(R"("avatars":{"wolf":[{"type":"common"}]})"), "locations",
         "amount"},
        {"a character entry of an unknown kind", location(R"("avatars":{"wolf":[{"type":"odd","amount":{"type":"single"}}]})"),
         "locations", "odd"},
        {"a placement with one coordinate", location(R"("buildings":{"walls":[{"id":"wall","position":[1]}]})"),
         "locations", "position"},
        {"a furniture placement of an unknown kind",
         location(R"("buildings":{"furnitures":[{"type":"sofa","position":[1,1]}]})"), "locations", "sofa"},
        {"a short unique avatar position", location(R"("unique_avatars":{"boss":[{"position":[1,2],"rotation":[0,0,0]}]})"),
         "locations", "position"},
        {"a short no-spawn zone", location(R"("not_spawn_zones":[[1,2,3]])"), "locations", "not_spawn_zones"},
        {"a short enter point", location(R"("building_enter_points":[[1]])"), "locations", "building_enter_points"},
        {"a short chest loot point", location(R"("chest_loot_points":{"c":[1]})"), "locations", "chest_loot_points"},
        {"a look without a scale", R"("locations_view":{"arena":{"layer_0_scale":[1,1]}})", "locations_view",
         "layer_1_scale"},
        {"a short zone", view(R"("loot_zones":[[1,2,3]])"), "locations_view", "loot_zones"},
        {"a short place", view(R"("loot_objects_places":{"chest":[[1,2]]})"), "locations_view", "loot_objects_places"},
        {"a short spawn", view(R"("avatars_spawn":{"a":[4,9]})"), "locations_view", "avatars_spawn"},
        {"a short entrance slot", view(R"("entrance_slots":{"s":[4,9]})"), "locations_view", "entrance_slots"},
        {"a short decor place", view(R"("decor_objects":{"rock":{"amount":1,"places":[[1]]}})"), "locations_view",
         "decor_objects"},
    };
    game::testing::NoRequests requests;
    for (const auto& c : cases) {
        // Each case loads into a fresh database, so nothing from a load that stopped halfway can
        // reach the next case.
        References references(requests, nullptr);
        try {
            references.LoadFromText(game::testing::DocumentWith(c.sections));
            // Records the failure without ending the loop, so the remaining cases still run. An
            // exception other than ContentError is not caught here and would end the whole test.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.Table(), c.table) << c.name;
            EXPECT_EQ(e.EntryId(), "arena") << c.name;
            // Only a fragment of the message is required, so its wording can change as long as it
            // still names the key, the kind or the size at fault.
            EXPECT_NE(std::string(e.what()).find(c.mentioned), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

TEST_F(LocationDescriptionTest, TheTablesComeInTheirPlacesAndAreReachedById) {
    const auto keys = References::TableKeys();
    // A key that is not in the list gives the length of the list instead of an error, so the
    // comparisons below are what expose a missing table.
    const auto at = [&](const char* key) { return std::find(keys.begin(), keys.end(), key) - keys.begin(); };
    EXPECT_EQ(at("locations"), at("furniture_views") + 1);
    EXPECT_EQ(at("weapons"), at("locations") + 1);
    // The death animations and the kinds' views stand between these.
    EXPECT_EQ(at("locations_view"), at("avatars_view") + 1);
    EXPECT_LT(at("ranks_view"), at("locations_view"));
    EXPECT_EQ(at("vorx_view"), at("locations_view") + 2);

    game::testing::NoRequests requests;
    References references(requests, nullptr);
    references.LoadFromText(game::testing::DocumentWith(R"("locations":{"arena":)" + LocationJson(R"("seed":7)") +
                                                        R"(},"locations_view":{"arena":)" + game::testing::ViewJson() + "}"));
    // The same id is used in both tables, and each lookup must return the entry of its own table.
    EXPECT_EQ(references.Locations().At("arena")->Seed(), 7);
    EXPECT_EQ(references.LocationsView().At("arena")->Id(), "arena");
}

}  // namespace
}  // namespace game
