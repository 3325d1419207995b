#pragma once

namespace game {

class CharacterModel;

// The player's character view as the HUD reads it.
class IPlayerCharacterView {
public:
    virtual ~IPlayerCharacterView() = default;
    // 1, or 0.5 while the character stands in a speed trap.
    virtual float GetMaxSpeed() const = 0;
};

// What the battle HUD reaches of the running battle. The battle controller implements it.
class IBattleHudHost {
public:
    virtual ~IBattleHudHost() = default;
    virtual CharacterModel& PlayerCharacter() = 0;
    virtual IPlayerCharacterView& PlayerCharacterView() = 0;
};

}  // namespace game
