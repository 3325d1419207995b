#pragma once

#include <memory>
#include <string>

#include "engine/resources/asset_store.h"
#include "server/game_server.h"

namespace test_support {

// The stand-in server on a free loopback port, serving the repository's own content.
struct EmbeddedServer {
    // The content document it serves; the repository's own when empty.
    explicit EmbeddedServer(const std::string& contentDocument = "") {
        const std::string content = engine::AssetStore::DefaultRoot().string();
        server::GameServerOptions options;
        options.DatabasePath = ":memory:";
        options.ContentPath = contentDocument.empty() ? content + "/content.json" : contentDocument;
        options.ConfigPath = content + "/config.json";
        options.PatchNotePath = content + "/patch_note.json";
        server = std::make_unique<server::GameServer>(std::move(options));
        server->Start();
    }
    ~EmbeddedServer() { server->Stop(); }
    EmbeddedServer(const EmbeddedServer&) = delete;
    EmbeddedServer& operator=(const EmbeddedServer&) = delete;

    std::unique_ptr<server::GameServer> server;
};

}  // namespace test_support
