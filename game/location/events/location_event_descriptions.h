/*
 * Holds the settings of location events: when they may fire, how likely that is and which action
 * they make. The descriptions have no setters and keep no progress; elapsed time and firing counts
 * live in the run-time events, which read these values through the getters. The single and period
 * families share the probability, and their requirement variants add a pair of checks.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/core/description.h"
#include "game/location/events/location_event_actions.h"
#include "game/location/location_description.h"
#include "game/rules/requirement.h"

namespace game {

// The player requirement, tested on the player entity, and only when it passes the location
// requirement, tested on the location; neither with arguments.
class LocationEventRequirements {
public:
    // Takes the event's own node, not a nested one.
    explicit LocationEventRequirements(const RawNodePtr& node);
    bool Check(const IEntity* player, const IEntity* location) const;
    const std::shared_ptr<IRequirement>& PlayerRequirement() const { return _playerRequirement; }
    const std::shared_ptr<IRequirement>& LocationRequirement() const { return _locationRequirement; }

private:
    std::shared_ptr<IRequirement> _playerRequirement;
    std::shared_ptr<IRequirement> _locationRequirement;
};

// Every event description is built with its key in the location's "events" as its id.
class LocationEventDescription : public TypedDescription, public virtual ILocationEventDescription {
public:
    LocationEventDescription(std::string id, const RawNodePtr& node);
    float Probability() const { return _probability; }

private:
    // Compared with a random roll, so 1, the default, stands for certain and 0.5 for about half
    // the chances.
    float _probability;
};

class SingleLocationEventDescription : public LocationEventDescription {
public:
    SingleLocationEventDescription(std::string id, const RawNodePtr& node);
    // Seconds.
    double Delay() const { return _delay; }
    const std::shared_ptr<ILocationEventActionDescription>& Action() const { return _action; }

private:
    // The event waits until its elapsed time is greater than this, not merely equal.
    double _delay;
    std::shared_ptr<ILocationEventActionDescription> _action;
};

// The delay and the requirements must both be met; until then the event keeps testing them on its
// updates.
class SingleRequirementLocationEventDescription : public SingleLocationEventDescription {
public:
    SingleRequirementLocationEventDescription(std::string id, const RawNodePtr& node);
    const LocationEventRequirements& Requirements() const { return _requirements; }

private:
    LocationEventRequirements _requirements;
};

// Holds the same data as its base, but its run-time event ignores the delay and tests the
// requirements a single time.
class OnceRequirementLocationEventDescription final : public SingleRequirementLocationEventDescription {
public:
    using SingleRequirementLocationEventDescription::SingleRequirementLocationEventDescription;
};

class PeriodLocationEventDescription : public LocationEventDescription {
public:
    PeriodLocationEventDescription(std::string id, const RawNodePtr& node);
    // Seconds.
    double Period() const { return _period; }
    const std::shared_ptr<ILocationEventActionDescription>& Action() const { return _action; }
    std::int32_t MaxCount() const { return _maxCount; }
    // Seconds before the first period starts.
    double Delay() const { return _delay; }

private:
    double _period;
    std::shared_ptr<ILocationEventActionDescription> _action;
    // Limits firings that were made, not chances: a failed roll or requirement does not use one
    // up.
    std::int32_t _maxCount;
    double _delay;
};

// The requirements are tested after the roll passes, and a failed test still spends that period.
class PeriodRequirementLocationEventDescription final : public PeriodLocationEventDescription {
public:
    PeriodRequirementLocationEventDescription(std::string id, const RawNodePtr& node);
    const LocationEventRequirements& Requirements() const { return _requirements; }

private:
    LocationEventRequirements _requirements;
};

void RegisterLocationEventDescriptions(FactoryBuilder& factory);

}  // namespace game
