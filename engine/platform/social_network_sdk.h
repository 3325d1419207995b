#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The social network's stand-in: a local account (an id, a name and an access token) that a login
// hands out. Every answer is given inside the call, on the caller's thread.
class SocialNetworkSdk {
public:
    struct Account {
        std::string Id;
        std::string FirstName;
        std::string LastName;
        std::string Token;
        std::string PictureUrl;
        std::string Locale = "en_US";
    };
    struct AccessToken {
        std::string UserId;
        std::string TokenString;
    };
    struct LoginResult {
        bool Cancelled = false;
        std::string Error;
        std::optional<AccessToken> Token;
    };
    struct GraphResult {
        std::string Error;
        std::string RawResult;
    };
    enum class LoginOutcome { Succeed, Cancel, Fail };

    SocialNetworkSdk() = default;
    SocialNetworkSdk(const SocialNetworkSdk&) = delete;
    SocialNetworkSdk& operator=(const SocialNetworkSdk&) = delete;

    static SocialNetworkSdk& Main();

    // The callback runs once the SDK has tried to start; IsInitialized tells whether it did.
    void Init(const std::function<void()>& onInitComplete);
    bool IsInitialized() const { return _initialized; }
    void ActivateApp() { ++_activations; }

    bool IsLoggedIn() const { return _token.has_value(); }
    const std::optional<AccessToken>& CurrentAccessToken() const { return _token; }
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  const std::function<void(const LoginResult&)>& callback);
    void LogOut() { _token.reset(); }
    // Only "/me" with a field list is known; the profile of the logged-in account as JSON.
    void Api(std::string_view query, const std::function<void(const GraphResult&)>& callback);

    // --- for settings and tests
    void SetAccount(std::optional<Account> account) { _account = std::move(account); }
    const std::optional<Account>& GetAccount() const { return _account; }
    void SetInitFails(bool fails) { _initFails = fails; }
    // Without an account every login is cancelled, as when the player closes the login page.
    void SetLoginOutcome(LoginOutcome outcome) { _outcome = outcome; }
    // Starts logged in with the account, as after a login in an earlier run.
    void SetLoggedIn(bool loggedIn);
    void SetGraphFails(bool fails) { _graphFails = fails; }
    int Activations() const { return _activations; }
    int Logins() const { return _logins; }
    const std::vector<std::string>& LastPermissions() const { return _lastPermissions; }

private:
    std::optional<Account> _account;
    std::optional<AccessToken> _token;
    LoginOutcome _outcome = LoginOutcome::Succeed;
    bool _initialized = false;
    bool _initFails = false;
    bool _graphFails = false;
    int _activations = 0;
    int _logins = 0;
    std::vector<std::string> _lastPermissions;
};

}  // namespace engine
