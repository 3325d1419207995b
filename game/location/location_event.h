#pragma once

namespace game {

class IEntity;

// A timed event of a battle location, stepped by the "location_event" system.
class ILocationEvent {
public:
    virtual ~ILocationEvent() = default;
    // Advances the event by the game time and fires it when it comes due. The player is the
    // profile entity, the location the location model.
    virtual void Update(IEntity* player, IEntity* location, double deltaTime) = 0;
    // Back to the start state; every event is restarted before a battle registers it.
    virtual void Restart() = 0;
};

}  // namespace game
