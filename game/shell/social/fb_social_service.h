/*
 * Declares the social service backed by the social network SDK, overriding the login, identity and
 * profile steps while the base class supplies the rest.
 */
#pragma once

#include "engine/platform/social_network_sdk.h"
#include "game/shell/social/social_service.h"

namespace game {

// The social network's account.
class FbSocialService final : public SocialService {
public:
    // Handed to the base constructor; changing the text would leave a marker stored under the old
    // key unread.
    static constexpr const char* LastSocialIdKey = "social_fb_id_checked";
    // The fields listed here decide what the node passed on by GetSocial can contain.
    static constexpr const char* ProfileQuery = "/me?fields=id,first_name,last_name,picture,locale";

    FbSocialService(ISocialHost& host, engine::SocialNetworkSdk& sdk);

    void Init() override;
    bool IsLoggedIn() const override;
    std::string GetSocialId() const override;
    void LoginSocial(BoolHandler complete) override;
    void LogoutSocial() override;
    void SetSocialParams(FieldsHandler action) override;
    void GetSocial(NodeHandler handler) override;
    std::string GetDisplayName() const override { return "fb"; }
    bool IsCanUserStory() const override { return true; }
    bool IsCheckedLogin() const override { return MarkerMatchesSocialId(); }

private:
    // Shared end of both Init paths, whether the SDK was already running or has just started.
    void OnInitialized();

    engine::SocialNetworkSdk* _sdk;  // non-owning: the SDK is process-wide
};

}  // namespace game
