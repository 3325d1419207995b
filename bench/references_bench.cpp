// Opening the game's own content from its blob into the description tables, beside simdjson's
// own parse of the same text, both in bytes per second of document text.

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/base/log.h"
#include "engine/base/source_tree.h"
#include "game/core/factory_manager.h"
#include "game/core/references.h"
#include "game/shell/crypto_codecs.h"

namespace {

class NoRequests : public game::IContentRequests {
public:
    void SendGetWWWBytesRequest(double, const std::string&, BytesCallback, ErrorCallback, bool) override {}
};

const std::string& ContentText() {
    static const std::string text = [] {
        std::ifstream in(engine::SourceTree() / "content/content.json");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }();
    return text;
}

void OpenContentFromBlob(benchmark::State& state) {
    game::FactoryManager::Init();
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    const auto blob = game::CryptoCodecs::CryptSourceReferences(ContentText());
    NoRequests requests;
    for (auto _ : state) {
        game::References references(requests, nullptr);
        auto bytes = blob;
        references.LoadFromText(game::CryptoCodecs::GetSourceReferences(bytes));
        benchmark::DoNotOptimize(references.TableSizes());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * ContentText().size()));
}
BENCHMARK(OpenContentFromBlob);

void SimdjsonParseOfTheSameText(benchmark::State& state) {
    simdjson::dom::parser parser;
    const simdjson::padded_string padded(ContentText());
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(padded).get(root)) state.SkipWithError("the content does not parse");
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * ContentText().size()));
}
BENCHMARK(SimdjsonParseOfTheSameText);

}  // namespace
