#pragma once

#include <string>

#include "game/rules/requirement.h"

namespace game {

class LocationModel;

// Whether the player's battle character stands within "radius" of the first character of the kind
// "avatar_id" in the location that the bag holds under "location". The boundary is inside.
class AvatarRadiusDetectorWithPlayer final : public Requirement {
public:
    explicit AvatarRadiusDetectorWithPlayer(const RawNodePtr& node);
    bool Check(const IEntity* entity, const IArguments* arguments) const override;

private:
    float _radius;
    std::string _avatarId;
};

// As the avatar detector, towards the first loot container of the id "loot_object_id".
class LootObjectRadiusDetectorWithPlayer final : public Requirement {
public:
    explicit LootObjectRadiusDetectorWithPlayer(const RawNodePtr& node);
    bool Check(const IEntity* entity, const IArguments* arguments) const override;

private:
    float _radius;
    std::string _lootObjectId;
};

// Whether no character of the kind lives in the location (also when there is none).
class AllCharacterAvatarsDeadRequirement final : public Requirement {
public:
    explicit AllCharacterAvatarsDeadRequirement(const RawNodePtr& node);
    bool Check(const IEntity* entity, const IArguments* arguments) const override;

private:
    std::string _avatar;
};

// Whether the location holds a character of the kind, dead or alive.
class CharacterAvatarContainRequirement final : public Requirement {
public:
    explicit CharacterAvatarContainRequirement(const RawNodePtr& node);
    bool Check(const IEntity* entity, const IArguments* arguments) const override;

private:
    std::string _avatar;
};

// Whether the first character of the kind carries (not wears) a stack of the item.
class AvatarLootItemRequirement final : public Requirement {
public:
    explicit AvatarLootItemRequirement(const RawNodePtr& node);
    bool Check(const IEntity* entity, const IArguments* arguments) const override;

    const std::string& Avatar() const { return _avatar; }
    void SetAvatar(std::string avatar) { _avatar = std::move(avatar); }
    const std::string& Item() const { return _item; }
    void SetItem(std::string item) { _item = std::move(item); }

private:
    std::string _avatar;
    std::string _item;
};

// Whether the location's trigger is set.
class TriggerLocationRequirement final : public Requirement {
public:
    explicit TriggerLocationRequirement(const RawNodePtr& node);
    bool Check(const IEntity* entity, const IArguments* arguments) const override;

private:
    std::string _triggerId;
};

}  // namespace game
