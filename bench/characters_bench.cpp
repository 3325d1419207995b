// One engine pass of the character systems ("action", "effect", "time_resource",
// "use_durability") over 100 characters from content whose carried cells are all full, each
// wearing a worn-down tool and running a long effect; reported as the cost per character. The
// frame case steps at 30 fps (the rate systems due now and then); the due case steps 4 s at a
// time, so that every rate system is due on every pass.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "game/characters/inventory/inventory_cells.h"
#include "game/characters/inventory/inventory_content.h"
#include "game/characters/inventory/inventory_stacks.h"
#include "game/core/engine.h"
#include "game/core/systems/action_system.h"
#include "game/core/systems/effect_system.h"
#include "game/core/systems/time_resource_system.h"
#include "game/core/systems/use_durability_system.h"
#include "game/shell/profile/player.h"
#include "tests/game/characters/character_fixture.h"

namespace {

using namespace game;
using character_test::CharacterContent;

constexpr int Count = 100;

struct Battle {
    Battle() {
        player = std::make_shared<Player>("0", content.Database(), *content.clock, RawNode::Make());
        auto actions = std::make_shared<ActionSystem<CharacterModel>>();
        auto effects = std::make_shared<EffectSystem<CharacterModel>>();
        auto time = std::make_shared<TimeResourceSystem<CharacterModel, Player>>(player);
        auto wear = std::make_shared<UseDurabilitySystem<CharacterModel, TagInventoryCell, UseDurabilityInventoryStack>>(
            std::vector<std::string>{"weapon"});
        const auto regen = References::Instance().Effects().At("long_regen");
        for (int i = 0; i < Count; ++i) {
            auto bot = characters.CreateCharacter("bot", {float(i), 0, 0}, nullptr, 0, "", 0);
            auto torch = BuildInventoryStack("torch", RawNode::Make());
            bot->Equip()->Add(*torch);
            for (const auto& part : bot->Inventories()->InventoryParts())
                for (const auto& cell : part->Cells())
                    if (cell->IsEmpty()) cell->Add(*BuildInventoryStack("wood", engine::Json::ParseNode(R"({"amount": 10})")));
            bot->Effects()->Add(std::make_shared<TickEffect>(bot.get(), regen, RawNode::Make()));
            actions->Add(bot);
            effects->Add(bot);
            time->Add(bot);
            wear->Add(bot);
        }
        engine.Add(actions);
        engine.Add(effects);
        engine.Add(time);
        engine.Add(wear);
    }

    CharacterContent content;
    std::shared_ptr<Player> player;
    Characters characters{content.clock, References::Instance().GetNode("characters"), RawNode::Make()};
    Engine engine;
};

void Pass(benchmark::State& state, double step) {
    Battle battle;
    for (auto _ : state) {
        battle.engine.Update(step);
        benchmark::ClobberMemory();
    }
    state.counters["per_character"] = benchmark::Counter(static_cast<double>(state.iterations()) * Count,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_CharacterSystemsFramePass(benchmark::State& state) { Pass(state, 1.0 / 30.0); }
BENCHMARK(BM_CharacterSystemsFramePass);

void BM_CharacterSystemsDuePass(benchmark::State& state) { Pass(state, 4.0); }
BENCHMARK(BM_CharacterSystemsDuePass);

}  // namespace
