// One save of a typical profile as the save ring writes it (serialise on the main thread, LZ4 HC
// level 9, Base64, write through a temporary file) and one load of it (read, decode, parse, build
// the profile).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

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

// A content document with a player's worth of resources: counters, recovering energies.
std::string MakeContent() {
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
    auto document = RawNode::Make();
    for (const auto& table : game::References::TableKeys()) document->Set(table, RawNode::Make());
    document->Set("randoms", randoms);
    document->Set("ranks", engine::Json::ParseNode(R"({"vorx": {"start_level_id": "bronze", "levels": {
        "bronze": {"right_bp": 1000, "next_rank": "silver"}, "silver": {"right_bp": 5000}}}})"));
    document->Set("resources", resources);
    document->Set("player", RawNode::Make());
    return engine::Json::Write(document);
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
                          {"rank", RawNode::Make({{"battle_points", 1250}, {"level", "silver"}})},
                          {"resources", resources}});
}

struct SaveSetup {
    SaveSetup() : references(requests, [](std::string_view) { return std::string(); }) {
        game::FactoryManager::Init();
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

void BM_SaveProfile(benchmark::State& state) {
    SaveSetup setup;
    for (auto _ : state) {
        const std::string text = engine::Json::Write(RawNode::Make({{"player", setup.player->Serialize()}}));
        const std::string encoded = game::SaveCodec::Encode(text);
        engine::Files::WriteAllText(setup.slot, encoded);
        benchmark::DoNotOptimize(encoded.data());
    }
}
BENCHMARK(BM_SaveProfile)->Unit(benchmark::kMicrosecond);

void BM_LoadProfile(benchmark::State& state) {
    SaveSetup setup;
    engine::Files::WriteAllText(setup.slot, game::SaveCodec::Encode(engine::Json::Write(
                                                RawNode::Make({{"player", setup.player->Serialize()}}))));
    for (auto _ : state) {
        const auto document = game::SaveCodec::Decode(engine::Files::ReadAllText(setup.slot));
        game::Player player("0", setup.references, setup.clock, game::TryGetNode(document, "player"));
        benchmark::DoNotOptimize(player.Name().data());
    }
}
BENCHMARK(BM_LoadProfile)->Unit(benchmark::kMicrosecond);

}  // namespace
