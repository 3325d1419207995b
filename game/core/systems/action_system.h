#pragma once

#include <concepts>
#include <string>

#include "game/characters/entity_action.h"
#include "game/core/system.h"

namespace game {

// What the action system needs of a character: its action queue (pointer-like) whose Peek()
// gives the head action, or the queue's idle default when it is empty (never null).
template <class C>
concept ActionSystemCharacter = requires(C& character) {
    { *character.Actions()->Peek() } -> std::convertible_to<IEntityAction&>;
};

// "action": every tick, the current action of each registered character advances by the tick.
template <ActionSystemCharacter Character>
class ActionSystem : public System<Character> {
public:
    static constexpr const char* SystemId = "action";

    ActionSystem() : System<Character>(SystemId) {}

protected:
    void UpdateItem(Character& character, double deltaTime) override {
        // Held through its step: an action that completes leaves the queue while it runs.
        const auto action = character.Actions()->Peek();
        action->Update(deltaTime);
    }
};

}  // namespace game
