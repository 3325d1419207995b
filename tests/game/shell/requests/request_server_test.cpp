/*
 * Runs the request pump over real HTTP against a local server and checks ping timing, the loss and
 * return of the network, time-outs and callback order. Replies take real time while the pump's
 * timers count only the frame time given to Step, so the tests mix chosen steps with waits that
 * pump until a reply is in. Faults set on the server beforehand decide how many pings fail or how
 * long a reply is held back.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/http/curl_http_client.h"
#include "game/shell/requests/request_manager.h"
#include "shell_test_support.h"

namespace game {
namespace {

using testing::PumpUntil;
using testing::StandInServer;

// The pump on the real transport against the stand-in server on loopback.
struct ServerPumpFixture : ::testing::Test {
    ServerPumpFixture() {
        pump.SetHttpClient(&http);
        pump.Init(nullptr);
        tsConnection = pump.OnUpdateServerTs.Subscribe([this](double ts) { times.push_back(ts); });
        netConnection = pump.HasConnectionChange.Subscribe([this](bool up) { changes.push_back(up); });
    }
    ~ServerPumpFixture() override {
        // Both handlers write to vectors that are destroyed before the pump, so they are cut off
        // first.
        tsConnection.Disconnect();
        netConnection.Disconnect();
    }

    // Steps frames of the given time until a ping is in flight; the number of frames it took.
    int StepUntilPingSent(double frameTime) {
        // The limit keeps a ping that never starts from looping forever; the -1 then fails the
        // caller's check.
        for (int frames = 1; frames <= 20; ++frames) {
            pump.Step(frameTime);
            if (pump.ParallelCount() > 0) return frames;
        }
        return -1;
    }
    // Waits for the parallel lane to be empty, which is already true if no ping is in flight, so
    // call it only after one was sent.
    bool AwaitReply() {
        return PumpUntil(http, pump, [this] { return pump.ParallelCount() == 0; });
    }

    // Destruction runs in reverse: the pump goes before the transport it was given, and the
    // transport before the server.
    StandInServer server;
    engine::CurlHttpClient http;
    RequestManager pump;
    std::vector<double> times;
    std::vector<bool> changes;
    engine::Connection tsConnection;
    engine::Connection netConnection;
};

TEST_F(ServerPumpFixture, FirstPingGoesAtOnceAndTheNextThreeSecondsAfterTheReply) {
    pump.SetTsUrl({server.Url("ts")}, "");
    pump.Step(0.5);
    ASSERT_EQ(pump.ParallelCount(), 1u) << "the first ping waits";
    ASSERT_TRUE(AwaitReply());
    EXPECT_EQ(times, std::vector<double>{static_cast<double>(StandInServer::ServerTime)});
    EXPECT_EQ(pump.ServerTs(), StandInServer::ServerTime);

    // The frame that sent the ping (0.5 s) counts toward the next interval; waiting frames don't.
    pump.Step(2.0);
    pump.Step(0.25);
    pump.Step(0.25);
    EXPECT_EQ(pump.ParallelCount(), 0u) << "pinged before 3 s";
    // With the sending frame the interval is 0.5 + 2.0 + 0.25 + 0.25 = 3.0 s, but a step tests it
    // before adding its own time, so the ping leaves one step later.
    pump.Step(0);
    EXPECT_EQ(pump.ParallelCount(), 1u);
    ASSERT_TRUE(AwaitReply());
    EXPECT_EQ(times.size(), 2u);
}

TEST_F(ServerPumpFixture, NetworkGoesDownAtTheSeventhFailureAndUpOnTheNextReply) {
    server::ServerFaults faults;
    faults.FailPings = 7;
    server.SetFaults(faults);
    pump.SetTsUrl({server.Url("ts")}, "");
    // Pings 1 to 7 fail and the eighth is answered, which resets the fail count and gives the
    // single time checked at the end.
    for (int ping = 1; ping <= 8; ++ping) {
        SCOPED_TRACE("ping " + std::to_string(ping));
        ASSERT_GT(StepUntilPingSent(1.0), 0);
        ASSERT_TRUE(AwaitReply());
        if (ping < 7) {
            EXPECT_TRUE(pump.HasNetwork());
            EXPECT_TRUE(changes.empty());
            EXPECT_EQ(pump.CountFail(), ping);
        } else if (ping == 7) {
            EXPECT_FALSE(pump.HasNetwork());
            EXPECT_EQ(changes, std::vector<bool>{false});
        }
    }
    EXPECT_TRUE(pump.HasNetwork());
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
    EXPECT_EQ(pump.CountFail(), 0);
    EXPECT_EQ(times.size(), 1u);
}

TEST_F(ServerPumpFixture, HeldRequestEndsAsLostConnectionOnItsTimeOut) {
    server::ServerFaults faults;
    // The server holds the reply for one real second, while the frames below claim 300 s almost at
    // once, so the time-out comes first.
    faults.Delay = std::chrono::milliseconds(1000);
    server.SetFaults(faults);
    std::vector<std::string> journal;
    pump.SendGetRequest(
        0, server.Url("ts"), "", {}, [&](const std::string& r) { journal.push_back("ok:" + r); },
        [&](const std::string& e) { journal.push_back("error:" + e); }, false);
    pump.Step(100);
    // Lets the transfer progress without waiting for it, so that it is really under way when the
    // pump gives it up.
    http.Poll();
    pump.Step(100);
    http.Poll();
    EXPECT_TRUE(journal.empty());
    pump.Step(100);
    EXPECT_EQ(journal, (std::vector<std::string>{"ok:", "error:lost_connection"}));
    EXPECT_EQ(http.RunningCount(), 0u) << "the transfer was not given up";
}

TEST_F(ServerPumpFixture, SuccessCallbackComesBeforeTheErrorCallback) {
    server::ServerFaults faults;
    faults.FailPings = 1;
    server.SetFaults(faults);
    std::vector<std::string> journal;
    auto track = [&](const std::string& name) {
        return std::make_pair([&journal, name](const std::string& r) { journal.push_back(name + " ok:" + r); },
                              [&journal, name](const std::string& e) {
                                  // The transport words its own errors, so only the presence of a
                                  // text is recorded.
                                  journal.push_back(name + (e.empty() ? " error:" : " error:<text>"));
                              });
    };
    auto [failOk, failError] = track("ping");
    pump.SendGetRequest(0, server.Url("ts"), "", {}, failOk, failError, false);
    ASSERT_TRUE(PumpUntil(http, pump, [&] { return journal.size() == 2; }));
    auto [loginOk, loginError] = track("login");
    pump.SendPostRequest(1.0, server.Url("battle/1/"), "", {}, loginOk, loginError, true);
    ASSERT_TRUE(PumpUntil(http, pump, [&] { return journal.size() == 4; }));
    ASSERT_EQ(journal.size(), 4u);
    EXPECT_EQ(journal[0], "ping ok:");
    EXPECT_EQ(journal[1], "ping error:<text>");
    // rfind with position 0 tests for a prefix: the reply has to start as a JSON object, whatever
    // it contains.
    EXPECT_EQ(journal[2].rfind("login ok:{", 0), 0u) << journal[2];
    EXPECT_EQ(journal[3], "login error:");
}

}  // namespace
}  // namespace game
