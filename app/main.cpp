/*
 * Runs the game from the command line: parses the options, starts an embedded server when no
 * address was given, fills a GameRunOptions and hands it to RunGame, then turns the outcome into
 * printed lines and an exit status. A match-end run is driven by a MatchRun through per-frame
 * callbacks, and its notes are read once RunGame has returned. Other runs are reported from
 * RunGame's result alone.
 */
#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "app/match_run.h"
#include "engine/base/log.h"
#include "engine/base/source_tree.h"
#include "engine/io/data_folder.h"
#include "engine/resources/scene_loader.h"
#include "engine/scene/world.h"
#include "game/rules/gameplay_seed.h"
#include "game/shell/game_manager.h"
#include "game/shell/scenes/game_scene_manager.h"
#include "game/ui/lobby/lobby_controller.h"
#include "game/zone/vorx_scene.h"
#include "game/shell/startup/game_runner.h"
#include "server/game_server.h"

namespace {

// The stand-in server inside the game's own process, on a free loopback port, keeping its
// accounts beside the profile so that a second start finds the same account.
std::unique_ptr<server::GameServer> StartEmbeddedServer(const engine::DataFolder& data, const std::string& content,
                                                        bool fixedClock) {
    server::GameServerOptions options;
    options.Host = "127.0.0.1";
    // Port 0 lets the system pick a free port, so the address isn't known in advance and main
    // takes it from BaseUrl after the start.
    options.Port = 0;
    options.DatabasePath = (data.Root() / "server.sqlite").string();
    options.DataFolder = data.Path();
    options.ContentPath = content + "/content.json";
    options.ConfigPath = content + "/config.json";
    options.PatchNotePath = content + "/patch_note.json";
    // A seeded run sees the same constant time at each reading; otherwise the server keeps its
    // default clock.
    if (fixedClock) options.Clock = [] { return app::SeededServerTime; };
    auto embedded = std::make_unique<server::GameServer>(std::move(options));
    embedded->Start();
    return embedded;
}

}  // namespace

int main(int argc, char** argv) {
    app::AppOptions options;
    try {
        // Parsing has a try block of its own so that a bad command line gives the usage text and
        // status 2, apart from the status 1 of a failure later on.
        options = app::ParseAppOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& error) {
        std::fprintf(stderr, "vorx: %s\n%s", error.what(), app::AppUsage);
        return 2;
    }
    // Reached only when the whole line parsed, so a bad argument next to --help is still reported
    // as an error.
    if (options.Help) {
        std::fputs(app::AppUsage, stdout);
        return 0;
    }
    try {
        const auto data = engine::DataFolder::FromEnvironment(options.DataDir);
        const std::string content = options.ContentDir.empty() ? (engine::SourceTree() / "content").string() : options.ContentDir;
        // Declared outside the branch so that the server lives through RunGame. It stays null when
        // --server names another one.
        std::unique_ptr<server::GameServer> embedded;
        std::string serverUrl = options.ServerUrl;
        if (serverUrl.empty()) {
            embedded = StartEmbeddedServer(data, content, options.Seed.has_value());
            serverUrl = embedded->BaseUrl();
        }
        std::printf("vorx %s\nserver: %s\ndata: %s\n", VORX_VERSION, serverUrl.c_str(), data.Path().c_str());

        // Output to a pipe or file is usually held back in a buffer; flushing lets a reader see
        // the server address while the game is still running.
        std::fflush(stdout);

        // Tests whether a seed was given, not its value, so --seed 0 seeds as well. It comes
        // before RunGame so that the generators are set when play begins.
        if (options.Seed) game::SeedGameplay(*options.Seed);
        const bool untilMatchEnd = options.Until == app::MatchEnd;
        // The callbacks below hold this by reference, so it must outlive the run; being declared
        // before the run options, it is also destroyed after them.
        app::MatchRun match;

        game::GameRunOptions run;
        run.ServerUrl = serverUrl;
        run.DataDir = options.DataDir;
        run.ContentDir = content;
        run.Headless = options.Headless;
        run.Fast = options.Fast;
        // "match-end" is no scene to wait for, so the scene is left empty and the MatchRun ends
        // the game by calling Quit.
        run.UntilScene = untilMatchEnd ? std::string() : options.Until;
        if (untilMatchEnd) {
            run.AfterFrame = [&match](game::GameManager& manager) { match.AfterFrame(manager); };
            // The result dialog once its presentation has played.
            run.ScreenshotWhen = [&match](game::GameManager&) { return match.ResultPresented(); };
        }
        run.Screenshot = options.Screenshot;
        // The 120 s default is meant for --until runs, so without --until a 0 is passed instead.
        run.TimeoutSeconds = options.Until.empty() ? 0 : options.Timeout;
        // A run until the arena takes the lobby's arena button by itself, once the lobby shows.
        if (options.Until == "vorx")
            run.AfterFrame = [](game::GameManager& manager) {
                // The manager may not have its scene manager yet, and the button is taken only
                // while the lobby is the scene shown.
                if (!manager.GameSceneManager || manager.GameSceneManager->ShownSceneId() != "lobby") return;
                if (auto* lobby = manager.GetWorld().FindObjectOfType<game::LobbyMainUiController>()) lobby->GoToArenaClick();
            };
        // The seed is copied into both lambdas, so the scene can be built at any later time
        // without reaching back into options. An unseeded run passes an empty optional.
        run.RegisterScenes = [seed = options.Seed](engine::SceneRegistry& scenes) {
            scenes.Register("Vorx", [seed](engine::World& world) { game::BuildVorxScene(world, seed); });
        };
        const auto result = game::RunGame(run);
        // Stopped only after the game, its client, has returned. If RunGame throws, this line is
        // skipped and the unique_ptr destroys the server.
        if (embedded) embedded->Stop();
        // Comes before the exit code is looked at: the MatchRun quits the game itself on a
        // start-up dialog, and without a result that would be reported below as a failed match.
        if (untilMatchEnd && !match.FinalDialog().empty()) {
            std::printf("%s\n", match.FinalDialog().c_str());
            return game::GameRunResult::EndedInDialog;
        }
        if (untilMatchEnd && result.ExitCode == game::GameRunResult::Reached) {
            // Reached alone doesn't prove that the match was played through. The result is set
            // when the match ends and the later rank only back in the lobby, so both must be
            // present before they are dereferenced.
            if (!match.Result() || !match.RankAfter()) {
                std::fprintf(stderr, "vorx: the game ended before the match brought the player back to the lobby\n");
                return game::GameRunResult::Failed;
            }
            std::fputs(app::FormatMatchResult(*match.Result(), match.BattlePoints(), match.RankAfter()).c_str(), stdout);
            if (!result.ScreenshotMessage.empty()) std::printf("%s\n", result.ScreenshotMessage.c_str());
            return 0;
        }
        switch (result.ExitCode) {
            case game::GameRunResult::Reached:
                // A run without --until also ends as Reached, but had no scene to announce.
                if (!options.Until.empty()) std::printf("shown: %s\n", result.ShownScene.c_str());
                if (!result.ScreenshotMessage.empty()) std::printf("%s\n", result.ScreenshotMessage.c_str());
                break;
            case game::GameRunResult::EndedInDialog: std::printf("%s\n", result.FinalDialog.c_str()); break;
            case game::GameRunResult::TimedOut:
                std::fprintf(stderr, "vorx: \"%s\" was not shown within %g s\n", options.Until.c_str(),
                             options.Timeout);
                break;
            default:
                if (!result.Error.empty()) std::fprintf(stderr, "vorx: %s\n", result.Error.c_str());
                break;
        }
        // The outcome's number becomes the process status, so renumbering GameRunResult changes
        // what scripts see.
        return result.ExitCode;
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("vorx: ") + error.what());
        return 1;
    }
}
