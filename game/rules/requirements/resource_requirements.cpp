/*
 * Threshold checks on the numbers an entity carries. Each one fetches a resource from one of two
 * collections, chosen by ResourcesKey or StatsKey, and compares its amount with a limit from the
 * node. Where the limit depends on more than a plain amount, the resource is fetched as its
 * concrete type to reach its level or maximum. The virtual getters let a subclass take the
 * resource from elsewhere while keeping the comparison.
 */
#include "game/rules/requirements/resource_requirements.h"

#include <cmath>

#include "game/rules/resources/resource_collection.h"

namespace game {

// The threshold is read as a float and then widened: 0.1 becomes about 0.1000000015, which an
// amount of exactly 0.1 in double does not reach.
ResourceRequirement::ResourceRequirement(const RawNodePtr& node)
    : Requirement(node),
      _resource(GetString(node, "resource", "")),
      _amount(static_cast<double>(GetFloat(node, "amount", 0.0f))) {}

IResource& ResourceRequirement::GetResource(const IEntity* entity, const IArguments*) const {
    return GetResourceCollection(entity, ResourcesKey)[_resource];
}

bool ResourceRequirement::Check(const IEntity* entity, const IArguments* arguments) const {
    return GetResource(entity, arguments).Amount() >= _amount;
}

ExpiringResourceRequirement::ExpiringResourceRequirement(const RawNodePtr& node)
    : Requirement(node),
      _resource(GetString(node, "resource", "")),
      _amount(GetInt(node, "amount", 0)),
      _maxAmount(GetInt(node, "max_amount", 0)) {}

ExpiringResource& ExpiringResourceRequirement::GetExpiringResource(const IEntity* entity, const IArguments*) const {
    return GetResourceCollection(entity, ResourcesKey).Get<ExpiringResource>(_resource);
}

bool ExpiringResourceRequirement::Check(const IEntity* entity, const IArguments* arguments) const {
    // A lock may be asked with no entity at all (a building chest's unlock): nothing holds then.
    if (!entity) return false;
    // In doubles: the truncated amount of a saved value may lie outside any 32-bit integer.
    const double used = std::trunc(GetExpiringResource(entity, arguments).Amount());
    // With a maximum of 10 and an amount of 3, a resource at 7.9 counts as 7, leaves 3 and passes;
    // at 8 it leaves 2 and fails.
    return static_cast<double>(_maxAmount) - used >= _amount;
}

LevelRequirement::LevelRequirement(const RawNodePtr& node) : Requirement(node), _level(GetInt(node, "level", 0)) {}

ExperienceResource& LevelRequirement::GetExperienceResource(const IEntity* entity) const {
    // The id is fixed, so the node of this requirement names only the level.
    return GetResourceCollection(entity, ResourcesKey).Get<ExperienceResource>("experience");
}

bool LevelRequirement::Check(const IEntity* entity, const IArguments*) const {
    if (!entity) return false;
    // Widened to 64 bits before adding 1, so the largest index cannot overflow. Index 4 is level
    // 5.
    return static_cast<std::int64_t>(GetExperienceResource(entity).CurrentLevelIndex()) + 1 >= _level;
}

// "amount" is a node of its own here, built into a generator, and not a plain number.
StatRequirement::StatRequirement(const RawNodePtr& node)
    : Requirement(node),
      _stat(GetString(node, "resource", "")),
      _amount(BuildTyped<IAmount>(GetNode(node, "amount"))) {}

IResource& StatRequirement::GetResource(const IEntity* entity) const {
    return GetResourceCollection(entity, StatsKey)[_stat];
}

bool StatRequirement::Check(const IEntity* entity, const IArguments* arguments) const {
    if (!entity) return false;
    const double amount = GetResource(entity).Amount();
    // The generator gets the same entity and bag, so the threshold may depend on either. The stat
    // has already been read by then.
    return amount >= _amount->Generate(entity, arguments);
}

// This threshold is read as a double and so lacks the float rounding of ResourceRequirement.
CharacaterStatsRequirement::CharacaterStatsRequirement(const RawNodePtr& node)
    : Requirement(node), _stat(GetString(node, "stat", "")), _amount(GetDouble(node, "amount", 0.0)) {}

bool CharacaterStatsRequirement::Check(const IEntity* entity, const IArguments*) const {
    if (!entity) return false;
    return GetResourceCollection(entity, StatsKey)[_stat].Amount() >= _amount;
}

StatMaxRequirement::StatMaxRequirement(const RawNodePtr& node) : Requirement(node), _stat(GetString(node, "stat", "")) {}

bool StatMaxRequirement::Check(const IEntity* entity, const IArguments*) const {
    if (!entity) return false;
    // Fetched as a limited resource because a plain one does not offer the maximum through this
    // lookup.
    auto& stat = GetResourceCollection(entity, StatsKey).Get<LimitedResource>(_stat);
    // An amount above the maximum also counts as full.
    return stat.Amount() >= stat.Maximum();
}

}  // namespace game
