#pragma once

#include "engine/base/event.h"
#include "engine/platform/game_services_sdk.h"
#include "game/shell/social/social_service.h"

namespace game {

// The game-services platform's account.
class GpgsSocialService final : public SocialService {
public:
    static constexpr const char* LastSocialIdKey = "social_gpgs_id_checked";
    static constexpr const char* LoggedKey = "social_gpgs_logged";
    static constexpr const char* LastUnbindIdKey = "social_gpgs_last_unbind_id";
    static constexpr const char* AlertState = "social_permission";

    GpgsSocialService(ISocialHost& host, engine::GameServicesSdk& sdk);
    ~GpgsSocialService() override;

    void Init() override;
    bool IsLoggedIn() const override;
    std::string GetSocialId() const override;
    void LoginSocial(BoolHandler complete) override;
    void LogoutSocial() override;
    void SetSocialParams(FieldsHandler action) override;
    void GetSocial(NodeHandler handler) override;
    std::string GetDisplayName() const override { return "gpgs"; }
    bool IsCheckedLogin() const override;
    void SaveLastUnbindSocialId() override;
    void ClearLastUnbindSocialId() override;
    bool IsCheckedLastUnbind() const override;
    void Uninitilize() override;

    // The SDK's configuration, taken once per process.
    static const engine::GameServicesSdk::ClientConfiguration& ClientConfiguration();

private:
    // Shows the permission alert and calls then once it is answered, whatever the answer.
    void AskThen(std::function<void()> then);
    void SetLogged(int value);

    engine::GameServicesSdk* _sdk;  // non-owning: the SDK is process-wide
    BoolHandler _complete;
    engine::Connection _alertConnection;
};

}  // namespace game
