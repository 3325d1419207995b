/*
 * Loads, changes and saves the identity records of four networks and the device. Constructors fill
 * the fields directly from the saved keys, so loading raises no events. Later changes go through
 * the setters, which store the value first and then raise a change event carrying the same key
 * that Serialize writes. The networks' name setters, and the photo setters of Facebook and Vk,
 * raise a further event that SocialConnect uses to update the local record.
 */
#include "game/shell/identity/social_data.h"

#include "game/core/raw_node_extension.h"

namespace game {

const Sex Sex::Male("male");
const Sex Sex::Female("female");
const Sex Sex::Undefined("undefined");

// The calls are virtual, so each record's own setters raise its events. They fire one by one: a
// handler of the id event still reads the old name.
void SocialData::Clear() {
    SetUid("");
    SetName("");
    SetCountry("");
    SetDevice("");
    SetPhotoUrl("");
}

// The setters do not compare old and new values, so storing an equal value is reported as a change
// too.
void SocialData::CallEvent(const std::string& key, const std::string& value) {
    if (_onChanged.HasHandlers()) _onChanged.Raise(key, value);
}

void SocialData::CallName(const std::string& value) { _onChangeName.Raise(value); }

void SocialData::CallPhoto(const std::string& value) { _onChangePhotoUrl.Raise(value); }

// --- social network

FbSocialData::FbSocialData(const RawNodePtr& node) {
    _uid = GetString(node, "fb_id", "");
    _name = GetString(node, "fb_name", "");
    _photUrl = GetString(node, "fb_photo", "");
    _locale = GetString(node, "fb_locale", "");
}

// The reply uses the network's key names, not the saved "fb_" ones, and the photo address sits two
// levels down, at picture, data, url. A reply without "first_name" empties the stored name. The id
// is left alone.
void FbSocialData::UpdateData(const RawNodePtr& node) {
    SetName(GetString(node, "first_name", ""));
    SetPhotoUrl(GetString(GetNode(GetNode(node, "picture"), "data"), "url", ""));
    SetLocale(GetString(node, "locale", ""));
}

void FbSocialData::SetUid(const std::string& id) {
    _uid = id;
    CallEvent("fb_id", id);
}

void FbSocialData::SetName(const std::string& name) {
    _name = name;
    CallEvent("fb_name", name);
    // Comes after the store and the general event, so OnChange listeners run once before the local
    // record has the new name.
    CallName(name);
}

void FbSocialData::SetPhotoUrl(const std::string& photoUrl) {
    _photUrl = photoUrl;
    CallEvent("fb_photo", photoUrl);
    CallPhoto(photoUrl);
}

void FbSocialData::SetLocale(const std::string& locale) {
    _locale = locale;
    CallEvent("fb_locale", locale);
}

RawNodePtr FbSocialData::Serialize() const {
    return RawNode::Make({{"fb_id", _uid}, {"fb_name", _name}, {"fb_photo", _photUrl}, {"fb_locale", _locale}});
}

// --- game center

GcSocialData::GcSocialData(const RawNodePtr& node) {
    _uid = GetString(node, "gc_id", "");
    _name = GetString(node, "gc_name", "");
    _photUrl = GetString(node, "gc_photo", "");
}

// Reads the same key as the saved form and takes the name alone; id and photo keep their values.
void GcSocialData::UpdateData(const RawNodePtr& node) { SetName(GetString(node, "gc_name", "")); }

void GcSocialData::SetUid(const std::string& id) {
    _uid = id;
    CallEvent("gc_id", id);
}

void GcSocialData::SetName(const std::string& name) {
    _name = name;
    CallEvent("gc_name", name);
    CallName(name);
}

void GcSocialData::SetPhotoUrl(const std::string& photoUrl) {
    _photUrl = photoUrl;
    // No photo event follows, in line with SocialConnect, which does not copy this record's photo
    // to the local one.
    CallEvent("gc_photo", photoUrl);
}

RawNodePtr GcSocialData::Serialize() const {
    return RawNode::Make({{"gc_id", _uid}, {"gc_name", _name}, {"gc_photo", _photUrl}});
}

// --- game services

GPGSSocialData::GPGSSocialData(const RawNodePtr& node) {
    _uid = GetString(node, "gpgs_id", "");
    _name = GetString(node, "gpgs_name", "");
    _photUrl = GetString(node, "gpgs_photo", "");
}

void GPGSSocialData::UpdateData(const RawNodePtr& node) { SetName(GetString(node, "gpgs_name", "")); }

void GPGSSocialData::SetUid(const std::string& id) {
    _uid = id;
    CallEvent("gpgs_id", id);
}

void GPGSSocialData::SetName(const std::string& name) {
    _name = name;
    CallEvent("gpgs_name", name);
    CallName(name);
}

void GPGSSocialData::SetPhotoUrl(const std::string& photoUrl) {
    _photUrl = photoUrl;
    // As with Game Center, the photo is reported as a change but not offered for copying.
    CallEvent("gpgs_photo", photoUrl);
}

RawNodePtr GPGSSocialData::Serialize() const {
    return RawNode::Make({{"gpgs_id", _uid}, {"gpgs_name", _name}, {"gpgs_photo", _photUrl}});
}

// --- vk

VkSocialData::VkSocialData(const RawNodePtr& node) {
    _uid = GetString(node, "vk_id", "");
    _name = GetString(node, "vk_name", "");
    _photUrl = GetString(node, "vk_photo", "");
}

void VkSocialData::UpdateData(const RawNodePtr& node) {
    // The reply splits the name in two: "Ann" and "Lee" are stored as "Ann Lee" under the single
    // key "vk_name".
    SetName(GetString(node, "first_name", "") + " " + GetString(node, "last_name", ""));
    SetPhotoUrl(GetString(node, "photo_50", ""));
}

void VkSocialData::SetUid(const std::string& id) {
    _uid = id;
    CallEvent("vk_id", id);
}

void VkSocialData::SetName(const std::string& name) {
    _name = name;
    CallEvent("vk_name", name);
    CallName(name);
}

void VkSocialData::SetPhotoUrl(const std::string& photoUrl) {
    _photUrl = photoUrl;
    CallEvent("vk_photo", photoUrl);
    CallPhoto(photoUrl);
}

RawNodePtr VkSocialData::Serialize() const {
    return RawNode::Make({{"vk_id", _uid}, {"vk_name", _name}, {"vk_photo", _photUrl}});
}

// --- local

LocalSocialData::LocalSocialData(const RawNodePtr& node) {
    _uid = GetString(node, "id", "");
    _name = GetString(node, "name", "");
    _country = GetString(node, "country", "");
    _device = GetString(node, "device", "");
    _photUrl = GetString(node, "photo", "");
}

// Leaves id and photo untouched. A key absent from the node empties its field, so a partial node
// is not merged with the old values.
void LocalSocialData::UpdateData(const RawNodePtr& node) {
    SetName(GetString(node, "name", ""));
    SetCountry(GetString(node, "country", ""));
    SetDevice(GetString(node, "device", ""));
}

// Raises no name event: this record is the target of the copies, not a source.
void LocalSocialData::SetName(const std::string& name) {
    _name = name;
    CallEvent("name", name);
}

void LocalSocialData::SetPhotoUrl(const std::string& photoUrl) {
    _photUrl = photoUrl;
    CallEvent("photo", photoUrl);
}

void LocalSocialData::SetCountry(const std::string& country) {
    _country = country;
    CallEvent("country", country);
}

void LocalSocialData::SetDevice(const std::string& device) {
    _device = device;
    CallEvent("device", device);
}

RawNodePtr LocalSocialData::Serialize() const {
    // The keys carry no prefix, unlike those of the networks, because all records are saved into
    // one object.
    return RawNode::Make(
        {{"id", _uid}, {"name", _name}, {"photo", _photUrl}, {"country", _country}, {"device", _device}});
}

}  // namespace game
