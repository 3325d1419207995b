#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "server/server_routes.h"

namespace server {

// Misbehaviour on demand, so that the game's failure paths can be driven against a real peer.
struct ServerFaults {
    // The next N pings are cut off after their headers: the client sees a network failure.
    int FailPings = 0;
    bool Maintenance = false;
    // Configuration versions below this are withdrawn, as when the store has a newer build.
    int MinAppVersion = 1;
    // Waited before every reply.
    std::chrono::milliseconds Delay{0};
    // Routes whose reply is replaced by bytes that are no valid answer, or by nothing; such a
    // request changes no account.
    std::set<ServerRoute> GarbageRoutes;
    std::set<ServerRoute> EmptyRoutes;
    // Server time in seconds instead of the clock.
    std::optional<std::int64_t> FixedTime;
};

struct GameServerOptions {
    std::string Host = "127.0.0.1";
    // 0 takes any free port.
    int Port = 0;
    // A file name or ":memory:". A database file is readable by its owner only (0600), since the
    // saves in it carry the players' tokens.
    std::string DatabasePath = ":memory:";
    // The folder that holds the database; when given it is created if missing and made private
    // (0700) at start, whatever the umask.
    std::string DataFolder;
    // The content document, packed into a blob at start; or BlobPath, a blob served as it is.
    std::string ContentPath;
    std::string BlobPath;
    // The remote configuration template.
    std::string ConfigPath;
    // A JSON object from language name to text; an empty object when no path is given.
    std::string PatchNotePath;
    // The base address written into the configuration; "http://" + Host + ":" + port + "/" when empty.
    std::string PublicUrl;
    // Larger request bodies are refused (413), declared or chunked.
    std::size_t MaxBodySize = 1024 * 1024;
    // Every open connection holds a worker until it closes, so there may be enough of them for
    // many idle or slow clients (started as needed); a read or write that stalls longer than its
    // time-out closes the connection, and a kept-alive connection serves a bounded number of
    // requests.
    std::size_t Workers = 256;
    std::chrono::milliseconds ReadTimeout{5000};
    std::chrono::milliseconds WriteTimeout{5000};
    std::chrono::seconds KeepAliveTimeout{1};
    std::size_t KeepAliveMaxCount = 20;
    // New accounts one client address may create within AccountWindow; more are refused (429,
    // "too_many_accounts"). 0 lifts the limit.
    int AccountsPerAddress = 20;
    std::chrono::seconds AccountWindow{3600};
    // All cloud saves together; a save that would pass it is refused (507, "storage_full").
    // 0 lifts the limit.
    std::uint64_t MaxStoredBytes = 512ull * 1024 * 1024;
    // One log line per request (method, route name, uid, status; never a token or a raw path).
    bool LogRequests = false;
    ServerFaults Faults;
    // Server time in seconds; the system clock when empty.
    std::function<std::int64_t()> Clock;
    // Carries out ServerFaults::Delay; a real sleep when empty.
    std::function<void(std::chrono::milliseconds)> Sleep;
};

// The stand-in game server: remote configuration, patch note, server time, content blob, device
// accounts, social bindings and cloud saves. Runs on a background thread of its own.
class GameServer {
public:
    explicit GameServer(GameServerOptions options);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Reads the files, opens the database, binds and returns once the server is listening.
    // std::runtime_error with the reason when any of it fails; the server is then not running.
    void Start();
    // Stops listening and waits for the serving thread. Safe to call more than once.
    void Stop();

    bool IsRunning() const;
    int Port() const;
    // "http://127.0.0.1:PORT/" (or PublicUrl).
    std::string BaseUrl() const;

    void SetFaults(ServerFaults faults);
    ServerFaults Faults() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace server
