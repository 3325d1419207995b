// One save of a typical profile as the save ring writes it, whole and step by step: serialise the
// profile into its record and the record into JSON text, encode (LZ4 HC level 9, Base64), and the
// durable write (a temporary file, flushed to the disk, renamed over the slot). On a profile this
// small the flush to the disk dominates, so the steps are reported apart. Then one load of it
// (read, decode, parse, build the profile).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/base/log.h"
#include "engine/base/source_tree.h"
#include "engine/io/files.h"
#include "engine/json/json.h"
#include "game/core/factory_manager.h"
#include "game/core/raw_node_extension.h"
#include "game/core/references.h"
#include "game/shell/profile/player.h"
#include "game/shell/save/save_codec.h"

namespace {

using game::RawNode;
using game::RawNodePtr;

class NoRequests final : public game::IContentRequests {
public:
    void SendGetWWWBytesRequest(double, const std::string&, BytesCallback, ErrorCallback, bool) override {}
};

class FixedClock final : public game::ITsNow {
public:
    double Now() const override { return 1700003600.0; }
};

// The game's own content with a played profile's worth of resources (counters, recovering
// energies) and random models in place of its few; every table the database builds is there.
std::string MakeContent() {
    std::ifstream in(engine::SourceTree() / "content/content.json");
    const auto content = engine::Json::ParseNode(
        std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    auto resources = RawNode::Make();
    for (int i = 0; i < 60; ++i) {
        if (i % 4 == 0)
            resources->Set("energy_" + std::to_string(i),
                           RawNode::Make({{"type", "recovery_resource"}, {"max_amount", 10}, {"time_recovery", 600}}));
        else
            resources->Set("currency_" + std::to_string(i), RawNode::Make({{"type", "static_resource"}}));
    }
    auto randoms = RawNode::Make();
    for (int i = 0; i < 30; ++i) randoms->Set("random_" + std::to_string(i), RawNode::Make({{"type", "sin"}}));
    content->Set("resources", resources);
    content->Set("randoms", randoms);
    return engine::Json::Write(content);
}

// A profile record that has been played for a while: every resource saved, social records and
// seeds filled in.
RawNodePtr MakeRecord() {
    auto resources = RawNode::Make();
    for (int i = 0; i < 60; ++i) {
        if (i % 4 == 0)
            resources->Set("energy_" + std::to_string(i), RawNode::Make({{"amount", 3}, {"ts", 1700000000.5 + i}}));
        else
            resources->Set("currency_" + std::to_string(i), RawNode::Make({{"amount", 1000 + 37 * i}}));
    }
    auto randoms = RawNode::Make();
    for (int i = 0; i < 30; ++i) randoms->Set("random_" + std::to_string(i), 123456789 + i);
    auto social = RawNode::Make({{"fb_id", "102938475610293"},
                                 {"fb_name", "Alexandra"},
                                 {"fb_photo", "https://photos.example/p/102938475610293/picture.jpg"},
                                 {"id", "local-1"},
                                 {"name", "Alexandra"},
                                 {"country", "NZ"},
                                 {"device", "Pixel 7"}});
    return RawNode::Make({{"first_launch_ts", 1690000000.0},
                          {"uid", "5d41402abc4b2a76b9719d911017c592"},
                          {"auth", "7d793037a0760186574b0282f2f435e7"},
                          {"name", "Alexandra"},
                          {"social_connect", social},
                          {"id_user", "3f8e2a1c-5b7d-4e9f-a1b2-c3d4e5f60718"},
                          {"last_save_ts", 1700003000.0},
                          {"randoms", randoms},
                          {"rank", RawNode::Make({{"battle_points", 250}, {"level", "r2"}})},
                          {"resources", resources}});
}

struct SaveSetup {
    SaveSetup() : references(requests, [](std::string_view) { return std::string(); }) {
        game::FactoryManager::Init();
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        references.LoadFromText(MakeContent());
        player = std::make_unique<game::Player>("0", references, clock, MakeRecord());
        folder = std::filesystem::temp_directory_path() / ("vorx-save-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        slot = folder / "aforr1234560.sdat";
    }
    ~SaveSetup() {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }

    NoRequests requests;
    game::References references;
    FixedClock clock;
    std::unique_ptr<game::Player> player;
    std::filesystem::path folder;
    std::filesystem::path slot;
};

std::string SerialiseText(const game::Player& player) {
    return engine::Json::Write(RawNode::Make({{"player", player.Serialize()}}));
}

// The whole save: serialise, encode, durable write.
void BM_SaveProfile(benchmark::State& state) {
    SaveSetup setup;
    for (auto _ : state) {
        const std::string encoded = game::SaveCodec::Encode(SerialiseText(*setup.player));
        engine::Files::WriteAllText(setup.slot, encoded);
        benchmark::DoNotOptimize(encoded.data());
    }
}
BENCHMARK(BM_SaveProfile)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The profile into its record and the record into JSON text.
void BM_SaveSerialise(benchmark::State& state) {
    SaveSetup setup;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = SerialiseText(*setup.player);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["text_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveSerialise)->Unit(benchmark::kMicrosecond);

// The text into the file's form: LZ4 HC level 9, then Base64.
void BM_SaveEncode(benchmark::State& state) {
    SaveSetup setup;
    const std::string text = SerialiseText(*setup.player);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string encoded = game::SaveCodec::Encode(text);
        bytes = encoded.size();
        benchmark::DoNotOptimize(encoded.data());
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveEncode)->Unit(benchmark::kMicrosecond);

// The durable write of the encoded file: temporary file, flush to the disk, rename.
void BM_SaveDurableWrite(benchmark::State& state) {
    SaveSetup setup;
    const std::string encoded = game::SaveCodec::Encode(SerialiseText(*setup.player));
    for (auto _ : state) engine::Files::WriteAllText(setup.slot, encoded);
    state.counters["file_bytes"] = static_cast<double>(encoded.size());
}
BENCHMARK(BM_SaveDurableWrite)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_LoadProfile(benchmark::State& state) {
    SaveSetup setup;
    engine::Files::WriteAllText(setup.slot, game::SaveCodec::Encode(SerialiseText(*setup.player)));
    for (auto _ : state) {
        const auto document = game::SaveCodec::Decode(engine::Files::ReadAllText(setup.slot));
        game::Player player("0", setup.references, setup.clock, game::TryGetNode(document, "player"));
        benchmark::DoNotOptimize(player.Name().data());
    }
}
BENCHMARK(BM_LoadProfile)->Unit(benchmark::kMicrosecond);

}  // namespace
