#pragma once

#include <memory>

namespace game {

// A timed process running on an entity, advanced by the "effect" system.
class IEffect {
public:
    virtual ~IEffect() = default;
    // True once the effect has run its course.
    virtual bool IsOver() const = 0;
    virtual void Update(double deltaTime) = 0;
};

// A character's running effects.
class IEffects {
public:
    virtual ~IEffects() = default;
    // Stops the effect, takes it out of the list and then raises the list's change event.
    virtual void Remove(const std::shared_ptr<IEffect>& effect) = 0;
};

}  // namespace game
