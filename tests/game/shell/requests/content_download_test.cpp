/*
 * Downloads the description database over real HTTP from a local server whose first address has no
 * document, and checks that the second address delivers it.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/base/random.h"
#include "engine/http/curl_http_client.h"
#include "game/core/raw_node_extension.h"
#include "game/core/references.h"
#include "game/shell/requests/request_manager.h"
#include "shell_test_support.h"

namespace game {
namespace {

using testing::LogCapture;
using testing::PumpUntil;
using testing::StandInServer;

// The description database downloads its document through the pump: the first attempt on the
// parallel lane, every later one on the serial lane.
TEST(ContentDownloadTest, FailedDownloadMovesToTheNextAddressAndTheDocumentArrives) {
    StandInServer server;
    engine::CurlHttpClient http;
    RequestManager pump;
    pump.SetHttpClient(&http);
    pump.Init(nullptr);
    References references(pump, [](std::string_view) { return std::string("bot"); });
    bool ended = false;
    auto loaded = references.OnLoad().Subscribe([&] { ended = true; });
    auto failed = references.OnLoadFailed().Subscribe([&](const ContentError&) { ended = true; });

    auto scripted = std::make_unique<engine::ScriptedRandomSource>();
    // The scripted 0 makes the load begin with missing.bin. The draw happens inside Load, so the
    // previous source can go back right after it.
    scripted->PushInt(0);
    auto previous = engine::Random::SetSource(std::move(scripted));
    LogCapture log;
    references.Load({server.Url("missing.bin"), server.Url("content.bin")});
    engine::Random::SetSource(std::move(previous));

    pump.Step(0);
    EXPECT_EQ(pump.ParallelCount(), 1u);
    // Both outcomes set ended, so a failed load stops the wait early; the checks below tell
    // success from failure.
    ASSERT_TRUE(PumpUntil(http, pump, [&] { return ended; }));
    EXPECT_TRUE(log.Contains("load reference error: HTTP status 404"));
    EXPECT_EQ(GetString(TryGetNode(references.GetNode("player"), "player"), "name", ""), "Ёж");
    // Server addresses must not appear in the log, not even when a download fails.
    for (const auto& line : log.lines) EXPECT_EQ(line.find("127.0.0.1"), std::string::npos) << line;
    loaded.Disconnect();
    failed.Disconnect();
}

}  // namespace
}  // namespace game
