/*
 * Times the reading of rule trees and of entity properties with Google Benchmark. The two tree
 * benchmarks share Setup, which readies the factories, the clock and a player; each then parses
 * its JSON tree once, so that the loop measures only Check or Generate. The two property
 * benchmarks do without Setup and make the same three reads from an entity of their own, once by
 * name and once by key, so that their times can be set side by side.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/json/json.h"
#include "game/core/entity.h"
#include "game/core/factory_manager.h"
#include "game/rules/amount.h"
#include "game/rules/requirement.h"
#include "game/rules/reward.h"
#include "game/rules/resources/resource_collection.h"
#include "game/rules/rule_services.h"

namespace {

using namespace game;

// A clock that stands still, so that every iteration reads the same time. The data below is laid
// out around 5000: it lies inside the interval 0 to 10000, after the cooldown's 4000, and 10 past
// the energy's ts of 4990, less than its time_recovery of 60.
class FixedClock final : public ITsNow {
public:
    double Now() const override { return 5000.0; }
};

// The reward kinds are registered by their own subsystem; the levels here only need a stand-in.
class NoReward final : public Reward {
public:
    using Reward::Reward;
    RewardResultPtr Award(IEntity*, const IArguments*) const override { return nullptr; }
};

// A player with the resources that the trees below read.
struct Setup {
    // The order matters: the factories and the clock are in place before the resources are built
    // from JSON and before any tree is.
    Setup() {
        FactoryManager::Init();
        // The factory outlives a Setup, and the library may call a benchmark function several
        // times while it looks for an iteration count, so a later Setup finds the variant already
        // there.
        if (!FactoryManager::Factory().Contains<IReward>("empty"))
            FactoryManager::Factory().AddVariant<IReward, NoReward>("empty");
        RuleServices::SetClock(std::make_shared<FixedClock>());
        player = std::make_shared<Entity>("player");
        // The first node describes the resources, the second gives this player's saved values. The
        // experience of 350 lies between the levels' entries 300 and 600.
        player->AddProperty("resources", std::make_shared<ResourceCollection>(engine::Json::ParseNode(R"({
            "gold": {"type": "static_resource"},
            "energy": {"type": "recovery_resource", "max_amount": 10, "time_recovery": 60},
            "cooldown": {"type": "static_resource"},
            "experience": {"type": "experience", "modifier": {"type": "single", "amount": 1},
                "levels": [{"experience": 100}, {"experience": 300}, {"experience": 600}, {"experience": 601}]}})"),
                                                                                       engine::Json::ParseNode(R"({
            "gold": {"amount": 120}, "energy": {"amount": 3, "ts": 4990}, "cooldown": {"amount": 4000},
            "experience": {"experience": 350}})")));
    }
    // The benchmarks hand out the raw pointer, so the Setup has to live as long as their loop.
    std::shared_ptr<Entity> player;
};

// Every member holds except the last "or" branch's first, so the whole tree is walked.
constexpr auto RequirementTree = R"({"type": "and", "requirements": [
    {"type": "resource", "resource": "gold", "amount": 100},
    {"type": "level", "level": 2},
    {"type": "cooldown_resource", "resource": "cooldown"},
    {"type": "not", "requirement": {"type": "null_argument"}},
    {"type": "or", "requirements": [
        {"type": "greater", "first": {"type": "single", "amount": 1}, "second": {"type": "resource", "resource": "energy"}},
        {"type": "operation", "operation": {"type": "lesser"},
            "first": {"type": "resource", "resource": "energy"},
            "second": {"type": "sum", "amounts": [{"type": "single", "amount": 5}, {"type": "resource", "resource": "gold"}]}}]},
    {"type": "ts_interval", "ts_start": 0, "ts_end": 10000}]})";

// With 120 gold and the clock at 5000 the parts come to 10, 120 * 0.5 = 60, a drawn 1 or 2 (120
// gold meets the 50 asked for) and 5000, so the sum is 5071 or 5072.
constexpr auto AmountTree = R"({"type": "sum", "amounts": [
    {"type": "single", "amount": 10},
    {"type": "mult", "first": {"type": "resource", "resource": "gold"}, "second": {"type": "single", "amount": 0.5}},
    {"type": "condition", "requirement": {"type": "resource", "resource": "gold", "amount": 50},
        "true_amount": {"type": "random_weight", "amounts": [{"amount": 1, "weight": 1}, {"amount": 2, "weight": 3}]},
        "false_amount": {"type": "single"}},
    {"type": "ts_now"}]})";

void BM_RequirementTreeCheck(benchmark::State& state) {
    Setup setup;
    const auto requirement = BuildTyped<IRequirement>(engine::Json::ParseNode(RequirementTree));
    // Made once and owned here, while the loop passes only the raw pointer.
    const auto noArguments = std::make_shared<DescriptionArguments>(RawNode::Make());
    for (auto _ : state) benchmark::DoNotOptimize(requirement->Check(setup.player.get(), noArguments.get()));
}
BENCHMARK(BM_RequirementTreeCheck);

void BM_AmountTreeGenerate(benchmark::State& state) {
    Setup setup;
    const auto amount = BuildTyped<IAmount>(engine::Json::ParseNode(AmountTree));
    // DoNotOptimize keeps the compiler from dropping a result that nothing else uses.
    for (auto _ : state) benchmark::DoNotOptimize(amount->Generate(setup.player.get(), nullptr));
}
BENCHMARK(BM_AmountTreeGenerate);

// A property reached through a virtual base, as the game's are.
struct Part : virtual IModel {};

// A character's seven properties, read by name as the per-frame rules do: the last, first and middle.
void BM_EntityPropertyRead(benchmark::State& state) {
    Entity character("bot");
    for (const char* name : {"stats", "resources", "states", "equip", "inventories", "effects", "actions"})
        character.AddProperty(name, std::make_shared<Part>());
    // The strings are built ahead of the loop, so their construction is not timed. One iteration
    // makes three reads, and the reported time is for all three together.
    const std::string asked[] = {"actions", "stats", "equip"};
    for (auto _ : state)
        for (const auto& name : asked) benchmark::DoNotOptimize(character.Find<Part>(name));
}
BENCHMARK(BM_EntityPropertyRead);

// The same reads by keys made once, as the per-frame rules hold them.
void BM_EntityPropertyReadByKey(benchmark::State& state) {
    Entity character("bot");
    // The same names in the same order as in the benchmark by name; a change to one list belongs
    // in the other too, or the two times no longer compare.
    for (const char* name : {"stats", "resources", "states", "equip", "inventories", "effects", "actions"})
        character.AddProperty(name, std::make_shared<Part>());
    const PropertyKey asked[] = {PropertyKey("actions"), PropertyKey("stats"), PropertyKey("equip")};
    for (auto _ : state)
        for (const auto& key : asked) benchmark::DoNotOptimize(character.Find<Part>(key));
}
BENCHMARK(BM_EntityPropertyReadByKey);

}  // namespace
