// Opening a content document (text to raw nodes to description tables) beside simdjson's bare DOM
// parse of the same bytes in the same run. Each runs on the game's own content and on that
// content grown by copying every table entry under new ids to about 256 KB and about 1 MB, so that
// a cost per byte that grows with the document shows up as a falling rate.
//
// "x_simdjson" on the opening benchmarks is their time per document over a simdjson DOM parse of
// the same bytes timed right after them in the same process.

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>

#include "engine/base/log.h"
#include "engine/base/source_tree.h"
#include "engine/json/json.h"
#include "engine/threads/task_pool.h"
#include "game/core/factory_manager.h"
#include "game/core/references.h"
#include "game/shell/crypto_codecs.h"
#include "tests/support/grown_content.h"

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

const std::string& Document(std::int64_t targetBytes) {
    static std::map<std::int64_t, std::string> documents;
    auto& text = documents[targetBytes];
    if (text.empty()) text = test_support::GrowContent(ContentText(), static_cast<std::size_t>(targetBytes));
    return text;
}

// Seconds per simdjson DOM parse of the text, over at least 50 ms of parsing.
double SimdjsonSecondsPerParse(const std::string& text) {
    simdjson::dom::parser parser;
    const simdjson::padded_string padded(text);
    simdjson::dom::element root;
    if (parser.parse(padded).get(root)) return 0.0;
    const auto start = std::chrono::steady_clock::now();
    std::int64_t runs = 0;
    std::chrono::duration<double> elapsed{};
    do {
        for (int i = 0; i < 16; ++i, ++runs) {
            if (parser.parse(padded).get(root)) return 0.0;
            benchmark::DoNotOptimize(root);
        }
        elapsed = std::chrono::steady_clock::now() - start;
    } while (elapsed.count() < 0.05);
    return elapsed.count() / static_cast<double>(runs);
}

void Report(benchmark::State& state, const std::string& text, double secondsPerRun) {
    const auto bytes = static_cast<double>(text.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
    state.counters["doc_KB"] = bytes / 1024.0;
    state.counters["ns_per_byte"] = secondsPerRun * 1e9 / bytes;
    if (const double simdjson = SimdjsonSecondsPerParse(text); simdjson > 0.0)
        state.counters["x_simdjson"] = secondsPerRun / simdjson;
}

struct Quiet {
    Quiet() {
        game::FactoryManager::Init();
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    }
};

// Text to raw nodes to the description tables, as the game opens the downloaded document. The
// clock runs over the opening only; tearing the database down is timed apart below.
void OpenContent(benchmark::State& state, bool inOrder) {
    static Quiet quiet;
    const auto& text = Document(state.range(0));
    NoRequests requests;
    double total = 0.0;
    for (auto _ : state) {
        std::optional<game::References> references;
        const auto start = std::chrono::steady_clock::now();
        references.emplace(requests, nullptr);
        references->SetBuildInOrder(inOrder);
        references->LoadFromText(text);
        benchmark::DoNotOptimize(references->TableSizes());
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        total += elapsed.count();
    }
    Report(state, text, total / static_cast<double>(state.iterations()));
}

void BM_OpenContent(benchmark::State& state) { OpenContent(state, false); }
// The same with the tables built one after the other on the calling thread: what the pool gains.
void BM_OpenContentTablesInOrder(benchmark::State& state) { OpenContent(state, true); }

// Freeing an opened database: its tables, then the raw document.
void BM_CloseContent(benchmark::State& state) {
    static Quiet quiet;
    const auto& text = Document(state.range(0));
    NoRequests requests;
    for (auto _ : state) {
        std::optional<game::References> references;
        references.emplace(requests, nullptr);
        references->LoadFromText(text);
        const auto start = std::chrono::steady_clock::now();
        references.reset();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
    }
    state.counters["doc_KB"] = static_cast<double>(text.size()) / 1024.0;
}

// Text to raw nodes only: the part of opening that the reader owns (freeing them untimed).
void BM_ParseToRawNodes(benchmark::State& state) {
    const auto& text = Document(state.range(0));
    double total = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto node = engine::Json::ParseNode(text);
        benchmark::DoNotOptimize(node);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        total += elapsed.count();
    }
    Report(state, text, total / static_cast<double>(state.iterations()));
}

// The same on one thread, as a parse already running on the shared pool does it: from inside a
// piece of another pool's job, the reader's parts run in order on the calling thread.
void BM_ParseToRawNodesOnOneThread(benchmark::State& state) {
    const auto& text = Document(state.range(0));
    static engine::TaskPool outer(1);
    double total = 0.0;
    for (auto _ : state) {
        std::chrono::duration<double> elapsed{};
        outer.ParallelFor(2, [&](std::size_t piece) {
            if (piece != 0) return;
            const auto start = std::chrono::steady_clock::now();
            auto node = engine::Json::ParseNode(text);
            benchmark::DoNotOptimize(node);
            elapsed = std::chrono::steady_clock::now() - start;
        });
        state.SetIterationTime(elapsed.count());
        total += elapsed.count();
    }
    Report(state, text, total / static_cast<double>(state.iterations()));
}

// The anchor: simdjson's DOM parse of the same bytes, nothing built from it.
void BM_SimdjsonDomParse(benchmark::State& state) {
    const auto& text = Document(state.range(0));
    simdjson::dom::parser parser;
    const simdjson::padded_string padded(text);
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(padded).get(root)) state.SkipWithError("the document does not parse");
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
    state.counters["doc_KB"] = static_cast<double>(text.size()) / 1024.0;
}

// The whole download path on the game's own content: blob decode (XOR, LZ4), parse, tables.
void BM_OpenContentFromBlob(benchmark::State& state) {
    static Quiet quiet;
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

// 0: the content as it stands (about 90 KB); then grown to about 256 KB and about 1 MB. A target
// below the content's own size would give the content again, only written compactly.
void Sizes(benchmark::internal::Benchmark* bench) { bench->Arg(0)->Arg(256 << 10)->Arg(1 << 20); }

BENCHMARK(BM_OpenContent)->Apply(Sizes)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenContentTablesInOrder)->Apply(Sizes)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CloseContent)->Apply(Sizes)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseToRawNodes)->Apply(Sizes)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseToRawNodesOnOneThread)->Apply(Sizes)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SimdjsonDomParse)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenContentFromBlob)->Unit(benchmark::kMicrosecond);

}  // namespace
