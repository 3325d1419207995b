#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/rules/amount.h"
#include "game/rules/requirement.h"
#include "game/rules/resources/experience_resource.h"
#include "game/rules/resources/expiring_resource.h"
#include "game/rules/resources/resource.h"
#include "game/rules/resources/static_resource.h"

namespace game {

// The resource's amount reaches the threshold, which carries a float's rounding.
class ResourceRequirement : public Requirement {
public:
    explicit ResourceRequirement(const RawNodePtr& node);
    bool Check(const IEntity* entity, const IArguments* arguments) const override;
    const std::string& ResourceId() const { return _resource; }
    virtual IResource& GetResource(const IEntity* entity, const IArguments* arguments) const;

private:
    std::string _resource;
    double _amount;
};

// At least "amount" units of room are left under "max_amount".
class ExpiringResourceRequirement : public Requirement {
public:
    explicit ExpiringResourceRequirement(const RawNodePtr& node);
    bool Check(const IEntity* entity, const IArguments* arguments) const override;
    const std::string& ResourceId() const { return _resource; }
    virtual ExpiringResource& GetExpiringResource(const IEntity* entity, const IArguments* arguments) const;

private:
    std::string _resource;
    std::int32_t _amount;
    std::int32_t _maxAmount;
};

// Levels count from 1: the experience's level index + 1 reaches "level".
class LevelRequirement : public Requirement {
public:
    explicit LevelRequirement(const RawNodePtr& node);
    bool Check(const IEntity* entity, const IArguments* arguments) const override;
    std::int32_t Level() const { return _level; }
    virtual ExperienceResource& GetExperienceResource(const IEntity* entity) const;

private:
    std::int32_t _level;
};

// A stat (its id under "resource") against a threshold generated at every check.
class StatRequirement : public Requirement {
public:
    explicit StatRequirement(const RawNodePtr& node);
    bool Check(const IEntity* entity, const IArguments* arguments) const override;
    virtual IResource& GetResource(const IEntity* entity) const;

private:
    std::string _stat;
    std::shared_ptr<IAmount> _amount;
};

// A stat against a fixed threshold.
class CharacaterStatsRequirement final : public Requirement {
public:
    explicit CharacaterStatsRequirement(const RawNodePtr& node);
    bool Check(const IEntity* entity, const IArguments* arguments) const override;

private:
    std::string _stat;
    double _amount;
};

// A limited stat is full: its amount reaches its maximum plus boost.
class StatMaxRequirement final : public Requirement {
public:
    explicit StatMaxRequirement(const RawNodePtr& node);
    bool Check(const IEntity* entity, const IArguments* arguments) const override;

private:
    std::string _stat;
};

}  // namespace game
