// The whole start-up, from the first frame to the shown lobby, headless against the stand-in server
// running in the same process: wall time per start, frames it took and the process's peak memory.
// "Fresh" starts on an empty data folder (device login, new profile); "Returning" reuses one.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/base/log.h"
#include "engine/resources/asset_store.h"
#include "game/shell/startup/game_runner.h"
#include "server/game_server.h"

namespace {

// Returns a server that is already running; the caller owns it and stops it. The database is kept
// in memory, so nothing of it is left for the next server.
std::unique_ptr<server::GameServer> StartServer() {
    const std::string content = engine::AssetStore::DefaultRoot().string();
    server::GameServerOptions options;
    options.DatabasePath = ":memory:";
    options.ContentPath = content + "/content.json";
    options.ConfigPath = content + "/config.json";
    options.PatchNotePath = content + "/patch_note.json";
    auto embedded = std::make_unique<server::GameServer>(std::move(options));
    embedded->Start();
    return embedded;
}

// The process id keeps two benchmark processes that run at once out of each other's folders.
std::filesystem::path Folder(const std::string& name) {
    return std::filesystem::temp_directory_path() / ("vorx-startup-bench-" + std::to_string(::getpid()) + "-" + name);
}

// This is the high-water mark of the whole process, server included, and it never falls: a
// benchmark that runs second also reports the peak of the first.
double PeakMemoryMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void RunToLobby(benchmark::State& state, bool fresh) {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    auto embedded = StartServer();
    const auto data = Folder(fresh ? "fresh" : "returning");
    // The function can run more than once in a process, with the same folder name each time.
    std::filesystem::remove_all(data);
    game::GameRunOptions options;
    options.ServerUrl = embedded->BaseUrl();
    options.DataDir = data;
    options.UntilScene = "lobby";
    options.TimeoutSeconds = 60;
    options.Fast = true;
    // An untimed first start fills the folder that the timed ones then reuse.
    if (!fresh) game::RunGame(options);
    std::uint64_t frames = 0;
    for (auto _ : state) {
        if (fresh) {
            // Emptying the folder is not part of a start, so the clock stands still for it.
            state.PauseTiming();
            std::filesystem::remove_all(data);
            state.ResumeTiming();
        }
        const auto result = game::RunGame(options);
        if (result.ExitCode != game::GameRunResult::Reached) {
            const auto why = "the lobby was not reached: " + result.FinalDialog + result.Error;
            state.SkipWithError(why.c_str());
            // SkipWithError does not leave the loop by itself. The clean-up below still runs.
            break;
        }
        frames += result.Frames;
    }
    // Divides the total by the iterations: 900 frames over 3 starts are reported as 300.
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["peak_MB"] = PeakMemoryMB();
    std::filesystem::remove_all(data);
    embedded->Stop();
    engine::Log::SetSink({});
}

void Fresh(benchmark::State& state) { RunToLobby(state, true); }
void Returning(benchmark::State& state) { RunToLobby(state, false); }

// Real time, because the main thread's CPU time would leave out waiting and work done on other
// threads.
BENCHMARK(Fresh)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Returning)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
