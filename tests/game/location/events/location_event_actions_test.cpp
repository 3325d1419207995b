/*
 * Builds event actions from short JSON texts, makes them for a player in a location, and compares
 * the outcome with a shared call log. The location and the test kinds write to that one log, so a
 * single ordered list shows which steps ran and in what order. Random choices take their rolls
 * from a script the tests fill beforehand, which lets the limits of a share or a probability be
 * tested exactly. Some errors belong to reading the JSON, others to making the action, and the
 * tests keep the two apart where it matters.
 */
#include "game/location/events/location_event_actions.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/errors.h"
#include "engine/base/random.h"
#include "engine/json/json.h"
#include "game/core/property.h"
#include "tests/game/location/events/event_test_support.h"

namespace game {
namespace {

using testing::Action;
using testing::EventLog;
using testing::LoggedLocation;
using testing::Strings;

// The log is declared before the location because the location is constructed with it. The factory
// is filled in the constructor body, before a test body reads any JSON.
class LocationEventActionTest : public ::testing::Test {
protected:
    LocationEventActionTest() {
        testing::InitFactoryWithTestKinds(log);
        character->AddProperty("position", std::make_shared<PrimitiveProperty<engine::Vector3>>(engine::Vector3(0.0f)));
        player.AddProperty("character", character);
    }

    // Reads and makes in one call, so a test that has to show that reading alone fails calls
    // Action instead.
    void Make(const std::string& json) { Action(json)->Make(&player, &location); }

    EventLog log;
    Entity player{"0"};
    std::shared_ptr<Entity> character = std::make_shared<Entity>("hero");
    LoggedLocation location{"arena", log};
    engine::ScopedRandomScript random;
};

TEST_F(LocationEventActionTest, ARandomCompositeWalksTheRunningShareOfItsWeights) {
    const auto action = Action(R"({"type":"random_composite","actions":[
        {"weight":1,"action":{"type":"log","name":"one"}},{"weight":3,"action":{"type":"log","name":"three"}}]})");
    // The weights 1 and 3 add up to 4, so the first entry owns the rolls up to 1/4. A roll of
    // exactly 0.25 still belongs to it, 0.2501 falls to the second, and 1.0 stays inside the last
    // share.
    for (float roll : {0.0f, 0.25f, 0.2501f, 1.0f}) {
        random.Script().PushValue(roll);
        action->Make(&player, &location);
    }
    EXPECT_EQ(log.calls, (Strings{"make one", "make one", "make three", "make three"}));

    log.calls.clear();
    random.Script().PushValue(0.0f);
    Make(R"({"type":"random_composite","actions":[{"action":{"type":"log","name":"a"}},{"action":{"type":"log","name":"b"}}]})");
    EXPECT_EQ(log.calls, (Strings{"make b"})) << "with no weight at all the last entry is made";

    EXPECT_THROW(Make(R"({"type":"random_composite","actions":[]})"), ClosedLocationEventError);
    EXPECT_THROW(Make(R"({"type":"random_composite"})"), ClosedLocationEventError);
    // An entry without an action already fails while it is read; no Make is needed.
    EXPECT_THROW(Action(R"({"type":"random_composite","actions":[{"weight":1}]})"), engine::KeyNotFoundError);
}

TEST_F(LocationEventActionTest, AWeightActionChoosesAmongTheEntriesOpenToThePlayer) {
    const auto action = Action(R"({"type":"weight","actions":[
        {"weight":5,"requirement":{"type":"logged","name":"closed","result":false},"action":{"type":"log","name":"closed"}},
        {"weight":1,"action":{"type":"log","name":"one"}},
        {"weight":1,"requirement":{"type":"logged","name":"open"},"action":{"type":"log","name":"open"}}]})");
    // The closed entry has the largest weight but is left out of the sum, which leaves 1 + 1 = 2.
    // A roll of 0.5 reaches 1 and still takes the first open entry; 0.51 takes the second.
    for (float roll : {0.5f, 0.51f}) {
        random.Script().PushValue(roll);
        action->Make(&player, &location);
    }
    // Requirements are checked anew on each make and before the choice. The entry without a
    // requirement logs no check and counts as open.
    EXPECT_EQ(log.calls, (Strings{"check closed 0", "check open 0", "make one", "check closed 0", "check open 0",
                                  "make open"}));

    // With its one entry refused there is nothing to choose from, which is an error rather than a
    // make without effect.
    EXPECT_THROW(Make(R"({"type":"weight","actions":[{"requirement":{"type":"false"},"action":{"type":"log"}}]})"),
                 ClosedLocationEventError);
}

TEST_F(LocationEventActionTest, AWeightEntryHasANullRequirementAndNoWeightByDefault) {
    const WeightLocationEventActionDescription entry(engine::Json::ParseNode(R"({"action":{"type":"log"}})"));
    EXPECT_EQ(entry.Requirement(), nullptr);
    EXPECT_EQ(entry.Weight(), 0.0f);
    EXPECT_NE(entry.LocationEventActionDescription(), nullptr);
    EXPECT_EQ(entry.Id(), "");
    EXPECT_THROW(WeightLocationEventActionDescription(engine::Json::ParseNode(R"({"weight":2})")),
                 engine::KeyNotFoundError);
}

TEST_F(LocationEventActionTest, ASpawnSetsUpEachCharacterInItsOrderAtAFreshPosition) {
    Make(R"({"type":"spawn_avatar","avatar":"bandit","position":{"type":"next"},"rotation":90,"amount":2,
             "parties":["red","blue"],"behaviour":"patrol","reward":{"type":"logging"}})");
    // A position is drawn for each character before it is created. It then joins the parties in
    // their listed order, gets its reward and behaviour, and has its position initialised last;
    // the second character starts when the first is complete.
    EXPECT_EQ(log.calls, (Strings{"position", "create bandit#0", "party red bandit#0", "party blue bandit#0",
                                  "reward bandit#0", "behaviour bandit#0 patrol", "init position bandit#0", "position",
                                  "create bandit#1", "party red bandit#1", "party blue bandit#1", "reward bandit#1",
                                  "behaviour bandit#1 patrol", "init position bandit#1"}));
    const auto& created = location.characters->created;
    ASSERT_EQ(created.size(), 2u);
    for (std::size_t i = 0; i < created.size(); ++i) {
        EXPECT_EQ(created[i].avatarId, "bandit");
        EXPECT_EQ(created[i].position, engine::Vector3(static_cast<float>(i + 1), 0, 0));
        EXPECT_EQ(created[i].player, &player);
        EXPECT_EQ(created[i].rotation, 90.0f);
        EXPECT_EQ(created[i].luid, "");
        EXPECT_EQ(created[i].rewardSet, 0);
    }
}

TEST_F(LocationEventActionTest, ASpawnMakesOneCharacterByDefaultAndNoneForNoAmount) {
    struct Case {
        const char* keys;
        std::size_t characters;
    };
    // The keys are appended behind the reward, hence the leading commas. Zero and negative amounts
    // give no character and no error.
    for (const auto& c : {Case{"", 1}, Case{R"(,"amount":0)", 0}, Case{R"(,"amount":-2)", 0}, Case{R"(,"amount":3)", 3}}) {
        // Both lists are emptied on each pass, so the log compared after the loop belongs to the
        // last case, amount 3.
        location.characters->created.clear();
        log.calls.clear();
        Make(std::string(R"({"type":"spawn_avatar","avatar":"wolf","position":{"type":"next"},"reward":{})") + c.keys +
             "}");
        EXPECT_EQ(location.characters->created.size(), c.characters) << c.keys;
    }
    EXPECT_EQ(log.calls, (Strings{"position", "create wolf#0", "init position wolf#0", "position", "create wolf#1",
                                  "init position wolf#1", "position", "create wolf#2", "init position wolf#2"}))
        << "an empty reward node, no parties and no behaviour set up nothing more";
    EXPECT_THROW(Action(R"({"type":"spawn_avatar","avatar":"wolf"})"), engine::KeyNotFoundError);
}

TEST_F(LocationEventActionTest, AShuffleGivesEachAvatarAGeneratorOfTheDrawnOrder) {
    // Three "global" points; the permutation of three draws a swap for i = 3 and for i = 2.
    const auto action = Action(R"({"type":"shuffle_spawn_avatars","avatars":["a","b","c","d"],"positions":[
        {"type":"global","position":[0,4,0]},{"type":"global","position":[1,5,0]},{"type":"global","position":[2,6,5]}]})");
    random.Script().PushInt(0);  // swap 2 with 0: [2, 1, 0]
    random.Script().PushInt(0);  // swap 1 with 0: [1, 2, 0]
    action->Make(&player, &location);
    const auto& created = location.characters->created;
    ASSERT_EQ(created.size(), 4u);
    // The order [1, 2, 0] is applied by index modulo 3: a takes point 1, b point 2, c point 0, and
    // d, with index 3, point 1 again.
    const std::vector<engine::Vector3> expected{{1, 5, 0}, {2, 6, 5}, {0, 4, 0}, {1, 5, 0}};
    for (std::size_t k = 0; k < created.size(); ++k) {
        EXPECT_EQ(created[k].position, expected[k]) << k;
        EXPECT_EQ(created[k].rotation, 0.0f) << "not the position's y";
        EXPECT_EQ(created[k].avatarId, std::string(1, static_cast<char>('a' + k)));
    }
    EXPECT_EQ(log.calls, (Strings{"create a#0", "init position a#0", "create b#1", "init position b#1", "create c#2",
                                  "init position c#2", "create d#3", "init position d#3"}));
}

TEST_F(LocationEventActionTest, AShuffleOfThreeAvatarsOverTwoGeneratorsRepeatsTheFirst) {
    random.Script().PushInt(1);  // the identity stays
    Make(R"({"type":"shuffle_spawn_avatars","avatars":["a","b","c"],"positions":[
        {"type":"global","position":[0,7,0]},{"type":"global","position":[9,7,9]}]})");
    const auto& created = location.characters->created;
    ASSERT_EQ(created.size(), 3u);
    // Index 2 modulo 2 is 0, so c shares a's generator while b has the other.
    EXPECT_EQ(created[2].position, created[0].position);
    EXPECT_NE(created[1].position, created[0].position);

    // Avatars without generators can't be placed and raise an error, whereas no avatars at all is
    // accepted.
    EXPECT_THROW(Make(R"({"type":"shuffle_spawn_avatars","avatars":["a"]})"), engine::InvalidOperationError);
    EXPECT_NO_THROW(Make(R"({"type":"shuffle_spawn_avatars"})"));
}

TEST_F(LocationEventActionTest, RewardsGoToThePlayerItsCharacterOrTheLocation) {
    Make(R"({"type":"composite","actions":[{"type":"player_reward","reward":{"type":"logging"}},
        {"type":"player_character_reward","reward":{"type":"logging"}},
        {"type":"location_reward","reward":{"type":"logging"}}]})");
    EXPECT_EQ(log.calls, (Strings{"reward 0", "reward hero", "reward arena"}));

    for (const char* kind : {"player_reward", "player_character_reward", "location_reward"}) {
        // A missing reward and a null one fail with different errors, both while the JSON is read.
        EXPECT_THROW(Action(std::string(R"({"type":")") + kind + R"("})"), engine::KeyNotFoundError) << kind;
        EXPECT_THROW(Action(std::string(R"({"type":")") + kind + R"(","reward":null})"), engine::NullReferenceError)
            << kind;
    }
    // The character is looked up on the player when the reward is made, since the JSON knows no
    // player; a null one fails there.
    player.ExchangeProperty<IModel>("character", nullptr);
    EXPECT_THROW(Make(R"({"type":"player_character_reward","reward":{"type":"logging"}})"), engine::NullReferenceError);
}

TEST_F(LocationEventActionTest, GatesMakeTheirInnerActionWhenTheyPass) {
    Make(R"({"type":"player_requirement","requirement":{"type":"logged","name":"p"},"action":{"type":"log","name":"in"}})");
    Make(R"({"type":"player_requirement","requirement":{"type":"false"},"action":{"type":"log","name":"out"}})");
    // A roll equal to the probability passes: 0.3 makes the action and 0.31 doesn't, so lucky
    // appears once in the log.
    for (float roll : {0.3f, 0.31f}) {
        random.Script().PushValue(roll);
        Make(R"({"type":"probability","probability":0.3,"action":{"type":"log","name":"lucky"}})");
    }
    EXPECT_EQ(log.calls, (Strings{"check p 0", "make in", "make lucky"}));
    EXPECT_THROW(Action(R"({"type":"player_requirement","action":{"type":"log"}})"), engine::KeyNotFoundError);
    EXPECT_THROW(Action(R"({"type":"probability"})"), engine::KeyNotFoundError);
}

}  // namespace
}  // namespace game
