/*
 * Runs behaviour tree nodes for targeting, parties, chasing, fighting and spawning against a fake
 * world, and checks what they leave behind. A test sets up bodies, targets, stats and the clock,
 * builds a node from a JSON description, runs it for the bot and then reads the body, the action
 * queue, the log or the recorded rule events. Running a JSON string builds a new node each time,
 * while tests about state kept between runs build one node and run it repeatedly. Queued actions
 * move on only when a test steps the world, so the order of runs and steps decides the results.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "game/ai/nodes/combat_nodes.h"
#include "game/characters/inventory/inventory_stacks.h"
#include "tests/game/ai/bot_fixture.h"

namespace game {
namespace {

using namespace bot_test;
using engine::Vector3;
using R = EBehaviourTreeNodeResult;

// Weapons of known worth, worn through the "weapon" cell of the test equipment.
constexpr const char* Arms = R"({
    "weapons": {
        "dagger": {"worth": 2, "attack_range": 1, "speed_modifier": 1, "attack_action": {"type": "simple"}},
        "rifle": {"worth": 9, "attack_range": 12, "speed_modifier": 1, "attack_action": {"type": "simple"}}},
    "items": {"dagger": {"type": "weapon", "weapon": "dagger"}, "rifle": {"type": "weapon", "weapon": "rifle"}},
    "inventory_stacks": {"dagger": {"type": "weapon", "tags": ["weapon"], "max_durability": 10},
                         "rifle": {"type": "weapon", "tags": ["weapon"], "max_durability": 10}}})";

// The argument bag a requirement saw, as "x,y,z,rotation".
std::string Bag(const IArguments* arguments) {
    std::string text;
    // The key order fixes the layout of the text, and int() cuts off fractions, so 1.9 would read
    // as 1. Expected bags are therefore written for whole-numbered positions and angles.
    for (const char* key : {"x", "y", "z", "rotation"})
        text += (text.empty() ? "" : ",") + std::to_string(int(arguments->GetDouble(key)));
    return text;
}

// {"type":"seen_bag"}: holds always and keeps the bag it was asked with.
std::vector<std::string>& Bags() {
    static std::vector<std::string> bags;
    return bags;
}
// The tree building code creates the instance, so a test has no handle on it, and Check is const.
// The bags therefore go to the shared static list instead of a member.
class BagRequirement final : public Requirement {
public:
    using Requirement::Requirement;
    bool Check(const IEntity*, const IArguments* arguments) const override {
        Bags().push_back(Bag(arguments));
        return true;
    }
};

// Holds two location characters, bot and other, and a player, hero, who is kept out of the
// location list. The references are initialised in declaration order, which puts bot and other at
// indices 0 and 1 of world.location; the spawn test counts on that. Tests keep using these
// references after adding more characters.
class CombatNodesTest : public ::testing::Test, protected BotContent {
protected:
    CombatNodesTest()
        : BotContent(Arms), bot(world.Add("bot")), other(world.Add("other")), hero(world.Add("hero", false)) {
        world.playerCharacter = &hero;
        FactoryManager::Factory().AddVariant<IRequirement, BagRequirement>("seen_bag");
        // The list is static and outlives a test, so without this the bags of an earlier test
        // would be counted in the next one.
        Bags().clear();
        _previousSink = engine::Log::SetSink([this](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
    }
    // The installed sink captures this and writes to log. Restoring the old one in the destructor
    // body takes it out before the members are destroyed; otherwise a later log line would reach a
    // dead vector.
    ~CombatNodesTest() override { engine::Log::SetSink(_previousSink); }

    static std::shared_ptr<IBehaviourTreeNode> Build(const std::string& json) {
        auto node = BuildTreeNode(BuildTreeNodeDescription(Node(json)));
        // Init is called once here, so a node comes back ready to run. Tests that need a second
        // round call Init again themselves.
        node->Init();
        return node;
    }
    R Run(IBehaviourTreeNode& node, CharacterModel& owner) { return node.Run(*player, locationModel, owner); }
    R Run(IBehaviourTreeNode& node) { return Run(node, bot); }
    // The temporary pointer lives until the end of the full expression, so the node outlasts its
    // run and is then dropped, with no state carried to the next call.
    R Run(const std::string& json) { return Run(*Build(json)); }
    FakeBody& Me() { return world.Body(bot); }
    void Busy() { bot.Actions()->Add(std::make_shared<FakeAction>("busy", bot)); }
    void Wear(CharacterModel& character, const std::string& weapon) {
        auto stack = BuildInventoryStack(weapon, Node("{}"));
        // ASSERT_TRUE returns from Wear only. On a failure the calling test carries on, already
        // marked as failed.
        ASSERT_TRUE(world.Body(character).equip->Add(*stack));
    }
    std::vector<std::string> Strikes() const {
        std::vector<std::string> weapons;
        const auto& queue = *bot.Actions();
        // Walks the queue from head to tail and picks out strikes by dynamic_cast, so fillers
        // added by Busy are skipped and the result keeps queue order.
        for (std::size_t i = 0; i < queue.Count(); ++i)
            if (auto* strike = dynamic_cast<FakeStrikeAction*>(queue.At(i).get())) weapons.push_back(strike->weapon);
        return weapons;
    }

    CharacterModel& bot;
    CharacterModel& other;
    CharacterModel& hero;
    std::vector<std::string> log;

private:
    engine::Log::Sink _previousSink;
};

// The requirement named "seen" takes its answer from Rules().answers["seen"], so a test must set
// that before it expects a candidate to pass.
constexpr const char* Detect = R"({"type":"radius_detect_target",
    "detect_requirement_argument_generator":{"type":"null"}, "detect_requirement":{"type":"answer","name":"seen"}})";

std::string DetectWith(const std::string& filter) {
    std::string json = Detect;
    // Drops the outer closing brace so the filter can be added as further keys, then closes the
    // object again. This needs Detect to end in exactly that brace, with no trailing space, and
    // the filter to be a bare key list.
    json.pop_back();
    return json + "," + filter + "}";
}

TEST_F(CombatNodesTest, TheNearestCandidateIsTargetedAndATieKeepsTheOneMetFirst) {
    Rules().answers["seen"] = true;
    auto& third = world.Add("third");
    // All three lie 5 from the origin: 9 + 16, 25 and 16 + 9 are each 25 when squared. Only the
    // order in which candidates are met can decide.
    world.Body(other).position = {3, 0, 4};
    world.Body(third).position = {0, 0, 5};
    world.Body(hero).position = {-4, 0, 3};
    EXPECT_EQ(Run(Detect), R::SUCCESS);
    EXPECT_EQ(Me().targetIndex, "other") << "three at 5 m: the first location character";
    EXPECT_FALSE(Me().targetPlayer);

    // Moving both location characters out to a squared distance of 162 leaves the player, still at
    // 25, as the only nearest one.
    world.Body(other).position = {9, 0, 9};
    world.Body(third).position = {9, 0, 9};
    EXPECT_EQ(Run(Detect), R::SUCCESS);
    EXPECT_TRUE(Me().targetPlayer) << "the player is nearest now";
    EXPECT_EQ(Me().targetIndex, "");

    world.Body(hero).position = {9, 0, 9};
    EXPECT_EQ(Run(Detect), R::SUCCESS);
    EXPECT_EQ(Me().targetIndex, "other") << "a location character beats the player at equal distance";
}

TEST_F(CombatNodesTest, WithNoCandidateTheTargetStays) {
    // A target is set beforehand so that a failed detection which cleared it would show.
    Me().targetIndex = "other";
    Rules().answers["seen"] = false;
    EXPECT_EQ(Run(Detect), R::FAIL);
    EXPECT_EQ(Me().targetIndex, "other");
    // The requirement is never asked about the owner itself.
    for (const auto& event : Rules().events) EXPECT_EQ(event.find("check:seen:bot:"), std::string::npos) << event;
}

TEST_F(CombatNodesTest, TheAvatarFilterAdmitsListedOrUnlistedKindsOrAll) {
    Rules().answers["seen"] = true;
    world.Body(other).avatarId = "wolf";
    // Without a player, other is the only possible candidate, so each result depends on the filter
    // alone.
    world.playerCharacter = nullptr;
    const struct {
        const char* filter;
        bool found;
    } cases[] = {
        {R"("inclusive":false,"avatars":[])", true},
        {R"("inclusive":true,"avatars":[])", false},
        {R"("inclusive":true,"avatars":[],"all_alive":true)", true},
        {R"("inclusive":true,"avatars":["wolf"])", true},
        {R"("inclusive":false,"avatars":["wolf"])", false},
        {R"("inclusive":false,"avatars":["wolf"],"all_alive":true)", true},
    };
    // An exclusive filter with an empty list shuts nobody out, an inclusive one with an empty list
    // lets nobody in, and all_alive overrides the list in both modes. The target is cleared for
    // each row because a failed detection leaves the old one in place.
    for (const auto& c : cases) {
        Me().targetIndex.clear();
        EXPECT_EQ(Run(DetectWith(c.filter)), c.found ? R::SUCCESS : R::FAIL) << c.filter;
        EXPECT_EQ(Me().targetIndex, c.found ? "other" : "") << c.filter;
    }
}

TEST_F(CombatNodesTest, ThePlayerIsDetectedUpToTheSquaredRadiusWithWhereTheOwnerStands) {
    const auto node = Build(R"({"type":"radius_detect_player","sqr_radius":25,"detect_requirement":{"type":"seen_bag"}})");
    Me().position = {1, 2, 3};
    Me().rotation = {0, 90, 0};
    // The offset from the owner is (3, 0, 4), so the squared distance is 9 + 16 = 25, equal to
    // sqr_radius, and the bound is inclusive.
    world.Body(hero).position = {4, 2, 7};
    EXPECT_EQ(Run(*node), R::SUCCESS) << "exactly at the radius";
    EXPECT_TRUE(Me().targetPlayer);
    EXPECT_EQ(Bags(), (std::vector<std::string>{"1,2,3,90"}));

    Me().targetPlayer = false;
    Me().targetIndex = "other";
    // An x offset of 3.1 gives 9.61 + 16 = 25.61, just over 25.
    world.Body(hero).position = {4.1f, 2, 7};
    EXPECT_EQ(Run(*node), R::FAIL);
    world.Body(hero).position = {1, 2, 3};
    world.Body(hero).stats["health"] = 0;
    EXPECT_EQ(Run(*node), R::FAIL) << "a dead player, whatever the distance";
    EXPECT_EQ(Me().targetIndex, "other");
    // Three runs leave one bag, the one from the first success. Neither the distant player nor the
    // dead one got as far as the requirement.
    EXPECT_EQ(Bags().size(), 1u) << "the requirement is asked only after the distance passes";
}

TEST_F(CombatNodesTest, TheLastTargetIsWhoHitTheOwnerByKeyOrAsThePlayer) {
    Me().lastAttacker = {false, "other"};
    EXPECT_EQ(Run(R"({"type":"set_last_target"})"), R::SUCCESS);
    EXPECT_EQ(CurrentTarget(*player, locationModel, bot), &other) << "the recorded key resolves";

    Me().lastAttacker = {true, ""};
    EXPECT_EQ(Run(R"({"type":"set_last_target"})"), R::SUCCESS);
    EXPECT_EQ(CurrentTarget(*player, locationModel, bot), &hero);

    // The previous step left the player as target, so the null result also shows that an empty
    // attacker record removes the old target.
    Me().lastAttacker = {};
    Run(R"({"type":"set_last_target"})");
    EXPECT_EQ(CurrentTarget(*player, locationModel, bot), nullptr) << "nobody hit it";

    Me().targetIndex = "other";
    Run(R"({"type":"set_target_player"})");
    EXPECT_TRUE(Me().targetPlayer);
    EXPECT_EQ(Me().targetIndex, "");
    Run(R"({"type":"clear_target"})");
    EXPECT_FALSE(Me().targetPlayer);
    EXPECT_EQ(Me().targetIndex, "");
}

TEST_F(CombatNodesTest, APartySharesTheOwnersTargetWithEveryOtherMemberOncePerWalk) {
    auto& third = world.Add("third");
    const auto join = Build(R"({"type":"add_to_party","party":"pack"})");
    // Three runs of one node enter the bot three times, both in its own party list and in the
    // party. With other and third that makes the 5 members expected below.
    for (int tick = 0; tick < 3; ++tick) EXPECT_EQ(Run(*join), R::SUCCESS);
    Run(*join, other);
    Run(*join, third);
    EXPECT_EQ(bot.Parties(), (std::vector<std::string>{"pack", "pack", "pack"}));
    EXPECT_EQ(world.parties["pack"].size(), 5u) << "membership is not tested";

    // Third starts with the player as target, so sharing a key has to reset the flag as well as
    // write the key. The second share below goes the opposite way, from key to player.
    world.Body(third).targetPlayer = true;
    Me().targetIndex = "wolf";
    EXPECT_EQ(Run(R"({"type":"share_party_target"})"), R::SUCCESS);
    EXPECT_EQ(world.Body(other).targetIndex, "wolf");
    EXPECT_FALSE(world.Body(third).targetPlayer) << "the player flag gives way to the key";
    EXPECT_EQ(world.Body(third).targetIndex, "wolf");

    Me().targetPlayer = true;
    Me().targetIndex.clear();
    Run(R"({"type":"share_party_target"})");
    EXPECT_TRUE(world.Body(other).targetPlayer);
    EXPECT_EQ(world.Body(other).targetIndex, "");

    auto& loner = world.Add("loner");
    EXPECT_EQ(Run(*Build(R"({"type":"share_party_target"})"), loner), R::SUCCESS) << "no party";
}

TEST_F(CombatNodesTest, AChaseStartsOnceAndItsEndStampsTheChasedOne) {
    world.now = 10;
    const auto start = Build(R"({"type":"start_chasing"})");
    EXPECT_EQ(Run(*start), R::SUCCESS);
    world.now = 12;
    Run(*start);
    EXPECT_TRUE(Me().chasing);
    EXPECT_EQ(Me().startChasing, 10) << "a running chase keeps its start";

    const auto stop = Build(R"({"type":"stop_chasing"})");
    Me().targetIndex = "other";
    EXPECT_EQ(Run(*stop), R::SUCCESS);
    EXPECT_FALSE(Me().chasing);
    EXPECT_EQ(bot.ImpassiveTargets.at("other"), 12);

    world.now = 15;
    // The chase was already ended above, yet this stop still stamps 15 on the player: the stamp
    // depends on the current target, not on the chasing flag.
    Me().targetIndex.clear();
    Me().targetPlayer = true;
    Run(*stop);
    EXPECT_EQ(bot.PlayerImpassiveTs, 15);

    // The clock moves to 20 so that an unwanted stamp would differ from the 15 already stored. The
    // checks on the map also rule out an entry under the empty key.
    world.now = 20;
    Me().targetPlayer = false;
    Me().chasing = true;
    Run(*stop);
    EXPECT_FALSE(Me().chasing);
    EXPECT_EQ(bot.PlayerImpassiveTs, 15) << "with no target nothing is stamped";
    EXPECT_EQ(bot.ImpassiveTargets.size(), 1u);
    EXPECT_FALSE(bot.ImpassiveTargets.contains(""));

    Run(R"({"type":"first_contact","enable":true})");
    EXPECT_TRUE(bot.FirstContact);
    Run(R"({"type":"first_contact"})");
    EXPECT_FALSE(bot.FirstContact);
}

TEST_F(CombatNodesTest, TheFightDecisionComparesArmsAndArmourThenCourage) {
    const auto decide = Build(R"({"type":"fight_decision","enemy_health_courage":30,"worth_weapon_courage":2})");
    EXPECT_EQ(Run(*decide), R::FAIL) << "no target";
    // Reset so that the next check can tell a run that wrote no decision from one that did.
    Me().decision = BattleDecision::None;
    Me().targetIndex = "gone";
    EXPECT_EQ(Run(*decide), R::FAIL) << "a key naming no character";
    EXPECT_EQ(Me().decision, BattleDecision::None);

    Me().targetIndex = "other";
    auto& enemy = world.Body(other);
    const struct {
        const char* wornByMe;
        const char* wornByEnemy;
        double armour, enemyArmour, enemyHealth;
        float dmgComparator;
        BattleDecision decision;
    } cases[] = {
        {"rifle", "dagger", 5, 4, 100, 0, BattleDecision::Fight},
        {"rifle", "dagger", 4, 4, 100, 0, BattleDecision::Retreat},
        {"dagger", "rifle", 9, 0, 100, 0, BattleDecision::Retreat},
        {"dagger", "rifle", 9, 0, 100, 8, BattleDecision::Fight},
        // Nobody armed: -1000 against -1000 is no advantage; courage decides.
        {nullptr, nullptr, 9, 0, 30, 0, BattleDecision::Retreat},
        {"dagger", "rifle", 0, 9, 30, 0, BattleDecision::Fight},
        {"dagger", "rifle", 0, 9, 31, 0, BattleDecision::Retreat},
    };
    // Fighting on advantage takes both better arms and better armour. Rifle against dagger is 9 to
    // 2, but armour of 4 against 4 is a tie and fails; a comparator of 8 lifts the dagger to 10,
    // past the rifle's 9. Otherwise courage needs enemy health of at most 30 and a worthy weapon:
    // the dagger's worth of 2 meets the threshold of 2, while an unarmed bot retreats even at
    // health 30.
    for (const auto& c : cases) {
        // Both sides are stripped first so that a weapon worn in the previous row cannot count in
        // this one, above all in the unarmed row.
        Me().equip->ClearCells();
        enemy.equip->ClearCells();
        if (c.wornByMe) Wear(bot, c.wornByMe);
        if (c.wornByEnemy) Wear(other, c.wornByEnemy);
        Me().stats["armor"] = c.armour;
        enemy.stats["armor"] = c.enemyArmour;
        enemy.stats["health"] = c.enemyHealth;
        Me().additionDmgComparator = c.dmgComparator;
        EXPECT_EQ(Run(*decide), R::SUCCESS);
        EXPECT_EQ(Me().decision, c.decision) << (c.wornByMe ? c.wornByMe : "-") << " health " << c.enemyHealth;
    }
}

TEST_F(CombatNodesTest, AnAttackIsQueuedOncePerInitAndFacesTheTarget) {
    Me().weapon = Weapon("knife");
    const auto attack = Build(R"({"type":"attack_target"})");
    EXPECT_EQ(Run(*attack), R::FAIL) << "no target";
    Me().targetIndex = "other";
    Busy();
    EXPECT_EQ(Run(*attack), R::FAIL) << "another action is queued";
    bot.Actions()->Clear();

    world.Body(other).position = {-1, 0, 0};
    // The two failed runs above did not use up the attack: the same node, without a new Init,
    // queues it now. The following run finds it still queued and only waits, so world.attacks
    // stays at 1.
    EXPECT_EQ(Run(*attack), R::RUNNING);
    EXPECT_EQ(Me().rotation, Vector3(0, 270, 0));
    EXPECT_EQ(world.attacks.size(), 1u);
    EXPECT_EQ(Run(*attack), R::RUNNING);
    world.StepActions();
    EXPECT_EQ(Run(*attack), R::SUCCESS);
    EXPECT_EQ(Run(*attack), R::SUCCESS) << "until the next Init";
    EXPECT_EQ(world.attacks.size(), 1u);
    attack->Init();
    EXPECT_EQ(Run(*attack), R::RUNNING);
    EXPECT_EQ(world.attacks.size(), 2u);
}

TEST_F(CombatNodesTest, AComboQueuesItsStrikesInOrderAndEndsOnTheRunAfterTheLast) {
    EXPECT_EQ(Run(R"({"type":"combo"})"), R::SUCCESS) << "no strikes";
    const auto combo = Build(R"({"type":"combo","strikes":["dagger","rifle","dagger"]})");
    EXPECT_EQ(Run(*combo), R::FAIL) << "no target";
    Me().targetIndex = "other";
    std::vector<R> results;
    // Each tick queues one strike and then steps it to its end. Runs 1 to 3 queue the three
    // strikes, run 4 finds none left and succeeds, and run 5 repeats that success. The earlier run
    // without a target consumed no strike.
    for (int tick = 0; tick < 5; ++tick) {
        results.push_back(Run(*combo));
        world.StepActions();
    }
    EXPECT_EQ(results, (std::vector<R>{R::RUNNING, R::RUNNING, R::RUNNING, R::SUCCESS, R::SUCCESS}));
    EXPECT_EQ(Me().defaultWeapons, (std::vector<std::string>{"dagger", "rifle", "dagger"}));
    EXPECT_EQ(world.Body(other).stats["health"], 70);

    // A strike waits while it heads the queue; one queued behind another action does not.
    combo->Init();
    EXPECT_EQ(Run(*combo), R::RUNNING);
    EXPECT_EQ(Run(*combo), R::RUNNING);
    EXPECT_EQ(Strikes(), (std::vector<std::string>{"dagger"}));
    // Clearing the queue removes the waiting dagger without finishing it, and the combo simply
    // goes on to the rifle. With the filler at the head, the next two runs queue rifle and dagger
    // without a wait.
    bot.Actions()->Clear();
    Busy();
    Run(*combo);
    Run(*combo);
    EXPECT_EQ(Strikes(), (std::vector<std::string>{"rifle", "dagger"}));
    EXPECT_EQ(Run(*combo), R::SUCCESS) << "without waiting for the last strike";
}

TEST_F(CombatNodesTest, ARandomComboEndsAtTheFirstStrikeItsDrawMisses) {
    Me().targetIndex = "other";
    const struct {
        const char* strikes;
        std::vector<float> draws;
        std::vector<std::string> made;
    } cases[] = {
        {R"({"dagger":1,"rifle":1})", {1, 1}, {"dagger", "rifle"}},
        {R"({"dagger":0,"rifle":1})", {0.01f}, {}},
        {R"({"dagger":0,"rifle":1})", {0, 1}, {"dagger", "rifle"}},
        {R"({"dagger":1,"rifle":0.5})", {0.2f, 0.6f}, {"dagger"}},
        {R"({"dagger":-1})", {0}, {}},
    };
    // A strike is made when its draw is at most its chance: 0 hits a chance of 0, 0.01 misses it,
    // and 0.6 misses 0.5. Each row lists draws up to and including the first miss, so {0.01} is
    // enough for two strikes because the rifle is never drawn.
    for (const auto& c : cases) {
        engine::ScopedRandomScript random;
        for (const float draw : c.draws) random.Script().PushValue(draw);
        log.clear();
        Me().defaultWeapons.clear();
        // Built after the script is filled, so that draws made in Init as well as in Run would
        // come from it.
        const auto combo = Build(std::string(R"({"type":"random_combo","strikes":)") + c.strikes + "}");
        R result = R::RUNNING;
        // Two strikes need at most three runs, the last one to report success. The limit of four
        // keeps a combo that never ends from hanging the test.
        for (int tick = 0; tick < 4 && result == R::RUNNING; ++tick) {
            result = Run(*combo);
            world.StepActions();
        }
        EXPECT_EQ(result, R::SUCCESS) << c.strikes;
        EXPECT_EQ(Me().defaultWeapons, c.made) << c.strikes;
        std::vector<std::string> lines;
        for (const auto& weapon : c.made) lines.push_back("Attack combo with " + weapon);
        EXPECT_EQ(log, lines) << c.strikes;
    }
}

TEST_F(CombatNodesTest, TheWeaponSwitchDrawsByWeightAndLogsTheChoice) {
    const auto node = Build(R"({"type":"switch_weapon","weapons":{"dagger":1,"rifle":3}})");
    // The weights add up to 4, and a draw is scaled by that total. 0.25 gives 1, which still falls
    // to the dagger's weight of 1; 0.26 gives 1.04 and passes to the rifle. The ends 0 and 1 pick
    // the first and the last weapon.
    for (const float draw : {0.25f, 0.26f, 0.0f, 1.0f}) {
        engine::ScopedRandomScript random;
        random.Script().PushValue(draw);
        EXPECT_EQ(Run(*node), R::SUCCESS);
    }
    EXPECT_EQ(Me().defaultWeapons, (std::vector<std::string>{"dagger", "rifle", "dagger", "rifle"}));
    EXPECT_EQ(log.front(), "Current weapon dagger");
    EXPECT_EQ(log.at(1), "Current weapon rifle");

    engine::ScopedRandomScript random;
    random.Script().PushValue(0.5f);
    EXPECT_EQ(Run(R"({"type":"switch_weapon","weapons":{"dagger":0}})"), R::SUCCESS) << "a zero total";
    // Still the four choices from the loop: with a zero total the node succeeds but sets no
    // weapon.
    EXPECT_EQ(Me().defaultWeapons.size(), 4u);
    EXPECT_THROW(Build(R"({"type":"switch_weapon"})"), engine::KeyNotFoundError);
}

TEST_F(CombatNodesTest, FeintsAndQueueClearing) {
    EXPECT_EQ(Run(R"({"type":"fake_attack"})"), R::SUCCESS);
    EXPECT_EQ(Me().fakeAttacks, 1);
    EXPECT_TRUE(bot.Actions()->IsEmpty()) << "a feint queues nothing";
    // Two fillers, so that removing just the head of the queue would not be enough to pass.
    Busy();
    Busy();
    EXPECT_EQ(Run(R"({"type":"clear_actions"})"), R::SUCCESS);
    EXPECT_TRUE(bot.Actions()->IsEmpty());
}

TEST_F(CombatNodesTest, SpawnedCharactersJoinTheirPartiesTakeTheirBehaviourAndTargetThePlayer) {
    const std::string spawn = R"({"type":"spawn_avatar","avatar":"wolf","rotation":45,
        "position":{"type":"global","position":[3,0,4]},"parties":["pack","den"],"behaviour":"hunter",
        "reward":{"type":"note","name":"born"},"set_player_target":true,"amount":2})";
    EXPECT_EQ(Run(spawn), R::SUCCESS);
    ASSERT_EQ(world.location.size(), 4u);
    // Skips bot and other at indices 0 and 1, leaving the two characters that amount 2 added.
    for (const auto& [key, spawned] : std::vector(world.location.begin() + 2, world.location.end())) {
        const auto& body = world.Body(*spawned);
        EXPECT_EQ(body.avatarId, "wolf");
        EXPECT_EQ(body.position, Vector3(3, 0, 4));
        EXPECT_EQ(body.rotation, Vector3(0, 45, 0));
        EXPECT_EQ(spawned->Parties(), (std::vector<std::string>{"pack", "den"}));
        EXPECT_EQ(body.behaviour, "hunter");
        EXPECT_TRUE(spawned->InitedPosition());
        EXPECT_TRUE(body.targetPlayer);
    }
    // The reward is given once per spawned character, under that character's own id and in spawn
    // order.
    EXPECT_EQ(Rules().events, (std::vector<std::string>{"award:born:" + world.location[2].second->Id(),
                                                         "award:born:" + world.location[3].second->Id()}));

    // An amount of zero or less spawns nobody and still succeeds. These descriptions also leave
    // out rotation, parties, behaviour and reward, so those keys are optional, unlike position,
    // whose absence makes Build throw.
    for (const char* amount : {"0", "-1"}) {
        EXPECT_EQ(Run(R"({"type":"spawn_avatar","avatar":"wolf","position":{"type":"global","position":[0,0,0]},
            "amount":)" + std::string(amount) + "}"),
                  R::SUCCESS);
    }
    EXPECT_EQ(world.location.size(), 4u);
    EXPECT_THROW(Build(R"({"type":"spawn_avatar","avatar":"wolf"})"), engine::KeyNotFoundError) << "no position";
}

}  // namespace
}  // namespace game
