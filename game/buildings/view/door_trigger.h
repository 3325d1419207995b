#pragma once

#include <memory>
#include <string>

#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace game {

// What doors (and bushes) read of a character that walks into their trigger volumes.
class ITriggerCharacter {
public:
    virtual ~ITriggerCharacter() = default;
    virtual bool IsDead() const = 0;
    // Raised once, when the character dies.
    virtual engine::Event<>& OnDeath() = 0;
    // (old position, position, whether the move was announced)
    virtual engine::Event<const engine::Vector3&, const engine::Vector3&, bool>& OnChangePosition() = 0;
};

// Sits on a character's trigger collider: which character it is, and whether it is the player's.
class DoorTriggerController final : public engine::Component {
public:
    // "player" or "character".
    std::string ControllerTag;
    std::shared_ptr<ITriggerCharacter> Character;
};

}  // namespace game
