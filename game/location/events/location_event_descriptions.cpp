/*
 * Reads location events from content into the descriptions that the run-time events work from.
 * Each constructor hands the same node to its base, so all keys of an event lie side by side in
 * one record. Required actions and requirements are built here, and an absent one throws before
 * any event can run.
 */
#include "game/location/events/location_event_descriptions.h"

#include <limits>
#include <utility>

namespace game {

// Both keys are required, even when an event cares about just one of the two.
LocationEventRequirements::LocationEventRequirements(const RawNodePtr& node)
    : _playerRequirement(BuildRequired<IRequirement>(node, "player_requirement")),
      _locationRequirement(BuildRequired<IRequirement>(node, "location_requirement")) {}

bool LocationEventRequirements::Check(const IEntity* player, const IEntity* location) const {
    return _playerRequirement->Check(player, nullptr) && _locationRequirement->Check(location, nullptr);
}

LocationEventDescription::LocationEventDescription(std::string id, const RawNodePtr& node)
    : TypedDescription(std::move(id), node), _probability(GetFloat(node, "probability", 1.0f)) {}

SingleLocationEventDescription::SingleLocationEventDescription(std::string id, const RawNodePtr& node)
    : LocationEventDescription(std::move(id), node),
      _delay(GetDouble(node, "delay", 0.0)),
      _action(BuildRequired<ILocationEventActionDescription>(node, "action")) {}

SingleRequirementLocationEventDescription::SingleRequirementLocationEventDescription(std::string id,
                                                                                     const RawNodePtr& node)
    : SingleLocationEventDescription(std::move(id), node), _requirements(node) {}

// Without "max_count" the limit is the largest 32-bit integer, in practice no limit. With a period
// of 5 and a delay of 2, the first chance comes once more than 7 seconds have passed and the next
// after 12.
PeriodLocationEventDescription::PeriodLocationEventDescription(std::string id, const RawNodePtr& node)
    : LocationEventDescription(std::move(id), node),
      _period(GetDouble(node, "period", 0.0)),
      _action(BuildRequired<ILocationEventActionDescription>(node, "action")),
      _maxCount(GetInt(node, "max_count", std::numeric_limits<std::int32_t>::max())),
      _delay(GetDouble(node, "delay", 0.0)) {}

PeriodRequirementLocationEventDescription::PeriodRequirementLocationEventDescription(std::string id,
                                                                                     const RawNodePtr& node)
    : PeriodLocationEventDescription(std::move(id), node), _requirements(node) {}

// These names must match those in RegisterLocationEvents, because the run-time event is built from
// its description's type.
void RegisterLocationEventDescriptions(FactoryBuilder& factory) {
    factory.AddVariant<ILocationEventDescription, SingleLocationEventDescription>("single");
    factory.AddVariant<ILocationEventDescription, SingleRequirementLocationEventDescription>("single_requirement");
    factory.AddVariant<ILocationEventDescription, PeriodLocationEventDescription>("period");
    factory.AddVariant<ILocationEventDescription, PeriodRequirementLocationEventDescription>("period_requirement");
    factory.AddVariant<ILocationEventDescription, OnceRequirementLocationEventDescription>("once_requirement");
}

}  // namespace game
