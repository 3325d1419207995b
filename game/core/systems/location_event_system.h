#pragma once

#include <memory>

#include "game/core/entity.h"
#include "game/core/system.h"
#include "game/location/location_event.h"

namespace game {

// "location_event": every tick, each registered event of the battle location advances, in the
// order of adding, with the player's profile entity and the location model.
class LocationEventSystem : public System<ILocationEvent> {
public:
    static constexpr const char* SystemId = "location_event";

    LocationEventSystem(std::shared_ptr<IEntity> player, std::shared_ptr<IEntity> location);

protected:
    void UpdateItem(ILocationEvent& event, double deltaTime) override;

private:
    std::shared_ptr<IEntity> _player;
    std::shared_ptr<IEntity> _location;
};

}  // namespace game
