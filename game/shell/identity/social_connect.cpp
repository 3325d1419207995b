/*
 * Keeps five social records in step and folds them into one flat node for saving. The constructor
 * fills the records from the same source node, and Add wires their events: a change in a record
 * raises OnChange, and a network's new name or photo is copied into the local record. Lookups go
 * through Find, so a type without a record gives an empty answer or does nothing.
 */
#include "game/shell/identity/social_connect.h"

#include "game/core/raw_node_extension.h"

namespace game {

SocialConnect::SocialConnect(const RawNodePtr& node) {
    const RawNodePtr source = node ? node : RawNode::Make();
    // The local record first, so that the others can copy into it while they are added.
    _socialInfo = std::make_shared<LocalSocialData>(source);
    Add(TypeSocial::Facebook, std::make_shared<FbSocialData>(source), true, true);
    Add(TypeSocial::GameCenter, std::make_shared<GcSocialData>(source), true, false);
    Add(TypeSocial::GPGS, std::make_shared<GPGSSocialData>(source), true, false);
    Add(TypeSocial::Vk, std::make_shared<VkSocialData>(source), true, true);
    Add(TypeSocial::Local, _socialInfo, false, false);
}

// The handlers capture this while the records are shared, so a record that outlives this object
// must not keep calling it.
SocialConnect::~SocialConnect() { _connections.DisconnectAll(); }

void SocialConnect::Add(TypeSocial type, std::shared_ptr<ISocialInfo> record, bool copyName, bool copyPhoto) {
    _connections += record->OnChanged().Subscribe([this](const std::string&, const std::string&) { OnChange.Raise(); });
    if (copyName)
        _connections += record->OnChangeName().Subscribe([this](const std::string& value) {
            // An empty value is not copied, so clearing a network record leaves the local name in
            // place. A copied name raises OnChange a second time, through the local record's own
            // event.
            if (!value.empty()) _socialInfo->SetName(value);
        });
    if (copyPhoto)
        _connections += record->OnChangePhotoUrl().Subscribe([this](const std::string& value) {
            if (!value.empty()) _socialInfo->SetPhotoUrl(value);
        });
    // Moved last, because the subscriptions above still use the pointer.
    _data.emplace_back(type, std::move(record));
}

ISocialInfo* SocialConnect::Find(TypeSocial type) const {
    for (const auto& [key, record] : _data)
        if (key == type) return record.get();
    return nullptr;
}

void SocialConnect::UpdateSocialData(TypeSocial type, const RawNodePtr& node) {
    if (auto* record = Find(type)) record->UpdateData(node);
}

void SocialConnect::ClearSocialData(TypeSocial type) {
    if (auto* record = Find(type)) record->Clear();
}

bool SocialConnect::IsSocialConnected(TypeSocial type) const {
    const auto* record = Find(type);
    return record && !record->Uid().empty();
}

bool SocialConnect::IsValidId(TypeSocial type, const std::string& id) const {
    const auto* record = Find(type);
    return record && !record->Uid().empty() && record->Uid() == id;
}

std::string SocialConnect::GetId(TypeSocial type) const {
    const auto* record = Find(type);
    return record ? record->Uid() : std::string();
}

void SocialConnect::SetName(const std::string& name) { _socialInfo->SetName(name); }

void SocialConnect::SetCounty(const std::string& country) { _socialInfo->SetCountry(country); }

void SocialConnect::SetDevice(const std::string& device) { _socialInfo->SetDevice(device); }

RawNodePtr SocialConnect::Serialize() const {
    auto node = RawNode::Make();
    for (const auto& [type, record] : _data) {
        // The named pointer keeps the node alive while the loop walks it. Keys differ between
        // records ("fb_name", "vk_name", plain "name"), so none overwrites another.
        const auto own = record->Serialize();
        for (const auto& [key, value] : *own) node->Set(key, value);
    }
    return node;
}

}  // namespace game
