// Reading a multi-megabyte content-like document into raw nodes and writing it back, beside
// simdjson's own DOM parse of the same bytes as the ceiling the reader can approach.

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json.h"

namespace {

using engine::RawList;
using engine::RawNode;
using engine::RawNodePtr;

// Every draw comes from the caller's generator in a fixed order, even inside the braced lists,
// whose elements are evaluated left to right. Adding, removing or moving a draw changes this entry
// and the later ones, and with them the text being timed.
RawNodePtr MakeEntry(std::mt19937& random, int index) {
    std::uniform_int_distribution<int> small(0, 100);
    std::uniform_real_distribution<double> real(0.0, 50.0);
    auto stats = RawNode::Make();
    for (const char* name : {"health", "damage", "armor", "move_speed_modifier", "attack_range"})
        stats->Set(name, real(random));
    auto tags = RawList::Make();
    // The count is drawn once, as the loop starts: a draw of 17 gives 17 % 6 = 5 tags, a draw of
    // 12 gives an empty list. The same tag can come up twice in one entry.
    for (int i = small(random) % 6; i > 0; --i) tags->Add("tag_" + std::to_string(small(random)));
    auto requirement = RawNode::Make({{"type", "and"}, {"items", RawList::Make()}});
    for (int i = small(random) % 4; i > 0; --i)
        requirement->At("items").AsList()->Add(RawNode::Make(
            {{"type", "resource"}, {"id", "coins"}, {"count", small(random) * 10}, {"comprasion", "lesser"}}));
    return RawNode::Make({
        {"type", index % 3 == 0 ? "melee" : "ranged"},
        {"title", "Entry number " + std::to_string(index) + " \u00e9\u00e8"},
        {"prefab", "Prefabs/Weapons/weapon_" + std::to_string(index)},
        {"level", small(random)},
        {"price", static_cast<long long>(small(random)) * 1000003},
        {"enabled", index % 2 == 0},
        {"extra", nullptr},
        {"stats", stats},
        {"tags", tags},
        {"requirement", requirement},
    });
}

// The fixed seed repeats the same entries on every run with the same standard library. The first
// round makes 6 * 2000 = 12000 of them, and index runs on across the tables so that titles and
// prefabs stay distinct.
std::string MakeDocument(std::size_t targetBytes) {
    std::mt19937 random(7);
    auto document = RawNode::Make();
    int index = 0;
    for (const char* table : {"weapons", "items", "avatars", "actions", "rewards", "locations"}) {
        auto entries = RawNode::Make();
        document->Set(table, entries);
        for (int i = 0; i < 2000; ++i, ++index)
            entries->Set(std::string(table) + "_" + std::to_string(i), MakeEntry(random, index));
    }
    // Taken before the loop below adds tables, so the document is not changed while it is being
    // walked, and each round adds the first six tables again rather than everything added so far.
    const std::vector<RawNode::Entry> tables(document->begin(), document->end());
    std::string text = engine::Json::Write(document);
    // Grow by repeating the tables under new names until the document is big enough.
    for (int copy = 1; text.size() < targetBytes; ++copy) {
        for (const auto& [key, value] : tables) document->Set(key + "_" + std::to_string(copy), value);
        // The size is known only once the text is written, so each round writes the whole document
        // again. The result can pass the target by up to one round of six tables.
        text = engine::Json::Write(document);
    }
    return text;
}

// At least 8u << 20 = 8388608 bytes, built on the first call, which the benchmarks make ahead of
// their timing loops. It lives until exit, so references and views of it stay valid.
const std::string& Document() {
    static const std::string text = MakeDocument(8u << 20);
    return text;
}

void BM_JsonParseToRawNodes(benchmark::State& state) {
    const std::string& text = Document();
    for (auto _ : state) benchmark::DoNotOptimize(engine::Json::Parse(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_JsonParseToRawNodes)->Unit(benchmark::kMillisecond);

// The same text seen through a view: the parser reads a padded copy of it.
void BM_JsonParseToRawNodesFromView(benchmark::State& state) {
    const std::string_view text = Document();
    for (auto _ : state) benchmark::DoNotOptimize(engine::Json::Parse(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_JsonParseToRawNodesFromView)->Unit(benchmark::kMillisecond);

void BM_JsonWriteFromRawNodes(benchmark::State& state) {
    const std::string& text = Document();
    const engine::RawValue parsed = engine::Json::Parse(text);
    for (auto _ : state) benchmark::DoNotOptimize(engine::Json::Write(parsed));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_JsonWriteFromRawNodes)->Unit(benchmark::kMillisecond);

void BM_SimdjsonDomParse(benchmark::State& state) {
    const std::string& text = Document();
    const simdjson::padded_string padded(text);
    // One parser serves all iterations, so its buffers are reused. The root element points into
    // them and holds only until the next parse.
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(padded).get(root) != simdjson::SUCCESS) {
            state.SkipWithError("simdjson could not parse the document");
            break;
        }
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_SimdjsonDomParse)->Unit(benchmark::kMillisecond);

}  // namespace
