#include "engine/platform/game_services_sdk.h"

#include "engine/base/errors.h"

namespace engine {

GameServicesSdk& GameServicesSdk::Main() {
    static GameServicesSdk sdk;
    return sdk;
}

void GameServicesSdk::InitializeInstance(const ClientConfiguration&) {
    _initialized = true;
    ++_initializations;
}

void GameServicesSdk::SetAccount(std::optional<Account> account) {
    if (account && account->AuthCode.empty())
        throw ArgumentOutOfRangeError("a game-services account needs a non-empty authorisation code");
    _account = std::move(account);
    if (!_account) _signedIn = false;
}

std::optional<GameServicesSdk::LocalUser> GameServicesSdk::GetLocalUser() const {
    if (!_signedIn || !_account) return std::nullopt;
    return LocalUser{_account->Id, _account->Name, true};
}

void GameServicesSdk::Authenticate(bool silent, const std::function<void(bool)>& callback) {
    if (silent)
        ++_silentSignIns;
    else
        ++_interactiveSignIns;
    const bool fails = silent ? _silentFails : _interactiveFails;
    const bool success = _initialized && _account.has_value() && !fails;
    if (success) _signedIn = true;
    if (callback) callback(success);
}

void GameServicesSdk::GetServerAuthCode(const std::function<void(int, const std::string&)>& callback) {
    if (!callback) return;
    if (!_signedIn || !_account) {
        callback(StatusLicenseCheckFailed, std::string());
        return;
    }
    const bool success = _authCodeStatus == StatusSuccess || _authCodeStatus == StatusSuccessCached;
    callback(_authCodeStatus, success ? _account->AuthCode : std::string());
}

}  // namespace engine
