/*
 * Creates the run-time event that fits a description and runs the kind that decides once.
 */
#include "game/location/events/location_events.h"

#include "game/core/factory_manager.h"

namespace game {

// The action is made if the requirements hold and the roll passes; a failure of either settles the
// event until Restart.
void OnceRequirementLocationEvent::Step(IEntity* player, IEntity* location, double) {
    if (_over) return;
    if (EventDescription().Requirements().Check(player, location))
        RollAndMake(EventDescription().Action(), player, location);
    _over = true;
}

std::shared_ptr<ILocationEvent> BuildLocationEvent(const std::shared_ptr<const ILocationEventDescription>& description) {
    if (!description) throw engine::ArgumentNullError("a location event needs its description");
    // The type string selects the class, whose constructor then casts the description to the kind
    // it expects and throws on a mismatch.
    return FactoryManager::Factory().Build<ILocationEvent>(description->Type(), description);
}

void RegisterLocationEvents(FactoryBuilder& factory) {
    factory.AddVariant<ILocationEvent, SingleLocationEvent>("single");
    factory.AddVariant<ILocationEvent, SingleRequirementLocationEvent>("single_requirement");
    factory.AddVariant<ILocationEvent, PeriodLocationEvent>("period");
    factory.AddVariant<ILocationEvent, PeriodRequirementLocationEvent>("period_requirement");
    factory.AddVariant<ILocationEvent, OnceRequirementLocationEvent>("once_requirement");
}

}  // namespace game
