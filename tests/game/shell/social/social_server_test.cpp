/*
 * Runs the account binding end to end over loopback: devices log in, look an account up and bind
 * it, a second device restores its progress, and an unbind releases it. Each test starts from
 * BoundDevice, and the devices of a test share one RecordingClient, so its list holds their
 * binding requests in the order sent. Await turns the transport and one device's frames together;
 * any other device stands still meanwhile. ServerLookup asks the server over a connection of its
 * own, so its requests never enter that list.
 */
#include <httplib.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "social_test_support.h"

namespace game {
namespace {

using testing::Device;
using testing::LogCapture;
using testing::PlayerCode;
using testing::PlayerId;
using testing::StandInServer;

// The real transport, noting the method of every binding request it carries.
class RecordingClient final : public engine::IHttpClient {
public:
    engine::HttpRequestPtr Get(const std::string& url, double timeoutSeconds) override {
        return curl.Get(url, timeoutSeconds);
    }
    engine::HttpRequestPtr PostForm(const std::string& url, const engine::FormFields& fields,
                                    double timeoutSeconds) override {
        // Requests without a "method" field, such as the login, are passed on unnoted; otherwise
        // they would upset the comparisons with the whole list.
        const auto method = testing::Field(fields, "method");
        if (method != "<none>") methods.push_back(method);
        return curl.PostForm(url, fields, timeoutSeconds);
    }
    void Poll() override { curl.Poll(); }
    void Abort(const engine::HttpRequestPtr& request) override { curl.Abort(request); }

    engine::CurlHttpClient curl;
    std::vector<std::string> methods;
};

// Devices that share the stand-in server on loopback; each has its own data folder.
struct AgainstTheServer : ::testing::Test {
    std::unique_ptr<Device> NewDevice(const std::string& name) {
        auto device = std::make_unique<Device>(http, name);
        device->battleUrl = server.Url("battle/");
        device->mainUrl = server.Url("main/");
        return device;
    }
    // Frames of a quarter second (for the serial lane's gaps) while the loopback server answers.
    template <class Condition>
    bool Await(Device& device, Condition condition) {
        // 400 passes of a quarter second give at most 100 seconds of frame time. Polling comes
        // before the frame so that a reply already received can take effect in the same pass, and
        // a condition that holds returns before any wait.
        for (int i = 0; i < 400; ++i) {
            http.Poll();
            device.Frame(0.25);
            if (condition()) return true;
            http.curl.WaitForActivity(5);
        }
        return condition();
    }
    void LogIn(Device& device) {
        device.auth.GetAuthData();
        // The address stays empty until SetUrl finds a player with a uid, so a filled one marks
        // the end of the login. A failed assertion returns from this helper only, not from the
        // test.
        ASSERT_TRUE(Await(device, [&] { return !device.urlLoginServer.empty(); })) << "no login";
    }
    // The "get" of the social account by another server account, as the server answers it.
    RawNodePtr ServerLookup(const std::string& socialUid, const std::string& proof) {
        httplib::Client client("127.0.0.1", server.server->Port());
        const auto account = engine::Json::ParseNode(client.Post("/battle/1/", "", "application/x-www-form-urlencoded")->body);
        // The uid and auth of the account just received, joined in the same form as in
        // Device::SetUrl.
        const auto path = "/battle/" + GetString(account, "uid", "") + "/" + GetString(account, "auth", "");
        httplib::Params form{{"method", "get"}, {"social", "google"}, {"social_uid", socialUid},
                             {"social_auth_key", proof}};
        return engine::Json::ParseNode(client.Post(path, form)->body);
    }
    // Logs in, keeps some progress in the cloud and binds the game-services account.
    std::unique_ptr<Device> BoundDevice() {
        auto first = NewDevice("first");
        LogIn(*first);
        first->Self().Resources()["gold"].SetAmount(123);
        first->Self().NameProperty().SetValue("Ada");
        first->Self().ImportantSave();
        first->SignIn();
        first->StartSocial();
        // An idle pump is part of the condition so that nothing is still queued or in flight when
        // a test takes the device over.
        EXPECT_TRUE(Await(*first, [&] { return !first->Gpgs().IsConnecting() && !first->pump.CurrentSerialRequest() &&
                                               first->pump.QueuedCount() == 0; }));
        EXPECT_TRUE(first->Gpgs().IsConnected());
        return first;
    }

    StandInServer server;
    RecordingClient http;
    LogCapture log;
};

TEST_F(AgainstTheServer, TheGameServicesAccountIsLookedUpThenBound) {
    auto device = BoundDevice();
    EXPECT_EQ(http.methods, (std::vector<std::string>{"get", "bind"}));
    EXPECT_TRUE(log.Contains(" error notfound = notfound"));
    EXPECT_EQ(device->Record(TypeSocial::GPGS).Uid(), PlayerId);
    // The default of 7 could not pass for a stored 0, so this proves the key was written.
    EXPECT_EQ(device->preferences.GetInt("social_gpgs_logged", 7), 0);
    EXPECT_EQ(GetString(ServerLookup(PlayerId, PlayerCode), "uid", ""), device->Self().Uid());
}

TEST_F(AgainstTheServer, AFreshDeviceFindsTheBoundAccountAndReloadsItsProgress) {
    auto first = BoundDevice();
    const auto firstUid = first->Self().Uid();
    // Drops the first device's "get" and "bind"; from here the list covers the second device
    // alone.
    http.methods.clear();

    auto second = NewDevice("second");
    LogIn(*second);
    ASSERT_NE(second->Self().Uid(), firstUid);
    second->SignIn();
    second->StartSocial();
    auto& load = *second->dialogs->LoadProgressDialog;
    ASSERT_TRUE(Await(*second, [&] { return load.IsShow(); }));
    EXPECT_EQ(http.methods, std::vector<std::string>{"get"});
    second->Run(0.6);
    load.ConfirmButton->Press();
    auto& restore = *second->dialogs->RestoreProgressDialog;
    second->Run(0.6);
    ASSERT_TRUE(restore.IsShow());
    restore.InputField->SetText(restore.ValidationKey());
    restore.ConfirmButton->Press();
    ASSERT_EQ(second->loads.size(), 1u);
    // Device::LoadProgress notes the pair before handing it to the crypto manager. The uid is the
    // one bound on the server, not this device's own.
    EXPECT_EQ(second->loads[0].first, firstUid);

    ASSERT_TRUE(Await(*second, [&] { return !second->reloads.empty(); })) << "no cloud load";
    // What the game manager's reload does with the document: a new profile from it.
    const auto record = TryGetNode(second->reloads[0], "player");
    // The services go first because the player they reach through the host is about to be
    // replaced. Device's destructor disposes them again, so Dispose has to bear a second call.
    second->social->Dispose();
    second->players.Init(nullptr, record);
    EXPECT_EQ(second->Self().Uid(), firstUid);
    EXPECT_EQ(second->Self().Name(), "Ada");
    EXPECT_EQ(second->Self().Resources()["gold"].Amount(), 123);
    EXPECT_EQ(http.methods, std::vector<std::string>{"get"}) << "nothing was bound on the way";
}

TEST_F(AgainstTheServer, UnbindReleasesTheAccountAndSetsTheMarkers) {
    auto device = BoundDevice();
    std::vector<bool> unbound;
    device->Gpgs().UnbindService([&](bool ok) { unbound.push_back(ok); });
    ASSERT_TRUE(Await(*device, [&] { return !unbound.empty(); }));
    EXPECT_EQ(unbound, std::vector<bool>{true});
    EXPECT_EQ(http.methods, (std::vector<std::string>{"get", "bind", "unbind"}));
    EXPECT_EQ(device->Record(TypeSocial::GPGS).Uid(), "");
    EXPECT_FALSE(device->games.IsAuthenticated());
    EXPECT_EQ(device->preferences.GetInt("social_gpgs_logged", 0), 1);
    EXPECT_EQ(device->preferences.GetString("social_gpgs_last_unbind_id"), PlayerId);
    // A stored empty string is expected; with the key absent, the default "x" would come back.
    EXPECT_EQ(device->preferences.GetString("social_gpgs_id_checked", "x"), "");
    // The server's side of the unbind: a lookup by another account no longer finds an owner.
    EXPECT_EQ(GetString(ServerLookup(PlayerId, PlayerCode), "error", ""), "notfound");
}

TEST_F(AgainstTheServer, AnAccountBoundElsewhereIsNotTakenOverByABind) {
    auto first = BoundDevice();
    auto second = NewDevice("second");
    LogIn(*second);
    second->SignIn();
    second->StartSocial();
    // The list already ends in the first device's "bind", so a last entry of "get" can only be
    // this device's lookup.
    ASSERT_TRUE(Await(*second, [&] { return second->Gpgs().IsRequestSending() == false && !http.methods.empty() &&
                                            http.methods.back() == "get" && second->dialogs->LoadProgressDialog->IsShow(); }));
    // The player skips the restore and binds by hand: the server refuses, and the flow says so.
    second->Run(0.6);
    second->dialogs->LoadProgressDialog->NativeReturn();
    std::vector<bool> done;
    second->Gpgs().Bind([&](bool ok) { done.push_back(ok); });
    ASSERT_TRUE(Await(*second, [&] { return !done.empty(); }));
    EXPECT_EQ(done, std::vector<bool>{false});
    // The refused bind must leave the server's record on the first device's account.
    EXPECT_EQ(GetString(ServerLookup(PlayerId, PlayerCode), "uid", ""), first->Self().Uid());
}

}  // namespace
}  // namespace game
