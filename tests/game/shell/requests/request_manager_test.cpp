/*
 * Steps the request pump by hand over a fake transport and checks when requests start, how they
 * end and what their callbacks receive. A test sends requests or sets ping addresses, calls Step
 * so that the pump starts them, completes or fails the captured request on the fake client, and
 * calls Step again to have the callbacks run. Frame time is whatever is passed to Step, so gaps
 * and time-outs need no real waiting. A finished request calls its success callback first and its
 * error callback second, the latter with an empty text if nothing went wrong.
 */
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/world.h"
#include "game/shell/requests/request_manager.h"
#include "shell_test_support.h"

namespace game {
namespace {

using testing::FakeHttpClient;
using testing::LogCapture;

// The pump on a fake transport, stepped by hand.
struct PumpFixture : ::testing::Test {
    PumpFixture() : pump(world.CreateGameObject("shell").AddComponent<RequestManager>()) {
        pump.SetHttpClient(&http);
        pump.Init(nullptr);
    }

    // A request whose two callbacks append "ok:<reply>" and "error:<text>" to the journal.
    void Send(const std::string& url, const std::string& requestId, bool isQueue, double gap = 0) {
        // The callbacks run in a later Step, when the caller's string may be gone, so they hold
        // their own copy of url.
        pump.SendPostRequest(
            gap, url, requestId, {}, [this, url](const std::string& r) { journal.push_back(url + " ok:" + r); },
            [this, url](const std::string& e) { journal.push_back(url + " error:" + e); }, isQueue);
    }

    // The constructor creates the pump inside this world, so world has to be declared before the
    // reference to it.
    engine::World world;
    FakeHttpClient http;
    RequestManager& pump;
    std::vector<std::string> journal;
};

TEST_F(PumpFixture, PingReplyRaisesTheServerTimeOnlyForAPositiveInteger) {
    struct Case {
        std::string body;
        // Empty means that the event must not be raised for this body.
        std::optional<double> raised;
    };
    const std::vector<Case> cases = {{"1700000000", 1700000000.0}, {"1", 1.0},    {"0", std::nullopt},
                                     {"-5", std::nullopt},         {"12ab", std::nullopt}, {"", std::nullopt},
                                     {" 12", std::nullopt},        {"1.5", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE("body \"" + c.body + "\"");
        // Each case gets its own client and pump, so the first ping goes out in the first step and
        // no time is left over from the case before.
        FakeHttpClient client;
        RequestManager manager;
        manager.SetHttpClient(&client);
        manager.Init(nullptr);
        std::vector<double> raised;
        auto connection = manager.OnUpdateServerTs.Subscribe([&](double ts) { raised.push_back(ts); });
        manager.SetTsUrl({"http://time/a"}, "/ignored");
        manager.Step(0.5);
        ASSERT_EQ(client.sent.size(), 1u);
        // The second argument of SetTsUrl does not show up in the ping address.
        EXPECT_EQ(client.sent[0].request->Url(), "http://time/a");
        client.sent[0].request->Complete(200, c.body);
        manager.Step(0.5);
        if (c.raised) {
            ASSERT_EQ(raised.size(), 1u);
            EXPECT_EQ(raised[0], *c.raised);
            EXPECT_EQ(manager.ServerTs(), static_cast<std::int64_t>(*c.raised));
        } else {
            // The whole body has to be a number: "12ab", " 12" and "1.5" are refused rather than
            // read up to the first odd character.
            EXPECT_TRUE(raised.empty());
        }
        // A reply of any content reached the server.
        EXPECT_EQ(manager.CountFail(), 0);
        connection.Disconnect();
    }
}

TEST_F(PumpFixture, PingFailuresRotateTheAddressAndASuccessKeepsIt) {
    std::vector<bool> changes;
    auto connection = pump.HasConnectionChange.Subscribe([&](bool up) { changes.push_back(up); });
    pump.SetTsUrl({"http://time/a", "http://time/b"}, "");
    std::vector<std::string> addresses;
    auto ping = [&](bool fail) {
        // Pings are spaced out in frame time, so seconds are stepped until one is pending. The
        // limit of 10 turns a ping that never comes into a failed assertion instead of an endless
        // loop.
        for (int i = 0; i < 10 && !http.Pending(); ++i) pump.Step(1.0);
        auto request = http.Pending();
        // Inside a lambda a failed ASSERT leaves only the lambda; the test itself goes on.
        ASSERT_TRUE(request);
        addresses.push_back(request->Url());
        if (fail)
            request->FailNetwork("refused");
        else
            request->Complete(200, "100");
        pump.Step(0);
    };
    // Six failures in a row are tolerated; the seventh reports the network as lost.
    for (int i = 0; i < 6; ++i) ping(true);
    EXPECT_TRUE(pump.HasNetwork());
    EXPECT_TRUE(changes.empty());
    ping(true);
    EXPECT_FALSE(pump.HasNetwork());
    EXPECT_EQ(changes, std::vector<bool>{false});
    // The eighth failure raises the fail count but no second event, because the event marks a
    // change of state only.
    ping(true);
    EXPECT_EQ(changes, std::vector<bool>{false});
    EXPECT_EQ(pump.CountFail(), 8);
    ping(false);
    ping(false);
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
    EXPECT_EQ(pump.CountFail(), 0);
    // The eight failures alternate between a and b. The ninth ping is back at a and succeeds, so
    // the tenth stays there.
    const std::vector<std::string> expected = {"http://time/a", "http://time/b", "http://time/a", "http://time/b",
                                               "http://time/a", "http://time/b", "http://time/a", "http://time/b",
                                               "http://time/a", "http://time/a"};
    EXPECT_EQ(addresses, expected);
    connection.Disconnect();
}

TEST_F(PumpFixture, SerialLaneRunsInOrderWithItsGapFromThePreviousFinish) {
    Send("u1", "", true, 1.0);
    Send("u2", "", true, 1.0);
    // Right after Init the gap timer is at 1.0: the head starts at once.
    pump.Step(0.25);
    ASSERT_EQ(http.sent.size(), 1u);
    EXPECT_EQ(http.sent[0].request->Url(), "u1");
    http.sent[0].request->Complete(200, "one");
    pump.Step(0.25);
    EXPECT_EQ(journal, (std::vector<std::string>{"u1 ok:one", "u1 error:"}));
    pump.Step(0.5);
    pump.Step(0.25);
    EXPECT_EQ(http.sent.size(), 1u) << "started before 1 s had passed since the finish";
    // The frame that finished u1 counts toward the gap: 0.25 + 0.5 + 0.25 = 1.0. A step tests the
    // gap before adding its own time, so u2 starts only in this one, even though it adds nothing.
    pump.Step(0);
    ASSERT_EQ(http.sent.size(), 2u);
    EXPECT_EQ(http.sent[1].request->Url(), "u2");
}

TEST_F(PumpFixture, ClearSaveRequestDropsOnlyWaitingSaves) {
    Send("main", "/set", true);
    pump.Step(0);
    ASSERT_EQ(http.sent.size(), 1u);
    Send("main", "/set", true);
    Send("main", "/get", true);
    Send("main", "/set", true);
    pump.ClearSaveRequest();
    // Of the three waiting requests only the "/get" one is left. The "/set" request already
    // running is not counted here and may finish normally.
    EXPECT_EQ(pump.QueuedCount(), 1u);
    ASSERT_NE(pump.CurrentSerialRequest(), nullptr);
    EXPECT_EQ(pump.CurrentSerialRequest()->RequestId, "/set");
    http.sent[0].request->Complete(200, "{}");
    pump.Step(0);
    pump.Step(0);
    ASSERT_EQ(http.sent.size(), 2u);
    // The address sent is the url with the request id appended.
    EXPECT_EQ(http.sent[1].request->Url(), "main/get");
}

TEST_F(PumpFixture, ParallelRequestsStartInTheNextStepAndFinishInStartOrder) {
    Send("a", "", false);
    Send("b", "", false);
    EXPECT_TRUE(http.sent.empty());
    pump.Step(0);
    ASSERT_EQ(http.sent.size(), 2u);
    // The replies come in as b, then a, yet the callbacks below run as a, then b: the step goes
    // through the requests in the order they were started.
    http.sent[1].request->Complete(500, "busy");
    http.sent[0].request->Complete(200, "fine");
    pump.Step(0);
    // An error status is still a reply of a web request.
    EXPECT_EQ(journal, (std::vector<std::string>{"a ok:fine", "a error:", "b ok:busy", "b error:"}));
}

TEST_F(PumpFixture, FailureGivesAnEmptyReplyThenTheErrorText) {
    Send("a", "", false);
    pump.Step(0);
    http.sent[0].request->FailNetwork("Connection refused");
    pump.Step(0);
    // The transport's own error text is passed on, whereas a time-out or an absent transport gives
    // "lost_connection".
    EXPECT_EQ(journal, (std::vector<std::string>{"a ok:", "a error:Connection refused"}));
}

TEST_F(PumpFixture, WithoutATransportARequestEndsAsLostConnection) {
    pump.SetHttpClient(nullptr);
    Send("a", "", false);
    Send("q", "", true);
    // A single step both starts and ends the requests, on either lane, so callers get their
    // callbacks and the serial lane is not held up.
    pump.Step(0);
    EXPECT_EQ(journal, (std::vector<std::string>{"a ok:", "a error:lost_connection", "q ok:",
                                                 "q error:lost_connection"}));
}

TEST_F(PumpFixture, RunningRequestTimesOutAfterItsFrameTime) {
    Send("a", "", false);
    pump.Step(100);
    pump.Step(100);
    EXPECT_TRUE(journal.empty());
    // The third frame brings the running time to exactly 300, which is enough to end the request.
    // The transfer is also aborted on the transport, which had been given the same limit.
    pump.Step(100);
    EXPECT_EQ(journal, (std::vector<std::string>{"a ok:", "a error:lost_connection"}));
    EXPECT_EQ(http.aborted, 1);
    EXPECT_EQ(http.sent[0].timeout, 300.0);
}

TEST_F(PumpFixture, DownloadsHaveATimeOutAndTreatAnErrorStatusAsFailure) {
    std::vector<std::string> events;
    // An absent value and an empty byte block are different things here, so failure is recorded as
    // "no bytes".
    auto bytes = [&](const std::optional<Bytes>& b) {
        events.push_back(b ? "bytes:" + std::string(b->begin(), b->end()) : "no bytes");
    };
    auto error = [&](const std::string& e) { events.push_back("error:" + e); };
    pump.SendGetWWWBytesRequest(0, "hung", bytes, error, true);
    pump.SendGetWWWBytesRequest(0, "missing", bytes, error, false);
    pump.SendGetWWWBytesRequest(0, "good", bytes, error, false);
    pump.Step(0);
    ASSERT_EQ(http.sent.size(), 3u);
    // The serial "hung" was added first but is sent third, because the parallel lane starts before
    // the serial one. That is why sent[0] is "missing" and sent[1] is "good".
    EXPECT_EQ(http.sent[2].timeout, GetWWWRequest::DownloadTimeOut);
    http.sent[0].request->Complete(404, "not here");
    http.sent[1].request->Complete(200, "blob");
    pump.Step(0);
    // Unlike the other requests, a download takes status 404 as a failure and hands over no bytes.
    EXPECT_EQ(events, (std::vector<std::string>{"no bytes", "error:HTTP status 404", "bytes:blob", "error:"}));
    events.clear();
    // The hung serial download gives the lane up after its time-out instead of holding it.
    pump.Step(GetWWWRequest::DownloadTimeOut);
    EXPECT_EQ(events, (std::vector<std::string>{"no bytes", "error:lost_connection"}));
    EXPECT_EQ(pump.CurrentSerialRequest(), nullptr);
}

TEST_F(PumpFixture, GetParametersArePercentEncodedInTheirOrder) {
    pump.SendGetWWWRequest(0, "http://host/path", "", {{"b", "x y"}, {"a", "1&2=3"}}, nullptr, nullptr, false);
    pump.SendGetRequest(0, "http://host/plain", "", {}, nullptr, nullptr, false);
    pump.Step(0);
    ASSERT_EQ(http.sent.size(), 2u);
    // b stays ahead of a, so parameters are not sorted. Characters that would break the query are
    // encoded: the space as %20, & as %26 and = as %3D.
    EXPECT_EQ(http.sent[0].request->Url(), "http://host/path?b=x%20y&a=1%262%3D3");
    EXPECT_EQ(http.sent[1].request->Url(), "http://host/plain");
}

TEST_F(PumpFixture, ThrowingCallbackIsLoggedAndStopsNothing) {
    LogCapture log;
    int errorCalls = 0;
    pump.SendPostRequest(
        0, "boom", "", {}, [](const std::string&) { throw std::runtime_error("handler broke"); },
        [&](const std::string&) { ++errorCalls; }, false);
    Send("next", "", false);
    pump.Step(0);
    http.sent[0].request->Complete(200, "x");
    http.sent[1].request->Complete(200, "y");
    pump.Step(0);
    // The exception from the success callback skips neither the request's own error callback nor
    // the request behind it.
    EXPECT_EQ(errorCalls, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"next ok:y", "next error:"}));
    EXPECT_TRUE(log.Contains("handler broke"));
    // "boom" is the url of the request that threw, so finding it in a line would mean that an
    // address got into the log.
    for (const auto& line : log.lines) EXPECT_EQ(line.find("boom"), std::string::npos) << "a URL was logged";
}

TEST_F(PumpFixture, DisposeStopsThePumpAndPingLoop) {
    pump.SetTsUrl({"http://time/a"}, "");
    pump.Dispose();
    Send("a", "", false);
    pump.Step(5);
    EXPECT_TRUE(http.sent.empty());
    // Init restarts the pump but not the ping loop.
    pump.Init(nullptr);
    pump.Step(5);
    pump.Step(5);
    // The request sent while the pump was stopped stays queued and starts after Init. Ten seconds
    // of frames would have been enough for a ping, so one single request shows that the loop is
    // off.
    ASSERT_EQ(http.sent.size(), 1u);
    EXPECT_EQ(http.sent[0].request->Url(), "a");
}

TEST_F(PumpFixture, LocalTimeStandsInForTheTimeServerAtTheEndOfTheFrame) {
    std::vector<double> raised;
    auto connection = pump.OnUpdateServerTs.Subscribe([&](double ts) { raised.push_back(ts); });
    pump.StartRoutine(pump.LocalGetTs());
    // Starting the routine raises nothing yet; it waits for the end of a frame, which world.Step
    // below provides.
    EXPECT_TRUE(raised.empty());
    engine::FrameTime frame;
    frame.frameCount = 1;
    world.Step(frame);
    ASSERT_EQ(raised.size(), 1u);
    // Casting to an integer and back changes nothing only if the time is in whole seconds. The
    // tolerance of 5 on the next line allows for real time passing between the two readings.
    EXPECT_EQ(raised[0], static_cast<double>(static_cast<std::int64_t>(raised[0])));
    EXPECT_NEAR(raised[0], RequestManager::GetLocalTs(), 5.0);
    connection.Disconnect();
}

}  // namespace
}  // namespace game
