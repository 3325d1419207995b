#pragma once

#include <memory>
#include <utility>

#include "game/core/system.h"

namespace game {

// What the AI system needs of a character: Behaviour(), a pointer-like to its behaviour (null for
// a character without one), whose Update takes (step seconds, player, location, the character).
template <class C, class P, class L>
concept AiSystemItems = requires(C& character, P& player, L& location) {
    character.Behaviour()->Update(0.1, player, location, character);
    static_cast<bool>(character.Behaviour());
};

// "ai": ten times a second of game time, each registered character's behaviour takes a step.
template <class Character, class PlayerModel, class Location>
    requires AiSystemItems<Character, PlayerModel, Location>
class AiSystem : public RateSystem<Character> {
public:
    static constexpr const char* SystemId = "ai";
    static constexpr float Rate = 10.0f;

    AiSystem(std::shared_ptr<PlayerModel> player, std::shared_ptr<Location> location)
        : RateSystem<Character>(SystemId, Rate), _player(std::move(player)), _location(std::move(location)) {}

protected:
    void UpdateItem(Character& character, double deltaTime) override {
        // Held through its step, which may replace the character's behaviour. A character built
        // without a kind has none to step.
        if (const auto behaviour = character.Behaviour())
            behaviour->Update(deltaTime, *_player, *_location, character);
    }

private:
    std::shared_ptr<PlayerModel> _player;
    std::shared_ptr<Location> _location;
};

}  // namespace game
