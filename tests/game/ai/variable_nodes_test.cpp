/*
 * Builds behaviour tree nodes from JSON, runs them against a fake bot and checks what they leave
 * behind: variables, stats, states, rewards, location triggers, animations and log lines. Building
 * includes Init, so malformed descriptions fail before a node ever runs. Results are read from the
 * bot's body, the world or the recorded events, since the nodes themselves report just success or
 * failure. Log lines are collected through a replaced global sink, which is put back when the case
 * ends.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "game/ai/nodes/variable_nodes.h"
#include "tests/game/ai/bot_fixture.h"

namespace game {
namespace {

using namespace bot_test;
using R = EBehaviourTreeNodeResult;

class VariableNodesTest : public ::testing::Test, protected BotContent {
protected:
    VariableNodesTest() : bot(world.Add("bot")) {
        // The sink is global and the lambda captures this fixture, so the previous sink has to be
        // restored in the destructor. Otherwise later log output would write into a destroyed
        // vector.
        _previousSink = engine::Log::SetSink([this](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
    }
    ~VariableNodesTest() override { engine::Log::SetSink(_previousSink); }

    // The node is initialised here as well, so a caller that expects an exception from this
    // function is checking load time and not the run.
    static std::shared_ptr<IBehaviourTreeNode> Build(const std::string& json) {
        auto node = BuildTreeNode(BuildTreeNodeDescription(Node(json)));
        node->Init();
        return node;
    }
    R Run(IBehaviourTreeNode& node) { return node.Run(*player, locationModel, bot); }
    // A temporary node lives for this one run, so repeated calls can only accumulate through the
    // bot or the world. Cases that run the same node twice keep the pointer from Build.
    R Run(const std::string& json) { return Run(*Build(json)); }
    FakeBody& Me() { return world.Body(bot); }

    CharacterModel& bot;
    std::vector<std::string> log;

private:
    engine::Log::Sink _previousSink;
};

TEST_F(VariableNodesTest, AddingToAVariableLogsTheValueItHoldsAfterwards) {
    const auto add = Build(R"({"type":"add_var","key":"alarm","value":{"type":"single","amount":2.5}})");
    EXPECT_EQ(Run(*add), R::SUCCESS);
    EXPECT_EQ(Run(*add), R::SUCCESS);
    EXPECT_EQ(Me().vars["alarm"], 5);
    // The variable is overwritten from outside between two runs. Adding -5 to 3 would give -2,
    // which is held as 0, and the log line shows that 0 and not the raw sum.
    Me().vars["alarm"] = 3;
    Run(R"({"type":"add_var","key":"alarm","value":{"type":"single","amount":-5}})");
    EXPECT_EQ(Me().vars["alarm"], 0) << "variables are never negative";
    // The seven digits must appear in full. Default stream formatting keeps six significant digits
    // and would print 1.23457e+06.
    Run(R"({"type":"add_var","key":"count","value":{"type":"single","amount":1234567}})");
    EXPECT_EQ(log, (std::vector<std::string>{"alarm 2.5", "alarm 5", "alarm 0", "count 1234567"}));

    Run(R"({"type":"set_var","key":"alarm","value":{"type":"single","amount":7}})");
    EXPECT_EQ(Me().vars["alarm"], 7);
    EXPECT_EQ(log.size(), 4u) << "only the adding node logs";
    EXPECT_THROW(Build(R"({"type":"set_var","key":"alarm"})"), engine::KeyNotFoundError) << "no value";
}

TEST_F(VariableNodesTest, ARandomVariableNeedsTwoNumbersAtLoad) {
    for (const char* range : {"[]", "[3]"})
        EXPECT_THROW(Build(std::string(R"({"type":"set_random_var","key":"k","range":)") + range + "}"),
                     engine::FormatError)
            << range;
    // A missing range is reported as a FormatError just like one that is too short, whereas a
    // missing value of set_var is a KeyNotFoundError.
    EXPECT_THROW(Build(R"({"type":"set_random_var","key":"k"})"), engine::FormatError);
    Run(R"({"type":"set_random_var","key":"k","range":[1,1]})");
    EXPECT_EQ(Me().vars["k"], 1);
    // The fixed seed makes the twenty draws repeatable. Both ends of the range are accepted, and
    // the [1,1] case above pins the degenerate range to its single value.
    engine::Random::InitState(5);
    for (int i = 0; i < 20; ++i) {
        Run(R"({"type":"set_random_var","key":"k","range":[2,4]})");
        EXPECT_GE(Me().vars["k"], 2);
        EXPECT_LE(Me().vars["k"], 4);
    }
}

TEST_F(VariableNodesTest, StatNodesWriteThroughTheStatAndLogWhatItHolds) {
    Run(R"({"type":"set_stat","stat":"health","amount":40.5})");
    Run(R"({"type":"add_stat","stat":"health","amount":-10})");
    EXPECT_EQ(Me().stats["health"], 30.5);
    EXPECT_EQ(log, (std::vector<std::string>{"health = 40.5", "health = 30.5"}));

    // These two kinds take their amount from a nested description instead of a plain number. They
    // write 12 and then add 3, and the log stays at its two earlier lines.
    Run(R"({"type":"set_stat_amount","stat":"health","amount":{"type":"single","amount":12}})");
    Run(R"({"type":"add_stat_amount","stat":"health","amount":{"type":"single","amount":3}})");
    EXPECT_EQ(Me().stats["health"], 15);
    EXPECT_EQ(log.size(), 2u);

    EXPECT_THROW(Run(R"({"type":"add_stat","stat":"mana","amount":1})"), engine::KeyNotFoundError);
    EXPECT_THROW(Run(R"({"type":"activate_state","state":"hidden"})"), engine::KeyNotFoundError);
    // A state has to exist on the body before it can be switched, as the throw above shows, so it
    // is entered as false first.
    Me().states["hidden"] = false;
    Run(R"({"type":"activate_state","state":"hidden"})");
    EXPECT_TRUE(Me().states["hidden"]);
    Run(R"({"type":"deactivate_state","state":"hidden"})");
    EXPECT_FALSE(Me().states["hidden"]);
}

TEST_F(VariableNodesTest, GuardsRunTheirChildOnlyWhenTheyPass) {
    const auto guard = Build(R"({"type":"check_var_equal","key":"phase","value":0,
        "node":{"type":"add_var","key":"runs","value":{"type":"single","amount":1}}})");
    EXPECT_EQ(Run(*guard), R::SUCCESS) << "a variable never set equals 0";
    // The child increments "runs", which makes its executions countable: one from the passing run
    // and none from this blocked one. A guard that blocks returns FAIL.
    Me().vars["phase"] = 0.5;
    EXPECT_EQ(Run(*guard), R::FAIL);
    EXPECT_EQ(Me().vars["runs"], 1);

    const auto where = Build(R"({"type":"location_requirement","requirement":{"type":"answer","name":"open"},
        "node":{"type":"add_var","key":"runs","value":{"type":"single","amount":1}}})");
    EXPECT_EQ(Run(*where), R::FAIL);
    Rules().answers["open"] = true;
    EXPECT_EQ(Run(*where), R::SUCCESS);
    // The counter is shared with the first guard, so 2 means this child ran once, on the run where
    // the answer was true.
    EXPECT_EQ(Me().vars["runs"], 2);
    EXPECT_EQ(Rules().events.front(), "check:open:" + locationModel.Id() + ":none") << "asked about the location";
}

TEST_F(VariableNodesTest, RewardsTriggersAndAnimations) {
    Run(R"({"type":"player_reward","reward":{"type":"note","name":"p"}})");
    Run(R"({"type":"character_reward","reward":{"type":"note","name":"c"}})");
    // The two rewards differ in their receiver: the first is recorded with the player's id and the
    // second with the bot's.
    EXPECT_EQ(Rules().events, (std::vector<std::string>{"award:p:" + player->Id(), "award:c:bot"}));
    EXPECT_THROW(Build(R"({"type":"player_reward"})"), engine::KeyNotFoundError);

    Run(R"({"type":"set_location_trigger","trigger":"gate","value":true})");
    EXPECT_EQ(world.setTriggers, (std::vector<std::string>{"gate"}));
    // Leaving out the value counts as false, so the same node clears the trigger it set before.
    Run(R"({"type":"set_location_trigger","trigger":"gate"})");
    EXPECT_TRUE(world.setTriggers.empty());

    Run(R"({"type":"set_animation","animation":"Dance","index":2})");
    // The body records the hash of the animation name and not the text, followed by the index.
    EXPECT_EQ(Me().animations, (std::vector<std::pair<std::int32_t, std::int32_t>>{
                                   {engine::Animator::StringToHash("Dance"), 2}}));
}

}  // namespace
}  // namespace game
