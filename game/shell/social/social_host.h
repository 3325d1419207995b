#pragma once

#include <string>

namespace engine {
class GameServicesSdk;
class PreferenceStore;
class SocialNetworkSdk;
}  // namespace engine

namespace game {

class AndroidMirrel;
class LoadProgressDialogController;
class Player;
class RequestManager;
class RestoreProgressDialog;

// What the social services use of the rest of the shell; GameManagerSocialHost gives the game
// manager's. Everything returned is non-owning and outlives the services.
class ISocialHost {
public:
    virtual ~ISocialHost() = default;
    // Null before the profile exists.
    virtual Player* SocialPlayer() = 0;
    virtual RequestManager& Requests() = 0;
    // The battle server base followed by the account's uid, "/" and auth; empty before the login.
    virtual std::string UrlLoginServer() const = 0;
    // The game clock's now, in seconds.
    virtual double Now() const = 0;
    virtual engine::PreferenceStore& Preferences() = 0;
    // Null when the dialogs are not built; the restore is then declined.
    virtual LoadProgressDialogController* GetLoadProgressDialog() = 0;
    virtual RestoreProgressDialog* GetRestoreProgressDialog() = 0;
    // Null without a native bridge; an alert is then taken as answered.
    virtual AndroidMirrel* Bridge() = 0;
    virtual std::string Translate(const std::string& term) const = 0;
    // Fetches the cloud copy of the account and reloads the profile from it.
    virtual void LoadProgress(const std::string& uid, const std::string& auth) = 0;
};

// The platform SDKs the services talk to; the process-wide stand-ins unless a test gives its own.
struct SocialSdks {
    engine::SocialNetworkSdk* Network = nullptr;
    engine::GameServicesSdk* Games = nullptr;

    static SocialSdks Main();
};

}  // namespace game
