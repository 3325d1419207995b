/*
 * Defines the social account kinds, the interface through which SocialConnect handles a record,
 * and the five records behind it. SocialData holds the fields and events and gives silent default
 * setters. A record overrides the setters of the fields it saves, so that changing them raises an
 * event; a field it does not override can still be set, but is neither reported nor saved.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/event.h"
#include "engine/json/raw_node.h"

namespace game {

// SocialConnect holds records for five of these; Twitter and None have none, so looking them up
// there gives null. The numbers are independent of the order in which the records are kept and
// saved.
enum class TypeSocial : std::int32_t {
    GameCenter = 0,
    Facebook = 1,
    Vk = 2,
    Twitter = 3,
    GPGS = 4,
    Local = 5,
    None = 6
};

// No record sets it; it stays empty.
class Sex {
public:
    static const Sex Male;
    static const Sex Female;
    static const Sex Undefined;

    std::string_view Name() const { return _name; }

private:
    // Keeps a view and not a copy, so the text must outlive the object; the three constants pass
    // string literals.
    explicit Sex(std::string_view name) : _name(name) {}
    std::string_view _name;
};

// The player's identity in one kind of social account.
class ISocialInfo {
public:
    virtual ~ISocialInfo() = default;

    // (key of the saved form, new value)
    virtual engine::Event<const std::string&, const std::string&>& OnChanged() = 0;
    // Raised by the Facebook and Vk records; the others report a new photo through OnChanged
    // alone.
    virtual engine::Event<const std::string&>& OnChangePhotoUrl() = 0;
    // Raised by the four network records, with an empty value too when the name is cleared. The
    // local record does not raise it.
    virtual engine::Event<const std::string&>& OnChangeName() = 0;

    virtual bool Initialized() const = 0;
    // Empty means that the account is not connected. The reference is to the record's own field,
    // so it shows later changes and must not outlive the record.
    virtual const std::string& Uid() const = 0;
    virtual const std::string& Name() const = 0;
    virtual const std::string& Country() const = 0;
    virtual const std::string& Device() const = 0;
    virtual const std::string& PhotUrl() const = 0;
    // Null, not Sex::Undefined, while no value is set, so check it before use.
    virtual const Sex* GetSex() const = 0;
    virtual bool IsAppUser() const = 0;
    virtual void SetIsAppUser(bool value) = 0;
    virtual const std::string& Locale() const = 0;

    // Takes a network's profile reply.
    virtual void UpdateData(const engine::RawNodePtr& node) = 0;
    virtual void SetName(const std::string& name) = 0;
    virtual void SetLocale(const std::string& locale) = 0;
    virtual void SetCountry(const std::string& country) = 0;
    virtual void SetDevice(const std::string& device) = 0;
    // UpdateData does not touch the id in any of the records, so a newly connected account needs
    // this call as well.
    virtual void SetUid(const std::string& id) = 0;
    virtual void SetPhotoUrl(const std::string& photoUrl) = 0;
    // The record's own keys, in their written order.
    virtual engine::RawNodePtr Serialize() const = 0;
    // Empties id, name, country, device and photo through the setters (so their events are raised);
    // the locale stays.
    virtual void Clear() = 0;
};

// The base of the five records: the setters only store.
class SocialData : public ISocialInfo {
public:
    engine::Event<const std::string&, const std::string&>& OnChanged() override { return _onChanged; }
    engine::Event<const std::string&>& OnChangePhotoUrl() override { return _onChangePhotoUrl; }
    engine::Event<const std::string&>& OnChangeName() override { return _onChangeName; }

    bool Initialized() const override { return _initialized; }
    const std::string& Uid() const override { return _uid; }
    const std::string& Name() const override { return _name; }
    const std::string& Country() const override { return _country; }
    const std::string& Device() const override { return _device; }
    const std::string& PhotUrl() const override { return _photUrl; }
    const Sex* GetSex() const override { return _sex; }
    bool IsAppUser() const override { return _isAppUser; }
    void SetIsAppUser(bool value) override { _isAppUser = value; }
    const std::string& Locale() const override { return _locale; }

    void Clear() override;
    void SetName(const std::string& name) override { _name = name; }
    // Facebook overrides this; in the other records a locale is held in memory and is not part of
    // the saved form.
    void SetLocale(const std::string& locale) override { _locale = locale; }
    // Country and device belong to the local record, which overrides both setters. On a network
    // record they are stored without an event and not saved.
    void SetCountry(const std::string& country) override { _country = country; }
    void SetDevice(const std::string& device) override { _device = device; }
    void SetUid(const std::string& id) override { _uid = id; }
    void SetPhotoUrl(const std::string& photoUrl) override { _photUrl = photoUrl; }

protected:
    void CallEvent(const std::string& key, const std::string& value);
    void CallName(const std::string& value);
    void CallPhoto(const std::string& value);

    engine::Event<const std::string&> _onChangeName;
    engine::Event<const std::string&> _onChangePhotoUrl;
    // Nothing in the five records changes this, so it stays false.
    bool _initialized = false;
    std::string _uid;
    std::string _name;
    std::string _country;
    std::string _device;
    std::string _photUrl;
    const Sex* _sex = nullptr;
    bool _isAppUser = false;
    std::string _locale;
    engine::Event<const std::string&, const std::string&> _onChanged;
};

// The one record that saves a locale. Its name and photo are both offered for copying into the
// local record.
class FbSocialData final : public SocialData {
public:
    explicit FbSocialData(const engine::RawNodePtr& node);
    void UpdateData(const engine::RawNodePtr& node) override;
    void SetUid(const std::string& id) override;
    void SetName(const std::string& name) override;
    void SetPhotoUrl(const std::string& photoUrl) override;
    void SetLocale(const std::string& locale) override;
    engine::RawNodePtr Serialize() const override;
};

// Saves id, name and photo under "gc_" keys. The name is offered for copying, the photo is not.
class GcSocialData final : public SocialData {
public:
    explicit GcSocialData(const engine::RawNodePtr& node);
    void UpdateData(const engine::RawNodePtr& node) override;
    void SetUid(const std::string& id) override;
    void SetName(const std::string& name) override;
    void SetPhotoUrl(const std::string& photoUrl) override;
    engine::RawNodePtr Serialize() const override;
};

// Behaves like the Game Center record, with "gpgs_" keys.
class GPGSSocialData final : public SocialData {
public:
    explicit GPGSSocialData(const engine::RawNodePtr& node);
    void UpdateData(const engine::RawNodePtr& node) override;
    void SetUid(const std::string& id) override;
    void SetName(const std::string& name) override;
    void SetPhotoUrl(const std::string& photoUrl) override;
    engine::RawNodePtr Serialize() const override;
};

// Offers name and photo for copying, as Facebook does, but builds the name from the first and last
// names in the reply.
class VkSocialData final : public SocialData {
public:
    explicit VkSocialData(const engine::RawNodePtr& node);
    void UpdateData(const engine::RawNodePtr& node) override;
    void SetUid(const std::string& id) override;
    void SetName(const std::string& name) override;
    void SetPhotoUrl(const std::string& photoUrl) override;
    engine::RawNodePtr Serialize() const override;
};

// The device's own record. Its id changes without an event.
class LocalSocialData final : public SocialData {
public:
    // Reads the unprefixed keys of the shared node, such as "id" and "name", next to the networks'
    // prefixed ones.
    explicit LocalSocialData(const engine::RawNodePtr& node);
    void UpdateData(const engine::RawNodePtr& node) override;
    void SetName(const std::string& name) override;
    void SetPhotoUrl(const std::string& photoUrl) override;
    void SetCountry(const std::string& country) override;
    void SetDevice(const std::string& device) override;
    engine::RawNodePtr Serialize() const override;
};

}  // namespace game
