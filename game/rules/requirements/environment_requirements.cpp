/*
 * Requirements answered mostly from outside the entity: a random draw, the platform setting, the
 * ad service and the game clock. Nodes are read once at construction, while the services are asked
 * anew at each check, so an answer may change between calls. The two that also need the entity
 * return false without one.
 */
#include "game/rules/requirements/environment_requirements.h"

#include "engine/base/random.h"
#include "game/rules/resources/resource_collection.h"
#include "game/rules/rule_services.h"

namespace game {

ProbabilityRequirement::ProbabilityRequirement(const RawNodePtr& node)
    : Requirement(node), _probability(GetFloat(node, "probability", 0.0f)) {}

bool ProbabilityRequirement::Check(const IEntity*, const IArguments*) const {
    // Each call takes a new draw, so repeated checks may disagree. A probability of 0.25 passes
    // draws up to and including 0.25.
    return _probability >= engine::Random::Value();
}

PlatformRequirement::PlatformRequirement(const RawNodePtr& node)
    : Requirement(node), _result(GetString(node, "platform", "") == "android") {}

AdEnableRequirement::AdEnableRequirement(const RawNodePtr& node)
    : Requirement(node), _placementId(GetString(node, "placement_id", "")) {}

bool AdEnableRequirement::Check(const IEntity*, const IArguments*) const {
    return RuleServices::Ads().CheckEnable(_placementId);
}

// With both keys absent the interval shrinks to the single instant 0.
TsIntervalRequirement::TsIntervalRequirement(const RawNodePtr& node)
    : Requirement(node), _tsStart(GetDouble(node, "ts_start", 0.0)), _tsEnd(GetDouble(node, "ts_end", 0.0)) {}

bool TsIntervalRequirement::Check(const IEntity*, const IArguments*) const {
    // Read once, so both bounds are compared with the same instant.
    const double now = RuleServices::Clock().Now();
    return _tsStart <= now && now <= _tsEnd;
}

FirstEnterElapsedTimeRequirement::FirstEnterElapsedTimeRequirement(const RawNodePtr& node)
    : Requirement(node), _time(GetDouble(node, "time", 0.0)) {}

bool FirstEnterElapsedTimeRequirement::Check(const IEntity* entity, const IArguments*) const {
    // A lock may be asked with no entity at all (a building chest's unlock): nothing holds then.
    if (!entity) return false;
    const double firstLaunch = RuleProfile(entity, "first_enter_elapsed_time").FirstLaunchTs();
    // With a first launch at 1000 and a time of 60, this holds from 1060 on.
    return RuleServices::Clock().Now() - firstLaunch >= _time;
}

CooldownResourceRequirement::CooldownResourceRequirement(const RawNodePtr& node)
    : Requirement(node), _resource(GetString(node, "resource", "")) {}

bool CooldownResourceRequirement::Check(const IEntity* entity, const IArguments*) const {
    if (!entity) return false;
    const double endsAt = GetResourceCollection(entity, ResourcesKey)[_resource].Amount();
    // With an end of 500 the check fails at 500 and passes just after.
    return endsAt < RuleServices::Clock().Now();
}

}  // namespace game
