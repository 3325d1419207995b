#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/rules/requirement.h"

namespace game {

class TrueRequirement final : public Requirement {
public:
    using Requirement::Requirement;
    bool Check(const IEntity*, const IArguments*) const override { return true; }
};

class FalseRequirement final : public Requirement {
public:
    using Requirement::Requirement;
    bool Check(const IEntity*, const IArguments*) const override { return false; }
};

// Holds when every member holds (so an empty list holds); stops at the first that does not.
class AndRequirement final : public Requirement {
public:
    explicit AndRequirement(const RawNodePtr& node);
    bool Check(const IEntity* entity, const IArguments* arguments) const override;
    // The smallest reach of its members: every one must hold.
    std::optional<RequirementReach> Reach(const IArguments* arguments) const override;
    const std::vector<std::shared_ptr<IRequirement>>& Requirements() const { return _requirements; }

private:
    std::vector<std::shared_ptr<IRequirement>> _requirements;
};

// Holds when a member holds (so an empty list does not); stops at the first that does.
class OrRequirement final : public Requirement {
public:
    explicit OrRequirement(const RawNodePtr& node);
    bool Check(const IEntity* entity, const IArguments* arguments) const override;
    const std::vector<std::shared_ptr<IRequirement>>& Requirements() const { return _requirements; }

private:
    std::vector<std::shared_ptr<IRequirement>> _requirements;
};

class NotRequirement final : public Requirement {
public:
    explicit NotRequirement(const RawNodePtr& node);
    bool Check(const IEntity* entity, const IArguments* arguments) const override;

private:
    std::shared_ptr<IRequirement> _requirement;
};

// The requirement of the "requirements" table entry with the id, looked up at every check, so
// an entry may name one that is built later.
class ExternalRequirement final : public Requirement {
public:
    explicit ExternalRequirement(const RawNodePtr& node);
    bool Check(const IEntity* entity, const IArguments* arguments) const override;

private:
    std::string _requirement;
};

// Checks the inner requirement for the entity's "character" (the profile's battle character).
class PlayerCharacterRequirement final : public Requirement {
public:
    explicit PlayerCharacterRequirement(const RawNodePtr& node);
    bool Check(const IEntity* entity, const IArguments* arguments) const override;

private:
    std::shared_ptr<IRequirement> _requirement;
};

}  // namespace game
