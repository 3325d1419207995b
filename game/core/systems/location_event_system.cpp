/*
 * Steps location events with two shared entities, passed as raw pointers that stay valid because
 * the system keeps owning references to both.
 */
#include "game/core/systems/location_event_system.h"

#include <utility>

namespace game {

LocationEventSystem::LocationEventSystem(std::shared_ptr<IEntity> player, std::shared_ptr<IEntity> location)
    : System<ILocationEvent>(SystemId), _player(std::move(player)), _location(std::move(location)) {}

void LocationEventSystem::UpdateItem(ILocationEvent& event, double deltaTime) {
    event.Update(_player.get(), _location.get(), deltaTime);
}

}  // namespace game
