/*
 * Creates the two services, listens to their events and turns those into actions. A service that
 * finishes initialising goes to CheckAuth, which binds a signed-in account or signs out one
 * already marked as checked; a confirmed restore goes to ReloadProgress and on to the host.
 */
#include "game/shell/social/social_services.h"

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "game/shell/social/fb_social_service.h"
#include "game/shell/social/gpgs_social_service.h"

namespace game {

SocialServices::SocialServices(ISocialHost& host, SocialSdks sdks) : _host(&host), _sdks(sdks) {
    if (!_sdks.Network || !_sdks.Games) throw engine::ArgumentNullError("sdks");
}

SocialServices::~SocialServices() { Dispose(); }

void SocialServices::Register(std::shared_ptr<game::SocialService> service) {
    auto* raw = service.get();
    // Listed and subscribed before Init, because a service may raise CompleteInitialize inside it,
    // and CheckAuth then looks the service up in this list.
    _socials.emplace_back(service->Type(), service);
    _connections.Add(raw->CompleteInitialize().Subscribe([this](TypeSocial type) { CheckAuth(type); }));
    _connections.Add(raw->OnReloadAction().Subscribe(
        [this](TypeSocial type, const std::string& uid, const std::string& auth) { ReloadProgress(type, uid, auth); }));
    raw->Init();
}

void SocialServices::Init() {
    _platfromService = std::make_shared<GpgsSocialService>(*_host, *_sdks.Games);
    _platfromType = TypeSocial::GPGS;
    Register(_platfromService);
    _socialService = std::make_shared<FbSocialService>(*_host, *_sdks.Network);
    _socialType = TypeSocial::Facebook;
    Register(_socialService);
}

SocialService& SocialServices::GetSocialService(TypeSocial type) const {
    for (const auto& [registered, service] : _socials)
        if (registered == type) return *service;
    throw engine::KeyNotFoundError(std::string("no social service of type ") + TypeSocialName(type));
}

void SocialServices::CheckAuth(TypeSocial type) {
    auto& auth = GetSocialService(type);
    if (!auth.IsLoggedIn()) {
        engine::Log::Info("!auth.IsLogged");
        return;
    }
    engine::Log::Info("auth.IsLogged");
    if (!auth.IsCheckedLogin()) {
        engine::Log::Info("!auth.IsCheckedLogin()");
        auth.BindAndLogin(false, nullptr, nullptr);
    } else {
        engine::Log::Info("auth.IsCheckedLogin()");
        auth.LogoutSocial();
    }
}

void SocialServices::ReloadProgress(TypeSocial type, const std::string& uid, const std::string& auth) {
    // The other services mark their present accounts as declined before the load starts, since the
    // reload replaces these services.
    for (const auto& [registered, service] : _socials)
        if (registered != type) service->SaveLastSocialId();
    _host->LoadProgress(uid, auth);
}

void SocialServices::Dispose() {
    // Disconnected first, so nothing raised during disposal reaches this object. The destructor
    // repeats the whole call after an explicit Dispose.
    _connections.DisconnectAll();
    for (const auto& [type, service] : _socials) service->Dispose();
}

}  // namespace game
