#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/base/event.h"
#include "engine/http/http_request.h"
#include "game/shell/social/i_social_service.h"
#include "game/shell/social/social_host.h"

namespace game {

class Player;

// The base of the service kinds: the bind and unbind flows against the battle server's binding
// endpoint. Services are created shared, so that replies and SDK answers arriving after Dispose
// find them gone or uninitialised and do nothing.
class SocialService : public ISocialService, public std::enable_shared_from_this<SocialService> {
public:
    using Fields = engine::FormFields;
    using FieldsHandler = std::function<void(const Fields&)>;

    static constexpr double RequestGap = 1.0;

    ~SocialService() override;
    SocialService(const SocialService&) = delete;
    SocialService& operator=(const SocialService&) = delete;

    // --- ISocialService
    TypeSocial Type() const override { return _type; }
    engine::Event<bool>& OnChangeConnectionStatus() override { return _onChangeConnectionStatus; }
    engine::Event<TypeSocial>& CompleteInitialize() override { return _completeInitialize; }
    engine::Event<TypeSocial, const std::string&, const std::string&>& OnReloadAction() override {
        return _onReloadAction;
    }
    bool IsConnecting() const override { return _isConnecting; }
    const std::string& SocialName() const override { return _socialName; }
    std::string DisplayName() const override { return GetDisplayName(); }
    const std::string& IconName() const override { return _iconName; }
    const std::map<std::string, std::shared_ptr<ISocialInfo>>& Friends() const override { return _friends; }
    bool IsCanUserStory() const override { return false; }
    bool IsCanLogin() const override;
    std::string GetSocialId() const override { return {}; }
    void LogoutSocial() override { ClearLastSocialId(); }
    void LoginSocial(BoolHandler) override {}
    bool IsLoggedIn() const override { return false; }
    bool IsConnected() const override;
    bool HasOtherProgress() const override;
    void BindAndLogin(bool manual, BoolHandler loggedSocial, BoolHandler completeBind) override;
    void UnbindService(BoolHandler completeUnbind) override;
    // The declined-account marker.
    void SaveLastSocialId() override;
    void ClearLastSocialId() override;

    virtual std::string GetDisplayName() const { return {}; }
    virtual bool IsCheckedLogin() const { return false; }
    virtual bool IsCheckedLastUnbind() const { return false; }
    virtual void SaveLastUnbindSocialId() {}
    virtual void ClearLastUnbindSocialId() {}
    // Hands over "social", "social_uid" and "social_auth_key", or "social" = "error" when the
    // platform refuses the proof.
    virtual void SetSocialParams(FieldsHandler) {}
    virtual void Uninitilize() {}

    void Bind(BoolHandler complete);
    void Unbind(BoolHandler complete);
    void GetAuth(NodeHandler response);
    // Uninitilize, then forgets the profile and the initialisation handlers.
    void Dispose();

    bool IsRequestSending() const { return _isRequestSending; }
    bool Initialized() const { return _initialized; }
    double LastLoginTs() const { return _lastLoginTs; }
    int WaitLoginTime() const { return _waitLoginTime; }
    const std::string& LastSocialIdKey() const { return _lastSocialIdKey; }

protected:
    SocialService(ISocialHost& host, TypeSocial type, std::string socialName, std::string iconName,
                  std::string lastSocialIdKey, int waitLoginTime);

    ISocialHost& Host() const { return *_host; }
    engine::PreferenceStore& Preferences() const;
    // The declined-account marker is set and names the signed-in account.
    bool MarkerMatchesSocialId() const;
    // The profile's record of this type; null without a profile.
    ISocialInfo* Record() const;
    // A handler that runs only while this service is alive and initialised.
    template <class... Args, class F>
    std::function<void(Args...)> WhileInitialized(F&& f) {
        return [weak = weak_from_this(), f = std::forward<F>(f)](Args... args) {
            auto self = weak.lock();
            if (self && self->_initialized) f(args...);
        };
    }

    bool _initialized = false;
    Player* _player = nullptr;  // non-owning: the profile outlives the services, which Dispose forgets it

private:
    void SendRequest(const std::string& method, BoolHandler complete, NodeHandler response, const Fields& extra);
    void GetSocialData(FieldsHandler handler);
    void CompleteBinding(bool isComplete, const BoolHandler& complete, bool isBind);
    void OnGetAuthReply(const engine::RawNodePtr& reply, const BoolHandler& completeBind);
    void ConfirmRestore(const std::string& uid, const std::string& auth, const BoolHandler& completeBind);
    void DeclineRestore(const BoolHandler& completeBind);

    ISocialHost* _host;  // non-owning: the game manager outlives the services
    engine::Event<TypeSocial, const std::string&, const std::string&> _onReloadAction;
    engine::Event<bool> _onChangeConnectionStatus;
    TypeSocial _type;
    engine::Event<TypeSocial> _completeInitialize;
    bool _isConnecting = false;
    bool _isRequestSending = false;
    std::string _socialName;
    std::string _iconName;
    std::map<std::string, std::shared_ptr<ISocialInfo>> _friends;
    double _lastLoginTs = 0;
    int _waitLoginTime = 0;
    std::string _lastSocialIdKey;
};

// "GPGS", "Facebook", ...: the enumerator's name, as the log shows it.
const char* TypeSocialName(TypeSocial type);

}  // namespace game
