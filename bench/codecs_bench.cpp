// The save file codecs, LZ4 at level 9 and back and the Base64 layer the save ring puts around
// it, on a profile-sized save (about 3.5 KB, as a played profile writes today) and on a 1 MB one.

#include <benchmark/benchmark.h>

#include <map>
#include <random>
#include <string>

#include "engine/base/base64.h"
#include "engine/json/json.h"
#include "game/shell/crypto_codecs.h"

namespace {

using engine::RawList;
using engine::RawNode;

// A profile with resources, random models and inventories, grown until it reaches targetBytes.
game::Bytes MakeSave(std::size_t targetBytes) {
    // The fixed seed makes every run build the same save, so timings and ratios can be compared
    // between runs of one build.
    std::mt19937 random(11);
    std::uniform_int_distribution<int> count(0, 999);
    auto player = RawNode::Make({{"first_launch_ts", 1700000000LL}, {"uid", "5d41402abc4b2a76b9719d911017c592"},
                                 {"name", "Player"}, {"last_save_ts", 1700003600LL}});
    auto resources = RawNode::Make();
    auto randoms = RawNode::Make();
    auto inventories = RawList::Make();
    std::string text;
    // The size is checked on the last text written, so the loop can end only after a pass that
    // wrote one.
    for (int i = 0; text.size() < targetBytes; ++i) {
        resources->Set("resource_" + std::to_string(i),
                       RawNode::Make({{"amount", count(random)}, {"ts", 1700000000.25 + i}, {"level", i % 7}}));
        // The generator yields unsigned 32-bit values, and the wider type holds them all without
        // turning any negative.
        randoms->Set("random_" + std::to_string(i), static_cast<long long>(random()));
        // Eight cells with ids drawn from only 40 names, so the text repeats itself and gives the
        // compressor matches to find.
        auto cells = RawList::Make();
        for (int c = 0; c < 8; ++c)
            cells->Add(RawNode::Make({{"id", "item_" + std::to_string(count(random) % 40)},
                                      {"amount", count(random) % 20},
                                      {"durability", count(random) / 10.0}}));
        inventories->Add(RawNode::Make({{"id", "inventory_" + std::to_string(i)}, {"cells", cells}}));
        // Writing the whole save costs more as it grows, so targets of 64 KB and up are written
        // only on every 64th entry and can overshoot by that many. The 3500-byte target is written
        // after each entry and overshoots by less than one.
        if (i % 64 == 0 || targetBytes < (64u << 10)) {
            player->Set("resources", resources);
            player->Set("randoms", randoms);
            player->Set("inventories", inventories);
            text = engine::Json::Write(RawNode::Make({{"player", player}}));
        }
    }
    return game::Bytes(text.begin(), text.end());
}

const game::Bytes& Save(std::int64_t targetBytes) {
    // Keeps each built save for the whole run, so all the benchmarks of one size work on the same
    // bytes. References into a map stay valid when another size is added.
    static std::map<std::int64_t, game::Bytes> saves;
    auto& bytes = saves[targetBytes];
    // An empty entry means not built yet: the lookup above inserts one on first use.
    if (bytes.empty()) bytes = MakeSave(static_cast<std::size_t>(targetBytes));
    return bytes;
}

void BM_Compress(benchmark::State& state) {
    const auto& save = Save(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(game::CryptoCodecs::Compress(save));
    // Throughput is counted in uncompressed bytes, here and in BM_Decompress, so the two speeds
    // compare directly.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(save.size()));
    // One more compression after the timed loop, just to learn the size. A save of 3500 bytes
    // packed into 1000 would show a ratio of 3.5.
    const auto compressedSize = game::CryptoCodecs::Compress(save).size();
    state.counters["ratio"] = static_cast<double>(save.size()) / static_cast<double>(compressedSize);
}
// A profile-sized save and a 1 MB one.
void Sizes(benchmark::internal::Benchmark* bench) { bench->Arg(3500)->Arg(1 << 20); }

BENCHMARK(BM_Compress)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

void BM_Decompress(benchmark::State& state) {
    const auto& save = Save(state.range(0));
    // Compressed once before the loop, so only the way back is timed.
    const game::Bytes compressed = game::CryptoCodecs::Compress(save);
    for (auto _ : state) benchmark::DoNotOptimize(game::CryptoCodecs::Decompress(compressed));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(save.size()));
}
BENCHMARK(BM_Decompress)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

void BM_Base64RoundTripOfCompressedSave(benchmark::State& state) {
    const game::Bytes compressed = game::CryptoCodecs::Compress(Save(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(engine::Base64::Decode(engine::Base64::Encode(compressed)));
    // Counts the compressed bytes that go into Encode, neither the larger save behind them nor the
    // Base64 text, which takes four characters for every three bytes.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(compressed.size()));
}
BENCHMARK(BM_Base64RoundTripOfCompressedSave)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

}  // namespace
