#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/battle/presentation/character_presentation.h"

namespace engine {
class World;
}

namespace game {

struct CharacterLooks;

// The movement and attack kinds of a weapon view's animation id ("melee_light", "melee_heavy",
// "pistol", "rifle"); an unknown id is held like a one-handed blade.
struct WeaponAnimationKinds {
    WeaponAttackAnimation Attack = WeaponAttackAnimation::OneHand;
    WeaponMovementAnimation Movement = WeaponMovementAnimation::OneHand;
    WeaponMovementAnimation Sneak = WeaponMovementAnimation::SneakFree;
};
WeaponAnimationKinds KindsOfAnimation(const std::string& animationId);

// The weapon models of the looks, by weapon id, each a fresh copy of its model that is destroyed
// when the hand lets go of it; an id without a model gives none. A model's landing blow plays its
// hit sound through the holder's sounds.
class LooksWeaponSource final : public IWeaponModelSource {
public:
    using Sounds = std::function<void(const std::string&)>;

    LooksWeaponSource(engine::World& world, std::shared_ptr<const CharacterLooks> looks, Sounds sounds)
        : _world(world), _looks(std::move(looks)), _sounds(std::move(sounds)) {}
    std::shared_ptr<IAnimatorWeapon> Take(const std::string& key, bool isUi) override;

private:
    engine::World& _world;
    std::shared_ptr<const CharacterLooks> _looks;
    Sounds _sounds;
};

}  // namespace game
