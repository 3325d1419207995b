#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "game/battle/presentation/character_presentation.h"
#include "game/characters/avatars/avatar_view_description.h"

namespace engine {
class CharacterJoint;
class Collider;
class GameObject;
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

class SfxInstanceController;

// A limb the ragdoll can cut off, filled in by the character template.
struct CharacterRagdollLimb {
    engine::CharacterJoint* MainLimbJoint = nullptr;
    engine::Transform* CutLimbTransform = nullptr;
    engine::Rigidbody* CutLimbRigidbody = nullptr;
    engine::Collider* CutLimbCollider = nullptr;
    std::vector<SfxInstanceController*> LimbBloodSfx;

    // Remembers where the limb belongs, then puts it back there with its blood stopped.
    void Init(engine::Transform* cutLimbsParent);
    void Cut();
    void Restore();

private:
    engine::Transform* _cutParent = nullptr;
    engine::Rigidbody* _connectedBody = nullptr;
    engine::Transform* _limbParent = nullptr;
    engine::Vector3 _localPosition{0.0f};
    engine::Quaternion _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Vector3 _localScale{1.0f};
};

// Turns the character view's requests into animator parameters: movement, action stances, the hit
// bend of the spine, the left hand on a two-handed weapon, the look-at, the weapon model in hand and
// death as a ragdoll that freezes RagdollFreezeTime seconds later. Keeps no game state.
class CharacterAnimatorController : public engine::Component,
                                    public engine::IAnimatorIKHandler,
                                    public engine::IAnimationEventHandler {
public:
    static constexpr float RagdollFreezeTime = 7.0f;
    // The death view's force keys of the first bodies of Ragdoll, in their order.
    static const std::array<const char*, 11>& RagdollForceKeys();

    // Settings of the character template.
    IPresentedCharacter* CharacterContainer = nullptr;
    ICharacterAnimator* Animator = nullptr;
    IWeaponModelSource* WeaponSource = nullptr;
    bool RigActive = false;
    engine::GameObject* RigObject = nullptr;
    engine::Transform* SpineTransform = nullptr;
    engine::Transform* RightHandTransform = nullptr;
    engine::Transform* LeftHandTransform = nullptr;
    engine::GameObject* CutLimbsContainer = nullptr;
    int ControlledRagdollCount = 11;
    std::vector<engine::Rigidbody*> Ragdoll;
    std::vector<CharacterRagdollLimb> Limbs;

    // (clamp01(1 + (x − 1) × π/2))²: 1 stays 1, up to about 0.36 gives 0.
    static float Shaped(float x);

    void Init();
    void UpdateMovementMode();
    void SetMoveModes(int moveModeNormal, int moveModeSneak);
    void SetSneakMode(bool sneak);
    void SetMoveSpeed(float speed);
    void SetBootsSpeed(float speed);
    void SetAttackSpeed(float speed) { _attackSpeed = speed; }
    void SetWeapon(const std::string& key, bool isUi);
    void ActivateWeapon(bool active);
    void SetVisible(bool visible);
    void StartAction(const std::string& actionParam, int index, float speed);
    void StopActionStance(bool force);
    void Attack(int hitState);
    void Heal();
    void UseContainer();
    void Build();
    void StartHitReaction(const engine::Vector3& direction);
    // No view: the ragdoll at once. A body takes the view's force of its key (none: zero), a limb
    // its cut flag and sound by position (missing: not cut, silent). Virtual: a character may die by its
    // animation alone.
    virtual void PlayDeath(const DeathAnimationView* deathAnimationView);
    void SetRagdoll(bool on, const DeathAnimationView* deathAnimationView);
    // Blank unless the strike was a true hit: a blank shot sheds no blood.
    void PlayWeaponSfx(IPresentedCharacter* targetController, bool blankShot);
    void BreakWeapon(engine::Transform& locationTransform, IPresentedCharacter* targetController);
    void WeaponTrailsOn();
    void WeaponTrailsOff(float fadeTime);
    void StopAnyAttackAnimation();

    // The late frame step and the IK pass (the engine calls them; tests too).
    void LateStep(float deltaTime);
    void IkPass();
    void OnAnimatorIK(int) override { IkPass(); }
    // The clips' calls: "WeaponTrailsOn", "WeaponTrailsOff" (its float the fade time) and
    // "StopAnyAttackAnimation". A trail is lit only within an action stance: a swing still blending
    // out after its stance ended leaves the blade dark.
    void OnAnimationEvent(const engine::AnimationEvent& event) override;

    const std::shared_ptr<IAnimatorWeapon>& CurrentWeapon() const { return _weapon; }
    const std::string& CurrentAction() const { return _currentAction; }
    engine::Transform* LeftHandTarget(int index) const { return index == 0 ? _leftHand0 : _leftHand1; }
    const engine::Vector3& HitBend() const { return _hitSmoothed; }
    bool RagdollEnabled() const { return _ragdollEnabled; }
    bool RagdollFrozen() const { return _ragdollFrozen; }

protected:
    void LateUpdate() override { LateStep(static_cast<float>(Time().deltaTime)); }

private:
    void SetTargetsFromWeapon();
    void SetTargets(bool first, bool second);

    float _moveSpeed = 1, _bootsSpeed = 1, _attackSpeed = 1;
    std::string _currentAction;
    bool _ragdollEnabled = false, _ragdollFrozen = false;
    float _ragdollTimer = 0;
    std::optional<float> _deathDelay;
    const DeathAnimationView* _pendingDeath = nullptr;  // the content's, which outlives the battle
    engine::Transform* _leftHand0 = nullptr;
    engine::Transform* _leftHand1 = nullptr;
    engine::Vector3 _hit{0.0f}, _hitSmoothed{0.0f};
    bool _blueprintEnabled = false, _blueprintClosing = false;
    float _blueprintTimer = 0;
    int _moveModeNormal = 0, _moveModeSneak = 4;
    bool _sneak = false, _visible = true;
    std::string _weaponKey;
    std::shared_ptr<IAnimatorWeapon> _weapon;
};

// A character that dies by an animation alone, making no ragdoll: its death sets the trigger the
// death view names (the fall of the blow), or its own one without such a view.
class CharacterDeathAnimatorController : public CharacterAnimatorController {
public:
    std::string _deathTrigger;

    void PlayDeath(const DeathAnimationView* deathAnimationView) override;
};

}  // namespace game
