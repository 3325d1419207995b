/*
 * Ties an action's setup and teardown to its stay in the system.
 */
#include "game/core/systems/location_action_system.h"

#include <utility>

#include "engine/base/errors.h"

namespace game {

LocationActionSystem::LocationActionSystem() : System<LocationActionBase>(SystemId) {}

void LocationActionSystem::Add(std::shared_ptr<LocationActionBase> action) {
    if (!action) throw engine::ArgumentNullError("a null location action cannot be added");
    // Runs before the base class takes the action, so one whose Init throws is never registered;
    // adding the same action twice runs Init twice.
    action->Init();
    System<LocationActionBase>::Add(std::move(action));
}

void LocationActionSystem::UpdateItem(LocationActionBase& action, double deltaTime) { action.Update(deltaTime); }

void LocationActionSystem::OnDropped(LocationActionBase& action) { action.Dispose(); }

}  // namespace game
