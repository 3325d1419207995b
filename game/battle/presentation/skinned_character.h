#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/render/particles/particle_system.h"
#include "engine/scene/component.h"
#include "game/battle/presentation/character_presentation.h"

namespace engine {
class Animator;
class GameObject;
class SkinnedMeshRenderer;
}  // namespace engine

namespace game {

class CharacterAnimatorController;
struct CharacterLooks;

// The drawn character under an avatar's root: what its animator presentation reaches of it (the
// root, the hit point at the chest, its sounds, its blood) and the engine animator behind the
// interface. Our characters have no building blueprint.
class CharacterPresentation final : public engine::Component, public IPresentedCharacter {
public:
    static constexpr float HitHeight = 1.3f;

    // Plays a sound of the audio table at the character; set by the character's view.
    std::function<void(const std::string&)> Sounds;

    void Bind(engine::Animator& animator, std::shared_ptr<const CharacterLooks> looks);
    ICharacterAnimator& Animator() { return *_animator; }
    IWeaponModelSource& Weapons() { return *_weapons; }

    engine::Transform& Root() override;
    engine::Vector3 HitPoint() const override;
    bool HasBlueprint() const override { return false; }
    void ShowBlueprint(bool) override {}
    void SetBlueprintTrigger(std::string_view) override {}
    float BlueprintDisableTime() const override { return 1.0f; }
    void PlaySound3D(const std::string& id) override;
    // A burst of blood at the point, spraying away from where the blow came from; the one effect of
    // the character replays on every hit.
    void PlayBlood(const engine::Vector3& at, const engine::Vector3& from) override;
    // None before the first blood.
    const engine::ParticleSystem* Blood() const { return _blood.Get(); }

private:
    engine::Handle<engine::ParticleSystem> _blood;
    std::unique_ptr<ICharacterAnimator> _animator;
    std::unique_ptr<IWeaponModelSource> _weapons;
};

// What BuildSkinnedCharacter made.
struct SkinnedCharacter {
    engine::SkinnedMeshRenderer* Body = nullptr;
    CharacterAnimatorController* Animator = nullptr;
};

// Our character model's skeleton under the root, one skinned body renderer over its bones (dressed
// later by the body generator), the animator over its clips with the left arm and the head for the
// IK pass, and the animator presentation that dies as a ragdoll of its physics rig.
SkinnedCharacter BuildSkinnedCharacter(engine::GameObject& root, std::shared_ptr<const CharacterLooks> looks);

}  // namespace game
