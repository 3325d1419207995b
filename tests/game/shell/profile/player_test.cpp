/*
 * Checks how a player profile is built from a saved JSON record, written back, and marked for
 * saving when something in it changes. The fixture loads one content document per test and also
 * acts as the profile host, so profiles built directly and the one held by the manager read the
 * same references and the same hand-set clock. A test builds a profile from record text, changes
 * it through its sub-models, then looks at the serialised record, the manager's save marks and the
 * counter CryptoManager::LastChangeTs. That counter, the random source and the rule services are
 * static and outlive a test, so the counter is compared with a value read beforehand and replaced
 * services are put back or cleared.
 */
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/random.h"
#include "engine/json/json.h"
#include "game/core/factory_manager.h"
#include "game/core/references.h"
#include "game/rules/amount.h"
#include "game/rules/requirement.h"
#include "game/rules/rule_services.h"
#include "game/shell/profile/players_manager.h"
#include "game/shell/requests/request_manager.h"
#include "game/shell/save/crypto_manager.h"
#include "tests/game/shell/requests/shell_test_support.h"

namespace game {
namespace {

using testing::ShellFixture;

// Time moves only when a test writes to now, so timestamps can be compared for equality. The
// starting 5000 is what the tests expect wherever a record brings no time of its own.
class ManualClock final : public ITsNow {
public:
    double Now() const override { return now; }
    double now = 5000;
};

// Lists the keys in the node's iteration order, so comparing the result checks the order of a
// record as well as its contents. The node is dereferenced without a check and must not be null.
std::vector<std::string> Keys(const RawNodePtr& node) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : *node) keys.push_back(key);
    return keys;
}

class NullAnalytics final : public IRuleAnalytics {
public:
    void CustomTrack(const std::string&, const std::string&, const std::string&, std::int32_t) override {}
};

// A stand-in for a running match: only what the profile hands around.
class StubVorx final : public IVorx {
public:
    const std::string& Id() const override { return id; }
    const VorxZone& BlueVorxZone() const override { return blue; }
    const VorxZone& WhiteVorxZone() const override { return white; }
    bool IsChanged() const override { return false; }
    double FinalZoneStateTs() const override { return 0; }

    // The accessors above return references, so the values have to be members that live as long as
    // the stub.
    std::string id = "vorx_0";
    VorxZone blue{{0.0f, 0.0f}, 10.0f};
    VorxZone white{{0.0f, 0.0f}, 5.0f};
};

struct PlayerTest : ::testing::Test, IProfileHost {
    PlayerTest() : references(requests, [](std::string_view) { return std::string(); }) {
        FactoryManager::Init();
        LoadFrom(references, "content.json");
        manager.SetHost(this);
        RuleServices::SetAnalytics(std::make_shared<NullAnalytics>());
    }
    // The analytics sink is static state; without this reset it would stay installed for whatever
    // runs after the test.
    ~PlayerTest() override { RuleServices::SetAnalytics(nullptr); }
    // Static and with a target parameter, so that a test can also fill a References of its own
    // with different content.
    static void LoadFrom(References& into, const std::string& fixture) {
        into.LoadFromText(engine::Files::ReadAllText(ShellFixture(fixture)));
    }
    const References& GetReferences() const override { return references; }
    const ITsNow* Clock() const override { return &clock; }

    // Builds a profile without going through the manager, so the manager's current profile is
    // untouched. An exception from parsing or from the constructor reaches the caller, which the
    // failure tests rely on.
    std::unique_ptr<Player> Make(const std::string& record) {
        return std::make_unique<Player>("0", references, clock, engine::Json::ParseNode(record));
    }

    // The order of these members matters: references is constructed from requests, and the
    // manager, declared last, is destroyed before the clock and references it reaches through its
    // host.
    RequestManager requests;
    References references;
    ManualClock clock;
    PlayersManager manager;
};

TEST_F(PlayerTest, EmptyRecordSerialisesTheTenKeysInOrder) {
    const auto player = Make("{}");
    const auto record = player->Serialize();
    EXPECT_EQ(Keys(record), (std::vector<std::string>{"first_launch_ts", "uid", "auth", "name", "social_connect",
                                                      "id_user", "last_save_ts", "randoms", "rank", "resources"}));
    EXPECT_EQ(record->At("uid").AsString(), "");
    EXPECT_EQ(record->At("auth").AsString(), "");
    // The generated name is "Player" and a number from 5000 to 9999.
    EXPECT_TRUE(std::regex_match(std::string(record->At("name").AsString()), std::regex("Player[5-9][0-9]{3}")));
    // The shape of a random (version 4) UUID: the third group opens with 4, the fourth with 8, 9,
    // a or b.
    EXPECT_TRUE(std::regex_match(std::string(record->At("id_user").AsString()),
                                 std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")));
    EXPECT_EQ(record->At("first_launch_ts").AsDouble(), 5000);
    EXPECT_EQ(record->At("last_save_ts").AsDouble(), 5000);
    EXPECT_EQ(record->At("social_connect").AsNode()->Size(), 18u);
    EXPECT_EQ(Keys(record->At("rank").AsNode()), (std::vector<std::string>{"battle_points", "level"}));
    EXPECT_EQ(Keys(record->At("resources").AsNode()), (std::vector<std::string>{"gold", "energy"}));
    // Models without a saved seed draw one, saved at once.
    EXPECT_EQ(Keys(record->At("randoms").AsNode()), (std::vector<std::string>{"chest", "loot"}));
    // The fallback 0 makes a missing seed fail the check, since a drawn one is at least 1.
    EXPECT_GE(GetInt(record->At("randoms").AsNode(), "chest", 0), 1);
    EXPECT_NE(Make("{}")->IdUser(), player->IdUser());
    // Rules reach the sub-models by name.
    EXPECT_EQ(player->Id(), "0");
    // Addresses are compared, not contents: a rule must get the profile's own sub-model, because a
    // change made to a copy would never reach the save.
    EXPECT_EQ(player->Get<IResourceCollection>("resources").get(), &player->Resources());
    EXPECT_EQ(player->Get<RandomModels>("randoms").get(), &player->RandomModels());
}

TEST_F(PlayerTest, FullRecordComesBackAsItWasRead) {
    const std::string text =
        R"({"first_launch_ts":10.5,"uid":"u","auth":"k","name":"Ann","social_connect":{"fb_id":"f"},)"
        R"("id_user":"11111111-2222-4333-8444-555555555555","last_save_ts":20.5,)"
        R"("randoms":{"chest":7,"gone":3,"loot":9},)"
        R"("rank":{"battle_points":12,"level":"bronze"},"resources":{"gold":{"amount":3.0}}})";
    const auto record = Make(text)->Serialize();
    EXPECT_EQ(record->At("first_launch_ts").AsDouble(), 10.5);
    EXPECT_EQ(record->At("last_save_ts").AsDouble(), 20.5);
    EXPECT_EQ(record->At("name").AsString(), "Ann");
    EXPECT_EQ(record->At("id_user").AsString(), "11111111-2222-4333-8444-555555555555");
    // The content has no random model called "gone", so its seed is dropped, while the two known
    // seeds come back unchanged.
    EXPECT_EQ(engine::Json::Write(record->At("randoms")), R"({"chest":7,"loot":9})");
    EXPECT_EQ(engine::Json::Write(record->At("rank")), R"({"battle_points":12,"level":"bronze"})");
    EXPECT_EQ(record->At("social_connect").AsNode()->At("fb_id").AsString(), "f");
    // The fallback -1 tells a missing amount apart from a real one.
    EXPECT_EQ(GetDouble(TryGetNode(record->At("resources").AsNode(), "gold"), "amount", -1), 3);
}

// The name number is drawn even if the record brings a name. The first profile uses up 5001 and
// still reads "Ann", so the second gets 9999; drawing only on demand would give Player5001. Any
// change to the number or order of draws in the constructor shows up here.
TEST_F(PlayerTest, NameIsDrawnOnEveryConstruction) {
    auto scripted = std::make_unique<engine::ScriptedRandomSource>();
    scripted->PushInt(5001);
    scripted->PushInt(9999);
    auto previous = engine::Random::SetSource(std::move(scripted));
    // With both seeds saved, the random models have nothing to draw and cannot take the scripted
    // numbers meant for the names.
    const std::string seeds = R"("randoms":{"chest":5,"loot":6})";
    EXPECT_EQ(Make(R"({"name":"Ann",)" + seeds + "}")->Name(), "Ann");
    EXPECT_EQ(Make("{" + seeds + "}")->Name(), "Player9999");
    engine::Random::SetSource(std::move(previous));
}

// An equal or earlier time is ignored altogether: the clock value, the energy and the change
// counter stay as they were. Going from 5000 to 5125 then lets the energy grow from 2 to 4.
TEST_F(PlayerTest, UpdateTimeAdvancesOnlyForALaterTime) {
    const auto player = Make(R"({"first_launch_ts":1,"resources":{"energy":{"amount":2,"ts":5000}}})");
    auto& energy = player->Resources()["energy"];
    const auto before = CryptoManager::LastChangeTs.load();
    player->UpdateTime(5000);
    player->UpdateTime(4000);
    EXPECT_EQ(player->TimeNow(), 5000);
    EXPECT_EQ(GetDouble(energy.Serialize(), "amount", -1), 2);
    EXPECT_EQ(CryptoManager::LastChangeTs.load(), before);
    player->UpdateTime(5125);
    EXPECT_EQ(player->TimeNow(), 5125);
    EXPECT_EQ(GetDouble(energy.Serialize(), "amount", -1), 4);
}

TEST_F(PlayerTest, ChangesMarkTheSaveSourceAndSaveClearsEveryMark) {
    // A newly taken record starts with both the ordinary and the important mark raised, and a
    // single Save lowers them along with the guaranteed one.
    manager.Init(nullptr, engine::Json::ParseNode(R"({"first_launch_ts":1})"));
    Player& player = *manager.Self();
    EXPECT_TRUE(manager.IsNeedSave());
    EXPECT_TRUE(manager.IsNeedImportantSave());
    EXPECT_EQ(Keys(manager.Save()).size(), 10u);
    EXPECT_FALSE(manager.IsNeedSave() || manager.IsNeedImportantSave() || manager.IsNeedGuaranteed());

    // One entry for each part of the profile that can change. The name goes into the failure
    // trace, as the loop body is the same for all of them.
    struct Change {
        const char* name;
        std::function<void(Player&)> apply;
    };
    const std::vector<Change> changes = {
        {"resource", [](Player& p) { p.Resources()["gold"].SetAmount(9); }},
        {"name", [](Player& p) { p.NameProperty().SetValue("Bo"); }},
        {"social record", [](Player& p) { p.GetSocialConnect().SetDevice("phone"); }},
        {"rank",
         [](Player& p) {
             // Update reports the level through this out parameter; the test needs it only to make
             // the call.
             std::shared_ptr<const IRankLevelDescription> level;
             p.GetRank().Update(2, 1, level);
         }},
        {"random model", [](Player& p) { p.RandomModels()["chest"].NextSeed(); }},
        {"account", [](Player& p) { p.SetAuth("u2", "k2"); }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        // Time has to move before each change. Otherwise LastSaveTs would still equal the clock
        // from the previous round, and a change that failed to stamp it would go unnoticed.
        clock.now += 1;
        manager.OnUpdate();
        const auto before = CryptoManager::LastChangeTs.load();
        change.apply(player);
        EXPECT_TRUE(manager.IsNeedSave());
        EXPECT_FALSE(manager.IsNeedImportantSave());
        EXPECT_GT(CryptoManager::LastChangeTs.load(), before);
        EXPECT_EQ(player.LastSaveTs(), clock.now);
        // Saving here lowers the mark, so the next entry has to raise it by itself.
        manager.Save();
        EXPECT_FALSE(manager.IsNeedSave());
    }
    // The account change comes last in the table, so its uid is the one left.
    EXPECT_EQ(player.Uid(), "u2");
    const double lastSave = player.LastSaveTs();
    clock.now += 1;
    manager.OnUpdate();
    // An important save request is no change of the profile: it raises its own mark only and
    // leaves LastSaveTs alone although the clock has moved on.
    player.ImportantSave();
    EXPECT_TRUE(manager.IsNeedImportantSave());
    EXPECT_FALSE(manager.IsNeedSave());
    EXPECT_EQ(player.LastSaveTs(), lastSave);
}

TEST_F(PlayerTest, RankComesBackFromItsSavedRecord) {
    const auto player = Make("{}");
    Rank& rank = player->GetRank();
    EXPECT_EQ(rank.Level()->Id(), "bronze");
    std::shared_ptr<const IRankLevelDescription> level;
    // Ladder "vorx" of the fixture: 4 opponents, bronze 5 a kill and 2 a place, silver at 100.
    EXPECT_EQ(rank.Update(9, 0, level), 53);
    EXPECT_EQ(rank.Update(9, 0, level), 106);
    EXPECT_EQ(level->Id(), "silver");

    const auto record = player->Serialize();
    // Pointer equality: both Serialize calls hand out the same node, not equal copies. The profile
    // below is therefore built from written text, so that it shares nothing with this one.
    EXPECT_EQ(record->At("rank").AsNode().get(), rank.Serialize().get());
    const auto reread = Make(engine::Json::Write(record));
    EXPECT_EQ(reread->GetRank().BattlePoints(), 106);
    EXPECT_EQ(reread->GetRank().Level()->Id(), "silver");
    // A saved level that the ladder does not have is an error, with no fallback to the lowest
    // level.
    EXPECT_THROW(Make(R"({"rank":{"level":"gold"}})"), engine::KeyNotFoundError);
}

// The match is held for the running session only. It adds no key to the record, and neither
// entering nor leaving counts as a change that needs saving.
TEST_F(PlayerTest, ZoneMatchIsHeldOnlyBetweenEnteringAndLeaving) {
    const auto player = Make(R"({"first_launch_ts":1})");
    EXPECT_EQ(player->Vorx(), nullptr);
    const auto before = CryptoManager::LastChangeTs.load();
    auto match = std::make_shared<StubVorx>();
    player->EnterToVorx(match);
    EXPECT_EQ(player->Vorx().get(), match.get());
    EXPECT_EQ(Keys(player->Serialize()).size(), 10u);
    player->LeaveFromVorx();
    EXPECT_EQ(player->Vorx(), nullptr);
    EXPECT_EQ(CryptoManager::LastChangeTs.load(), before);
}

// A first launch of 0 is treated as missing. The constructor then takes the clock for both times,
// overwriting the saved 3 with 5000, and counts exactly one change. With a first launch of 7 the
// saved 3 is kept.
TEST_F(PlayerTest, RecordWithoutFirstLaunchGetsTheClockAndCountsAChange) {
    const auto before = CryptoManager::LastChangeTs.load();
    const auto player = Make(R"({"first_launch_ts":0,"last_save_ts":3})");
    EXPECT_EQ(player->FirstLaunchTs(), 5000);
    EXPECT_EQ(player->LastSaveTs(), 5000);
    EXPECT_EQ(CryptoManager::LastChangeTs.load(), before + 1);
    EXPECT_EQ(Make(R"({"first_launch_ts":7,"last_save_ts":3})")->LastSaveTs(), 3);
}

TEST_F(PlayerTest, TheFirstLaunchRulesReadTheProfile) {
    const auto player = Make(R"({"first_launch_ts":4000})");
    auto ruleClock = std::make_shared<ManualClock>();
    // The rules take the time from RuleServices and not from the profile's clock, which still says
    // 5000. Elapsed time is 4600 - 4000 = 600, so a requirement of 600 is just met and 601 is not;
    // by the profile's clock it would be 1000 and both would pass.
    ruleClock->now = 4600;
    RuleServices::SetClock(ruleClock);
    const auto amount = BuildTyped<IAmount>(engine::Json::ParseNode(R"({"type":"first_enter_elapsed_time"})"));
    // The amount is the first launch time itself, not the 600 seconds since then.
    EXPECT_EQ(amount->Generate(player.get(), nullptr), 4000);
    EXPECT_TRUE(BuildTyped<IRequirement>(engine::Json::ParseNode(R"({"type":"first_enter_elapsed_time","time":600})"))
                    ->Check(player.get(), nullptr));
    EXPECT_FALSE(BuildTyped<IRequirement>(engine::Json::ParseNode(R"({"type":"first_enter_elapsed_time","time":601})"))
                     ->Check(player.get(), nullptr));
    // Clears the static clock so that no later test reads this one.
    RuleServices::SetClock(nullptr);
}

TEST_F(PlayerTest, BadRecordOrContentFailsAndKeepsTheCurrentProfile) {
    manager.Init(nullptr, engine::Json::ParseNode(R"({"name":"Kept"})"));
    // A record that cannot be read must throw before the manager lets go of its current profile,
    // which is why "Kept" is still there afterwards.
    EXPECT_THROW(manager.Init(nullptr, engine::Json::ParseNode(R"({"resources":{"gold":[1]}})")), engine::Error);
    EXPECT_THROW(manager.Init(nullptr, engine::Json::ParseNode(R"({"rank":{"level":{}}})")), engine::Error);
    ASSERT_NE(manager.Self(), nullptr);
    EXPECT_EQ(manager.Self()->Name(), "Kept");

    References bare(requests, [](std::string_view) { return std::string(); });
    LoadFrom(bare, "content_without_resources.json");
    EXPECT_THROW(Player("0", bare, clock, RawNode::Make()), engine::KeyNotFoundError);

    const auto document = engine::Json::ParseNode(engine::Files::ReadAllText(ShellFixture("content.json")));
    // The ladder is cut from the parsed document, which is then written back to text so that it
    // loads the same way as the other content.
    GetNode(document, "ranks")->Remove("vorx");
    References withoutLadder(requests, [](std::string_view) { return std::string(); });
    withoutLadder.LoadFromText(engine::Json::Write(document));
    EXPECT_THROW(Player("0", withoutLadder, clock, RawNode::Make()), engine::KeyNotFoundError);

    // An account field of another type would name another account, or none.
    for (const char* record : {R"({"uid":7})", R"({"uid":null})", R"({"auth":true})", R"({"name":{}})",
                               R"({"id_user":[1]})", R"({"resources":"gold"})"}) {
        SCOPED_TRACE(record);
        EXPECT_THROW(manager.Init(nullptr, engine::Json::ParseNode(record)), engine::Error);
        // Check has to refuse the same records as Init, so that a record can be tried out before
        // it replaces anything.
        EXPECT_THROW(Player::Check(references, engine::Json::ParseNode(record)), engine::Error);
    }
    EXPECT_EQ(manager.Self()->Name(), "Kept");

    auto nullDocument = engine::Json::ParseNode(engine::Files::ReadAllText(ShellFixture("content.json")));
    // A section that is present but null fails with a different error type than one that is
    // absent, which gives KeyNotFoundError above.
    nullDocument->Set("resources", nullptr);
    References nullResources(requests, [](std::string_view) { return std::string(); });
    nullResources.LoadFromText(engine::Json::Write(nullDocument));
    EXPECT_THROW(Player("0", nullResources, clock, RawNode::Make()), engine::NullReferenceError);
}

// The first value after seeding with 42 is noted and the stream is seeded again, so a single draw
// or reseed left behind by Check would change the last value. The empty record is the harder case:
// building a real profile from it draws a name and seeds and counts a change.
TEST_F(PlayerTest, CheckingARecordLeavesTheGameplayStreamAndTheChangeCounterAsTheyWere) {
    engine::Random::InitState(42);
    const float expected = engine::Random::Value();
    engine::Random::InitState(42);
    const auto changes = CryptoManager::LastChangeTs.load();
    Player::Check(references, engine::Json::ParseNode(R"({"uid":"u1","auth":"k"})"));
    Player::Check(references, RawNode::Make());
    EXPECT_EQ(engine::Random::Value(), expected);
    EXPECT_EQ(CryptoManager::LastChangeTs.load(), changes);
}

// LastSaveTs never decreases. A change at 5000 leaves the saved 9000 standing, and only once the
// profile's time has passed it, at 9500, does the next change move the stamp.
TEST_F(PlayerTest, AClockBehindTheRecordsLastSaveNeverMovesItBack) {
    const auto player = Make(R"({"first_launch_ts":7,"last_save_ts":9000})");
    player->NameProperty().SetValue("changed");
    EXPECT_EQ(player->LastSaveTs(), 9000) << "the clock (5000) is behind the saved time";
    player->UpdateTime(9500);
    player->NameProperty().SetValue("again");
    EXPECT_EQ(player->LastSaveTs(), 9500);
}

}  // namespace
}  // namespace game
