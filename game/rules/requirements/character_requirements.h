#pragma once

#include <string>

#include "game/rules/requirement.h"

namespace game {

// "in_bush": the character stands in a bush and its hiding is not broken now. The character must
// have the state "in_bush_not_visible", asked only while it stands in a bush.
class InBushRequiremenet final : public Requirement {
public:
    using Requirement::Requirement;
    bool Check(const IEntity* entity, const IArguments* arguments) const override;
};

// "player_in_bush": the current profile's battle character stands in a bush; the entity and the
// bag are not read. False while the profile has no battle character.
class PlayerInBushRequirement final : public Requirement {
public:
    using Requirement::Requirement;
    bool Check(const IEntity* entity, const IArguments* arguments) const override;
};

// "entity_and_owner_in_bush": the character and the bag's "owner" share a bush.
class EntityAndOwnerInBushRequirement final : public Requirement {
public:
    using Requirement::Requirement;
    bool Check(const IEntity* entity, const IArguments* arguments) const override;
};

// "character_state": the first character of the kind "avatar_id" in the bag's "location" has the
// state "state" active (a character without that state has it inactive).
class CharacterStateRequirement final : public Requirement {
public:
    explicit CharacterStateRequirement(const RawNodePtr& node);
    bool Check(const IEntity* entity, const IArguments* arguments) const override;

private:
    std::string _avatarId;
    std::string _state;
};

// "last_hit_avatar": the profile's battle character was last hit by a character of the kind "avatar".
class LastHitAvatarRequirement final : public Requirement {
public:
    explicit LastHitAvatarRequirement(const RawNodePtr& node);
    bool Check(const IEntity* entity, const IArguments* arguments) const override;
    const std::string& Avatar() const { return _avatar; }

private:
    std::string _avatar;
};

}  // namespace game
