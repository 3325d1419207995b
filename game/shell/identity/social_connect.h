#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/event.h"
#include "game/shell/identity/social_data.h"

namespace game {

// The five social identity records of a profile, saved side by side in one flat object.
class SocialConnect {
public:
    using Map = std::vector<std::pair<TypeSocial, std::shared_ptr<ISocialInfo>>>;

    // The profile record's "social_connect" node (an empty or null node reads as all-empty).
    explicit SocialConnect(const engine::RawNodePtr& node);
    ~SocialConnect();
    SocialConnect(const SocialConnect&) = delete;
    SocialConnect& operator=(const SocialConnect&) = delete;

    // Raised whenever any record reports a change.
    engine::Event<> OnChange;

    // Facebook, GameCenter, GPGS, Vk, Local, in that order.
    const Map& Data() const { return _data; }
    ISocialInfo& SocialInfo() const { return *_socialInfo; }
    // Null when the map lacks the type.
    ISocialInfo* Find(TypeSocial type) const;

    void UpdateSocialData(TypeSocial type, const engine::RawNodePtr& node);
    void ClearSocialData(TypeSocial type);
    bool IsSocialConnected(TypeSocial type) const;
    bool IsValidId(TypeSocial type, const std::string& id) const;
    std::string GetId(TypeSocial type) const;

    void SetName(const std::string& name);
    void SetCounty(const std::string& country);
    void SetDevice(const std::string& device);
    void SetToken(const std::string&) {}

    engine::RawNodePtr Serialize() const;

private:
    void Add(TypeSocial type, std::shared_ptr<ISocialInfo> record, bool copyName, bool copyPhoto);

    Map _data;
    std::shared_ptr<ISocialInfo> _socialInfo;
    engine::Connections _connections;
};

}  // namespace game
