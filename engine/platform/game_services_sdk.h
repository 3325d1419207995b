#pragma once

#include <functional>
#include <optional>
#include <string>

namespace engine {

// The game-services platform's stand-in: a local account (an id, a name and a server
// authorisation code) that a sign-in hands out. Every answer is given inside the call.
class GameServicesSdk {
public:
    // The status of a server authorisation code answer, as the platform numbers it.
    static constexpr int StatusSuccess = 0;
    static constexpr int StatusSuccessCached = -1;
    static constexpr int StatusLicenseCheckFailed = 1;

    struct Account {
        std::string Id;
        std::string Name;
        // Handed out as the account's proof; the server keeps it from the bind on, so it must stay
        // the same for the same account and must not be empty.
        std::string AuthCode;
    };
    struct LocalUser {
        std::string Id;
        std::string UserName;
        bool Authenticated = false;
    };
    struct ClientConfiguration {
        bool RequestServerAuthCode = true;
    };

    GameServicesSdk() = default;
    GameServicesSdk(const GameServicesSdk&) = delete;
    GameServicesSdk& operator=(const GameServicesSdk&) = delete;

    static GameServicesSdk& Main();

    static ClientConfiguration DefaultConfiguration() { return {}; }
    void InitializeInstance(const ClientConfiguration& configuration);
    void Activate() { _active = true; }
    bool IsInitialized() const { return _initialized; }
    bool IsActive() const { return _active; }

    bool IsAuthenticated() const { return _signedIn; }
    // Present while signed in.
    std::optional<LocalUser> GetLocalUser() const;
    // Silent: succeeds only with an account on the device that is not set to fail; interactive:
    // the same, standing for the player picking the account.
    void Authenticate(bool silent, const std::function<void(bool)>& callback);
    void SignOut() { _signedIn = false; }
    // (status, code); the code is empty unless the status is a success.
    void GetServerAuthCode(const std::function<void(int, const std::string&)>& callback);

    // --- for settings and tests
    // The account on the device; none means every sign-in fails.
    void SetAccount(std::optional<Account> account);
    const std::optional<Account>& GetAccount() const { return _account; }
    // Starts signed in with the account, as after a sign-in in an earlier run.
    void SetSignedIn(bool signedIn) { _signedIn = signedIn && _account.has_value(); }
    void SetSilentSignInFails(bool fails) { _silentFails = fails; }
    void SetInteractiveSignInFails(bool fails) { _interactiveFails = fails; }
    void SetAuthCodeStatus(int status) { _authCodeStatus = status; }
    int SilentSignIns() const { return _silentSignIns; }
    int InteractiveSignIns() const { return _interactiveSignIns; }
    int Initializations() const { return _initializations; }

private:
    std::optional<Account> _account;
    bool _initialized = false;
    bool _active = false;
    bool _signedIn = false;
    bool _silentFails = false;
    bool _interactiveFails = false;
    int _authCodeStatus = StatusSuccess;
    int _silentSignIns = 0;
    int _interactiveSignIns = 0;
    int _initializations = 0;
};

}  // namespace engine
