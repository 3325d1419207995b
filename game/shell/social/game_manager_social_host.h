#pragma once

#include "game/shell/social/social_host.h"

namespace game {

class GameManager;

// The social services' view of the game manager.
class GameManagerSocialHost final : public ISocialHost {
public:
    // Both non-owning and outliving the host; the bridge may be null.
    explicit GameManagerSocialHost(GameManager& manager, AndroidMirrel* bridge = nullptr)
        : _manager(&manager), _bridge(bridge) {}

    Player* SocialPlayer() override;
    RequestManager& Requests() override;
    std::string UrlLoginServer() const override;
    double Now() const override;
    engine::PreferenceStore& Preferences() override;
    LoadProgressDialogController* GetLoadProgressDialog() override;
    RestoreProgressDialog* GetRestoreProgressDialog() override;
    AndroidMirrel* Bridge() override { return _bridge; }
    std::string Translate(const std::string& term) const override;
    void LoadProgress(const std::string& uid, const std::string& auth) override;

private:
    GameManager* _manager;
    AndroidMirrel* _bridge;
};

}  // namespace game
