/*
 * Parses the command line, runs one GameServer and keeps the main thread waiting until SIGINT or
 * SIGTERM ends the process. Requests are served on the server's own threads, so nothing here runs
 * between Start and the signal. The exit status is 2 for a bad command line, 1 when setting up or
 * running the server throws, and 0 after help or a stop by signal.
 */
#include <csignal>
#include <cstdio>
#include <exception>
#include <pthread.h>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "server/game_server.h"
#include "server/server_arguments.h"

int main(int argc, char** argv) {
    server::ServerArguments arguments;
    try {
        arguments = server::ParseServerArguments(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const server::ArgumentError& error) {
        std::fprintf(stderr, "vorx-server: %s\n", error.what());
        return 2;
    }
    // Looked at only once the whole line has parsed, so "--help --port x" still ends with status
    // 2.
    if (arguments.Help) {
        std::fputs(server::ServerUsage().c_str(), stdout);
        return 0;
    }

    // Blocked before any thread starts, so every server thread inherits the mask and the signals
    // reach the sigwait below only.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    try {
        if (arguments.Options.DatabasePath == ":memory:")
            engine::Log::Warning("vorx-server: accounts are kept in memory only (use --data-dir to keep them)");
        server::GameServer gameServer(arguments.Options);
        gameServer.Start();
        engine::Log::Info("vorx-server: listening on " + gameServer.BaseUrl());
        engine::Log::Info("vorx-server: configuration at " + gameServer.BaseUrl() + "static/vorx_arena_config.json");

        int received = 0;
        // A blocked signal stays pending, so one that arrived during Start is picked up here at
        // once.
        sigwait(&signals, &received);
        engine::Log::Info(std::string("vorx-server: ") + (received == SIGINT ? "SIGINT" : "SIGTERM") +
                          ", stopping");
        gameServer.Stop();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vorx-server: %s\n", error.what());
        return 1;
    }
    return 0;
}
