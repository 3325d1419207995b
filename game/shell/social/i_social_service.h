#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/base/event.h"
#include "engine/json/raw_node.h"
#include "game/shell/identity/social_data.h"

namespace game {

// The way the shell and the settings dialog reach one social network or game-services platform.
class ISocialService {
public:
    using BoolHandler = std::function<void(bool)>;
    using NodeHandler = std::function<void(const engine::RawNodePtr&)>;

    virtual ~ISocialService() = default;

    virtual TypeSocial Type() const = 0;
    // With IsConnected, at the end of every bind or unbind.
    virtual engine::Event<bool>& OnChangeConnectionStatus() = 0;
    virtual engine::Event<TypeSocial>& CompleteInitialize() = 0;
    // (type, uid, auth): the player confirmed a restore of that server account.
    virtual engine::Event<TypeSocial, const std::string&, const std::string&>& OnReloadAction() = 0;
    virtual bool IsConnecting() const = 0;
    virtual const std::string& SocialName() const = 0;
    virtual std::string DisplayName() const = 0;
    virtual const std::string& IconName() const = 0;
    virtual const std::map<std::string, std::shared_ptr<ISocialInfo>>& Friends() const = 0;
    virtual bool IsCanUserStory() const = 0;
    virtual bool IsCanLogin() const = 0;
    virtual void Init() = 0;
    virtual void GetSocial(NodeHandler handler) = 0;
    virtual std::string GetSocialId() const = 0;
    virtual void LogoutSocial() = 0;
    virtual void LoginSocial(BoolHandler complete) = 0;
    virtual bool IsLoggedIn() const = 0;
    virtual bool IsConnected() const = 0;
    virtual bool HasOtherProgress() const = 0;
    virtual void BindAndLogin(bool manual, BoolHandler loggedSocial, BoolHandler completeBind) = 0;
    virtual void UnbindService(BoolHandler completeUnbind) = 0;
    virtual void SaveLastSocialId() = 0;
    virtual void ClearLastSocialId() = 0;
};

}  // namespace game
