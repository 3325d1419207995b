#pragma once

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/source_tree.h"
#include "engine/json/json.h"
#include "server/game_server.h"
#include "tests/support/temp_path.h"

namespace server::harness {

inline std::string Fixture(const std::string& name) {
    return (engine::SourceTree() / "tests/fixtures/server" / name).string();
}

// A scratch file name of this process, so that parallel test runs do not share it.
inline std::string TempPath(const std::string& name) {
    return test_support::ProcessTempPath(name).string();
}

// The log lines written while it lives; the server writes them from its own threads.
class ServerLog {
public:
    ServerLog()
        : _previous(engine::Log::SetSink([this](engine::LogLevel, std::string_view line) {
              std::lock_guard lock(_mutex);
              _lines.emplace_back(line);
          })) {}
    ~ServerLog() { engine::Log::SetSink(std::move(_previous)); }
    ServerLog(const ServerLog&) = delete;
    ServerLog& operator=(const ServerLog&) = delete;

    std::vector<std::string> Lines() const {
        std::lock_guard lock(_mutex);
        return _lines;
    }

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _lines;
    engine::Log::Sink _previous;
};

inline GameServerOptions FixtureOptions() {
    GameServerOptions options;
    options.ContentPath = Fixture("content.json");
    options.ConfigPath = Fixture("config.json");
    options.PatchNotePath = Fixture("patch_note.json");
    return options;
}

// A started server and a client pointed at it.
struct RunningServer {
    explicit RunningServer(GameServerOptions options = FixtureOptions())
        : Server(std::make_unique<GameServer>(std::move(options))) {
        Server->Start();
        Client = std::make_unique<httplib::Client>("127.0.0.1", Server->Port());
    }

    // The reply's body as a JSON object; fails the test (through the throw) when it is none.
    static engine::RawNodePtr Json(const httplib::Result& result) {
        if (!result)
            throw std::runtime_error("no reply: " + httplib::to_string(result.error()));
        return engine::Json::ParseNode(result->body);
    }

    std::unique_ptr<GameServer> Server;
    std::unique_ptr<httplib::Client> Client;
};

inline std::string Text(const engine::RawNodePtr& node, const std::string& key) {
    const engine::RawValue* value = node->Find(key);
    return value && value->IsString() ? std::string(value->AsString()) : std::string("<absent>");
}

struct Login {
    std::string Uid;
    std::string Auth;
};

inline Login DeviceLogin(httplib::Client& client) {
    auto reply = RunningServer::Json(client.Post("/battle/1/", httplib::Params{}));
    return {Text(reply, "uid"), Text(reply, "auth")};
}

inline std::string MainPath(const Login& login, const std::string& action) {
    return "/main/" + login.Uid + "/" + login.Auth + "/" + action;
}

// A socket connected to the loopback port, or -1.
inline int ConnectLoopback(int port) {
    int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (socket >= 0 && connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        close(socket);
        return -1;
    }
    return socket;
}

// One request written by hand, for shapes httplib's client never sends.
inline std::string RawExchange(int port, const std::string& request) {
    int socket = ConnectLoopback(port);
    std::string reply;
    if (socket >= 0 && send(socket, request.data(), request.size(), 0) == static_cast<ssize_t>(request.size())) {
        char buffer[4096];
        for (ssize_t n; (n = recv(socket, buffer, sizeof(buffer), 0)) > 0;)
            reply.append(buffer, static_cast<std::size_t>(n));
    }
    if (socket >= 0)
        close(socket);
    return reply;
}

}  // namespace server::harness
