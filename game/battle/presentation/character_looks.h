#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/battle/presentation/character_generation_controller.h"

namespace engine {
struct AnimatorController;
class AssetStore;
class Model;
}  // namespace engine

namespace game {

class References;

// What a drawn character is made of, loaded once per battle: our character model (its skeleton,
// body parts and clips), the body-part groups the generator merges, the animator over the clips,
// and the weapon models by weapon id.
struct CharacterLooks {
    // A weapon's model, the animation id of its weapon view and the sound of its blow landing.
    struct Weapon {
        std::shared_ptr<const engine::Model> Model;
        std::string AnimationId;
        std::string HitSound;
    };
    // The landing sounds of our weapons: a blade's cut, a gun's bullet.
    static constexpr const char* BladeHitSound = "sounds_battle_impact_blade";
    static constexpr const char* BulletHitSound = "sounds_battle_impact_bullet";

    std::shared_ptr<const engine::Model> Model;
    std::shared_ptr<const CharacterGenerationContainerSO> Generation;
    std::shared_ptr<const engine::AnimatorController> Animator;
    std::map<std::string, Weapon, std::less<>> Weapons;

    // "models/character" and the models of the weapon views' prefabs ("weapons/knife" is
    // "models/weapon_knife"); a weapon without a model is drawn without one.
    static std::shared_ptr<const CharacterLooks> Load(engine::AssetStore& assets, const References& references);
    // The groups of the model's parts "<group>_<item>" in the body view's order, each item's part at
    // its body-part number (its stack view's "bodypart"; items the content lacks are left out) and
    // every number below a group's first item, the empty cells' among them, showing the group's
    // "<group>_empty" look.
    static std::shared_ptr<const CharacterGenerationContainerSO> Generate(
        const engine::Model& model, const std::function<std::optional<int>(const std::string& item)>& number);
    // The body view a generator is given for the content's numbers: a group without any part (the
    // quick groups: no item worn there has a model) shows nothing.
    std::vector<int> Fit(std::vector<int> view) const;
};

}  // namespace game
