#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/event.h"
#include "game/shell/social/social_host.h"
#include "game/shell/social/social_service.h"

namespace game {

// The services of one profile: created after the login, bound automatically at start-up, and the
// carrier of a confirmed restore. Disposed before the next progress reload.
class SocialServices {
public:
    SocialServices(ISocialHost& host, SocialSdks sdks = SocialSdks::Main());
    ~SocialServices();
    SocialServices(const SocialServices&) = delete;
    SocialServices& operator=(const SocialServices&) = delete;

    // Creates and starts the game-services service, then the social network's.
    void Init();
    // KeyNotFoundError for a type that is not registered.
    game::SocialService& GetSocialService(TypeSocial type) const;
    // The automatic check of a service that has finished initialising.
    void CheckAuth(TypeSocial type);
    // Restores the server account (uid, auth) from its cloud copy.
    void ReloadProgress(TypeSocial type, const std::string& uid, const std::string& auth);
    void Dispose();

    // Null before Init.
    ISocialService* PlatfromService() const { return _platfromService.get(); }
    ISocialService* SocialService() const { return _socialService.get(); }

private:
    void Register(std::shared_ptr<game::SocialService> service);

    std::shared_ptr<game::SocialService> _platfromService;
    std::shared_ptr<game::SocialService> _socialService;
    TypeSocial _platfromType = TypeSocial::GPGS;
    TypeSocial _socialType = TypeSocial::Facebook;
    std::vector<std::pair<TypeSocial, std::shared_ptr<game::SocialService>>> _socials;
    ISocialHost* _host;  // non-owning: the game manager outlives the services
    SocialSdks _sdks;
    engine::Connections _connections;
};

}  // namespace game
