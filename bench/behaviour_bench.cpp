#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/ai_step.h"
#include "engine/base/source_tree.h"
#include "engine/io/files.h"
#include "engine/json/json.h"
#include "game/ai/behaviour.h"
#include "game/ai/behaviour_containers.h"
#include "game/characters/character_model.h"
#include "game/core/factory_manager.h"
#include "game/core/references.h"
#include "game/location/location_model.h"
#include "game/shell/profile/player.h"
#include "game/shell/requests/request_manager.h"
#include "tests/game/ai/bot_fixture.h"
#include "tests/support/bare_character.h"

namespace {

using namespace game;

class FixedClock final : public ITsNow {
public:
    double Now() const override { return 5000.0; }
};

// Two states, each a tree of 20 nodes, that switch when a counter has run out: the shape of a
// bot that patrols and then chases.
std::string MachineOf20Nodes() {
    std::string leaves;
    for (int i = 0; i < 6; ++i)
        leaves += std::string(i ? "," : "") + R"({"type":"counter","count":)" + std::to_string(5 + i) +
                  R"(,"node":{"type":"null"}})";
    const std::string tree = R"({"type":"composite","nodes":[)" + leaves + R"(,{"type":"composite","nodes":[)" +
                             leaves + R"(]},{"type":"null"},{"type":"null"},{"type":"null"},{"type":"null"}]})";
    const std::string guard = R"({"type":"and","conditions":[{"type":"true"},{"type":"not","condition":{"type":"false"}},
                                  {"type":"or","conditions":[{"type":"false"},{"type":"true"}]}]})";
    return R"({"type":"state_machine","start_node":"patrol","nodes":{
        "patrol":{"transitions":{"patrol":{"type":"false"},"chase":)" + guard + R"(},"behaviour_tree":)" + tree + R"(},
        "chase":{"check_before":true,"transitions":{"patrol":{"type":"false"}},"behaviour_tree":)" + tree + "}}}";
}

struct Bots {
    Bots() {
        FactoryManager::Init();
        References::SetInstance(&references);
        references.LoadFromText(engine::Files::ReadAllText(engine::SourceTree() / "content/content.json"));
        player = std::make_unique<Player>("0", references, clock, engine::Json::ParseNode("{}"));
        location = std::make_unique<LocationModel>(
            "vorx_0", references, std::shared_ptr<const ITsNow>(std::shared_ptr<void>(), &clock), RawNode::Make());
        const auto description = BuildBehaviourDescription(engine::Json::ParseNode(MachineOf20Nodes()));
        for (int i = 0; i < 100; ++i) {
            behaviours.push_back(BuildBehaviour(description));
            characters.push_back(
                std::make_unique<CharacterModel>(std::to_string(i), testing::BareCharacterBody(), RawNode::Make()));
        }
    }
    ~Bots() { References::SetInstance(nullptr); }

    RequestManager requests;
    References references{requests, [](std::string_view) { return std::string(); }};
    FixedClock clock;
    std::unique_ptr<Player> player;
    std::unique_ptr<LocationModel> location;
    std::vector<std::shared_ptr<IBehaviour>> behaviours;
    std::vector<std::unique_ptr<CharacterModel>> characters;
};

// One "ai" step of 100 bots; the counter reports the cost of one bot's step.
void BM_AiStepOf100Bots(benchmark::State& state) {
    Bots bots;
    for (auto _ : state) {
        for (std::size_t i = 0; i < bots.behaviours.size(); ++i)
            bots.behaviours[i]->Update(0.1, *bots.player, *bots.location, *bots.characters[i]);
        benchmark::ClobberMemory();
    }
    state.counters["per_bot_step"] = benchmark::Counter(static_cast<double>(state.iterations()) * 100,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AiStepOf100Bots);

// The same trees, leaving their states through guards on the bot's own state (a timer, its
// memory, its target, its queue and a stat) read through the bot world, as content writes them.
std::string MachineOnOwnStateGuards() {
    const std::string tree = MachineOf20Nodes();
    const auto node = engine::Json::ParseNode(tree);
    const auto patrol = node->At("nodes").AsNode()->At("patrol").AsNode();
    const auto chase = node->At("nodes").AsNode()->At("chase").AsNode();
    patrol->Set("transitions", engine::Json::ParseNode(R"({"chase":{"type":"and","conditions":[
        {"type":"timer","time_range":[0.5,1.5]},{"type":"var","key":"alarm","value":1},{"type":"have_target"},
        {"type":"no_actions"},{"type":"stat","stat":"health","amount":10}]}})"));
    chase->Set("transitions", engine::Json::ParseNode(R"({"patrol":{"type":"or","conditions":[
        {"type":"timer","time_range":[0.5,1.5]},{"type":"var_equal","key":"alarm","value":0}]}})"));
    return engine::Json::Write(node);
}

void BM_AiStepOf100BotsOnOwnStateGuards(benchmark::State& state) {
    bot_test::BotContent content;
    const auto description = BuildBehaviourDescription(engine::Json::ParseNode(MachineOnOwnStateGuards()));
    std::vector<std::shared_ptr<IBehaviour>> behaviours;
    std::vector<CharacterModel*> bots;
    for (int i = 0; i < 100; ++i) {
        auto& bot = content.world.Add(std::to_string(i));
        content.world.Body(bot).vars["alarm"] = i % 2;
        content.world.Body(bot).targetIndex = std::to_string((i + 1) % 100);
        bots.push_back(&bot);
        behaviours.push_back(BuildBehaviour(description));
    }
    ai_bench::StepEveryBot(state, behaviours, bots, *content.player, content.locationModel);
}
BENCHMARK(BM_AiStepOf100BotsOnOwnStateGuards);

// The content's "behaviours", "behaviour_tree_nodes" and "behaviour_tree_conditions" built from
// their parsed nodes, as opening the content builds them; the counter reports the cost of one
// entry.
void BM_BuildBehaviourTables(benchmark::State& state) {
    FactoryManager::Init();
    const auto content = engine::Json::ParseNode(engine::Files::ReadAllText(engine::SourceTree() / "content/content.json"));
    const auto behaviours = GetNode(content, "behaviours");
    const auto treeNodes = GetNode(content, "behaviour_tree_nodes");
    const auto conditions = GetNode(content, "behaviour_tree_conditions");
    const auto entries = behaviours->Size() + treeNodes->Size() + conditions->Size();
    // Freed untimed, as the opening keeps them.
    std::vector<std::shared_ptr<const IDescription>> built;
    built.reserve(entries);
    for (auto _ : state) {
        for (const auto& [id, value] : *behaviours) built.push_back(std::make_shared<BehaviourContainer>(id, NodeOrNull(value)));
        for (const auto& [id, value] : *treeNodes)
            built.push_back(std::make_shared<BehaviourTreeNodeDescriptionContainer>(id, NodeOrNull(value)));
        for (const auto& [id, value] : *conditions)
            built.push_back(std::make_shared<BehaviourNodeConditionDescriptionContainer>(id, NodeOrNull(value)));
        state.PauseTiming();
        built.clear();
        state.ResumeTiming();
    }
    state.counters["per_entry"] = benchmark::Counter(static_cast<double>(state.iterations() * entries),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BuildBehaviourTables);

// The load-time check of every behaviour of the content, without building a runtime node, as
// opening the content makes it (the avatars' own name those entries and are not walked again).
void BM_CheckBehaviours(benchmark::State& state) {
    Bots bots;
    for (auto _ : state)
        for (const auto& [id, container] : bots.references.Behaviours()) CheckBehaviour(container->Behaviour());
}
BENCHMARK(BM_CheckBehaviours);

}  // namespace
