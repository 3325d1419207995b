/*
 * Exercises the rewards that combine, choose between or forward to other rewards, along with
 * analytics tracking and the registered reward keys. The tests build a reward from JSON, call
 * Award, and compare the shared log, which shows what ran and in which order, with the type of the
 * returned result. External and action rewards find their target through tables at award time, so
 * those tests fill or install the tables before awarding and also check that cycles end in an
 * error. The log and the installed services are shared within a test, so expectations depend on
 * when they are cleared or replaced.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/errors.h"
#include "game/core/references.h"
#include "tests/game/rules/rewards/reward_test_support.h"

namespace {

using namespace rules_test;
using Strings = std::vector<std::string>;

class FlowRewardsTest : public RewardsTest {};

TEST_F(FlowRewardsTest, CompositeAwardsInOrderAndListsEachResult) {
    const auto reward = Build(R"({"type": "composite", "rewards": [
        {"type": "recording", "label": "a"}, {"type": "empty"}, {"type": "recording", "label": "b"}]})");
    const auto result = reward->Award(nullptr, nullptr);

    EXPECT_EQ(Log(), (Strings{"award:a", "award:b"}));
    const auto* composite = dynamic_cast<const CompositeRewardResult*>(result.get());
    ASSERT_NE(composite, nullptr);
    EXPECT_EQ(composite->Type(), "composite");
    Strings types;
    for (const auto& child : composite->RewardResults()) types.push_back(child->Type());
    // The empty reward writes nothing to the log but still returns a result, so there are three
    // types here against two log entries.
    EXPECT_EQ(types, (Strings{"recording", "empty", "recording"}));

    // An absent "rewards" list counts as an empty one: neither building nor awarding fails, and
    // the result has no children.
    const auto none = Build(R"({"type": "composite"})")->Award(nullptr, nullptr);
    EXPECT_TRUE(dynamic_cast<const CompositeRewardResult&>(*none).RewardResults().empty());
}

// A composite does not roll back. The unknown resource is found while awarding, after gold has
// gone from 0 to 5 and "before" was logged; the exception then leaves the loop, so "after" is not
// reached.
TEST_F(FlowRewardsTest, CompositeKeepsTheAwardsMadeBeforeAFailingChild) {
    auto entity = MakeEntity(R"({"gold": {"type": "static_resource"}})");
    const auto reward = Build(R"({"type": "composite", "rewards": [
        {"type": "resource", "resource": "gold", "amount": 5},
        {"type": "recording", "label": "before"},
        {"type": "resource", "resource": "missing", "amount": 1},
        {"type": "recording", "label": "after"}]})");

    EXPECT_THROW(reward->Award(entity.get(), nullptr), engine::KeyNotFoundError);
    EXPECT_EQ(Collection(*entity)["gold"].Amount(), 5);
    EXPECT_EQ(Log(), (Strings{"award:before"}));
}

// When a branch is taken, the caller gets that child's own result, so its type is "recording" or
// "empty" and not the wrapper's. With a failed requirement and no else branch there is no child
// result to return, and the type is "requirement" itself.
TEST_F(FlowRewardsTest, RequirementKindsPassTheChosenChildsResultOn) {
    struct Case {
        const char* json;
        Strings log;
        const char* resultType;
    };
    const std::vector<Case> cases = {
        {R"({"type": "requirement", "requirement": {"type": "recording", "label": "r", "result": true},
             "reward": {"type": "recording", "label": "yes"}})",
         {"check:r", "award:yes"}, "recording"},
        {R"({"type": "requirement", "requirement": {"type": "recording", "label": "r", "result": false},
             "reward": {"type": "recording", "label": "yes"}})",
         {"check:r"}, "requirement"},
        {R"({"type": "requirement_else", "requirement": {"type": "recording", "label": "r", "result": true},
             "reward": {"type": "recording", "label": "yes"}, "else_reward": {"type": "empty"}})",
         {"check:r", "award:yes"}, "recording"},
        {R"({"type": "requirement_else", "requirement": {"type": "recording", "label": "r", "result": false},
             "reward": {"type": "recording", "label": "yes"}, "else_reward": {"type": "empty"}})",
         {"check:r"}, "empty"},
    };
    for (const auto& c : cases) {
        Log().clear();
        const auto result = Build(c.json)->Award(nullptr, nullptr);
        EXPECT_EQ(Log(), c.log) << c.json;
        EXPECT_EQ(result->Type(), c.resultType) << c.json;
    }
}

// The comparison is draw <= probability, with equality included. A probability of 0 therefore
// still wins on a draw of exactly 0 but loses at 0.001, and a probability above 1, such as 2, is
// accepted and wins against a draw of 1.
TEST_F(FlowRewardsTest, ProbabilityAwardsWhenTheDrawIsAtMostTheProbability) {
    struct Case {
        float probability;
        float draw;
        bool awarded;
    };
    for (const auto& c : {Case{0.0f, 0.0f, true}, Case{0.0f, 0.001f, false}, Case{0.5f, 0.5f, true},
                          Case{0.5f, 0.51f, false}, Case{1.0f, 1.0f, true}, Case{2.0f, 1.0f, true}}) {
        InstallDraws({c.draw});
        Log().clear();
        const auto reward = Build(R"({"type": "probability", "probability": )" + ToText(RawValue(c.probability)) +
                                  R"(, "reward": {"type": "recording", "label": "won"}})");
        reward->Award(nullptr, nullptr);
        // "draw" is expected in both outcomes, so a number is consumed even where the probability
        // is 1 or more; skipping it would shift later draws in a sequence.
        EXPECT_EQ(Log(), c.awarded ? (Strings{"draw", "award:won"}) : (Strings{"draw"}))
            << c.probability << " against " << c.draw;
    }
}

// Required children are checked while building, so incomplete content fails before any award. The
// cases leave out a reward, a requirement or an else branch, including inside the entries of
// "weight" and "pandora_box_random".
TEST_F(FlowRewardsTest, MissingRequiredSubNodesFailConstruction) {
    for (const char* json : {R"({"type": "requirement", "requirement": {"type": "true"}})",
                             R"({"type": "requirement", "reward": {"type": "empty"}})",
                             R"({"type": "requirement_else", "requirement": {"type": "true"}, "reward": {"type": "empty"}})",
                             R"({"type": "probability", "probability": 1})", R"({"type": "player_character"})",
                             R"({"type": "weight", "rewards": [{"reward": {"type": "empty"}, "weight": 1}]})",
                             R"({"type": "pandora_box_random", "rewards": [{"requirement": {"type": "true"}}]})"}) {
        EXPECT_THROW(Build(json), engine::KeyNotFoundError) << json;
    }
    // An unknown type raises the same error as a missing node, and it does so for a nested child
    // because the composite builds its children straight away.
    EXPECT_THROW(Build(R"({"type": "composite", "rewards": [{"type": "nonsense"}]})"), engine::KeyNotFoundError);
}

TEST_F(FlowRewardsTest, ExternalFollowsTheRewardsTableAtEveryAwardAndRefusesACycle) {
    const auto reward = Build(R"({"type": "external", "id": "bonus"})");
    EXPECT_EQ(dynamic_cast<const ExternalReward&>(*reward).RewardId(), "bonus");
    EXPECT_THROW(reward->Award(nullptr, nullptr), engine::KeyNotFoundError) << "looked up when awarded, not built";

    AddReward("bonus", R"({"type": "recording", "label": "bonus"})");
    EXPECT_EQ(reward->Award(nullptr, nullptr)->Type(), "recording");
    // The same reward object must pick up the replacement, which shows that it keeps the id and
    // not the reward it found the first time.
    AddReward("bonus", R"({"type": "recording", "label": "replaced"})");
    reward->Award(nullptr, nullptr);
    EXPECT_EQ(Log(), (Strings{"award:bonus", "award:replaced"}));

    // Building this entry does not follow the id, so the self-reference can be stored; it is
    // detected when the award comes back to "loop" while "loop" is still being awarded.
    AddReward("loop", R"({"type": "composite", "rewards": [{"type": "external", "id": "loop"}]})");
    try {
        Build(R"({"type": "external", "id": "loop"})")->Award(nullptr, nullptr);
        FAIL() << "a cycle through \"external\" must fail";
    } catch (const ContentError& error) {
        EXPECT_EQ(error.Table(), "rewards");
        EXPECT_EQ(error.EntryId(), "loop");
    }
    EXPECT_EQ(reward->Award(nullptr, nullptr)->Type(), "recording") << "the guard is released after a failure";
}

// The action's requirement would return false, yet the log has no "check:never" entry and the
// reward is still given: the requirement is bypassed, while the price is still paid.
TEST_F(FlowRewardsTest, ActionMakesTheActionWithoutTestingIt) {
    const auto reward = Build(R"({"type": "action", "action": "buy"})");
    // A references object that has no action table is an InvalidOperationError, while an id absent
    // from an existing table, like "sell" below, is a KeyNotFoundError.
    EXPECT_THROW(reward->Award(nullptr, nullptr), engine::InvalidOperationError) << "tables without actions";

    auto tables = std::make_shared<ActionReferences>(references);
    tables->actions.Set("buy", std::make_shared<const ActionDescription>("buy", Node(R"({
        "requirement": {"type": "recording", "label": "never", "result": false},
        "price": {"type": "recording"}, "reward": {"type": "recording", "label": "bought"}})")));
    RuleServices::SetReferences(tables);
    int made = 0;
    auto connection = tables->actions.At("buy")->Maked().Subscribe([&] {
        ++made;
        Log().push_back("made");
    });

    const auto result = reward->Award(nullptr, nullptr);
    // The order matters to listeners: the price is paid first, then the reward is given, and Maked
    // fires last, so a subscriber sees the finished state.
    EXPECT_EQ(Log(), (Strings{"pay", "award:bought", "made"}));
    EXPECT_EQ(result->Type(), "action");
    // The inner "recording" result is not passed on, unlike with the requirement kinds; callers
    // get an empty result that carries the type "action".
    EXPECT_NE(dynamic_cast<const EmptyRewardResult*>(result.get()), nullptr);
    EXPECT_THROW(Build(R"({"type": "action", "action": "sell"})")->Award(nullptr, nullptr), engine::KeyNotFoundError);
    // The handler refers to the local counter, so it is disconnected before that counter goes out
    // of scope.
    connection.Disconnect();
}

// Covers a direct loop (self to self) and an indirect one (ping to pong to ping). Both must end in
// a ContentError instead of recursing until the stack runs out.
TEST_F(FlowRewardsTest, ActionRewardsThatReachTheirOwnActionEndInAContentError) {
    auto tables = std::make_shared<ActionReferences>(references);
    // The reward text is spliced in as raw JSON, so the argument must be a complete object; the
    // closing brace of the action is added after it.
    auto add = [&](const std::string& id, const std::string& reward) {
        tables->actions.Set(id, std::make_shared<const ActionDescription>(
                                    id, Node(R"({"requirement": {"type": "true"}, "price": {"type": "recording"}, "reward": )" + reward + "}")));
    };
    add("self", R"({"type": "action", "action": "self"})");
    add("ping", R"({"type": "composite", "rewards": [{"type": "recording", "label": "ping"},
        {"type": "action", "action": "pong"}]})");
    add("pong", R"({"type": "action", "action": "ping"})");
    add("twice", R"({"type": "composite", "rewards": [{"type": "action", "action": "leaf"},
        {"type": "action", "action": "leaf"}]})");
    add("leaf", R"({"type": "recording", "label": "leaf"})");
    RuleServices::SetReferences(tables);

    // The error names the action that was entered a second time, which is the starting one: ping,
    // pong, ping reports "ping", and pong, ping, pong reports "pong".
    for (const auto& [start, loop] : {std::pair{"self", "self"}, std::pair{"ping", "ping"}, std::pair{"pong", "pong"}}) {
        try {
            Build(std::string(R"({"type": "action", "action": ")") + start + "\"}")->Award(nullptr, nullptr);
            ADD_FAILURE() << start << ": no error";
        } catch (const ContentError& error) {
            EXPECT_EQ(error.Table(), "actions") << start;
            EXPECT_EQ(error.EntryId(), loop) << start;
        }
    }
    Log().clear();
    Build(R"({"type": "action", "action": "twice"})")->Award(nullptr, nullptr);
    // The guard covers an action only while it is running. The first "leaf" has finished before
    // the second starts, so both are awarded. Counting one entry avoids depending on the "pay"
    // entries logged around them.
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "award:leaf"), 2) << "one action twice side by side is no loop";
}

TEST_F(FlowRewardsTest, PlayerCharacterAwardsToTheEntitysCharacter) {
    // Both entities own a "gold" resource, so an award to the wrong one would show up as a wrong
    // balance rather than as a lookup error.
    auto player = MakeEntity(R"({"gold": {"type": "static_resource"}})");
    auto character = MakeEntity(R"({"gold": {"type": "static_resource"}})");
    // The cast makes the property's static type IModel instead of Entity.
    player->AddProperty("character", std::static_pointer_cast<IModel>(character));
    const auto reward =
        Build(R"({"type": "player_character", "reward": {"type": "resource", "resource": "gold", "amount": 3}})");

    EXPECT_EQ(reward->Award(player.get(), nullptr)->Type(), "resource");
    EXPECT_EQ(Collection(*character)["gold"].Amount(), 3);
    EXPECT_EQ(Collection(*player)["gold"].Amount(), 0);
    EXPECT_THROW(reward->Award(character.get(), nullptr), engine::KeyNotFoundError) << "no \"character\"";
    EXPECT_THROW(reward->Award(nullptr, nullptr), engine::NullReferenceError);
}

TEST_F(FlowRewardsTest, TrackSendsItsFourValuesToTheAnalyticsSink) {
    const auto full = Build(R"({"type": "track", "category": "shop", "action": "open", "label": "box", "value": 7})");
    // This must run before a sink is installed below, because a missing sink is an error and not a
    // silent skip.
    EXPECT_THROW(full->Award(nullptr, nullptr), engine::InvalidOperationError) << "no sink installed";

    auto analytics = std::make_shared<FakeAnalytics>();
    RuleServices::SetAnalytics(analytics);
    EXPECT_EQ(full->Award(nullptr, nullptr)->Type(), "track");
    // All four fields are optional: the three texts default to empty strings and the value to 0,
    // and the event is still sent.
    Build(R"({"type": "track"})")->Award(nullptr, nullptr);
    EXPECT_EQ(analytics->events, (std::vector<TrackedEvent>{{"shop", "open", "box", 7}, {"", "", "", 0}}));
}

TEST_F(FlowRewardsTest, TheRewardFamilyHoldsTheBuiltKindsInTheirOrder) {
    FactoryManager::Init();
    // The comparison is sensitive to order as well as content, so adding, removing or moving a
    // registration in this family requires the same change in this list. Init has to run before
    // the keys are read.
    EXPECT_EQ(FactoryManager::Factory().Keys("IReward"),
              (Strings{"effect", "entity_time_limited_inventory_stack", "time_limited_inventory_stack",
                       "calc_effects_amount_by_time", "calc_by_time", "stat_by_time", "detach_effects", "set_stat", "empty", "experience", "full_health", "static_resource", "resource",
                       "static_resource_amount", "resource_set", "composite", "durability_inventory_stack",
                       "weapon_inventory_stack", "entity_durability_inventory_stack", "entity_weapon_inventory_stack",
                       "single_inventory_stack", "entity_single_inventory_stack", "limited_inventory_stack",
                       "entity_limited_inventory_stack", "full_energy", "expiring_resource", "requirement", "weight",
                       "stat", "cooldown_static_resource", "damage", "external", "activate_state", "deactivate_state",
                       "requirement_else", "player_character", "clear_counter_static_resource",
                       "builder_container_raid_target", "location_dead_avatar", "location_all_characters",
                       "probability", "location_clear_avatars", "action", "pandora_box_random",
                       "inbox_stack_take", "clean_out_inventory", "track", "last_hit_avatar_track"}));
    // Three keys share one class, and Type() reports the key used rather than a common name. The
    // nodes hold nothing but a type, so a missing resource or amount does not fail the build.
    for (const char* key : {"static_resource", "resource", "expiring_resource"}) {
        const auto reward = FactoryManager::Factory().Build<IReward>(key, Node(R"({"type": ")" + std::string(key) + "\"}"));
        EXPECT_NE(std::dynamic_pointer_cast<StaticResourceReward>(reward), nullptr) << key;
        EXPECT_EQ(reward->Type(), key);
    }
}

}  // namespace
