/*
 * Tests how finished saves are copied to an account on the server and how a cloud copy is loaded
 * back. The CloudCopyTest fixture opens an account, points the save code at it and lets the pump
 * talk to a loopback server through curl. A second HTTP client reads or plants the server's copy
 * directly, so those checks do not pass through the code under test. A finished load shows up in
 * reloads. The retry tests use the hand-answered transport instead, so their timing depends on
 * pump steps alone.
 */
#include <httplib.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/http/curl_http_client.h"
#include "engine/http/http_request.h"
#include "save_test_support.h"

namespace game {
namespace {

using testing::LogCapture;
using testing::PumpUntil;
using testing::ShellManagersFixture;
using testing::StandInServer;

// The save storage with the real transport and an account on the stand-in server.
struct CloudCopyTest : ShellManagersFixture {
    CloudCopyTest() {
        pump.SetHttpClient(&http);
        client = std::make_unique<httplib::Client>("127.0.0.1", server.server->Port());
        // An empty post to this route answers with a new account's uid and auth. The address built
        // from them below is what the save code copies to, and clearing urlServer later stands for
        // having no account.
        const auto reply = client->Post("/battle/1/", "", "application/x-www-form-urlencoded");
        const auto account = engine::Json::ParseNode(reply->body);
        uid = GetString(account, "uid", "");
        auth = GetString(account, "auth", "");
        mainUrl = server.Url("main/");
        urlServer = mainUrl + uid + "/" + auth;
        successConnection = crypto.OnSaveSuccess.Subscribe([this] { ++successes; });
    }
    // The handler captures this and counts into successes, so it is cut before the fixture's
    // members go away.
    ~CloudCopyTest() override { successConnection.Disconnect(); }

    std::string ServerCopy(const std::string& forUid, const std::string& forAuth) {
        const auto reply =
            client->Post("/main/" + forUid + "/" + forAuth + "/get", "", "application/x-www-form-urlencoded");
        return GetString(engine::Json::ParseNode(reply->body), "data", "<none>");
    }
    // Serial requests wait for their 1 s gaps of frame time, then for the server.
    template <class Condition>
    bool Await(Condition condition) {
        // Each round adds 0.25 s of frame time, so a 1 s gap passes in four rounds and the whole
        // loop covers 100 s.
        for (int i = 0; i < 400; ++i) {
            http.Poll();
            pump.Step(0.25);
            if (condition()) return true;
            // Blocks only while a request is in flight. During a gap nothing arrives on the
            // socket, so the loop runs on and the gap costs no real waiting.
            if (pump.CurrentSerialRequest() || pump.ParallelCount() > 0) http.WaitForActivity(5);
        }
        return condition();
    }
    // The queue alone is not enough: a request that has left it may still be waiting for its
    // answer as the current one.
    bool PumpIdle() {
        return Await([this] { return pump.QueuedCount() == 0 && !pump.CurrentSerialRequest(); });
    }

    StandInServer server;
    engine::CurlHttpClient http;
    std::unique_ptr<httplib::Client> client;
    std::string uid;
    std::string auth;
    int successes = 0;
    engine::Connection successConnection;
};

TEST_F(CloudCopyTest, ImportantSaveIsSentWithSetAndConfirmedOnlyOnOk) {
    Open();
    Frame();
    FinishSave();
    ASSERT_EQ(pump.QueuedCount(), 1u);
    // PumpUntil adds no frame time, so this first request has to go out without waiting for a gap.
    ASSERT_TRUE(PumpUntil(http, pump, [this] { return successes == 1; }));
    // The copy is the slot's save line; the slot's checksum line stays on the device.
    const auto slot = engine::Files::ReadAllText(Slot(crypto.Ring()[0]));
    EXPECT_EQ(ServerCopy(uid, auth), slot.substr(0, slot.find('\n')));

    server::ServerFaults faults;
    faults.GarbageRoutes = {server::ServerRoute::Set};
    server.SetFaults(faults);
    SaveNamed("refused");
    // Waiting for idle first means the unchanged count below reflects a refused reply and not one
    // that is still on its way.
    ASSERT_TRUE(PumpIdle());
    EXPECT_EQ(successes, 1) << "a reply other than \"ok\" was reported as success";
    EXPECT_FALSE(crypto.IsCloudSaving());

    // A refused copy must not block later ones: with the fault gone the next save is confirmed and
    // the count goes from 1 to 2.
    server.SetFaults({});
    SaveNamed("accepted");
    ASSERT_TRUE(Await([this] { return successes == 2; }));
}

TEST_F(CloudCopyTest, PlainSavesAndSavesWithoutAnAccountStayLocal) {
    urlServer.clear();
    Open();
    Frame();
    FinishSave();
    EXPECT_EQ(pump.QueuedCount(), 0u) << "no account yet: the ring only";
    urlServer = mainUrl + uid + "/" + auth;
    players.Self()->Resources()["gold"].SetAmount(7);
    // Ten seconds is past the 3 s that a plain save waits, so the next frame starts one.
    clock.now += 10;
    Frame();
    ASSERT_TRUE(crypto.IsSaveRunning());
    FinishSave();
    EXPECT_EQ(pump.QueuedCount(), 0u) << "a plain save was copied to the server";
    EXPECT_EQ(ServerCopy(uid, auth), "");
}

TEST_F(CloudCopyTest, CloudLoadReloadsWithTheAccountsCopy) {
    // Another device of the same account saved "cloud".
    const std::string copy = SaveCodec::Encode(R"({"player":{"name":"cloud"}})");
    // The copy is planted without the pump and holds just the encoded save line, with no checksum
    // line.
    client->Post("/main/" + uid + "/" + auth + "/set", engine::EncodeForm({{"data", copy}}),
                 "application/x-www-form-urlencoded");
    ASSERT_EQ(ServerCopy(uid, auth), copy);
    Open();
    crypto.LoadProgress(uid, auth);
    EXPECT_EQ(shown, 1);
    ASSERT_TRUE(Await([this] { return !reloads.empty(); }));
    EXPECT_EQ(GetString(TryGetNode(reloads[0], "player"), "name", ""), "cloud");
}

TEST_F(CloudCopyTest, ACloudCopyThatIsEmptyOrDoesNotBuildAProfileReloadsTheLocalSave) {
    Open();
    Frame();
    FinishSave();
    SaveNamed("local");
    // A fresh account has no copy ("ok" with empty data); the others hold one the game cannot use.
    const std::vector<std::string> copies = {"", SaveCodec::Encode(R"({"player":{"uid":5,"name":"cloud"}})"),
                                             SaveCodec::Encode(R"({"player":{"name":"cloud","resources":"gold"}})"),
                                             SaveCodec::Encode(R"({"player":{}})"), SaveCodec::Encode("{}")};
    // Each copy gets an account of its own, so a copy from an earlier round cannot affect the
    // result.
    for (const auto& copy : copies) {
        SCOPED_TRACE(copy);
        const auto login = client->Post("/battle/1/", "", "application/x-www-form-urlencoded");
        const auto fresh = engine::Json::ParseNode(login->body);
        const auto freshUid = GetString(fresh, "uid", "");
        const auto freshAuth = GetString(fresh, "auth", "");
        if (!copy.empty())
            client->Post("/main/" + freshUid + "/" + freshAuth + "/set", engine::EncodeForm({{"data", copy}}),
                         "application/x-www-form-urlencoded");
        // reloads grows with each load. Without this the wait would end at once on the previous
        // round's entry.
        reloads.clear();
        crypto.LoadProgress(freshUid, freshAuth);
        ASSERT_TRUE(Await([this] { return !reloads.empty(); }));
        EXPECT_EQ(GetString(TryGetNode(reloads[0], "player"), "name", ""), "local");
    }
}

TEST_F(CloudCopyTest, NoUrlOrReplyWithTheAccountKeyIsLogged) {
    LogCapture log;
    server::ServerFaults faults;
    // An empty reply to the set request takes the copy through its failure path, where a careless
    // log line could print the URL.
    faults.EmptyRoutes = {server::ServerRoute::Set};
    server.SetFaults(faults);
    Open();
    Frame();
    FinishSave();
    ASSERT_TRUE(PumpIdle());
    crypto.LoadProgress(uid, "wrong-key");
    for (int i = 0; i < 3; ++i) {
        // A step this long lets a pending retry pause run out, so the load with the wrong key
        // fails repeatedly and each failure has a chance to log.
        pump.Step(CryptoManager::MaxLoadRetryGap);
        ASSERT_TRUE(PumpUntil(http, pump, [this] { return !pump.CurrentSerialRequest(); }));
    }
    for (const auto& line : log.lines) {
        EXPECT_EQ(line.find(auth), std::string::npos) << line;
        EXPECT_EQ(line.find("wrong-key"), std::string::npos) << line;
    }
}

// The cloud load's retries, on a transport answered by hand.
using CloudLoadRetryTest = ShellManagersFixture;

TEST_F(CloudLoadRetryTest, FailedCloudLoadIsResentWithAGrowingPauseOnly) {
    mainUrl = "http://main/";
    Open();
    crypto.LoadProgress("u1", "k1");
    pump.Step(0);
    ASSERT_EQ(fake.sent.size(), 1u);
    EXPECT_EQ(fake.sent[0].request->Url(), "http://main/u1/k1/get");
    // Failures and answers other than "ok" are resent, each after a longer pause than the last.
    const std::vector<std::string> replies = {"", R"({"result":"error"})", "[1]", "not json"};
    const std::vector<double> pauses = {2, 4, 8, 16};
    for (std::size_t i = 0; i < replies.size(); ++i) {
        SCOPED_TRACE(i);
        auto request = fake.sent.back().request;
        // The empty entry stands for a network failure; the others are HTTP 200 replies whose body
        // is not an "ok" result.
        if (replies[i].empty())
            request->FailNetwork("refused");
        else
            request->Complete(200, replies[i]);
        // The zero step hands the reply over and starts the pause. For a pause of 4 s, 3.5 s must
        // send nothing; the last 0.5 s and another zero step then bring the next request.
        pump.Step(0);
        pump.Step(pauses[i] - 0.5);
        EXPECT_EQ(fake.sent.size(), i + 1) << "resent too early";
        pump.Step(0.5);
        pump.Step(0);
        ASSERT_EQ(fake.sent.size(), i + 2);
    }
    // An "ok" with empty data ends the retries. No save exists here, so the reload gets the
    // template's "Hero", and the screen was shown once for all the attempts.
    fake.sent.back().request->Complete(200, R"({"result":"ok","data":""})");
    pump.Step(0);
    ASSERT_EQ(reloads.size(), 1u);
    EXPECT_EQ(GetString(TryGetNode(reloads[0], "player"), "name", ""), "Hero");
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(pump.QueuedCount(), 0u);
}

// With no uid there is nothing to ask for: no request goes out, and the loading screen that was
// shown must be hidden again or the player would be stuck on it.
TEST_F(CloudLoadRetryTest, CloudLoadWithoutAnAccountIdHidesTheLoadingScreen) {
    Open();
    crypto.LoadProgress("", "k");
    pump.Step(0);
    EXPECT_TRUE(fake.sent.empty());
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hidden, 1);
}

}  // namespace
}  // namespace game
