/*
 * Adapts the social network SDK to the shell's social service interface. Init has to finish first:
 * it ends in OnInitialized, which sets the flag that IsLoggedIn requires. Login, the server
 * parameters and the profile query then read the SDK's current state or wait for its callbacks,
 * and the access token held by the SDK is the source of the account id.
 */
#include "game/shell/social/fb_social_service.h"

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/json/json.h"

namespace game {

FbSocialService::FbSocialService(ISocialHost& host, engine::SocialNetworkSdk& sdk)
    : SocialService(host, TypeSocial::Facebook, "fb", "facebook_icon", LastSocialIdKey, 0), _sdk(&sdk) {}

void FbSocialService::OnInitialized() {
    // Set before the event is raised, so a handler that calls IsLoggedIn already sees the service
    // as initialised.
    _initialized = true;
    _sdk->ActivateApp();
    CompleteInitialize().Raise(TypeSocial::Facebook);
}

void FbSocialService::Init() {
    if (_sdk->IsInitialized()) {
        OnInitialized();
        return;
    }
    // The callback may run after the service is gone, so the weak pointer is tested before
    // anything is read through this. It requires ownership by a shared_ptr; otherwise the weak
    // pointer is empty and the callback does nothing.
    _sdk->Init([weak = weak_from_this(), this] {
        if (weak.lock() && _sdk->IsInitialized()) OnInitialized();
    });
}

bool FbSocialService::IsLoggedIn() const { return _initialized && _sdk->IsLoggedIn(); }

std::string FbSocialService::GetSocialId() const {
    const auto& token = _sdk->CurrentAccessToken();
    return token ? token->UserId : std::string();
}

void FbSocialService::LoginSocial(BoolHandler complete) {
    if (IsLoggedIn()) {
        if (complete) complete(true);
        return;
    }
    _sdk->LogInWithReadPermissions(
        {"public_profile", "email", "user_friends"},
        WhileInitialized<const engine::SocialNetworkSdk::LoginResult&>(
            [complete](const engine::SocialNetworkSdk::LoginResult& result) {
                if (!complete) return;
                // Success needs all three conditions: a result that was not cancelled and has no
                // error but carries no token still reports false.
                complete(!result.Cancelled && result.Error.empty() && result.Token.has_value());
            }));
}

void FbSocialService::LogoutSocial() {
    _sdk->LogOut();
    ClearLastSocialId();
}

void FbSocialService::SetSocialParams(FieldsHandler action) {
    if (!action) return;
    const auto& token = _sdk->CurrentAccessToken();
    // Without a token the handler is still called, with an empty uid and key.
    action({{"social", SocialName()},
            {"social_uid", token ? token->UserId : std::string()},
            {"social_auth_key", token ? token->TokenString : std::string()}});
}

void FbSocialService::GetSocial(NodeHandler handler) {
    _sdk->Api(ProfileQuery, WhileInitialized<const engine::SocialNetworkSdk::GraphResult&>(
                                [handler](const engine::SocialNetworkSdk::GraphResult& result) {
                                    if (!result.Error.empty() || !handler) return;
                                    engine::RawNodePtr node;
                                    // Only the parsing is guarded, so an exception thrown by the
                                    // handler is not logged as an unreadable profile. On a request
                                    // error or unreadable reply the handler is not called.
                                    try {
                                        node = engine::Json::ParseNode(result.RawResult);
                                    } catch (const engine::Error& e) {
                                        engine::Log::Error(std::string("social profile unreadable: ") + e.what());
                                        return;
                                    }
                                    if (node) handler(node);
                                }));
}

}  // namespace game
