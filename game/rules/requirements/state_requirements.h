#pragma once

#include <string>

#include "game/rules/requirement.h"

namespace game {

// The state with the id among the entity's "states" is activated.
class StateRequirement final : public Requirement {
public:
    explicit StateRequirement(const RawNodePtr& node);
    bool Check(const IEntity* entity, const IArguments* arguments) const override;

private:
    std::string _stateId;
};

// The entity's "states" have the id, activated or not.
class ContainStateRequirement final : public Requirement {
public:
    explicit ContainStateRequirement(const RawNodePtr& node);
    bool Check(const IEntity* entity, const IArguments* arguments) const override;

private:
    std::string _stateId;
};

}  // namespace game
