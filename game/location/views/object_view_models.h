#pragma once

#include <cstdint>
#include <memory>

#include "engine/base/event.h"
#include "game/buildings/view/door_trigger.h"
#include "game/location/placement/placement_model.h"

namespace game {

// What the object views read of their models beyond what placement does. A model that does not
// offer its part leaves that behaviour of its view off.

// A loot container's lock.
class IChestViewModel {
public:
    virtual ~IChestViewModel() = default;
    virtual bool Unlocked() const = 0;
    // Seconds an unlock takes; 0 or less: none is needed.
    virtual double UnlockDuration() const = 0;
};

// A gatherable object's amount: (old, new) on every change.
class IResourceViewModel {
public:
    virtual ~IResourceViewModel() = default;
    virtual engine::Event<std::int32_t, std::int32_t>& OnAmountChanged() = 0;
};

// A bush's slow: a character's speed is multiplied by it inside.
class IBushViewModel {
public:
    virtual ~IBushViewModel() = default;
    virtual float SpeedReduce() const = 0;
};

// A character as bushes see it: the bushes it stands in, its "move_speed" stat, its view's sneak
// mode and its stress.
class IBushCharacter : public ITriggerCharacter {
public:
    virtual void AppendToBush(const std::shared_ptr<IPlacementBush>& bush) = 0;
    virtual void RemoveFromBush(const std::shared_ptr<IPlacementBush>& bush) = 0;
    virtual bool InAnyBush() const = 0;
    virtual float MoveSpeed() const = 0;
    virtual void SetMoveSpeed(float speed) = 0;
    virtual void SetSneakMode(bool sneak) = 0;
    virtual void ChangeStress(bool stress) = 0;
};

}  // namespace game
