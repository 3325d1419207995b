#pragma once

#include <memory>

#include "game/core/system.h"
#include "game/location/location_action_base.h"

namespace game {

// "location_actions": every tick, each running location action advances. An action is
// initialised as it joins and disposed once it has been dropped after a pass.
class LocationActionSystem : public System<LocationActionBase> {
public:
    static constexpr const char* SystemId = "location_actions";

    LocationActionSystem();

    void Add(std::shared_ptr<LocationActionBase> action) override;

protected:
    void UpdateItem(LocationActionBase& action, double deltaTime) override;
    // Only an action that actually leaves is disposed: a repeated or stray removal disposes nothing.
    void OnDropped(LocationActionBase& action) override;
};

}  // namespace game
