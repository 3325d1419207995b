/*
 * Drives logins without a network: the fixture is both the test harness and the host from which
 * the authentication manager gets the player, the request pump and the login address. GetAuthData
 * either announces a saved account at once or sends a POST, whose reply each test writes by hand
 * and delivers by stepping the pump in 0.1 s frames. Announced accounts collect in one vector as
 * "uid/key", which shows both whether and with what a login ended. Each test makes its player
 * first, since AuthPlayer hands out null until then.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/json/json.h"
#include "game/core/factory_manager.h"
#include "game/core/references.h"
#include "game/shell/auth/authentication_manager.h"
#include "game/shell/profile/player.h"
#include "game/shell/requests/request_manager.h"
#include "tests/game/shell/requests/shell_test_support.h"

namespace game {
namespace {

using testing::FakeHttpClient;

// Time stands still for the profile. The waits in these tests come from the seconds passed to the
// pump, not from here.
class ManualClock final : public ITsNow {
public:
    double Now() const override { return 5000; }
};

constexpr const char* LoginUrl = "http://battle.test/battle/1/";

// A login against a transport answered by hand, on a pump stepped with frame time.
struct Login : ::testing::Test, IAuthHost {
    Login() : references(requests, [](std::string_view) { return std::string(); }) {
        FactoryManager::Init();
        try {
            references.LoadFromText(engine::Files::ReadAllText(testing::ShellFixture("content.json")));
        } catch (const ContentError&) {
            // The profile reads only raw sections.
        }
        requests.SetHttpClient(&http);
        requests.Init(nullptr);
        auth.Init(static_cast<IAuthHost&>(*this));
        auth.OnGetAuthData.Subscribe([this](const std::string& uid, const std::string& key) {
            results.emplace_back(uid + "/" + key);
        });
    }

    void MakePlayer(const std::string& record) {
        player = std::make_unique<Player>("0", references, clock, engine::Json::ParseNode(record));
    }
    // Rounds to whole frames: Step(1.1) gives 1.1 * 10 + 0.5 = 11.5, cut to 11 frames. Without the
    // 0.5, a product just below a whole number would lose a frame.
    void Step(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 10 + 0.5); i < n; ++i) requests.Step(0.1);
    }
    // Steps until the login request is out and answers it.
    void Answer(const std::string& body, double seconds = 2.0) {
        // The default of 2 s allows 20 frames, enough to outlast the 1 s gap before a repeated
        // attempt. A request that is already out is answered without stepping first.
        for (int i = 0; i < seconds * 10 && !http.Pending(); ++i) requests.Step(0.1);
        // A fatal assertion leaves only this helper, so the calling test still runs on after it.
        ASSERT_NE(http.Pending(), nullptr);
        http.Pending()->Complete(200, body);
        // The reply is handed on while the pump steps, so callers can check the results as soon as
        // this frame is done.
        requests.Step(0.1);
    }

    Player* AuthPlayer() override { return player.get(); }
    RequestManager& Requests() override { return requests; }
    std::string BattleLoginUrl() const override { return LoginUrl; }
    // Counted rather than acted on: an account, saved or fresh, is expected to bring exactly one
    // call.
    void SetUrl() override { ++setUrls; }

    // Declared ahead of the request manager, which holds its address, so it is destroyed after it.
    FakeHttpClient http;
    RequestManager requests;
    References references;
    ManualClock clock;
    std::unique_ptr<Player> player;
    AuthenticationManager auth;
    std::vector<std::string> results;
    int setUrls = 0;
};

TEST_F(Login, ASavedAccountIsUsedWithoutARequest) {
    MakePlayer(R"({"uid": "77", "auth": "key"})");
    auth.GetAuthData();
    EXPECT_EQ(results, std::vector<std::string>{"77/key"});
    EXPECT_EQ(setUrls, 1);
    // The account was announced inside the call; 30 more frames show that no login was queued
    // behind it.
    Step(3);
    EXPECT_TRUE(http.sent.empty());
    EXPECT_EQ(auth.LoginRequests(), 0);
}

TEST_F(Login, AnAccountWithoutItsKeyLogsInWithAnEmptyFormOnTheSerialLane) {
    // A uid alone is not enough to count as saved. The reply then replaces the whole account, so
    // 77 gives way to 901.
    MakePlayer(R"({"uid": "77"})");
    auth.GetAuthData();
    EXPECT_TRUE(results.empty());
    Answer(R"({"uid": "901", "auth": "k901"})");
    ASSERT_EQ(http.sent.size(), 1u);
    EXPECT_EQ(http.sent[0].request->GetMethod(), engine::HttpRequest::Method::Post);
    EXPECT_EQ(http.sent[0].request->Url(), LoginUrl);
    EXPECT_TRUE(http.sent[0].fields.empty());
    EXPECT_EQ(results, std::vector<std::string>{"901/k901"});
    EXPECT_EQ(player->Uid(), "901");
    EXPECT_EQ(player->Auth(), "k901");
    EXPECT_EQ(setUrls, 1);
}

TEST_F(Login, AReplyWithoutACompleteAccountIsSentAgainAfterTheGap) {
    MakePlayer("{}");
    auth.GetAuthData();
    // Each reply fails in its own way: no JSON, no object, one member absent, or a uid that is
    // null, a number or empty.
    const std::vector<std::string> unusable = {
        "", "not json", "[1, 2]", R"({"uid": "5"})", R"({"auth": "k"})", R"({"uid": null, "auth": "k"})",
        R"({"uid": 5, "auth": "k"})", R"({"uid": "", "auth": "k"})"};
    for (const auto& reply : unusable) {
        Answer(reply);
        const auto before = http.sent.size();
        EXPECT_TRUE(results.empty()) << reply;
        // The next attempt waits its 1 s gap in the serial lane.
        EXPECT_EQ(http.sent.size(), before) << reply;
        Step(1.1);
        EXPECT_EQ(http.sent.size(), before + 1) << reply;
    }
    Answer(R"({"uid": "12", "auth": "k12"})");
    EXPECT_EQ(results, std::vector<std::string>{"12/k12"});
    // Eight unusable replies and the good one make nine requests.
    EXPECT_EQ(auth.LoginRequests(), static_cast<int>(unusable.size()) + 1);
}

TEST_F(Login, ANetworkFailureRaisesOnErrorAndIsSentAgain) {
    MakePlayer("{}");
    int errors = 0;
    auth.OnError.Subscribe([&] { ++errors; });
    auth.GetAuthData();
    for (int i = 0; i < 20 && !http.Pending(); ++i) requests.Step(0.1);
    ASSERT_NE(http.Pending(), nullptr);
    // The failure reaches the subscribers on the next frame and does not end the login: Answer
    // below steps until the repeat is out.
    http.Pending()->FailNetwork("refused");
    requests.Step(0.1);
    EXPECT_EQ(errors, 1);
    Answer(R"({"uid": "3", "auth": "k3"})");
    EXPECT_EQ(results, std::vector<std::string>{"3/k3"});
}

TEST_F(Login, DisposeDropsTheSubscribers) {
    MakePlayer(R"({"uid": "1", "auth": "a"})");
    // Without this call the saved account would be announced at once as "1/a".
    auth.Dispose();
    auth.GetAuthData();
    EXPECT_TRUE(results.empty());
}

}  // namespace
}  // namespace game
