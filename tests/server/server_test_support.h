#pragma once

#include <httplib.h>

#include <filesystem>
#include <memory>
#include <string>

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

}  // namespace server::harness
