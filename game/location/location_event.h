#pragma once

#include <memory>
#include <string_view>

#include "game/core/factory_builder.h"

namespace game {

class IEntity;
class ILocationEventDescription;

// A timed event of a battle location, stepped by the "location_event" system.
class ILocationEvent {
public:
    static constexpr std::string_view FamilyName = "ILocationEvent";
    using FactoryArgs = FactoryArguments<std::shared_ptr<const ILocationEventDescription>>;

    virtual ~ILocationEvent() = default;
    virtual const std::shared_ptr<const ILocationEventDescription>& Description() const = 0;
    // Advances the event by the game time and fires it when it comes due. The player is the
    // profile entity, the location the location model.
    virtual void Update(IEntity* player, IEntity* location, double deltaTime) = 0;
    // Back to the start state; every event is restarted before a battle registers it.
    virtual void Restart() = 0;
};

}  // namespace game
