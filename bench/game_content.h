#pragma once

// The game's own content document, opened once per benchmark program as the game opens it: the
// registry of kinds, the description tables, a few bot names and the rules reading the tables.

#include <memory>
#include <string>
#include <string_view>

#include "engine/base/log.h"
#include "engine/base/source_tree.h"
#include "engine/io/files.h"
#include "game/core/factory_manager.h"
#include "game/core/references.h"
#include "game/rules/rule_services.h"

namespace bench_support {

class NoRequests : public game::IContentRequests {
public:
    void SendGetWWWBytesRequest(double, const std::string&, BytesCallback, ErrorCallback, bool) override {}
};

struct GameContent {
    GameContent() {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        game::FactoryManager::Init();
        game::References::SetInstance(&references);
        references.LoadFromText(engine::Files::ReadAllText(engine::SourceTree() / "content/content.json"));
        // The location's bots draw their names from these.
        references.Names = {"Ash", "Birch", "Cedar"};
        // The chests' contents are drawn by rules that read the tables.
        game::RuleServices::SetReferences(
            std::shared_ptr<const game::IRuleReferences>(std::shared_ptr<void>(), &references));
    }
    NoRequests requests;
    game::References references{requests, nullptr};
};

inline GameContent& TheGameContent() {
    static GameContent content;
    return content;
}

}  // namespace bench_support
