#pragma once

// The game against a stand-in server in the same process, on the repository's content as an edit
// leaves it, and a whole arena match of an idle player played on it from the lobby: shared by the
// match tests and the match bench.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/io/files.h"
#include "engine/json/json.h"
#include "engine/resources/asset_store.h"
#include "engine/resources/scene_loader.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/rules/gameplay_seed.h"
#include "game/shell/game_manager.h"
#include "game/shell/scenes/game_scene_manager.h"
#include "game/shell/startup/game_runner.h"
#include "game/ui/lobby/lobby_controller.h"
#include "game/zone/vorx_battle_controller.h"
#include "game/zone/vorx_controller.h"
#include "game/zone/vorx_scene.h"
#include "server/game_server.h"

namespace arena_match {

// The server's clock of a seeded run, as the game's own seeded runs fix it.
inline constexpr std::int64_t ServerTime = 1767225600;

// A server of the content the edit makes of the repository's own (written into the folder); the
// game downloads its content from it and takes its pictures and sounds from the repository.
struct ArenaServer {
    explicit ArenaServer(const std::filesystem::path& folder, const std::function<void(engine::RawNode&)>& edit = {}) {
        const std::string content = engine::AssetStore::DefaultRoot().string();
        auto document = engine::Json::ParseNode(engine::Files::ReadAllText(content + "/content.json"));
        if (edit) edit(*document);
        std::filesystem::create_directories(folder);
        const auto path = folder / "content.json";
        engine::Files::WriteAllText(path, engine::Json::Write(document));
        server::GameServerOptions options;
        options.DatabasePath = ":memory:";
        options.ContentPath = path.string();
        options.ConfigPath = content + "/config.json";
        options.PatchNotePath = content + "/patch_note.json";
        options.Clock = [] { return ServerTime; };
        server = std::make_unique<server::GameServer>(std::move(options));
        server->Start();
    }
    ~ArenaServer() { server->Stop(); }
    ArenaServer(const ArenaServer&) = delete;
    ArenaServer& operator=(const ArenaServer&) = delete;

    std::unique_ptr<server::GameServer> server;
};

// Headless and unpaced, on the server's content; with a seed, the arena's world and every draw of
// the match follow it, and unless asked to keep it as the game does, the arena goes without the
// far-character cull, so that the whole field plays the match.
inline game::GameRunOptions Headless(const ArenaServer& arena, const std::filesystem::path& data,
                                     std::optional<std::int32_t> seed = std::nullopt,
                                     game::FarCull cull = game::FarCull::Without) {
    game::GameRunOptions options;
    options.ServerUrl = arena.server->BaseUrl();
    options.DataDir = data;
    options.Fast = true;
    if (seed) {
        game::SeedGameplay(*seed);
        options.RegisterScenes = [seed, cull](engine::SceneRegistry& scenes) {
            scenes.Register("Vorx", [seed, cull](engine::World& world) { game::BuildVorxScene(world, seed, cull); });
        };
    }
    return options;
}

// The zone match's controller and battle once the arena is shown; null before.
struct Match {
    game::VorxController* zone = nullptr;
    game::VorxBattleController* battle = nullptr;
};

inline Match FindMatch(game::GameManager& manager) {
    auto& world = manager.GetWorld();
    return {world.FindObjectOfType<game::VorxController>(), world.FindObjectOfType<game::VorxBattleController>()};
}

// The object found before while it is still live, else the world's first of its type: a search
// of every component every frame would weigh on the frames a bench times.
template <class T>
T* KeptObjectOfType(engine::World& world, engine::Handle<T>& kept) {
    if (T* object = kept.Get(); object && object->IsActiveAndEnabled() && !object->IsDestroyPending()) return object;
    T* found = world.FindObjectOfType<T>();
    kept = found;
    return found;
}

// Takes the lobby's arena button once the lobby shows, then runs frames until the match ends or
// the real time runs out, calling the watch after every frame of the battle. Whether it ended.
inline bool PlayIdleMatch(game::GameSession& session, double maxSeconds, const std::function<void(const Match&)>& watch = {}) {
    auto& manager = session.Manager();
    if (!session.RunUntil([&] { return session.ShownScene() == "lobby"; }, 0, maxSeconds)) return false;
    auto* lobby = manager.GetWorld().FindObjectOfType<game::LobbyMainUiController>();
    if (!lobby) return false;
    lobby->GoToArenaClick();
    engine::Handle<game::VorxController> zone;
    engine::Handle<game::VorxBattleController> battle;
    return session.RunUntil(
        [&] {
            auto& world = manager.GetWorld();
            const Match match{KeptObjectOfType(world, zone), KeptObjectOfType(world, battle)};
            if (!match.zone || !match.battle || !match.battle->Vorx()) return false;
            if (watch) watch(match);
            return match.zone->Ended();
        },
        0, maxSeconds);
}

}  // namespace arena_match
