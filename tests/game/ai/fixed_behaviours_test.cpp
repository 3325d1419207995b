#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/random.h"
#include "game/ai/behaviours/fixed_behaviours.h"
#include "game/ai/selectors/target_selectors.h"
#include "tests/game/ai/bot_fixture.h"

namespace game {
namespace {

using namespace bot_test;
using Strings = std::vector<std::string>;
using Pairs = std::vector<std::pair<std::string, std::string>>;

class FixedBehavioursTest : public ::testing::Test, protected BotContent {
protected:
    FixedBehavioursTest() : bot(world.Add("bot")), hero(world.Add("hero", false)) {
        world.playerCharacter = &hero;
        world.Body(hero).avatarId = "player";
        world.Body(bot).weapon = Weapon("knife");
    }

    static std::shared_ptr<IBehaviour> Build(const std::string& json) {
        return BuildBehaviour(BuildBehaviourDescription(Node(json)));
    }
    void Tick(IBehaviour& behaviour, CharacterModel& owner) { behaviour.Update(0.1, *player, locationModel, owner); }
    void Tick(IBehaviour& behaviour) { Tick(behaviour, bot); }
    IEntityAction& Head(const CharacterModel& c) const { return *c.Actions()->Peek(); }
    std::shared_ptr<ITargetSelector> Selector(const std::string& json) {
        return BuildTargetSelector(BuildTargetSelectorDescription(Node(json)));
    }
    // Updates before reading, since the target is chosen in Update. A selector can hold its target
    // between calls, so passing the same one again tests what it keeps, and a fresh one tests a
    // first choice.
    CharacterModel* Pick(ITargetSelector& selector, CharacterModel& owner) {
        selector.Update(*player, locationModel, owner);
        return selector.Target();
    }
    // Returns the log and leaves it empty, so each comparison covers only what happened since the
    // last call. Entries read check:name:character:arguments or award:name:character, so
    // "award:undetect:bot" is the reward "undetect" paid to the bot.
    static Strings TakeRuleEvents() { return std::exchange(Rules().events, {}); }

    CharacterModel& bot;
    CharacterModel& hero;
};

constexpr const char* FollowPlayer = R"({"type":"follow_player","target":{"type":"player"},"speed_modifier":1.5})";

// The reach is inclusive: at 1.0 the bot strikes, at 1.01 it walks.
TEST_F(FixedBehavioursTest, FollowPlayerStrikesWithinRangeAndFollowsBeyondIt) {
    const struct {
        float distance;
        const char* head;
    } cases[] = {{1.0f, "attack"}, {0.0f, "attack"}, {1.01f, "follow"}};
    for (const auto& c : cases) {
        bot.Actions()->Clear();
        world.attacks.clear();
        world.Body(hero).position = {0, 0, c.distance};
        const auto behaviour = Build(FollowPlayer);
        Tick(*behaviour);
        EXPECT_EQ(Head(bot).Type(), c.head) << c.distance;
        EXPECT_EQ(world.attacks.size(), std::string(c.head) == "attack" ? 1u : 0u) << c.distance;
    }
    // Relies on the "follow" case being last: its action is still queued, though the behaviour
    // variable that queued it went out of scope with the loop body.
    auto& follow = dynamic_cast<FakeFollowAction&>(Head(bot));
    EXPECT_EQ(follow.target, &hero);
    EXPECT_FLOAT_EQ(follow.speed, 1.5f);
}

TEST_F(FixedBehavioursTest, AFollowerThatArrivesTurnsToItsTargetAndStrikes) {
    world.Body(hero).position = {3, 0, 0};
    const auto behaviour = Build(FollowPlayer);
    Tick(*behaviour);
    ASSERT_EQ(Head(bot).Type(), "follow");
    Tick(*behaviour);
    EXPECT_TRUE(world.attacks.empty()) << "nothing new starts while the walk is queued";
    // There is no further tick from here on: the turn and the strike come from the end of the
    // walk, not from another update of the behaviour.
    world.StepActions();
    world.StepActions();
    world.StepActions();
    EXPECT_EQ(world.attacks, (Pairs{{"bot", "hero"}}));
    EXPECT_EQ(Head(bot).Type(), "attack");
    EXPECT_FLOAT_EQ(world.Body(bot).rotation.y, 90.0f) << "facing +x";
}

TEST_F(FixedBehavioursTest, FollowPlayerWalksToThePlayerAndStrikesUntilItFalls) {
    world.Body(hero).position = {0, 0, 10};
    const auto behaviour = Build(FollowPlayer);
    // The 40 rounds have to cover both the walk of at least 9 and the ten strikes; the empty queue
    // at the end shows that a target at 0 health is neither struck nor followed.
    for (int tick = 0; tick < 40; ++tick) {
        Tick(*behaviour);
        world.StepActions();
    }
    EXPECT_LE(glm::distance(world.Body(bot).position, world.Body(hero).position), 1.0f);
    EXPECT_EQ(world.Body(hero).stats["health"], 0);
    EXPECT_EQ(world.attacks.size(), 10u) << "ten strikes of 10 and no more at a dead target";
    EXPECT_TRUE(bot.Actions()->IsEmpty());
}

TEST_F(FixedBehavioursTest, AFollowWalkEndedByAClearOrOutlivingItsBehaviourStrikesNothing) {
    world.Body(hero).position = {0, 0, 5};
    {
        Rules().answers["seen"] = true;
        const auto behaviour = Build(R"({"type":"detect_player","target":{"type":"player"},
            "detect_requirement":{"type":"answer","name":"seen"},"detect_reward":{"type":"note","name":"d"},
            "undetect_reward":{"type":"note","name":"u"}})");
        Tick(*behaviour);
        // This reference keeps the walk alive after the queue is cleared, so that the test can
        // complete it by hand.
        const auto walk = std::dynamic_pointer_cast<FakeFollowAction>(bot.Actions()->Peek());
        ASSERT_NE(walk, nullptr);
        Rules().answers["seen"] = false;
        Tick(*behaviour);
        EXPECT_TRUE(bot.Actions()->IsEmpty()) << "a lost sight clears the queue";
        // Imitates a walk that reached its target, which in a live queue would lead to a strike;
        // after the clear it must not.
        walk->followed = true;
        walk->Complete();
        EXPECT_TRUE(world.attacks.empty());
    }
    auto behaviour = Build(FollowPlayer);
    Tick(*behaviour);
    const auto walk = std::dynamic_pointer_cast<FakeFollowAction>(bot.Actions()->Peek());
    ASSERT_NE(walk, nullptr);
    // The walk is still queued when its behaviour goes, so completing it must not reach back into
    // a destroyed object.
    behaviour.reset();
    walk->followed = true;
    walk->Complete();
    EXPECT_TRUE(world.attacks.empty()) << "a gone behaviour hears nothing";
}

TEST_F(FixedBehavioursTest, DetectPlayerRewardsEachVerdictOnEveryTick) {
    world.Body(bot).position = {3, 0, 0};
    world.Body(hero).position = {3, 0, 1};
    const auto behaviour = Build(R"({"type":"detect_player","target":{"type":"player"},
        "detect_requirement":{"type":"answer","name":"seen"},"detect_reward":{"type":"note","name":"detect"},
        "undetect_reward":{"type":"note","name":"undetect"}})");
    Tick(*behaviour);
    Tick(*behaviour);
    // "seen" has no answer yet and counts as false. The undetect reward is paid on both ticks, not
    // just on the first; the check is made on the hero, while the reward goes to the bot.
    EXPECT_EQ(TakeRuleEvents(), (Strings{"check:seen:hero:x=3", "award:undetect:bot", "check:seen:hero:x=3",
                                         "award:undetect:bot"}));
    EXPECT_TRUE(bot.Actions()->IsEmpty());
    Rules().answers["seen"] = true;
    Tick(*behaviour);
    EXPECT_EQ(TakeRuleEvents(), (Strings{"check:seen:hero:x=3", "award:detect:bot"}));
    EXPECT_EQ(Head(bot).Type(), "attack");

    // The switching kind has no reward for a miss.
    const auto switching = Build(R"({"type":"switch_weapon_detect","target":{"type":"player"},"weapons":{},
        "detect_requirement":{"type":"answer","name":"other"},"detect_reward":{"type":"note","name":"detect"}})");
    // The attack queued by the first behaviour is still at the head here, so an empty queue
    // afterwards proves that the miss cleared it.
    Tick(*switching);
    EXPECT_EQ(TakeRuleEvents(), (Strings{"check:other:hero:x=3"}));
    EXPECT_TRUE(bot.Actions()->IsEmpty()) << "a miss clears the queue";
}

// A weapon takes draws up to its running sum over the total, bound included: weights 1 and 3 give
// 0.25 and 1.0, so 0.25 still takes the pistol and 0.26 the club. The order is the one written in
// the JSON; sorted by name, the club would take everything up to 0.75 and the first case would
// fail. With a zero total or no weapons nothing is switched.
TEST_F(FixedBehavioursTest, TheWeaponSwitchDrawsByTheRunningShareOfTheWeights) {
    const struct {
        const char* weapons;
        float draw;
        Strings switched;
    } cases[] = {
        {R"({"pistol":1,"club":3})", 0.25f, {"pistol"}},
        {R"({"pistol":1,"club":3})", 0.26f, {"club"}},
        {R"({"pistol":1,"club":3})", 1.0f, {"club"}},
        {R"({"pistol":0,"club":0})", 0.0f, {}},
        {"{}", 0.5f, {}},
    };
    world.Body(hero).position = {0, 0, 1};
    for (const auto& c : cases) {
        bot.Actions()->Clear();
        world.Body(bot).defaultWeapons.clear();
        engine::ScopedRandomScript script;
        script.Script().PushValue(c.draw);
        const auto behaviour = Build(std::string(R"({"type":"switch_weapon_follow","target":{"type":"player"},
            "weapons":)") + c.weapons + "}");
        Tick(*behaviour);
        EXPECT_EQ(world.Body(bot).defaultWeapons, c.switched) << c.weapons << " " << c.draw;
    }
}

TEST_F(FixedBehavioursTest, SwitchWeaponFollowAttackStrikesThePlayerFromAnyDistance) {
    world.Body(hero).position = {500, 0, 500};
    engine::ScopedRandomScript script;
    for (int i = 0; i < 3; ++i) script.Script().PushValue(0.9f);
    // The "character" selector yields the bot itself, yet the strikes land on the hero, so this
    // kind does not take its victim from the selector.
    const auto behaviour = Build(R"({"type":"switch_weapon_follow_attack","target":{"type":"character"},
        "weapons":{"pistol":1}})");
    Tick(*behaviour);
    Tick(*behaviour);
    EXPECT_EQ(world.attacks.size(), 1u) << "one strike while the queue holds it";
    world.StepActions();
    Tick(*behaviour);
    EXPECT_EQ(world.attacks, (Pairs{{"bot", "hero"}, {"bot", "hero"}}));
    EXPECT_EQ(world.Body(bot).defaultWeapons, (Strings{"pistol", "pistol"}));
    world.Body(hero).stats["health"] = 0;
    // The second strike is still queued, since the world was not stepped after it; the tick itself
    // has to empty the queue once the hero is dead.
    Tick(*behaviour);
    EXPECT_TRUE(bot.Actions()->IsEmpty());
}

TEST_F(FixedBehavioursTest, RequirementElseRunsOneOfItsBehavioursOnItsTarget) {
    // The unset answer makes the first tick take "regular", and setting it makes the second take
    // "critical". The log holds no trace of the branch not taken, so its checks and rewards did
    // not run.
    const auto behaviour = Build(R"({"type":"requirement_else","requirement_target":{"type":"player_character"},
        "requirement":{"type":"answer","name":"danger"},
        "regular":{"type":"detect_player","target":{"type":"player"},"detect_requirement":{"type":"answer","name":"r"},
                   "detect_reward":{"type":"note","name":"r+"},"undetect_reward":{"type":"note","name":"r-"}},
        "critical":{"type":"detect_player","target":{"type":"player"},"detect_requirement":{"type":"answer","name":"c"},
                    "detect_reward":{"type":"note","name":"c+"},"undetect_reward":{"type":"note","name":"c-"}}})");
    Tick(*behaviour);
    Rules().answers["danger"] = true;
    Tick(*behaviour);
    EXPECT_EQ(TakeRuleEvents(), (Strings{"check:danger:hero:none", "check:r:hero:args", "award:r-:bot",
                                         "check:danger:hero:none", "check:c:hero:args", "award:c-:bot"}));
}

TEST_F(FixedBehavioursTest, RunAwayHeadsAwayFromTheAttackerOrToTheOrigin) {
    auto& attacker = world.Add("attacker");
    world.Body(attacker).avatarId = "wolf";
    // The draw is a turn in degrees from the direction away from the attacker. With the attacker
    // at z = -2 and radius 5, a draw of 0 leads to (0, 0, 5), and 45 (0.785398 radians) to about
    // (3.54, 0, 3.54). "bear" matches nobody, so that case has no attacker to leave and heads for
    // the origin.
    const struct {
        const char* avatars;
        float angle;
        float draw;
        engine::Vector3 destination;
    } cases[] = {
        {R"(["wolf"])", 0, 0, {0, 0, 5}},
        {R"(["wolf"])", 90, 45, {5 * std::sin(0.785398f), 0, 5 * std::cos(0.785398f)}},
        {R"(["bear"])", 90, 45, {0, 0, 0}},
    };
    Rules().answers = {{"scared", true}, {"beatable", true}};
    for (const auto& c : cases) {
        world.Body(bot).position = {0, 0, 0};
        world.Body(attacker).position = {0, 0, -2};
        bot.Actions()->Clear();
        engine::ScopedRandomScript script;
        script.Script().PushValue(c.draw);
        const auto behaviour = Build(std::string(R"({"type":"run_away_from_attack","radius":5,"speed_modifier":2,
            "target":{"type":"closest_enemy","avatars_detect":)") + c.avatars + R"(},"angle":)" +
                                     std::to_string(c.angle) + R"(,
            "target_argument_generator":{"type":"null"},"start_run_requirement":{"type":"answer","name":"scared"},
            "target_requirement":{"type":"answer","name":"beatable"},"start_run_reward":{"type":"note","name":"run"}})");
        // Moved off the origin so that the walk back has a distance to cover.
        if (std::string(c.avatars) == R"(["bear"])") world.Body(bot).position = {3, 0, 0};
        Tick(*behaviour);
        auto* walk = dynamic_cast<FakeMovePathAction*>(&Head(bot));
        ASSERT_NE(walk, nullptr) << c.avatars << c.angle;
        EXPECT_NEAR(walk->corners.back().x, c.destination.x, 1e-4) << c.angle;
        EXPECT_NEAR(walk->corners.back().z, c.destination.z, 1e-4) << c.angle;
        EXPECT_FLOAT_EQ(walk->speed, 2.0f);
    }
}

TEST_F(FixedBehavioursTest, RunAwayFleesWhenHitAndOnlyOverAFreeQueue) {
    auto& attacker = world.Add("attacker");
    world.Body(attacker).avatarId = "wolf";
    world.Body(attacker).position = {0, 0, -1};
    Rules().answers = {{"beatable", true}};
    const auto behaviour = Build(R"({"type":"run_away_from_attack","radius":6,
        "target":{"type":"enemy","avatars_detect":["wolf"]},"target_argument_generator":{"type":"null"},
        "start_run_requirement":{"type":"answer","name":"hit"},"target_requirement":{"type":"answer","name":"beatable"},
        "start_run_reward":{"type":"note","name":"run"}})");
    engine::ScopedRandomScript script;
    for (int i = 0; i < 3; ++i) script.Script().PushValue(0);
    Tick(*behaviour);
    EXPECT_TRUE(bot.Actions()->IsEmpty()) << "not hit yet";
    Rules().answers["hit"] = true;
    TakeRuleEvents();
    Tick(*behaviour);
    // The order matters: the hit is checked on the bot first, then "beatable" on the attacker, and
    // the reward comes last.
    EXPECT_EQ(TakeRuleEvents(), (Strings{"check:hit:bot:none", "check:beatable:attacker:none", "award:run:bot"}));
    Tick(*behaviour);
    // The attacker is still judged during the run, but the hit is not checked again.
    EXPECT_EQ(TakeRuleEvents(), (Strings{"check:beatable:attacker:none"})) << "a busy queue starts nothing";
    world.StepActions();
    // With no "angle" given and draws of 0 the flight is straight: the attacker stands at z = -1,
    // so the bot goes from z = 0 to the full radius of 6.
    EXPECT_FLOAT_EQ(world.Body(bot).position.z, 6.0f);

    // Without a path the reward is paid and nothing is queued.
    world.pathsExist = false;
    Tick(*behaviour);
    EXPECT_EQ(TakeRuleEvents(), (Strings{"check:hit:bot:none", "check:beatable:attacker:none", "award:run:bot"}));
    EXPECT_TRUE(bot.Actions()->IsEmpty());
}

TEST_F(FixedBehavioursTest, SelectorsPickTheirCharacters) {
    auto& near = world.Add("near");
    auto& far = world.Add("far");
    auto& twin = world.Add("twin");
    world.Body(near).position = {2, 0, 0};
    world.Body(far).position = {5, 0, 0};
    world.Body(twin).position = {0, 0, 5};
    world.Body(hero).position = {-5, 0, 0};
    for (auto* c : {&near, &far, &twin}) world.Body(*c).avatarId = "wolf";
    // The owner shares the wolves' avatar, so the avatar filter alone would not keep it from
    // picking itself at distance 0.
    world.Body(bot).avatarId = "wolf";

    EXPECT_EQ(Pick(*Selector(R"({"type":"character"})"), bot), &bot);
    EXPECT_EQ(Pick(*Selector(R"({"type":"player_character"})"), bot), &hero);
    EXPECT_EQ(Pick(*Selector(R"({"type":"player"})"), bot), &hero);
    EXPECT_EQ(Pick(*Selector(R"({"type":"enemy","avatars_detect":["bear"]})"), bot), nullptr);

    // The owner and the dead are passed over; a tie goes to the one met first, the player last.
    world.Body(near).stats["health"] = 0;
    EXPECT_EQ(Pick(*Selector(R"({"type":"enemy","avatars_detect":["wolf"]})"), bot), &far);
    // With near dead, far, twin and hero all stand 5 away; far wins that tie, and hero is taken
    // only once the wolves are all dead.
    EXPECT_EQ(Pick(*Selector(R"({"type":"closest_enemy","all_avatars":true})"), bot), &far);
    world.Body(far).stats["health"] = 0;
    world.Body(twin).stats["health"] = 0;
    EXPECT_EQ(Pick(*Selector(R"({"type":"closest_enemy","all_avatars":true})"), bot), &hero);
    world.Body(near).stats["health"] = 100;
    world.Body(far).stats["health"] = 100;
    world.Body(twin).stats["health"] = 100;

    // "enemy" keeps a living target; "closest_enemy" moves to the nearer one.
    world.Body(near).position = {9, 0, 0};
    // These two selectors are reused below because the target they hold is what is tested. Both
    // start on far at 5, since near has been moved out to 9.
    const auto enemy = Selector(R"({"type":"enemy","avatars_detect":["wolf"]})");
    const auto closest = Selector(R"({"type":"closest_enemy","avatars_detect":["wolf"]})");
    EXPECT_EQ(Pick(*enemy, bot), &far);
    EXPECT_EQ(Pick(*closest, bot), &far);
    world.Body(near).position = {1, 0, 0};
    EXPECT_EQ(Pick(*enemy, bot), &far);
    EXPECT_EQ(Pick(*closest, bot), &near);
    // A kept target that left the location is given up.
    world.Leave(far);
    EXPECT_EQ(Pick(*enemy, bot), &near);
}

TEST_F(FixedBehavioursTest, MissingRequiredObjectsFailTheDescription) {
    // The error comes from building the description, before any behaviour exists. The first five
    // lack required parts such as the target, the detect requirement, the weapons or the critical
    // behaviour; the last has a target, but of an unknown type.
    for (const char* json : {
             R"({"type":"follow_player"})",
             R"({"type":"detect_player","target":{"type":"player"},"detect_reward":{"type":"note"},
                 "undetect_reward":{"type":"note"}})",
             R"({"type":"switch_weapon_follow","target":{"type":"player"}})",
             R"({"type":"requirement_else","requirement_target":{"type":"player"},"requirement":{"type":"answer"},
                 "regular":{"type":"null"}})",
             R"({"type":"run_away_from_attack","target":{"type":"player"}})",
             R"({"type":"follow_player","target":{"type":"nobody"}})",
         })
        EXPECT_THROW(BuildBehaviourDescription(Node(json)), engine::Error) << json;
}

}  // namespace
}  // namespace game
