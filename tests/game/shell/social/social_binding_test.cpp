/*
 * Drives the flow that ties a game-services sign-in to a server account, with the test answering
 * each request in the server's place. A flow signs in, sends a get, and then depends on the reply:
 * notfound leads to a bind, this device's own account ends in success, and another account opens
 * the dialogs for loading or restoring progress. Callbacks and service events append to lists, so
 * comparing a whole list shows both the result and that it was reported once. Requests go out and
 * replies take effect as frames are stepped, so the helpers that answer also advance the device.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "game/shell/social/gpgs_social_service.h"
#include "game/shell/social/local_social_service.h"
#include "social_test_support.h"

namespace game {
namespace {

using testing::Device;
using testing::FakeHttpClient;
using testing::Field;
using testing::LogCapture;
using testing::PlayerCode;
using testing::PlayerId;

// A signed-in game-services account on a device with a server account; the test answers the
// binding requests by hand.
struct Binding : ::testing::Test {
    Binding() {
        device.GiveAccount();
        device.SignIn();
        // The start-up check signs a declined account out instead of binding it.
        device.preferences.SetString("social_gpgs_id_checked", PlayerId);
        device.StartSocial();
        // Start-up has just signed the account out because of the marker above, so the sign-in is
        // restored for the tests. The subscriptions follow start-up, so the lists hold only what
        // comes after it.
        device.games.SetSignedIn(true);
        statusConnection = service().OnChangeConnectionStatus().Subscribe([this](bool up) { statuses.push_back(up); });
        reloadConnection = service().OnReloadAction().Subscribe(
            [this](TypeSocial type, const std::string& uid, const std::string& auth) {
                reloads.push_back(std::string(TypeSocialName(type)) + " " + uid + " " + auth);
            });
    }
    // The handlers write to lists that are destroyed before the device, so they are detached while
    // everything still exists.
    ~Binding() override {
        statusConnection.Disconnect();
        reloadConnection.Disconnect();
    }
    SocialService& service() { return device.Gpgs(); }

    // The first callback reports the sign-in, the second the end of the whole flow; a flow that is
    // still open has an entry in logged but none in completed.
    void BindAndLogin() {
        service().BindAndLogin(true, [this](bool ok) { logged.push_back(ok); },
                               [this](bool ok) { completed.push_back(ok); });
    }
    // Binding traffic is told apart from the shell's other requests by address alone.
    bool IsBinding(const engine::HttpRequestPtr& request) const {
        return request->Url() == device.urlLoginServer;
    }
    // The oldest binding request not answered yet; null when none. Other traffic of the shell
    // (the cloud copy of a save) is answered as the server would.
    engine::HttpRequestPtr PendingBinding() {
        for (const auto& s : http.sent) {
            if (s.request->IsDone()) continue;
            if (IsBinding(s.request)) return s.request;
            s.request->Complete(200, R"({"result": "ok"})");
        }
        return nullptr;
    }
    // Steps frames until a binding request is out; its fields.
    engine::FormFields Next() {
        // At most 40 frames of 0.1 seconds. The request is left unanswered, so calling this again
        // before a reply returns the same fields.
        for (int i = 0; i < 40; ++i) {
            if (auto pending = PendingBinding()) {
                for (const auto& s : http.sent)
                    if (s.request == pending) return s.fields;
            }
            device.Frame(0.1);
        }
        // Marks the test as failed without stopping it; the caller carries on with empty fields.
        ADD_FAILURE() << "no request sent";
        return {};
    }
    void Reply(const std::string& body) {
        // Waits until a request is out, so a test can reply without counting frames. The frame
        // afterwards lets the service act on the answer.
        Next();
        if (auto pending = PendingBinding()) pending->Complete(200, body);
        device.Frame(0.1);
    }
    void FailNetwork() {
        // Same steps as Reply, but the request ends with no status or body, which the service must
        // handle apart from an error reply.
        Next();
        if (auto pending = PendingBinding()) pending->FailNetwork("refused");
        device.Frame(0.1);
    }
    // Binding requests sent so far.
    int Sent() const {
        int n = 0;
        // Answered requests count too, so this is a running total over the whole test.
        for (const auto& s : http.sent) n += IsBinding(s.request) ? 1 : 0;
        return n;
    }

    FakeHttpClient http;
    // Built on http, so it must stay declared after it.
    Device device{http, "binding"};
    LogCapture log;
    std::vector<bool> logged;
    std::vector<bool> completed;
    std::vector<bool> statuses;
    std::vector<std::string> reloads;
    engine::Connection statusConnection;
    engine::Connection reloadConnection;
};

TEST_F(Binding, NotFoundLeadsToABindThatRecordsTheAccount) {
    device.preferences.SetString("social_gpgs_id_checked", "someone");
    BindAndLogin();
    // Sign-in is reported within the call, before any frame runs and before the get is answered.
    EXPECT_EQ(logged, std::vector<bool>{true});
    EXPECT_EQ(device.preferences.GetString("social_gpgs_id_checked"), "") << "a bind attempt clears the marker";
    const auto get = Next();
    EXPECT_EQ(device.urlLoginServer, "http://b.test/battle/7/k7");
    EXPECT_EQ(get, (engine::FormFields{
                       {"social", "google"}, {"social_uid", PlayerId}, {"social_auth_key", PlayerCode}, {"method", "get"}}));
    // The server knows no account for this social id, which is the one get error that moves the
    // flow on to a bind.
    Reply(R"({"error": "notfound"})");
    EXPECT_TRUE(log.Contains(" error notfound = notfound"));
    EXPECT_EQ(Field(Next(), "method"), "bind");
    // The flow stays open between its two requests; neither the sign-in nor the get reply counts
    // as connected.
    EXPECT_TRUE(service().IsConnecting());
    Reply("{}");
    EXPECT_EQ(completed, std::vector<bool>{true});
    EXPECT_EQ(statuses, std::vector<bool>{true});
    EXPECT_FALSE(service().IsConnecting());
    EXPECT_TRUE(service().IsConnected());
    EXPECT_EQ(device.Record(TypeSocial::GPGS).Uid(), PlayerId);
    EXPECT_EQ(device.Record(TypeSocial::GPGS).Name(), testing::PlayerName) << "the account's profile data is taken";
    // The fallback 7 differs from the expected 0, so a value that was never written would fail.
    // The "x" fallback below works the same way.
    EXPECT_EQ(device.preferences.GetInt("social_gpgs_logged", 7), 0);
    EXPECT_EQ(device.preferences.GetString("social_gpgs_last_unbind_id", "x"), "");
    EXPECT_TRUE(log.Contains("Complete Binding True type = GPGS"));
}

TEST_F(Binding, OnlyABindReplyWithoutAnErrorCompletesTheFlowAndAFailureIsReportedOnce) {
    struct Case {
        const char* name;
        std::string reply;  // empty: a network failure
        bool bound;
    };
    const std::vector<Case> cases = {
        {"an empty object", "{}", true},
        {"an error reply", R"({"error": "already_bound"})", false},
        {"the proof refused", R"({"error": "proof_required"})", false},
        {"not JSON", "<html>", false},
        {"a JSON array", "[]", false},
        {"a network failure", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        completed.clear();
        statuses.clear();
        // A successful case records the account, so the record is cleared to keep it from passing
        // for the next case's result.
        device.Record(TypeSocial::GPGS).SetUid("");
        device.clock.now += 10;
        BindAndLogin();
        // Takes each case past the get, so the reply under test answers the bind.
        Reply(R"({"error": "notfound"})");
        if (c.reply.empty())
            FailNetwork();
        else
            Reply(c.reply);
        // Extra time for a late second report to show up; the lists must still hold one entry
        // each.
        device.Run(0.5);
        EXPECT_EQ(completed, std::vector<bool>{c.bound});
        EXPECT_EQ(statuses, std::vector<bool>{c.bound});
        EXPECT_FALSE(service().IsRequestSending());
        EXPECT_FALSE(service().IsConnecting());
        EXPECT_EQ(device.Record(TypeSocial::GPGS).Uid(), c.bound ? PlayerId : "");
    }
}

TEST_F(Binding, AGetFailureEndsTheFlowOnceAndTheNextFlowSends) {
    BindAndLogin();
    FailNetwork();
    device.Run(0.5);
    EXPECT_EQ(completed, std::vector<bool>{false});
    EXPECT_EQ(Sent(), 1) << "a failed get sends no bind";
    // If this flag stayed set after a failure, the next flow's get would be dropped.
    EXPECT_FALSE(service().IsRequestSending());
    BindAndLogin();
    Next();
    EXPECT_EQ(Sent(), 2);
}

TEST_F(Binding, AGetReplyOfThisAccountEndsWithSuccessWithoutADialog) {
    BindAndLogin();
    // The uid and auth are those in this device's own server address, so there is no other
    // progress to offer and no bind is needed.
    Reply(R"({"uid": "7", "auth": "k7"})");
    EXPECT_EQ(completed, std::vector<bool>{true});
    EXPECT_EQ(Sent(), 1);
    EXPECT_FALSE(device.dialogs->LoadProgressDialog->IsShow());
    EXPECT_EQ(device.Record(TypeSocial::GPGS).Uid(), PlayerId);
}

TEST_F(Binding, AnIncompleteOrOtherErrorGetReplyFails) {
    // The first reply lacks auth, the second carries an error other than notfound, and the third
    // has neither. An empty object is a success for a bind but a failure for a get.
    for (const std::string reply : {R"({"uid": "9"})", R"({"error": "forbidden"})", "{}"}) {
        SCOPED_TRACE(reply);
        completed.clear();
        device.clock.now += 10;
        BindAndLogin();
        Reply(reply);
        EXPECT_EQ(completed, std::vector<bool>{false});
        EXPECT_FALSE(device.dialogs->LoadProgressDialog->IsShow());
    }
    // One get for each of the three replies.
    EXPECT_EQ(Sent(), 3) << "no bind follows";
}

TEST_F(Binding, DecliningTheRestoreStoresTheAccountAsDeclined) {
    for (const bool atTheSecondDialog : {false, true}) {
        SCOPED_TRACE(atTheSecondDialog ? "the restore dialog" : "the load dialog");
        completed.clear();
        // Cleared so that the marker checked at the end is the one written in this pass.
        device.preferences.SetString("social_gpgs_id_checked", "");
        BindAndLogin();
        // Account 9 is not the device's account 7, so the player has to choose before anything is
        // replaced.
        Reply(R"({"uid": "9", "auth": "k9"})");
        auto& load = *device.dialogs->LoadProgressDialog;
        ASSERT_TRUE(load.IsShow());
        device.Run(0.6);
        if (!atTheSecondDialog) {
            load.NativeReturn();
        } else {
            load.ConfirmButton->Press();
            auto& restore = *device.dialogs->RestoreProgressDialog;
            device.Run(0.6);
            ASSERT_TRUE(restore.IsShow());
            restore.BackgroundButton->Press();
        }
        device.Run(0.6);
        EXPECT_EQ(completed, std::vector<bool>{false});
        // Declining stores the social id in the marker that start-up reads, so the same account is
        // not offered again at the next start.
        EXPECT_EQ(device.preferences.GetString("social_gpgs_id_checked"), PlayerId);
        EXPECT_FALSE(service().IsConnecting());
        EXPECT_TRUE(reloads.empty());
        EXPECT_EQ(device.Record(TypeSocial::GPGS).Uid(), "");
    }
}

TEST_F(Binding, AConfirmedRestoreRaisesTheReloadAndLeavesTheFlowOpen) {
    device.Self().NameProperty().SetValue("Ada");
    BindAndLogin();
    Reply(R"({"uid": "9", "auth": "k9"})");
    device.Run(0.6);
    device.dialogs->LoadProgressDialog->ConfirmButton->Press();
    auto& restore = *device.dialogs->RestoreProgressDialog;
    device.Run(0.6);
    ASSERT_TRUE(restore.IsShow());
    // Confirming takes the dialog's own key typed into its field.
    restore.InputField->SetText(restore.ValidationKey());
    restore.ConfirmButton->Press();
    EXPECT_EQ(reloads, std::vector<std::string>{"GPGS 9 k9"});
    // The reload takes over from here, so the flow reports neither success nor failure and stays
    // marked as connecting.
    EXPECT_TRUE(completed.empty());
    EXPECT_TRUE(service().IsConnecting());
    EXPECT_EQ(device.loads, (std::vector<std::pair<std::string, std::string>>{{"9", "k9"}}))
        << "the registry loads the account's cloud copy";
    EXPECT_EQ(device.preferences.GetString("social_fb_id_checked", "x"), "")
        << "the other service's (empty) account is set aside";
}

TEST_F(Binding, ASecondFlowWhileOneRunsFailsAtOnceAndSendsNothing) {
    BindAndLogin();
    Next();
    BindAndLogin();
    // The refused flow answers both of its callbacks with false at once, while the first flow
    // keeps its earlier true and is still open.
    EXPECT_EQ(logged, (std::vector<bool>{true, false}));
    EXPECT_EQ(completed, std::vector<bool>{false});
    std::vector<bool> unbound;
    // Unbinding is refused in the same way while a flow runs, and sends no request either.
    service().UnbindService([&](bool ok) { unbound.push_back(ok); });
    EXPECT_EQ(unbound, std::vector<bool>{false});
    EXPECT_EQ(Sent(), 1);
}

TEST_F(Binding, TheLocalServiceWaitsSixSecondsBetweenAttempts) {
    auto local = std::make_shared<LocalSocialService>(device);
    local->Init();
    EXPECT_TRUE(local->IsLoggedIn());
    std::vector<bool> localLogged;
    local->LoginSocial([&](bool ok) { localLogged.push_back(ok); });
    EXPECT_EQ(localLogged, std::vector<bool>{false});
    std::vector<bool> done;
    // The sign-in callback may be null. This attempt goes ahead right after the failed
    // LoginSocial, so a plain login does not start the waiting time.
    local->BindAndLogin(false, nullptr, [&](bool ok) { done.push_back(ok); });
    EXPECT_EQ(done, std::vector<bool>{false}) << "its sign-in never succeeds";
    EXPECT_EQ(device.preferences.GetString("social_local_id_checked", "x"), "");
    // A refused attempt and a failed one both report false. The marker tells them apart: an
    // attempt that starts clears it, so "x" survives only a refusal.
    device.preferences.SetString("social_local_id_checked", "x");
    EXPECT_FALSE(local->IsCanLogin());
    // At 5.9 seconds the attempt is refused and "x" stays; 0.1 later the six seconds are reached
    // and the next attempt clears it.
    device.clock.now += 5.9;
    local->BindAndLogin(false, nullptr, [&](bool ok) { done.push_back(ok); });
    EXPECT_EQ(device.preferences.GetString("social_local_id_checked", "x"), "x") << "refused before it starts";
    device.clock.now += 0.1;
    EXPECT_TRUE(local->IsCanLogin());
    local->BindAndLogin(false, nullptr, [&](bool ok) { done.push_back(ok); });
    EXPECT_EQ(device.preferences.GetString("social_local_id_checked", "x"), "");
    EXPECT_EQ(done, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(Sent(), 0);
}

TEST_F(Binding, TheProofAnswerDecidesWhetherTheRequestIsSent) {
    struct Case {
        int status;
        bool sent;
    };
    // The refusal stands between two accepted statuses, so the last case also shows that a refused
    // proof leaves the service able to send again.
    for (const auto& c : std::vector<Case>{{engine::GameServicesSdk::StatusSuccessCached, true},
                                           {engine::GameServicesSdk::StatusLicenseCheckFailed, false},
                                           {engine::GameServicesSdk::StatusSuccess, true}}) {
        SCOPED_TRACE(c.status);
        device.games.SetAuthCodeStatus(c.status);
        const int before = Sent();
        std::vector<std::string> errors;
        service().GetAuth([&](const RawNodePtr& reply) { errors.push_back(GetString(reply, "error", "")); });
        if (!c.sent) {
            // A missing proof reaches the caller's handler as an error reply, so it needs no
            // separate path for this failure.
            EXPECT_EQ(errors, std::vector<std::string>{"unknown"});
            EXPECT_FALSE(service().IsRequestSending()) << "the next request is not blocked";
            EXPECT_EQ(Sent(), before);
            continue;
        }
        Next();
        EXPECT_EQ(Sent(), before + 1);
        // The request is still unanswered, so this second Next() reads the same one.
        EXPECT_EQ(Field(Next(), "social_auth_key"), PlayerCode);
        Reply(R"({"error": "notfound"})");
        EXPECT_EQ(errors, std::vector<std::string>{"notfound"});
    }
}

TEST_F(Binding, ARequestWhileOneIsInFlightIsDroppedWithoutItsHandlers) {
    int calls = 0;
    service().GetAuth([&](const RawNodePtr&) { ++calls; });
    // Adding 100 shows which handler ran: 1 means only the first, 101 would mean both.
    service().GetAuth([&](const RawNodePtr&) { calls += 100; });
    Reply(R"({"error": "notfound"})");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Sent(), 1);
}

TEST_F(Binding, WithoutAnAccountAddressNothingIsSent) {
    // Sent() compares with this same address, so after the clearing it would count a request sent
    // to an empty one.
    device.urlLoginServer.clear();
    BindAndLogin();
    // Lets time pass before the check, so a request put off to a later frame would be noticed as
    // well.
    device.Run(1.5);
    EXPECT_EQ(completed, std::vector<bool>{false});
    EXPECT_EQ(Sent(), 0);
    EXPECT_FALSE(service().IsRequestSending());
}

TEST_F(Binding, UnbindClearsTheRecordAtOnceAndSignsOutOnSuccess) {
    for (const bool succeeds : {false, true}) {
        SCOPED_TRACE(succeeds ? "answered" : "failed");
        // Each pass rebuilds the bound state, since the one before has cleared the record and
        // changed the preferences.
        device.games.SetSignedIn(true);
        device.Record(TypeSocial::GPGS).SetUid(PlayerId);
        device.preferences.SetInt("social_gpgs_logged", 0);
        device.preferences.SetString("social_gpgs_id_checked", "declined");
        std::vector<bool> unbound;
        service().UnbindService([&](bool ok) { unbound.push_back(ok); });
        // No frame has run yet, so the record is cleared by the call and not by the reply. A
        // failed request does not bring it back.
        EXPECT_EQ(device.Record(TypeSocial::GPGS).Uid(), "") << "before the reply";
        EXPECT_EQ(device.preferences.GetInt("social_gpgs_logged", 0), 1);
        EXPECT_EQ(device.preferences.GetString("social_gpgs_last_unbind_id"), PlayerId);
        EXPECT_EQ(Field(Next(), "method"), "unbind");
        if (succeeds)
            Reply("{}");
        else
            FailNetwork();
        EXPECT_EQ(unbound, std::vector<bool>{succeeds});
        EXPECT_EQ(device.Record(TypeSocial::GPGS).Uid(), "");
        // Only an answered unbind signs the player out and clears the declined marker; after a
        // failure both remain as they were.
        EXPECT_EQ(device.games.IsAuthenticated(), !succeeds);
        EXPECT_EQ(device.preferences.GetString("social_gpgs_id_checked"), succeeds ? "" : "declined");
        EXPECT_EQ(device.preferences.GetInt("social_gpgs_logged", 0), 1) << "stays until a bind completes";
        EXPECT_FALSE(service().IsConnecting());
    }
}

}  // namespace
}  // namespace game
