#pragma once

#include <string>

#include "engine/base/event.h"
#include "game/shell/manager_base.h"

namespace game {

class Player;
class RequestManager;

// What the login uses of the game manager.
class IAuthHost {
public:
    virtual ~IAuthHost() = default;
    // Null before the profile exists.
    virtual Player* AuthPlayer() = 0;
    virtual RequestManager& Requests() = 0;
    // The device-login address: the battle server base followed by "1/".
    virtual std::string BattleLoginUrl() const = 0;
    // Rebuilds the account addresses after a new uid and auth were stored.
    virtual void SetUrl() = 0;
};

// Obtains the server account (uid and auth) once, with the device login, and reuses the saved
// pair afterwards.
class AuthenticationManager : public ManagerBase {
public:
    static constexpr double LoginGap = 1.0;

    // Raised by the login request's error handler with a non-empty error.
    engine::Event<> OnError;
    // Raised when the manager holds a complete account.
    engine::Event<const std::string&, const std::string&> OnGetAuthData;
    std::string Uid;
    std::string Auth;

    void Init(GameManager* gameManager) override;
    void Init(IAuthHost& host) { _manager = &host; }
    // Drops every subscriber of OnGetAuthData.
    void Dispose() override;

    // Uses the profile's saved pair, or logs in with the device account until a reply holds one.
    void GetAuthData();
    // Login requests sent so far.
    int LoginRequests() const { return _loginRequests; }

private:
    void SendLogin();
    void OnLoginResponse(const std::string& text);
    void OnLoginError(const std::string& error);
    void Finish();

    IAuthHost* _manager = nullptr;  // non-owning: the game manager outlives its managers
    int _loginRequests = 0;
};

}  // namespace game
