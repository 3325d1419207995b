#pragma once

namespace game {

class CharacterModel;
class LocationModel;
class Player;

// A character's top-level decision making, stepped by the "ai" system.
class IBehaviour {
public:
    virtual ~IBehaviour() = default;
    // One step of the given length for the character, with the player and the battle location.
    virtual void Update(double deltaTime, Player& player, LocationModel& location, CharacterModel& character) = 0;
    // Back to the initial state; done before a bot joins the battle systems and when a battle ends.
    virtual void Reset() = 0;
};

}  // namespace game
