#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/ai_step.h"
#include "engine/json/json.h"
#include "game/ai/behaviour.h"
#include "game/characters/character_model.h"
#include "game/core/property.h"
#include "tests/game/ai/bot_fixture.h"

namespace {

using namespace game;

// A watchful bot: it leaves its state when it sees an enemy by radius, by cone, or through the
// cone requirement of a radius detection, or when the player hides in its bush. The sentries
// stand 3 m apart and look 2 m, so nobody is seen and every guard scans every character.
constexpr const char* Sentry = R"({"type":"state_machine","start_node":"watch","nodes":{
    "alert":{"transitions":{},"behaviour_tree":{"type":"null"}},
    "watch":{"transitions":{"alert":{"type":"or","conditions":[
        {"type":"detect_enemy_radius","enemies":["bot"],"radius":2},
        {"type":"detect_enemy_cone","enemies":["bot"],"radius":2,"angle":120},
        {"type":"radius_detect_target","inclusive":false,
         "detect_requirement_argument_generator":{"type":"transform","x_argument":"x","y_argument":"y",
             "z_argument":"z","rotation_argument":"rot"},
         "detect_requirement":{"type":"cone_detector","x_position_argument":"x","y_position_argument":"y",
             "z_position_argument":"z","rotation_argument":"rot","radius":2,"angle":120}},
        {"type":"player_bush_condition"}]}},
      "behaviour_tree":{"type":"null"}}}})";

// One "ai" step of 100 sentries among 100 characters; the counter reports one bot's step.
void BM_AiStepOf100BotsWatchingFor100Characters(benchmark::State& state) {
    bot_test::BotContent content;
    auto& hero = content.world.Add("hero", false);
    content.world.playerCharacter = &hero;
    content.world.Body(hero).position = {500, 0, 500};
    content.world.Body(hero).bushes = {{"0", {500, 0, 500}, 2}};
    const auto description = BuildBehaviourDescription(engine::Json::ParseNode(Sentry));
    std::vector<std::shared_ptr<IBehaviour>> behaviours;
    std::vector<CharacterModel*> bots;
    for (int i = 0; i < 100; ++i) {
        auto& bot = content.world.Add(std::to_string(i));
        const engine::Vector3 position(3.0f * static_cast<float>(i % 10), 0.0f, 3.0f * static_cast<float>(i / 10));
        // The world's answers and the model's own position agree, since the requirement reads the model's.
        content.world.Body(bot).position = position;
        content.world.Body(bot).rotation = {0.0f, static_cast<float>(i * 37 % 360), 0.0f};
        bot.Get<IPrimitiveProperty<engine::Vector3>>("position")->SetValue(position);
        bots.push_back(&bot);
        behaviours.push_back(BuildBehaviour(description));
    }
    ai_bench::StepEveryBot(state, behaviours, bots, *content.player, content.locationModel);
}
BENCHMARK(BM_AiStepOf100BotsWatchingFor100Characters);

}  // namespace
