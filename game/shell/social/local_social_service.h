#pragma once

#include "game/shell/social/social_service.h"

namespace game {

// The device itself as an account: always signed in, never able to log in, with nothing to prove.
class LocalSocialService final : public SocialService {
public:
    static constexpr const char* LastSocialIdKey = "social_local_id_checked";

    explicit LocalSocialService(ISocialHost& host);

    void Init() override;
    bool IsLoggedIn() const override { return true; }
    void LoginSocial(BoolHandler complete) override {
        if (complete) complete(false);
    }
    void SetSocialParams(FieldsHandler action) override;
    void GetSocial(NodeHandler handler) override;
    std::string GetDisplayName() const override { return "local"; }
    bool IsCheckedLogin() const override { return MarkerMatchesSocialId(); }
};

}  // namespace game
