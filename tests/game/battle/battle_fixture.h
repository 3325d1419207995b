#pragma once

// One battle on the game's own arena, headless: the scene as the game builds it, the player's
// profile, the engine and the game clock, stepped frame by frame.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "engine/base/source_tree.h"
#include "engine/io/files.h"
#include "engine/io/preference_store.h"
#include "engine/json/json.h"
#include "engine/resources/asset_store.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/battle/battle_controller.h"
#include "game/battle/battle_scene.h"
#include "game/battle/character_controller.h"
#include "game/characters/character_services.h"
#include "game/characters/characters.h"
#include "game/core/engine.h"
#include "game/core/ts_now.h"
#include "game/rules/rule_services.h"
#include "game/shell/profile/player.h"
#include "tests/game/location/location_model_support.h"
#include "tests/game/shell/requests/shell_test_support.h"

namespace battle_test {

using namespace game;

// The game's document, with the arena's location given a fixed seed so one run draws one world, and
// a field of nine bots of every kind for the tests to pick from (the game's arena starts fewer).
inline std::string ArenaDocument() {
    static const std::string text = [] {
        auto content = engine::Files::ReadAllText(engine::SourceTree() / "content/content.json");
        const auto arena = content.find("\"locations\"");
        const std::string open = "\"seed\": -1";
        const auto location = content.find(open, arena);
        if (location == std::string::npos) throw engine::KeyNotFoundError("the arena has no open seed");
        content.replace(location, open.size(), "\"seed\": 4242");
        // Edited in the text, so that the rest of the document keeps its layout for the tests that
        // look for a piece of it.
        const std::string close = "\n      }";
        const auto avatars = content.find("\"avatars\": {", location);
        const auto end = avatars == std::string::npos ? avatars : content.find(close, avatars);
        if (end == std::string::npos) throw engine::KeyNotFoundError("the arena has no bots");
        content.replace(avatars, end + close.size() - avatars, R"("avatars": {
        "bot_brawler": [{"type": "common", "amount": {"type": "single", "amount": 3}, "parties": ["hunters"]}],
        "bot_gunner": [{"type": "common", "amount": {"type": "single", "amount": 2}, "parties": ["hunters"]}],
        "bot_sniper": [{"type": "common", "amount": {"type": "single", "amount": 2}}],
        "bot_scavenger": [{"type": "common", "amount": {"type": "single", "amount": 2}, "parties": ["scavengers"]}]
      })");
        return content;
    }();
    return text;
}

struct BattleRig {
    // Builds a mode's scene in the rig's world and gives its battle.
    using Scene = std::function<BattleController&(engine::World&)>;

    // A rig of its own, or one more battle on the engine of an earlier one (a new scene each time).
    explicit BattleRig(bool start = true, std::shared_ptr<game::Engine> shared = nullptr)
        : BattleRig(ArenaDocument(), nullptr, start, std::move(shared)) {}
    // A battle over another document, in the scene that scene builds (the plain battle's when empty).
    BattleRig(const std::string& document, const Scene& scene, bool start = false,
              std::shared_ptr<game::Engine> shared = nullptr)
        : content(game::testing::LocationContent::WholeDocument{document}) {
        if (shared) engine = std::move(shared);
        RuleServices::SetClock(clock);
        CharacterServices::SetCurrentPlayer([this] { return player.get(); });
        if (scene) {
            battle = &scene(world);
        } else {
            BuildBattleScene(world);
            battle = world.Find("BattleController")->GetComponent<BattleController>();
        }
        if (start) Start();
    }
    ~BattleRig() {
        if (battle) battle->Dispose();
        CharacterServices::SetCurrentPlayer(nullptr);
    }
    BattleRig(const BattleRig&) = delete;
    BattleRig& operator=(const BattleRig&) = delete;

    void Start() {
        BattleServices services;
        services.Player = player;
        services.Engine = engine;
        services.References = &content.Database();
        services.Clock = clock;
        services.Preferences = &preferences;
        services.Quality = quality;
        services.Assets = assets;
        services.UiManager = uiManager;
        services.Sound = sound;
        battle->Init(std::move(services), "vorx_0");
    }

    // One frame: the scene steps, then the game clock and the engine by its advance.
    void Frame(double dt = Dt) {
        engine::FrameTime time;
        time.frameCount = ++frames;
        time.deltaTime = time.unscaledDeltaTime = dt;
        time.time = time.unscaledTime = double(frames) * dt;
        world.Step(time);
        const double before = clock->Now();
        clock->Update(dt);
        engine->Update(clock->Now() - before);
        player->UpdateTime(clock->Now());
    }
    void Run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += Dt) Frame();
    }

    std::vector<std::shared_ptr<CharacterModel>> Bots() const { return battle->Location()->Characters()->Values(); }
    CharacterModel& Hero() const { return *player->Character(); }
    CharacterController& ViewOf(const CharacterModel& character) const { return *battle->ViewOf(character); }

    static constexpr double Dt = 1.0 / 30.0;

    game::testing::LocationContent content;
    std::shared_ptr<TsNow> clock = std::make_shared<TsNow>(1000.0, TsNow::DefaultMaxAberration);
    std::shared_ptr<Player> player = std::make_shared<Player>("0", content.Database(), *clock, RawNode::Make());
    std::shared_ptr<game::Engine> engine = std::make_shared<game::Engine>();
    game::testing::ScratchFolder folder{"battle"};
    engine::PreferenceStore preferences{folder.path / "prefs.json"};
    engine::World world;
    // The models of drawn characters; none: a headless battle's plain bodies.
    engine::AssetStore* assets = nullptr;
    // The HUD's pools and clock for the bars over the player; none: no bars.
    IUiGameManager* uiManager = nullptr;
    // What the characters' sounds play on; none: a silent battle.
    SoundManager* sound = nullptr;
    std::uint64_t frames = 0;
    BattleController* battle = nullptr;
    // The graphics quality the battle's effects follow; none by default, as in a run without a game manager.
    Selection<std::optional<GraphicsQuality>>* quality = nullptr;
};

}  // namespace battle_test
