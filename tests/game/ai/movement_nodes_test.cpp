/*
 * Movement nodes turn a goal into a walk on the bot's action queue, and these cases follow that
 * path from the node's Run through the world's path queries to the queued fake action. A step of
 * the world carries the walk out, and the next Run of the same node reports how it stands. Queue,
 * recorded queries and position persist within a case, so they are cleared or set between steps
 * where a fresh start is needed. Scripted random values have to be pushed before the Run that
 * draws them, in the order of the draws.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/random.h"
#include "game/ai/behaviours.h"
#include "game/ai/nodes/movement_nodes.h"
#include "tests/game/ai/bot_fixture.h"

namespace game {
namespace {

using namespace bot_test;
using engine::Vector3;
using R = EBehaviourTreeNodeResult;

class MovementNodesTest : public ::testing::Test, protected BotContent {
protected:
    MovementNodesTest() : bot(world.Add("bot")), other(world.Add("other")), hero(world.Add("hero", false)) {
        world.playerCharacter = &hero;
    }

    std::shared_ptr<IBehaviourTreeNode> Build(const std::string& json) {
        auto node = BuildTreeNode(BuildTreeNodeDescription(Node(json)));
        node->Init();
        return node;
    }
    // The caller keeps the node, unlike a helper that builds one per call, because these nodes
    // remember between runs whether their walk has been started.
    R Run(IBehaviourTreeNode& node) { return node.Run(*player, locationModel, bot); }
    FakeBody& Me() { return world.Body(bot); }
    // Gives null when the action at the head of the queue is of another kind. The pointer does not
    // own the action, so it should be read before the queue is stepped or cleared.
    FakeMovePathAction* Walk() const { return dynamic_cast<FakeMovePathAction*>(bot.Actions()->Peek().get()); }
    // Puts an unrelated action on the queue. Before a node has started its walk this makes it
    // FAIL; behind a walk of its own it changes nothing.
    void Busy() { bot.Actions()->Add(std::make_shared<FakeAction>("busy", bot)); }
    // Lists where paths were asked to, in order and since the last clear of pathQueries, and
    // leaves out where they started.
    std::vector<Vector3> Probes() const {
        std::vector<Vector3> targets;
        for (const auto& [from, to] : world.pathQueries) targets.push_back(to);
        return targets;
    }

    CharacterModel& bot;
    CharacterModel& other;
    CharacterModel& hero;
};

TEST_F(MovementNodesTest, AMoveToAStoredPointProbesTheGoalThenFourNeighboursPerRing) {
    // Owner and goal are given heights of 7 and 3 on purpose: the queries must come out with y = 0
    // at both ends.
    Me().position = {1, 7, 1};
    bot.SetPointOfInterest("goal", {5, 3, 5});
    // Only the point 0.5 m along -x of the goal is reachable.
    world.pathEnd = [](Vector3 to) { return to == Vector3(4.5f, 0, 5) ? std::optional<Vector3>(to) : std::nullopt; };
    const auto node = Build(R"({"type":"move_to_point_of_interest","key":"goal","speed_modifier":0.5})");
    EXPECT_EQ(Run(*node), R::RUNNING);
    // The search stops at the first point that can be reached: the goal fails, +x fails, -x
    // succeeds, and the two z sides are never asked.
    EXPECT_EQ(Probes(), (std::vector<Vector3>{{5, 0, 5}, {5.5f, 0, 5}, {4.5f, 0, 5}}));
    EXPECT_EQ(world.pathQueries.front().first, Vector3(1, 0, 1)) << "from the owner on the ground";
    ASSERT_NE(Walk(), nullptr);
    EXPECT_EQ(Walk()->corners.back(), Vector3(4.5f, 0, 5));
    EXPECT_EQ(Walk()->speed, 0.5f);
    world.StepActions();
    EXPECT_EQ(Run(*node), R::RUNNING) << "the walk ended beside the goal: running until the next Init";
    EXPECT_EQ(Run(*node), R::RUNNING);

    // Three rings of attempts probe at 0.5 and 1.0 on all four sides: nine probes, then FAIL.
    world.pathQueries.clear();
    world.pathEnd = [](Vector3) { return std::optional<Vector3>(); };
    node->Init();
    // The goal itself uses up the first attempt, so a count of 3 leaves two rings: 1 + 2 * 4 = 9
    // probes, each ring in the order +x, -x, +z, -z.
    const auto three = Build(R"({"type":"move_to_point_of_interest","key":"goal","attempt_count":3})");
    EXPECT_EQ(Run(*three), R::FAIL);
    EXPECT_EQ(Probes(), (std::vector<Vector3>{{5, 0, 5},
                                              {5.5f, 0, 5},
                                              {4.5f, 0, 5},
                                              {5, 0, 5.5f},
                                              {5, 0, 4.5f},
                                              {6, 0, 5},
                                              {4, 0, 5},
                                              {5, 0, 6},
                                              {5, 0, 4}}));
    EXPECT_TRUE(bot.Actions()->IsEmpty());
    world.pathQueries.clear();
    EXPECT_EQ(Run(*Build(R"({"type":"move_to_point_of_interest","key":"goal"})")), R::FAIL);
    // Five probes are the goal and one ring of four, which is what an attempt_count of 2 gives.
    EXPECT_EQ(world.pathQueries.size(), 5u) << "the default two rings";

    // No attempts at all: a walk with no corners, which ends on its first step.
    world.pathQueries.clear();
    // Zero and negative counts behave alike: nothing is probed and nothing fails, the node just
    // queues an empty walk. Stepping the world inside the loop frees the queue for the second
    // count, which would otherwise meet a busy queue.
    for (const char* count : {"0", "-3"}) {
        const auto none = Build(std::string(R"({"type":"move_to_point_of_interest","key":"goal","attempt_count":)") + count + "}");
        EXPECT_EQ(Run(*none), R::RUNNING) << count;
        ASSERT_NE(Walk(), nullptr);
        EXPECT_TRUE(Walk()->corners.empty());
        world.StepActions();
        EXPECT_TRUE(bot.Actions()->IsEmpty());
    }
    EXPECT_TRUE(world.pathQueries.empty());
}

TEST_F(MovementNodesTest, AMoveSucceedsOnTheGoalsGroundPositionAndFailsOverABusyQueue) {
    bot.SetPointOfInterest("goal", {5, 3, 5});
    const auto node = Build(R"({"type":"move_to_point_of_interest","key":"goal"})");
    Busy();
    EXPECT_EQ(Run(*node), R::FAIL);
    bot.Actions()->Clear();
    // A path that ends 0.5 from its target lands; one 0.6 away does not.
    world.pathEnd = [](Vector3 to) { return std::optional<Vector3>(to + Vector3(0.6f, 0, 0)); };
    EXPECT_EQ(Run(*node), R::FAIL);
    world.pathEnd = [](Vector3 to) { return std::optional<Vector3>(to + Vector3(0, 2, 0.5f)); };
    EXPECT_EQ(Run(*node), R::RUNNING);
    // The 0.6 overshoot cost five failed probes and the accepted path one more, 6 in all. The run
    // over the busy queue therefore asked for no path. The accepted end was 2 too high and exactly
    // 0.5 off, so height is ignored and the limit is inclusive.
    EXPECT_EQ(world.pathQueries.size(), 6u);
    Busy();
    EXPECT_EQ(Run(*node), R::RUNNING) << "its own walk is under way";
    // The walk is still queued when the bot is set on the goal, so arrival is judged by position
    // and not by whether the queue has run empty.
    Me().position = {5, 0, 5};
    EXPECT_EQ(Run(*node), R::SUCCESS) << "the height does not count";

    world.pathQueries.clear();
    bot.Actions()->Clear();
    Me().position = {0, 0, 0};
    // With no paths to be had, a node that asked for one would FAIL, which makes the RUNNING below
    // evidence of the straight line.
    world.pathsExist = false;
    const auto direct = Build(R"({"type":"direct_move_to_point_of_interest","key":"goal"})");
    EXPECT_EQ(Run(*direct), R::RUNNING) << "a straight line, with no query";
    EXPECT_TRUE(world.pathQueries.empty());
    EXPECT_EQ(Walk()->corners, (std::vector<Vector3>{{0, 0, 0}, {5, 0, 5}}));

    // The direct walk is still on the queue, yet the unknown key surfaces as an exception and not
    // as the FAIL of a busy queue.
    EXPECT_THROW(Run(*Build(R"({"type":"move_to_point_of_interest","key":"never"})")), engine::KeyNotFoundError);
}

TEST_F(MovementNodesTest, AWanderStaysInsideTheBordersAndSucceedsWhenTheQueueIsFree) {
    engine::ScopedRandomScript script;
    Me().position = {45, 0, 0};
    const auto node = Build(R"({"type":"random_radius_move","radius":20,"speed_modifier":0.8})");
    // Scripted values are taken as the drawn numbers themselves, in degrees and metres, not as
    // fractions of a range. From x = 45 a distance of 12 to the east would reach 57, and the
    // border pulls it back to 50.
    script.Script().PushValue(90);  // heading: east
    script.Script().PushValue(12);  // distance: beyond the border at 50
    EXPECT_EQ(Run(*node), R::RUNNING);
    ASSERT_EQ(world.pathQueries.size(), 1u);
    EXPECT_EQ(Probes()[0].x, 50);
    EXPECT_NEAR(Probes()[0].z, 0, 1e-5);
    EXPECT_EQ(Walk()->speed, 0.8f);
    Busy();
    EXPECT_EQ(Run(*node), R::RUNNING);
    world.StepActions();
    // Both the walk and the unrelated action have to be gone: this node succeeds on a free queue,
    // not on reaching a point.
    bot.Actions()->Clear();
    EXPECT_EQ(Run(*node), R::SUCCESS);

    node->Init();
    Busy();
    EXPECT_EQ(Run(*node), R::FAIL);
    bot.Actions()->Clear();
    world.pathEnd = [](Vector3 to) { return std::optional<Vector3>(to + Vector3(0, 0, 0.51f)); };
    // A heading and a distance of 0 aim at the bot's own position, so only the 0.51 added to the
    // path's end decides the result.
    script.Script().PushValue(0);
    script.Script().PushValue(0);
    EXPECT_EQ(Run(*node), R::FAIL) << "the landing limit is 0.5";
}

TEST_F(MovementNodesTest, CirclingInsideBushesWaitsBetweenWalksAcrossInit) {
    engine::ScopedRandomScript script;
    const auto node = Build(R"({"type":"move_to_random_point_within_bush","delay":0.5,"speed_modifier":0.5})");
    EXPECT_EQ(Run(*node), R::SUCCESS) << "in no bush";
    EXPECT_TRUE(bot.Actions()->IsEmpty());

    // Each bush has a key, a centre and a radius. The second draw gives a direction, and the
    // target lies on the edge: a quarter turn in the bush at z = 20 with radius 3 leads to z = 20
    // - 3 = 17, and its height of 5 is dropped.
    Me().bushes = {{"0", {10, 0, 0}, 2}, {"1", {0, 5, 20}, 3}};
    world.frameTime = 0.25;
    script.Script().PushValue(1);     // a draw of exactly 1 picks the last bush
    script.Script().PushValue(0.25f); // a quarter turn from (1, 0, 0)
    EXPECT_EQ(Run(*node), R::RUNNING);
    ASSERT_NE(Walk(), nullptr);
    EXPECT_EQ(Walk()->corners.back().y, 0.0f);
    EXPECT_NEAR(Walk()->corners.back().x, 0, 1e-5);
    EXPECT_NEAR(Walk()->corners.back().z, 17, 1e-5);
    EXPECT_EQ(Run(*node), R::RUNNING);
    world.StepActions();

    // The walk has ended: "delay" 0.5 s at 0.25 s of frame time a step is two waiting steps, and
    // entering the state again does not cut the wait short.
    node->Init();
    EXPECT_EQ(Run(*node), R::RUNNING);
    node->Init();
    EXPECT_EQ(Run(*node), R::RUNNING);
    EXPECT_TRUE(bot.Actions()->IsEmpty());
    // The wait is over, so this run draws again: 0 picks the first bush and 0 keeps the direction
    // (1, 0, 0), which gives 10 + 2 = 12 on x.
    script.Script().PushValue(0);
    script.Script().PushValue(0);
    EXPECT_EQ(Run(*node), R::RUNNING);
    EXPECT_EQ(Walk()->corners.back(), Vector3(12, 0, 0));

    // A cleared walk starts the wait as well; a busy queue before a walk is FAIL.
    bot.Actions()->Clear();
    EXPECT_EQ(Run(*node), R::RUNNING);
    EXPECT_EQ(Run(*node), R::RUNNING);
    Busy();
    EXPECT_EQ(Run(*node), R::FAIL);
    bot.Actions()->Clear();
    world.pathsExist = false;
    script.Script().PushValue(0);
    script.Script().PushValue(0);
    // FAIL and not RUNNING: the start refused by the busy queue just before did not set off
    // another wait, so this run goes straight to a new walk and finds no path.
    EXPECT_EQ(Run(*node), R::FAIL);
}

TEST_F(MovementNodesTest, CirclingTheTarget) {
    engine::ScopedRandomScript script;
    const auto node = Build(R"({"type":"move_to_random_point_within_target","radius":4})");
    EXPECT_EQ(Run(*node), R::SUCCESS) << "no target";
    Me().targetIndex = "other";
    world.Body(other).position = {48, 3, 0};
    // One draw is enough here, since there is no bush to pick. Direction (1, 0, 0) at radius 4
    // from x = 48 gives 52, beyond the border at 50.
    script.Script().PushValue(0);
    EXPECT_EQ(Run(*node), R::RUNNING);
    EXPECT_EQ(Walk()->corners.back(), Vector3(50, 0, 0)) << "pulled inside the border";
}

TEST_F(MovementNodesTest, FollowsSucceedOnlyOnTheTargetItself) {
    const auto follow = Build(R"({"type":"follow_target","speed_modifier":1.5})");
    EXPECT_EQ(Run(*follow), R::FAIL) << "no target";
    Me().targetIndex = "other";
    world.Body(other).position = {5, 0, 0};
    Busy();
    EXPECT_EQ(Run(*follow), R::FAIL);
    bot.Actions()->Clear();
    EXPECT_EQ(Run(*follow), R::RUNNING);
    const auto* walk = dynamic_cast<FakeFollowAction*>(bot.Actions()->Peek().get());
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->kind, FollowKind::Follow);
    EXPECT_EQ(walk->speed, 1.5f);
    EXPECT_FALSE(walk->isPlayer);
    // The follow action ends by itself about a metre from its target, while the node asks for the
    // target's own position. An empty queue is therefore not yet SUCCESS.
    for (int i = 0; i < 6; ++i) world.StepActions();
    EXPECT_TRUE(bot.Actions()->IsEmpty()) << "arrived within a metre";
    EXPECT_EQ(Run(*follow), R::RUNNING) << "short of the target itself";
    Me().position = {5, 0, 0};
    EXPECT_EQ(Run(*follow), R::SUCCESS);

    const struct {
        const char* json;
        FollowKind kind;
        float speed;
    } kinds[] = {{R"({"type":"simple_follow_target","speed_modifier":2})", FollowKind::Simple, 2},
                 {R"({"type":"straight_follow_target"})", FollowKind::Straight, 1}};
    for (const auto& k : kinds) {
        bot.Actions()->Clear();
        // The hero is the owner in this loop, so the Run helper, which passes the bot, cannot be
        // used. The second row leaves out the speed and expects the default of 1.
        world.Body(hero).targetIndex = "other";
        const auto node = BuildTreeNode(BuildTreeNodeDescription(Node(k.json)));
        node->Init();
        EXPECT_EQ(node->Run(*player, locationModel, hero), R::RUNNING) << k.json;
        const auto* action = dynamic_cast<FakeFollowAction*>(hero.Actions()->Peek().get());
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->kind, k.kind);
        EXPECT_EQ(action->speed, k.speed);
        EXPECT_TRUE(action->isPlayer) << "the player's own character walks";
        // Both rows share the hero's queue, so the action is removed to let the next node start on
        // a free one.
        hero.Actions()->Clear();
    }
}

TEST_F(MovementNodesTest, StoringTeleportingAndLooking) {
    Me().position = {1, 0, 1};
    EXPECT_EQ(Run(*Build(R"({"type":"add_point_of_interest","key":"spot","point":{"type":"point","point":[4,2,5]}})")),
              R::SUCCESS);
    EXPECT_EQ(bot.GetPointOfInterest("spot"), Vector3(4, 2, 5));
    EXPECT_EQ(Run(*Build(R"({"type":"look_at_point","point":{"type":"owner_saved","key":"spot"}})")), R::SUCCESS);
    // From (1, 1) to (4, 5) on the ground the offset is 3 in x and 4 in z. The angle is measured
    // from +z towards +x, so the look along -x further down is -90 degrees, stored as 270.
    EXPECT_NEAR(Me().rotation.y, 36.8699f, 1e-3) << "atan2(3, 4), the height left out";
    EXPECT_EQ(Run(*Build(R"({"type":"look_at_point","point":{"type":"point","point":[0,0,1]}})")), R::SUCCESS);
    EXPECT_NEAR(Me().rotation.y, 270, 1e-3) << "west, in [0, 360)";

    world.positionLocked = true;
    EXPECT_EQ(Run(*Build(R"({"type":"teleport_to_point_of_interest","key":"spot"})")), R::SUCCESS) << "even when locked";
    world.positionLocked = false;
    EXPECT_EQ(Run(*Build(R"({"type":"teleport_to_point_of_interest","key":"spot"})")), R::SUCCESS);
    // The point was stored with a height of 2, and the teleport sets the bot on the ground at the
    // same x and z.
    EXPECT_EQ(Me().position, Vector3(4, 0, 5));
    EXPECT_EQ(world.positionEvents, (std::vector<bool>{false, false}));

    const auto harvest = BuildTreeNodeDescription(Node(R"({"type":"harvest_resource","resources":["tree"]})"));
    EXPECT_EQ(dynamic_cast<const HarvestTreeNodeDescription&>(*harvest).Resources(), std::vector<std::string>{"tree"});
    EXPECT_THROW(BuildTreeNode(harvest), engine::Error) << "a description with no runtime node";
    EXPECT_THROW(Build(R"({"type":"add_point_of_interest","key":"spot"})"), engine::Error);
}

// A bot left outside when the zone shrinks walks to its centre and takes up roaming again there.
TEST_F(MovementNodesTest, ABotOutsideTheShrinkingZoneMovesBackInside) {
    auto vorx = std::make_shared<FakeVorx>();
    player->EnterToVorx(vorx);
    vorx->blue.Change({10, -10}, 60);
    Me().position = {40, 0, 20};
    // In "to_zone" the zone's point is stored before the move that reads it, because a move to a
    // key that was never stored throws. The transitions use check_zone in both directions, plain
    // to leave roaming and negated to return to it.
    const auto behaviour = BuildBehaviour(BuildBehaviourDescription(Node(R"({"type":"state_machine","start_node":"roam",
        "nodes":{
          "roam":{"transitions":{"to_zone":{"type":"check_zone","radius":2}},"behaviour_tree":{"type":"null"}},
          "to_zone":{"transitions":{"roam":{"type":"not","condition":{"type":"check_zone","radius":6}}},
            "behaviour_tree":{"type":"composite","nodes":[
              {"type":"counter","count":1,"node":{"type":"add_point_of_interest","key":"zone","point":{"type":"zone_safe_point"}}},
              {"type":"move_to_point_of_interest","key":"zone","indent":1.5,"attempt_count":3}]}}}})")));
    const auto& machine = dynamic_cast<const StateMachineBehaviour&>(*behaviour);
    // The queue is stepped after the update, so an action queued in a tick already advances in
    // that same tick.
    const auto tick = [&] {
        behaviour->Update(0.1, *player, locationModel, bot);
        world.StepActions();
    };
    // The bot is 30 off the centre in both x and z, about 42.4 away. That is inside a radius of
    // 60, so it keeps roaming; once the radius drops to 20 it is outside and the machine changes
    // state.
    tick();
    EXPECT_EQ(machine.CurrentNode(), "roam");
    vorx->blue.Change({10, -10}, 20);
    tick();
    EXPECT_EQ(machine.CurrentNode(), "to_zone");
    tick();
    EXPECT_EQ(Me().position, Vector3(10, 0, -10));
    tick();
    EXPECT_EQ(machine.CurrentNode(), "roam");
    EXPECT_TRUE(vorx->BlueVorxZone().CheckInZone(Me().position.x, Me().position.z, 6));
}

}  // namespace
}  // namespace game
