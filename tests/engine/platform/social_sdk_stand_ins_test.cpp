/*
 * Exercises the simulated game services and social network SDKs through sign-in, tokens, profile
 * queries and sign-out. Each test sets up an account and the outcome it wants, makes the call and
 * inspects the answer straight away, because these SDKs run their callbacks before the call
 * returns. The tables pair such settings with the expected result, using a new SDK object per row
 * so that no sign-in state carries over.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/errors.h"
#include "engine/json/json.h"
#include "engine/platform/game_services_sdk.h"
#include "engine/platform/social_network_sdk.h"

namespace {

using engine::GameServicesSdk;
using engine::SocialNetworkSdk;

TEST(GameServicesSdk, SignInNeedsAnAccountOnTheDeviceAndNoConfiguredFailure) {
    // The first three flags are the setup, then comes the kind of sign-in to try and whether it
    // should succeed. The two failure switches are independent: a failing silent sign-in leaves
    // the interactive one working.
    struct Case {
        const char* name;
        bool account;
        bool silentFails;
        bool interactiveFails;
        bool silent;
        bool signedIn;
    };
    const std::vector<Case> cases = {
        {"no account, silent", false, false, false, true, false},
        {"no account, interactive", false, false, false, false, false},
        {"silent", true, false, false, true, true},
        {"silent failing", true, true, false, true, false},
        {"interactive with silent failing", true, true, false, false, true},
        {"interactive failing", true, false, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameServicesSdk sdk;
        sdk.InitializeInstance(GameServicesSdk::DefaultConfiguration());
        if (c.account) sdk.SetAccount(GameServicesSdk::Account{"g-1", "Runner", "code"});
        sdk.SetSilentSignInFails(c.silentFails);
        sdk.SetInteractiveSignInFails(c.interactiveFails);
        std::vector<bool> results;
        sdk.Authenticate(c.silent, [&](bool ok) { results.push_back(ok); });
        // Comparing with a one-element vector also proves that the callback ran exactly once, on
        // failure as well as on success.
        EXPECT_EQ(results, std::vector<bool>{c.signedIn});
        EXPECT_EQ(sdk.IsAuthenticated(), c.signedIn);
        EXPECT_EQ(sdk.GetLocalUser().has_value(), c.signedIn);
        // Attempts are counted by kind even when they fail, so the row without an account still
        // counts 1.
        EXPECT_EQ(c.silent ? sdk.SilentSignIns() : sdk.InteractiveSignIns(), 1);
    }
}

TEST(GameServicesSdk, TheLocalUserAndTheAuthCodeFollowTheSignInAndTheConfiguredStatus) {
    GameServicesSdk sdk;
    std::vector<bool> results;
    sdk.SetAccount(GameServicesSdk::Account{"g-1", "Runner", "code-1"});
    // The account is already set here, so the missing InitializeInstance is the only reason for
    // the refusal.
    sdk.Authenticate(true, [&](bool ok) { results.push_back(ok); });
    EXPECT_EQ(results, std::vector<bool>{false}) << "not initialised";
    sdk.InitializeInstance({});
    // A null callback is accepted; the outcome is then read from the local user.
    sdk.Authenticate(false, nullptr);
    const auto user = sdk.GetLocalUser();
    ASSERT_TRUE(user.has_value());
    EXPECT_EQ(user->Id, "g-1");
    EXPECT_EQ(user->UserName, "Runner");
    EXPECT_TRUE(user->Authenticated);

    struct Case {
        int status;
        std::string code;
    };
    // The cached status hands out the code just like plain success, while a failed license check
    // reports its status with an empty code. The user stays signed in throughout, so only the
    // configured status varies.
    for (const auto& c : std::vector<Case>{{GameServicesSdk::StatusSuccess, "code-1"},
                                           {GameServicesSdk::StatusSuccessCached, "code-1"},
                                           {GameServicesSdk::StatusLicenseCheckFailed, ""}}) {
        sdk.SetAuthCodeStatus(c.status);
        std::optional<std::pair<int, std::string>> answer;
        sdk.GetServerAuthCode([&](int status, const std::string& code) { answer.emplace(status, code); });
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->first, c.status);
        EXPECT_EQ(answer->second, c.code) << "the same code every time, so the server's proof check holds";
    }

    sdk.SignOut();
    // Signing out drops the local user, although the account stays configured on the SDK.
    EXPECT_FALSE(sdk.GetLocalUser().has_value());
    int status = 99;
    sdk.GetServerAuthCode([&](int s, const std::string&) { status = s; });
    EXPECT_NE(status, GameServicesSdk::StatusSuccess) << "no code without a signed-in user";
}

TEST(GameServicesSdk, AnAccountWithoutAnAuthCodeIsRefused) {
    GameServicesSdk sdk;
    // An empty auth code is rejected when the account is set, not later when the code is
    // requested, and the rejected account is not stored.
    EXPECT_THROW(sdk.SetAccount(GameServicesSdk::Account{"g-1", "Runner", ""}), engine::ArgumentOutOfRangeError);
    EXPECT_FALSE(sdk.GetAccount().has_value());
}

TEST(SocialNetworkSdk, TheLoginHandsOutTheAccountsTokenUnlessCancelledOrFailing) {
    // Cancelled and error are separate outcomes, never both set in a row. A missing account counts
    // as a cancelled login even when the configured outcome is success.
    struct Case {
        const char* name;
        bool account;
        SocialNetworkSdk::LoginOutcome outcome;
        bool cancelled;
        bool error;
    };
    const std::vector<Case> cases = {
        {"no account", false, SocialNetworkSdk::LoginOutcome::Succeed, true, false},
        {"success", true, SocialNetworkSdk::LoginOutcome::Succeed, false, false},
        {"cancelled", true, SocialNetworkSdk::LoginOutcome::Cancel, true, false},
        {"failing", true, SocialNetworkSdk::LoginOutcome::Fail, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SocialNetworkSdk sdk;
        int inits = 0;
        // The init callback runs once, before Init returns.
        sdk.Init([&] { ++inits; });
        EXPECT_EQ(inits, 1);
        EXPECT_TRUE(sdk.IsInitialized());
        if (c.account) sdk.SetAccount(SocialNetworkSdk::Account{"f-1", "Ada", "Lovelace", "tok", "http://p/1"});
        sdk.SetLoginOutcome(c.outcome);
        std::optional<SocialNetworkSdk::LoginResult> result;
        sdk.LogInWithReadPermissions({"public_profile"}, [&](const auto& r) { result = r; });
        // Fatal, because the checks below dereference the optional.
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->Cancelled, c.cancelled);
        EXPECT_EQ(!result->Error.empty(), c.error);
        // Success is whatever is neither cancelled nor an error. Only then may a token exist and
        // the SDK count as logged in; for example, the "failing" row has an error, so both must be
        // false.
        const bool success = !c.cancelled && !c.error;
        EXPECT_EQ(result->Token.has_value(), success);
        EXPECT_EQ(sdk.IsLoggedIn(), success);
        if (success) {
            EXPECT_EQ(sdk.CurrentAccessToken()->UserId, "f-1");
            EXPECT_EQ(sdk.CurrentAccessToken()->TokenString, "tok");
        }
    }
}

TEST(SocialNetworkSdk, TheProfileQueryAnswersWithTheLoggedInAccountOnly) {
    SocialNetworkSdk sdk;
    sdk.Init(nullptr);
    sdk.SetAccount(SocialNetworkSdk::Account{"f-1", "Ada", "Lovelace", "tok", "http://p/1"});
    std::vector<SocialNetworkSdk::GraphResult> results;
    // Each query appends one result during the call, so back() is always the answer to the latest
    // question.
    auto ask = [&] { sdk.Api("/me?fields=id,first_name,last_name,picture,locale", [&](const auto& r) { results.push_back(r); }); };
    ask();
    EXPECT_FALSE(results.back().Error.empty()) << "not logged in";
    // Switches the login state directly, without going through the login call and its configured
    // outcome.
    sdk.SetLoggedIn(true);
    ask();
    ASSERT_TRUE(results.back().Error.empty());
    // The raw result is JSON text, with the picture address nested under picture, data and url.
    const auto me = engine::Json::ParseNode(results.back().RawResult);
    EXPECT_EQ(me->At("first_name").AsString(), "Ada");
    EXPECT_EQ(me->At("picture").AsNode()->At("data").AsNode()->At("url").AsString(), "http://p/1");
    // The query now fails although the user is still logged in, which separates this error from
    // the earlier one.
    sdk.SetGraphFails(true);
    ask();
    EXPECT_FALSE(results.back().Error.empty());
    sdk.LogOut();
    EXPECT_FALSE(sdk.IsLoggedIn());

    SocialNetworkSdk broken;
    // Has to be set before Init, which reads it; the SDK then stays uninitialised.
    broken.SetInitFails(true);
    broken.Init(nullptr);
    EXPECT_FALSE(broken.IsInitialized());
}

}  // namespace
