#include "engine/platform/social_network_sdk.h"

#include "engine/json/json.h"
#include "engine/json/raw_node.h"

namespace engine {

SocialNetworkSdk& SocialNetworkSdk::Main() {
    static SocialNetworkSdk sdk;
    return sdk;
}

void SocialNetworkSdk::Init(const std::function<void()>& onInitComplete) {
    _initialized = !_initFails;
    if (onInitComplete) onInitComplete();
}

void SocialNetworkSdk::SetLoggedIn(bool loggedIn) {
    if (loggedIn && _account)
        _token = AccessToken{_account->Id, _account->Token};
    else
        _token.reset();
}

void SocialNetworkSdk::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                                const std::function<void(const LoginResult&)>& callback) {
    ++_logins;
    _lastPermissions = permissions;
    LoginResult result;
    if (!_initialized) {
        result.Error = "the SDK is not initialised";
    } else if (!_account || _outcome == LoginOutcome::Cancel) {
        result.Cancelled = true;
    } else if (_outcome == LoginOutcome::Fail) {
        result.Error = "login failed";
    } else {
        _token = AccessToken{_account->Id, _account->Token};
        result.Token = _token;
    }
    if (callback) callback(result);
}

void SocialNetworkSdk::Api(std::string_view query, const std::function<void(const GraphResult&)>& callback) {
    GraphResult result;
    if (_graphFails || !_token || !_account) {
        result.Error = "graph request failed";
    } else if (query.rfind("/me", 0) != 0) {
        result.Error = "unknown query";
    } else {
        auto url = RawNode::Make();
        url->Set("url", RawValue(_account->PictureUrl));
        auto data = RawNode::Make();
        data->Set("data", RawValue(url));
        auto me = RawNode::Make();
        me->Set("id", RawValue(_account->Id));
        me->Set("first_name", RawValue(_account->FirstName));
        me->Set("last_name", RawValue(_account->LastName));
        me->Set("picture", RawValue(data));
        me->Set("locale", RawValue(_account->Locale));
        result.RawResult = Json::Write(me);
    }
    if (callback) callback(result);
}

}  // namespace engine
