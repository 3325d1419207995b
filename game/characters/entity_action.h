#pragma once

#include <string>

namespace game {

// One thing a character does: the head of its action queue, stepped by the "action" system.
// The action queue and the action kinds add the rest of an action's members.
class IEntityAction {
public:
    virtual ~IEntityAction() = default;
    // The key that picks the action's view.
    virtual const std::string& Type() const = 0;
    // One simulation step of game time while the action is current.
    virtual void Update(double deltaTime) = 0;
};

}  // namespace game
