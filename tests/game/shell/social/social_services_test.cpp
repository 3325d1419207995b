#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/errors.h"
#include "game/shell/social/fb_social_service.h"
#include "game/shell/social/gpgs_social_service.h"
#include "social_test_support.h"

namespace game {
namespace {

using testing::Device;
using testing::FakeHttpClient;
using testing::Field;
using testing::LogCapture;
using testing::PlayerId;

// The registry at start-up, after the login, with the binding requests left unanswered.
struct StartUp : ::testing::Test {
    StartUp() { device.GiveAccount(); }
    // Steps the frames the bridge needs to deliver an alert's answer.
    void Settle() { device.Run(0.5); }
    int Alerts() const { return alerts; }
    // The binding requests sent so far; the shell's other traffic (the cloud copy) is left out.
    std::vector<engine::FormFields> Bindings() const {
        std::vector<engine::FormFields> found;
        // GiveAccount fixed this address before the test body ran; an exact match on it tells a
        // binding request from a cloud copy.
        for (const auto& s : http.sent)
            if (s.request->Url() == device.urlLoginServer) found.push_back(s.fields);
        return found;
    }

    FakeHttpClient http;
    Device device{http, "startup"};
    LogCapture log;
    int alerts = 0;
    // The callback list is static and the handler holds the fixture's pointer, so the destructor
    // disconnects it before the fixture goes.
    engine::Connection alertCount =
        AndroidMirrel::OnAlertCallback.Subscribe([this](bool) { ++alerts; });
    ~StartUp() override { alertCount.Disconnect(); }
};

TEST_F(StartUp, ASignedInAccountThatWasNotDeclinedIsBound) {
    device.SignIn();
    device.StartSocial();
    EXPECT_TRUE(log.Contains("auth.IsLogged"));
    EXPECT_TRUE(log.Contains("!auth.IsCheckedLogin()"));
    EXPECT_TRUE(device.Gpgs().IsConnecting());
    Settle();
    ASSERT_EQ(Bindings().size(), 1u);
    EXPECT_EQ(Field(Bindings()[0], "method"), "get");
    EXPECT_EQ(device.games.SilentSignIns(), 0) << "already signed in";
    EXPECT_TRUE(log.Contains("!auth.IsLogged")) << "the social network is not logged in";
}

TEST_F(StartUp, ADeclinedAccountIsSignedOutAndNothingIsSent) {
    device.SignIn();
    // The same id as the signed-in account's: that match is what counts as declined.
    device.preferences.SetString("social_gpgs_id_checked", PlayerId);
    device.StartSocial();
    Settle();
    EXPECT_TRUE(log.Contains("auth.IsCheckedLogin()"));
    EXPECT_FALSE(device.games.IsAuthenticated());
    // The mark is used up by the sign-out: it is stored as empty, not left for the next start.
    EXPECT_EQ(device.preferences.GetString("social_gpgs_id_checked", "x"), "");
    EXPECT_TRUE(Bindings().empty());
}

TEST_F(StartUp, AFailedInteractiveSignInIsNotAskedAgainAtTheNextStart) {
    device.games.SetAccount(engine::GameServicesSdk::Account{PlayerId, "Runner", "c"});
    device.games.SetSilentSignInFails(true);
    device.games.SetInteractiveSignInFails(true);
    std::vector<TypeSocial> ready;
    device.StartSocial();
    // Subscribing after StartSocial is early enough, because completion waits for the alert, which
    // needs frames.
    auto connection = device.Gpgs().CompleteInitialize().Subscribe([&](TypeSocial t) { ready.push_back(t); });
    EXPECT_EQ(device.games.Initializations(), 1);
    EXPECT_EQ(device.games.SilentSignIns(), 1);
    EXPECT_EQ(device.games.InteractiveSignIns(), 0) << "the alert comes first";
    Settle();
    EXPECT_EQ(Alerts(), 1);
    EXPECT_EQ(device.games.InteractiveSignIns(), 1);
    EXPECT_EQ(ready, std::vector<TypeSocial>{TypeSocial::GPGS});
    // A stored 1 remembers the failed sign-in and is what keeps the next start from showing the
    // alert.
    EXPECT_EQ(device.preferences.GetInt("social_gpgs_logged", 0), 1);
    EXPECT_TRUE(log.Contains("!auth.IsLogged"));

    // The next start-up: a new registry on the same preferences.
    device.social->Dispose();
    device.StartSocial();
    Settle();
    EXPECT_EQ(device.games.Initializations(), 1) << "the SDK is initialised once per process";
    EXPECT_EQ(device.games.SilentSignIns(), 2);
    EXPECT_EQ(device.games.InteractiveSignIns(), 1);
    EXPECT_EQ(Alerts(), 1);
    EXPECT_TRUE(Bindings().empty());
}

TEST_F(StartUp, TheAlertLeadsToAnInteractiveSignInThatBinds) {
    device.games.SetAccount(engine::GameServicesSdk::Account{PlayerId, "Runner", "c"});
    device.games.SetSilentSignInFails(true);
    device.plugin.ScriptAlertAnswer("negative");
    device.StartSocial();
    // The silent sign-in has failed and the alert is still open, so there is no account to look up
    // yet.
    EXPECT_TRUE(Bindings().empty());
    Settle();
    EXPECT_EQ(Alerts(), 1) << "whatever the answer, the sign-in follows";
    EXPECT_TRUE(device.games.IsAuthenticated());
    EXPECT_EQ(device.preferences.GetInt("social_gpgs_logged", 7), 7) << "untouched by a sign-in that worked";
    ASSERT_EQ(Bindings().size(), 1u);
    EXPECT_EQ(Field(Bindings()[0], "social_uid"), PlayerId);
}

TEST_F(StartUp, ServicesDisposedBeforeTheAlertIsAnsweredIgnoreIt) {
    device.games.SetAccount(engine::GameServicesSdk::Account{PlayerId, "Runner", "c"});
    device.games.SetSilentSignInFails(true);
    device.StartSocial();
    // The alert is still open here. Its answer arrives during Settle and must find the disposed
    // services doing nothing.
    device.social->Dispose();
    Settle();
    EXPECT_EQ(device.games.InteractiveSignIns(), 0);
    EXPECT_EQ(device.preferences.GetInt("social_gpgs_logged", 0), 0);
}

TEST_F(StartUp, ManualLoginAsksThroughTheAlertUnlessSignedIn) {
    device.games.SetAccount(engine::GameServicesSdk::Account{PlayerId, "Runner", "c"});
    device.games.SetSilentSignInFails(true);
    device.preferences.SetInt("social_gpgs_logged", 1);
    device.StartSocial();
    Settle();
    EXPECT_EQ(Alerts(), 0) << "a remembered failure skips the start-up alert";
    auto& gpgs = device.Gpgs();
    std::vector<bool> results;
    gpgs.LoginSocial([&](bool ok) { results.push_back(ok); });
    // The callback waits for the alert and the sign-in after it. The second call below answers
    // before any frame, since the player is signed in by then.
    EXPECT_TRUE(results.empty());
    Settle();
    EXPECT_EQ(Alerts(), 1);
    EXPECT_EQ(results, std::vector<bool>{true});
    gpgs.LoginSocial([&](bool ok) { results.push_back(ok); });
    EXPECT_EQ(results, (std::vector<bool>{true, true}));
    Settle();
    EXPECT_EQ(Alerts(), 1) << "signed in: no alert";
}

TEST_F(StartUp, WithoutABridgeTheSignInFollowsAtOnce) {
    // Bridge() now returns null, so there is no alert to wait for and the sign-in happens inside
    // StartSocial, with no Settle.
    device.withBridge = false;
    device.games.SetAccount(engine::GameServicesSdk::Account{PlayerId, "Runner", "c"});
    device.games.SetSilentSignInFails(true);
    device.StartSocial();
    EXPECT_EQ(device.games.InteractiveSignIns(), 1);
    EXPECT_TRUE(device.Gpgs().IsConnecting());
}

TEST_F(StartUp, TheRegistryHoldsTheTwoServicesWithTheirNames) {
    device.StartSocial();
    auto* platform = device.social->PlatfromService();
    auto* network = device.social->SocialService();
    ASSERT_NE(platform, nullptr);
    ASSERT_NE(network, nullptr);
    EXPECT_EQ(platform->Type(), TypeSocial::GPGS);
    // SocialName is the value sent in the "social" form field; DisplayName is separate and differs
    // from it for this service only.
    EXPECT_EQ(platform->SocialName(), "google");
    EXPECT_EQ(platform->DisplayName(), "gpgs");
    EXPECT_EQ(platform->IconName(), "gpgs_icon");
    EXPECT_FALSE(platform->IsCanUserStory());
    EXPECT_EQ(network->Type(), TypeSocial::Facebook);
    EXPECT_EQ(network->SocialName(), "fb");
    EXPECT_EQ(network->DisplayName(), "fb");
    EXPECT_EQ(network->IconName(), "facebook_icon");
    EXPECT_TRUE(network->IsCanUserStory());
    // A type that was not registered throws instead of giving null.
    EXPECT_THROW(device.social->GetSocialService(TypeSocial::Local), engine::KeyNotFoundError);
}

TEST_F(StartUp, TheSocialNetworkLoginAndProfile) {
    device.network.SetAccount(engine::SocialNetworkSdk::Account{"fb-5", "Ada", "Lovelace", "tok", "http://p/5"});
    device.network.SetLoginOutcome(engine::SocialNetworkSdk::LoginOutcome::Cancel);
    device.StartSocial();
    EXPECT_EQ(device.network.Activations(), 1);
    auto& fb = device.social->GetSocialService(TypeSocial::Facebook);
    // An account is set, but no login has happened, so the id stays empty.
    EXPECT_EQ(fb.GetSocialId(), "") << "no access token";
    std::vector<bool> results;
    fb.LoginSocial([&](bool ok) { results.push_back(ok); });
    device.network.SetLoginOutcome(engine::SocialNetworkSdk::LoginOutcome::Fail);
    fb.LoginSocial([&](bool ok) { results.push_back(ok); });
    device.network.SetLoginOutcome(engine::SocialNetworkSdk::LoginOutcome::Succeed);
    fb.LoginSocial([&](bool ok) { results.push_back(ok); });
    // The outcomes in the order set: cancelled, failed, succeeded. A cancelled login reports false
    // like a failed one, and each callback runs within the call.
    EXPECT_EQ(results, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(device.network.LastPermissions(), (std::vector<std::string>{"public_profile", "email", "user_friends"}));
    EXPECT_EQ(fb.GetSocialId(), "fb-5");

    SocialService::Fields params;
    fb.SetSocialParams([&](const SocialService::Fields& given) { params = given; });
    EXPECT_EQ(params, (SocialService::Fields{{"social", "fb"}, {"social_uid", "fb-5"}, {"social_auth_key", "tok"}}));
    RawNodePtr profile;
    fb.GetSocial([&](const RawNodePtr& node) { profile = node; });
    ASSERT_NE(profile, nullptr);
    // The node given by GetSocial is what UpdateSocialData reads, so the record takes its name and
    // picture from it.
    device.Self().GetSocialConnect().UpdateSocialData(TypeSocial::Facebook, profile);
    EXPECT_EQ(device.Record(TypeSocial::Facebook).Name(), "Ada");
    EXPECT_EQ(device.Record(TypeSocial::Facebook).PhotUrl(), "http://p/5");

    device.network.SetGraphFails(true);
    int calls = 0;
    fb.GetSocial([&](const RawNodePtr&) { ++calls; });
    // The callback is not called at all, so a caller cannot count on it to end a wait.
    EXPECT_EQ(calls, 0) << "a failed graph request is ignored";

    // Checked means that the stored id equals the account's own; the logout below also clears it.
    device.preferences.SetString("social_fb_id_checked", "fb-5");
    EXPECT_TRUE(fb.IsCheckedLogin());
    fb.LogoutSocial();
    EXPECT_FALSE(fb.IsLoggedIn());
    EXPECT_EQ(device.preferences.GetString("social_fb_id_checked", "x"), "");
}

}  // namespace
}  // namespace game
