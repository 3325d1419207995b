#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/random.h"
#include "game/characters/inventory/inventory_stacks.h"
#include "game/ai/behaviours.h"
#include "tests/game/ai/bot_fixture.h"

namespace game {
namespace {

using namespace bot_test;
using engine::Vector3;

// The game's own bot behaviours over the test goods: a crate of a better weapon, a rival, the zone.
std::string GameBehaviours() {
    const auto game = Node(engine::Files::ReadAllText(engine::SourceTree() / "content/content.json"));
    const auto tables = RawNode::Make();
    for (const char* table : {"behaviours", "behaviour_tree_nodes", "behaviour_tree_conditions", "states"})
        tables->Set(table, game->At(table));
    return engine::Json::Write(tables);
}

class ContentBotsTest : public ::testing::TestWithParam<const char*>, protected BotContent {
protected:
    ContentBotsTest()
        : BotContent(GameBehaviours()), bot(world.Add("bot", true, Body())), vorx(std::make_shared<FakeVorx>()) {
        // Every chest point of the small location holds a container.
        world.containers["chest_a"];
        world.containers["chest_b"];
        player->EnterToVorx(vorx);
        // The aliasing constructor with an empty owner gives a pointer that neither counts
        // references nor deletes the clock, so the destructor has to withdraw it.
        RuleServices::SetClock(std::shared_ptr<const ITsNow>(std::shared_ptr<void>(), &clock));
        Me().weapon = Weapon("club");
        // The fixed seed comes before the behaviour is built and reset, so that random draws made
        // there repeat from run to run too.
        engine::Random::InitState(3);
        behaviour = BuildBehaviour(references.Behaviours().At(GetParam())->Behaviour());
        behaviour->Reset();
    }

    // The rules read a character's transform and health from the model itself: each tick copies
    // them over from the stand-in body (health kept above 0, since a model's death wants a kind).
    void Mirror() {
        for (const auto& [key, character] : world.location) {
            const auto& body = world.Body(*character);
            character->Get<PrimitiveProperty<Vector3>>("position")->SetValue(body.position);
            character->Get<PrimitiveProperty<Vector3>>("rotation")->SetValue(body.rotation);
            (*character->Stats())["health"].SetAmount(std::max(1.0, body.stats.at("health")));
        }
    }
    ~ContentBotsTest() override { RuleServices::SetClock(nullptr); }
    // Advances the clock by 0.1 a tick, so Step(30) covers 3. The state lists gain an entry only
    // on a change: chase, chase, attack, chase is kept as chase, attack, chase. The casts are to
    // references, so a behaviour that is not a state machine throws instead of going unrecorded.
    void Step(int ticks) {
        for (int tick = 0; tick < ticks; ++tick) {
            Mirror();
            behaviour->Update(0.1, *player, locationModel, bot);
            const auto& state = dynamic_cast<StateMachineBehaviour&>(*behaviour).CurrentNode();
            if (states.empty() || states.back() != state) states.push_back(state);
            if (rival) {
                rivalBehaviour->Update(0.1, *player, locationModel, *rival);
                const auto& state = dynamic_cast<StateMachineBehaviour&>(*rivalBehaviour).CurrentNode();
                if (rivalStates.empty() || rivalStates.back() != state) rivalStates.push_back(state);
            }
            // Runs after both updates, so the rival decides on the same mirrored positions as the
            // bot.
            world.StepActions(1.2f);
            world.now += 0.1;
        }
    }
    FakeBody& Me() { return world.Body(bot); }
    static RawNodePtr Body() {
        const auto body = game::testing::BareCharacterBody();
        body->At("stats").AsNode()->Set("health", Node(R"({"type":"limited_resource","max_amount":100})"));
        body->Set("states", Node(R"({"states":["in_bush_not_visible"]})")->At("states"));
        return body;
    }
    // A rival of the same kind facing the bot from the north.
    CharacterModel& AddRival(Vector3 position) {
        rival = &world.Add("rival", true, Body());
        world.Body(*rival).position = position;
        world.Body(*rival).rotation = {0, 180, 0};
        world.Body(*rival).weapon = Weapon("club");
        rivalBehaviour = BuildBehaviour(references.Behaviours().At(GetParam())->Behaviour());
        rivalBehaviour->Reset();
        return *rival;
    }

    CharacterModel& bot;
    std::shared_ptr<FakeVorx> vorx;
    std::shared_ptr<IBehaviour> behaviour;
    CharacterModel* rival = nullptr;
    std::vector<std::string> states;
    std::vector<std::string> rivalStates;
    std::shared_ptr<IBehaviour> rivalBehaviour;
};

TEST_P(ContentBotsTest, ABotOutsideTheZoneWalksBackIntoIt) {
    // Starts 20 outside a circle of radius 10 around the origin, with 30 ticks to get in.
    Me().position = {30, 0, 0};
    vorx->blue.Change({0, 0}, 10);
    vorx->white.Change({0, 0}, 10);
    Step(30);
    EXPECT_LT(glm::length(Me().position), 10.0f) << GetParam();
}

TEST_P(ContentBotsTest, ABotLootsTheCrateItWalksTo) {
    Me().position = {6, 0, 0};
    world.lootObjects.push_back({"crate", {0, 0, 0}, 0.0f});
    auto stack = BuildInventoryStack("pistol", Node("{}"));
    ASSERT_TRUE(world.lootSources["crate"].inventories->Add(*stack));
    Step(80);
    // Comparing the whole list also fails the test if the crate is listed twice.
    EXPECT_EQ(bot.LootedObjects, (std::vector<std::string>{"crate"})) << GetParam() << ::testing::PrintToString(states);
    EXPECT_GE(world.lootSources["crate"].unlocks, 2) << "opened over time, then emptied";
}

// The better armed and armoured of two bots that meet fights; the other one runs.
TEST_P(ContentBotsTest, TheStrongerBotFightsAndTheWeakerRuns) {
    auto pistol = BuildInventoryStack("pistol", Node("{}"));
    ASSERT_TRUE(Me().equip->Add(*pistol));
    Me().stats["armor"] = 5;
    auto& enemy = AddRival({0, 0, 6});
    world.Body(enemy).stats["armor"] = 0;
    Step(200);
    // Asks whether a state was entered at any time in the run, so the bot must never have fled,
    // while a single flight is enough for the rival.
    const auto has = [](const std::vector<std::string>& states, const char* state) {
        return std::find(states.begin(), states.end(), state) != states.end();
    };
    EXPECT_TRUE(has(states, "chase") || has(states, "attack")) << GetParam() << ::testing::PrintToString(states);
    EXPECT_FALSE(has(states, "flee")) << GetParam();
    EXPECT_TRUE(has(rivalStates, "flee")) << GetParam() << ::testing::PrintToString(rivalStates);
}

TEST_P(ContentBotsTest, AHurtBotRunsFromItsAttacker) {
    auto& enemy = AddRival({0, 0, 5});
    auto pistol = BuildInventoryStack("pistol", Node("{}"));
    ASSERT_TRUE(world.Body(enemy).equip->Add(*pistol));
    world.Body(enemy).stats["armor"] = 9;
    Me().stats["armor"] = 0;
    Me().stats["health"] = 12;
    Step(20);
    // The pair starts 5 apart, and the gap is measured to where the rival stands after 20 ticks,
    // so a pursuit by the rival counts against the bot.
    EXPECT_GT(glm::distance(Me().position, world.Body(enemy).position), 8.0f)
        << GetParam() << ::testing::PrintToString(states);
}

// The names are keys of the behaviours table, and each of the four tests runs once per name.
INSTANTIATE_TEST_SUITE_P(EveryKind, ContentBotsTest, ::testing::Values("brawler", "gunner", "sniper", "scavenger"));

}  // namespace
}  // namespace game
