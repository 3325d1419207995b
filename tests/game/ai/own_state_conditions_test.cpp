/*
 * Conditions that a bot's state machine asks about its own body, goods, memory and target are
 * checked one by one on a fake body. Each is built from JSON, entered with Init, given an update
 * of 0.1 s and then checked, in that order, because timers and random draws depend on entry and on
 * elapsed time. A case sets fields of the body or the world clock first and reads a plain yes or
 * no afterwards. The last case leaves conditions for the rule by which tree nodes start an action
 * and wait for the queue to be free.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/random.h"
#include "game/ai/conditions/own_state_conditions.h"
#include "game/ai/started_action.h"
#include "game/ai/structural_tree_nodes.h"
#include "game/characters/inventory/inventory_stacks.h"
#include "tests/game/ai/bot_fixture.h"

namespace game {
namespace {

using namespace bot_test;

class OwnStateConditionsTest : public ::testing::Test, protected BotContent {
protected:
    OwnStateConditionsTest() : bot(world.Add("bot")), other(world.Add("other")), hero(world.Add("hero", false)) {
        world.playerCharacter = &hero;
    }

    // Init is not called here, unlike in the JSON form of Holds. A caller that keeps the condition
    // has to enter it itself, which lets a case enter the same condition again.
    static std::shared_ptr<IBehaviourNodeCondition> Build(const std::string& json) {
        return BuildCondition(BuildConditionDescription("", Node(json)));
    }
    // Entered, one tick's update, then checked.
    bool Holds(IBehaviourNodeCondition& condition) {
        // The update comes before the check, so the first check already sees 0.1 s of elapsed
        // time.
        condition.Update(0.1, *player, locationModel, bot);
        return condition.Check(*player, locationModel, bot);
    }
    bool Holds(const std::string& json) {
        const auto condition = Build(json);
        condition->Init();
        return Holds(*condition);
    }
    FakeBody& Me() { return world.Body(bot); }

    CharacterModel& bot;
    CharacterModel& other;
    CharacterModel& hero;
};

TEST_F(OwnStateConditionsTest, ReadsOfTheOwnersBodyAndMemory) {
    // Rows pair a condition with a change to a fresh body. A variable that was never set reads as
    // 0, limits are met by equality (health 100 against 100), and the names "anything" and "flee"
    // match the value an untouched body holds. A missing avatar list matches nobody.
    const struct {
        const char* condition;
        std::function<void(FakeBody&)> set;
        bool holds;
    } cases[] = {
        {R"({"type":"var","key":"alarm","value":0})", [](FakeBody&) {}, true},
        {R"({"type":"var","key":"alarm","value":2})", [](FakeBody& b) { b.vars["alarm"] = 1.5; }, false},
        {R"({"type":"var","key":"alarm","value":2})", [](FakeBody& b) { b.vars["alarm"] = 2; }, true},
        {R"({"type":"var_equal","key":"alarm","value":2})", [](FakeBody& b) { b.vars["alarm"] = 2.5; }, false},
        {R"({"type":"var_equal","key":"alarm"})", [](FakeBody&) {}, true},
        {R"({"type":"stat","stat":"health","amount":100})", [](FakeBody&) {}, true},
        {R"({"type":"stat","stat":"health","amount":100.5})", [](FakeBody&) {}, false},
        {R"({"type":"stat_amount","stat":"health","amount":{"type":"single","amount":101}})", [](FakeBody&) {},
         false},
        {R"({"type":"stat_max","stat":"health"})", [](FakeBody& b) { b.maxima["health"] = 100; }, true},
        {R"({"type":"stat_max","stat":"health"})", [](FakeBody& b) { b.maxima["health"] = 120; }, false},
        {R"({"type":"state","state":"hidden"})", [](FakeBody& b) { b.states["hidden"] = true; }, true},
        {R"({"type":"state","state":"hidden"})", [](FakeBody& b) { b.states["hidden"] = false; }, false},
        {R"({"type":"aggression","amount":3})", [](FakeBody& b) { b.aggressionLevel = 3; }, true},
        {R"({"type":"aggression","amount":3})", [](FakeBody& b) { b.aggressionLevel = 2; }, false},
        {R"({"type":"last_hit_avatar","avatar":"wolf"})", [](FakeBody& b) { b.lastAvatarId = "wolf"; }, true},
        {R"({"type":"last_hit_avatars","avatars":["bear","wolf"]})", [](FakeBody& b) { b.lastAvatarId = "wolf"; },
         true},
        {R"({"type":"last_hit_avatars"})", [](FakeBody&) {}, false},
        {R"({"type":"selected_loot_type","loot_type":"corpse"})",
         [](FakeBody& b) { b.lootType = TargetLootType::Corpse; }, true},
        {R"({"type":"selected_loot_type","loot_type":"anything"})", [](FakeBody&) {}, true},
        {R"({"type":"selected_loot_type","loot_type":"building_loot"})", [](FakeBody&) {}, false},
        {R"({"type":"fight_decision","decision":"retreat"})",
         [](FakeBody& b) { b.decision = BattleDecision::Retreat; }, true},
        {R"({"type":"fight_decision","decision":"flee"})", [](FakeBody&) {}, true},
        {R"({"type":"fight_decision","decision":"avoid"})", [](FakeBody&) {}, false},
        {R"({"type":"have_target_is_player"})", [](FakeBody& b) { b.targetPlayer = true; }, true},
        {R"({"type":"have_target_is_player"})", [](FakeBody& b) { b.targetIndex = "other"; }, false},
    };
    for (const auto& c : cases) {
        // Rows must not see each other's changes. Without the reset, the alarm of 2.5 set in the
        // fourth row would still be there in the fifth, which expects an unset variable to equal
        // the default of 0.
        Me() = FakeBody{};
        c.set(Me());
        EXPECT_EQ(Holds(c.condition), c.holds) << c.condition;
    }
}

TEST_F(OwnStateConditionsTest, HaveTargetNeedsATargetStillInTheLocationOrThePlayer) {
    const struct {
        const char* index;
        bool targetPlayer;
        bool holds;
    } cases[] = {{"other", false, true}, {"gone", false, false}, {"", true, true}, {"gone", true, true},
                 {"", false, false}};
    // The player flag outranks the index: with it set, even the index "gone", which names nobody
    // in the location, leads to the hero. Without it the index has to name a character who is
    // present. CurrentTarget has to agree with the condition in every row.
    for (const auto& c : cases) {
        Me().targetIndex = c.index;
        Me().targetPlayer = c.targetPlayer;
        EXPECT_EQ(Holds(R"({"type":"have_target"})"), c.holds) << c.index << c.targetPlayer;
        const CharacterModel* expected = c.targetPlayer ? &hero : (c.holds ? &other : nullptr);
        EXPECT_EQ(CurrentTarget(*player, locationModel, bot), expected) << c.index << c.targetPlayer;
    }
}

TEST_F(OwnStateConditionsTest, TimeReadsCompareStrictlyWhereTheyMust) {
    Me().tsCreate = 100;
    world.now = 110;
    // Life time is 110 - 100 = 10, and the limit has to be exceeded, not just reached.
    EXPECT_FALSE(Holds(R"({"type":"character_live_time","time":10})")) << "exactly 10 s of life";
    world.now = 110.001;
    EXPECT_TRUE(Holds(R"({"type":"character_live_time","time":10})"));

    Me().chasingDuration = 5;
    Me().startChasing = 100;
    world.now = 200;
    // At 200 the 5 s that began at 100 are long over, so only the missing chase flag keeps this
    // false.
    EXPECT_FALSE(Holds(R"({"type":"stop_chasing"})")) << "no chase runs";
    Me().chasing = true;
    // The chase ends at 100 + 5 = 105, and that moment already counts; 104.9 does not.
    world.now = 105;
    EXPECT_TRUE(Holds(R"({"type":"stop_chasing"})")) << "the duration has run out, inclusive";
    world.now = 104.9;
    EXPECT_FALSE(Holds(R"({"type":"stop_chasing"})"));

    // The stamp is compared with the profile's own clock.
    const double now = player->TimeNow();
    // The world clock has been set by hand above and plays no part here. The stamp is 3 s old,
    // which is within 3.5 but not within 3, so an age equal to the period is already too old.
    Me().vars["seen"] = now - 3;
    EXPECT_TRUE(Holds(R"({"type":"var_period","key":"seen","period":3.5})"));
    EXPECT_FALSE(Holds(R"({"type":"var_period","key":"seen","period":3})"));
}

TEST_F(OwnStateConditionsTest, ATimerCountsTheTicksOfItsStateFromEachEntry) {
    const struct {
        const char* range;
        // The counts follow from adding 0.1 in double precision: ten additions stop just short of
        // 1, so an eleventh tick is needed, while twenty come out just above 2. A range of zero is
        // met on the first tick.
        int ticks;
    } cases[] = {{"[2, 2]", 20}, {"[0, 0]", 1}, {"[1, 1]", 11}};
    for (const auto& c : cases) {
        const auto timer = Build(std::string(R"({"type":"timer","time_range":)") + c.range + "}");
        // The second entry must take as many ticks as the first; if Init left the elapsed time
        // standing, the timer would hold at once.
        for (int entry = 0; entry < 2; ++entry) {
            timer->Init();
            // Counting starts at 1 because the first call of Holds is itself a tick. The cap of
            // 100 ends the loop if the timer never fires.
            int ticks = 1;
            while (!Holds(*timer) && ticks < 100) ++ticks;
            EXPECT_EQ(ticks, c.ticks) << c.range << " entry " << entry;
        }
    }
    // The target is drawn from the range at each entry.
    engine::ScopedRandomScript script;
    // The value has to be waiting before Init, which draws it. It is the target time itself and
    // not a fraction of the range: 0.5 s takes five ticks of 0.1, whereas half of 9 s would take
    // about 45.
    script.Script().PushValue(0.5f);
    const auto timer = Build(R"({"type":"timer","time_range":[0, 9]})");
    timer->Init();
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(Holds(*timer));
    EXPECT_TRUE(Holds(*timer));
    EXPECT_THROW(Build(R"({"type":"timer","time_range":[2]})"), engine::Error);
    EXPECT_THROW(Build(R"({"type":"timer"})"), engine::Error);
}

TEST_F(OwnStateConditionsTest, RandomDrawsOncePerEntryAndProbabilityOnEveryCheck) {
    engine::ScopedRandomScript script;
    // The four draws are shared by both conditions in order. Random uses 0.2 for its first entry
    // and 0.9 for its second; probability gets 0.2 and 0.9 on two checks in a row. A draw too many
    // or too few would shift the rest and turn an answer around.
    for (float draw : {0.2f, 0.9f, 0.2f, 0.9f}) script.Script().PushValue(draw);
    const auto random = Build(R"({"type":"random","amount":0.3})");
    random->Init();
    EXPECT_TRUE(Holds(*random));
    EXPECT_TRUE(Holds(*random)) << "the same answer until the state is entered again";
    random->Init();
    EXPECT_FALSE(Holds(*random));
    const auto probability = Build(R"({"type":"probability","probability":0.3})");
    probability->Init();
    EXPECT_TRUE(Holds(*probability));
    EXPECT_FALSE(Holds(*probability));
}

TEST_F(OwnStateConditionsTest, GoodsAreSearchedWornFirstThenCarried) {
    EXPECT_FALSE(Holds(R"({"type":"tool","tool":"club"})"));
    // The club goes into the last cell of the bag, so the search has to get past the empty ones.
    // Being carried satisfies "tool" and "item" but not "check_weapon", which is why the club
    // alone still fails once a pistol is worn.
    Me().inventories->InventoryParts()[0]->Cells()[2]->Add(*goods_test::Stack("club"));
    EXPECT_TRUE(Holds(R"({"type":"tool","tool":"club"})"));
    EXPECT_TRUE(Holds(R"({"type":"item","item":"club"})"));
    EXPECT_FALSE(Holds(R"({"type":"check_weapon","weapons":["club"]})")) << "only worn weapons count";
    Me().equip->InventoryParts()[0]->Cells()[0]->Add(*goods_test::Stack("pistol"));
    EXPECT_TRUE(Holds(R"({"type":"item","item":"pistol"})"));
    EXPECT_TRUE(Holds(R"({"type":"check_weapon","weapons":["club","pistol"]})"));
    EXPECT_FALSE(Holds(R"({"type":"check_weapon","weapons":["club"]})"));
}

TEST_F(OwnStateConditionsTest, ConfidenceWeighsWornWeaponsAndArmourAgainstTheKind) {
    Me().equip->InventoryParts()[0]->Cells()[0]->Add(*goods_test::Stack("pistol"));
    // The worth is read from the content rather than written out, so the case stays valid if the
    // pistol's number changes.
    const float worth = references.Weapons().At("pistol")->Worth();
    Me().stats["armor"] = 5;
    // Both measures have to reach the body's demands, and equality is enough. The second row falls
    // short in damage alone and the third in armour alone, 5 against 5.5.
    const struct {
        float dmg;
        float def;
        bool holds;
    } cases[] = {{worth, 5, true}, {worth + 1, 5, false}, {worth, 5.5f, false}};
    for (const auto& c : cases) {
        Me().dmgConfidence = c.dmg;
        Me().defConfidence = c.def;
        EXPECT_EQ(Holds(R"({"type":"confidence"})"), c.holds) << c.dmg << " " << c.def;
    }
}

TEST_F(OwnStateConditionsTest, RequirementsAreCheckedOnTheirEntities) {
    // Only "yes" is given an answer; the requirement named "no" comes out false without one.
    Rules().answers = {{"yes", true}};
    EXPECT_TRUE(Holds(R"({"type":"player_requirement","requirement":{"type":"answer","name":"yes"}})"));
    EXPECT_FALSE(Holds(R"({"type":"location_requirement","requirement":{"type":"answer","name":"no"}})"));
    // With no target the requirement still decides, on no entity.
    EXPECT_TRUE(Holds(R"({"type":"target_requirement","requirement":{"type":"answer","name":"yes"},
                          "detect_requirement_argument_generator":{"type":"null"}})"));
    Me().targetIndex = "other";
    EXPECT_TRUE(Holds(R"({"type":"target_requirement","requirement":{"type":"answer","name":"yes"}})"));
    // The log shows which entity each requirement was asked about: the player, the location, null
    // where there was no target, and then the other character. It also shows that one check of a
    // condition asks its requirement once.
    EXPECT_EQ(Rules().events, (std::vector<std::string>{"check:yes:0:none", "check:no:arena:none",
                                                        "check:yes:null:none", "check:yes:other:none"}));
    // Missing parts are found while the condition is built, before there is anything to check.
    EXPECT_THROW(Build(R"({"type":"player_requirement"})"), engine::Error);
    EXPECT_THROW(Build(R"({"type":"stat_amount","stat":"health"})"), engine::Error);
}

TEST_F(OwnStateConditionsTest, TriggersGoThroughTheOwnersAssociations) {
    world.setTriggers = {"gate_open"};
    // "gate" has no association yet, so it is looked up under its own name, and only "gate_open"
    // is set.
    EXPECT_FALSE(Holds(R"({"type":"trigger","trigger":"gate"})"));
    Me().triggers["gate"] = "gate_open";
    EXPECT_TRUE(Holds(R"({"type":"trigger","trigger":"gate"})"));
    EXPECT_TRUE(Holds(R"({"type":"trigger","trigger":"gate_open"})")) << "an unmapped name is itself";
}

TEST_F(OwnStateConditionsTest, MissingStatsAndStatesAreContentErrorsWhenChecked) {
    EXPECT_THROW(Holds(R"({"type":"stat","stat":"mana"})"), engine::KeyNotFoundError);
    EXPECT_THROW(Holds(R"({"type":"state","state":"flying"})"), engine::KeyNotFoundError);
    // Health does exist on a default body, but without a maximum, so the failure is one of kind
    // and not of a missing key. Unset variables, in contrast, read as 0 and raise nothing.
    EXPECT_THROW(Holds(R"({"type":"stat_max","stat":"health"})"), engine::InvalidCastError);
}

// A node that queues a delay-like action the test can finish, following the shared rule.
class QueueingNode final : public BehaviourTreeNode<NullBehaviourTreeNodeDescription> {
public:
    using BehaviourTreeNode::BehaviourTreeNode;
    // Forgetting the started action is what allows the next Run to start another; without it the
    // node would go on reporting the outcome of the old one.
    void Init() override { _started.Forget(); }
    EBehaviourTreeNodeResult Run(Player&, LocationModel&, CharacterModel& owner) override {
        return _started.RunUntilQueueFree(*owner.Actions(),
                                          [&] { return std::make_shared<FakeAction>("wait", owner); });
    }
    // Public so that the case below can reach the queued action and complete it by hand.
    StartedAction _started;
};

TEST_F(OwnStateConditionsTest, TheActionStartingRuleAndTheFreeQueue) {
    const auto busy = std::make_shared<FakeAction>("busy", bot);
    bot.Actions()->Add(busy);
    QueueingNode node(BuildTreeNodeDescription(Node(R"({"type":"null"})")));
    node.Init();
    EXPECT_FALSE(Holds(R"({"type":"no_actions"})"));
    EXPECT_EQ(node.Run(*player, locationModel, bot), EBehaviourTreeNodeResult::FAIL) << "a busy queue";
    // Completing the action is enough to free the queue, with no step of the world. The FAIL
    // before it left no trace in the node: the next Run starts its own action without another
    // Init.
    busy->Complete();
    EXPECT_TRUE(Holds(R"({"type":"no_actions"})"));
    EXPECT_EQ(node.Run(*player, locationModel, bot), EBehaviourTreeNodeResult::RUNNING);
    const auto started = node._started.Action();
    EXPECT_EQ(bot.Actions()->Peek(), started);
    EXPECT_EQ(node.Run(*player, locationModel, bot), EBehaviourTreeNodeResult::RUNNING);
    std::dynamic_pointer_cast<FakeAction>(started)->Complete();
    EXPECT_EQ(node.Run(*player, locationModel, bot), EBehaviourTreeNodeResult::SUCCESS);
    // The node remembers that its action is done, so a further Run repeats SUCCESS and leaves the
    // queue empty, until Init opens a new round.
    EXPECT_EQ(node.Run(*player, locationModel, bot), EBehaviourTreeNodeResult::SUCCESS) << "nothing new before Init";
    EXPECT_TRUE(bot.Actions()->IsEmpty());
    node.Init();
    EXPECT_EQ(node.Run(*player, locationModel, bot), EBehaviourTreeNodeResult::RUNNING);
}

}  // namespace
}  // namespace game
