#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// The weapon model's animation kinds, as its template's container gives them.
enum class WeaponAttackAnimation {
    Fists = 0, Knife = 1, OneHand = 2, TwoHands = 3, Pistol = 4, ScoutRifle = 5, AutoRifle = 6, Heavy = 7,
    Shotgun = 8, Minigun = 9, Bow = 10
};
enum class WeaponMovementAnimation {
    Free = 0, OneHand = 1, Rifle = 2, Heavy = 3, SneakFree = 4, SneakRifle = 5, Piss = 6, Minigun = 7, Bow = 8
};
enum class EWeaponHanding { Right = 0, Left = 1 };

// The animator a character's presentation writes: parameters by name, the layer-0 state tags, the
// IK goals of its IK pass and whether it runs.
class ICharacterAnimator {
public:
    virtual ~ICharacterAnimator() = default;
    virtual void SetFloat(std::string_view name, float value) = 0;
    virtual float GetFloat(std::string_view name) const = 0;
    virtual void SetInteger(std::string_view name, int value) = 0;
    virtual void SetBool(std::string_view name, bool value) = 0;
    virtual void SetTrigger(std::string_view name) = 0;
    virtual void ResetTrigger(std::string_view name) = 0;
    // Whether layer 0's current or next state carries the tag.
    virtual bool InOrEntering(std::string_view tag) const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual void SetLeftHandGoal(const engine::Vector3& position, const engine::Quaternion& rotation, float weight) = 0;
    virtual void SetLookAt(const engine::Vector3& position, float weight) = 0;
};

// The engine's animator behind that interface.
class EngineCharacterAnimator final : public ICharacterAnimator {
public:
    explicit EngineCharacterAnimator(engine::Animator& animator) : _animator(animator) {}
    void SetFloat(std::string_view name, float value) override;
    float GetFloat(std::string_view name) const override;
    void SetInteger(std::string_view name, int value) override;
    void SetBool(std::string_view name, bool value) override;
    void SetTrigger(std::string_view name) override;
    void ResetTrigger(std::string_view name) override;
    bool InOrEntering(std::string_view tag) const override;
    void SetEnabled(bool enabled) override;
    void SetLeftHandGoal(const engine::Vector3& position, const engine::Quaternion& rotation, float weight) override;
    void SetLookAt(const engine::Vector3& position, float weight) override;

private:
    engine::Animator& _animator;
};

// A weapon model in a hand, as the character's animator presentation drives it.
class IAnimatorWeapon {
public:
    virtual ~IAnimatorWeapon() = default;
    virtual WeaponAttackAnimation AttackAnimation() const = 0;
    virtual WeaponMovementAnimation MovementAnimation() const = 0;
    virtual WeaponMovementAnimation SneakAnimation() const = 0;
    virtual EWeaponHanding Handing() const = 0;
    // The left hand's IK target 0 or 1; null when the model has none.
    virtual engine::Transform* LeftHandTarget(int index) const = 0;
    // Parents the model to the hand keeping its local pose, on the "UI" layer for a preview and on
    // "ShadowCasterDynamic" otherwise.
    virtual void AttachTo(engine::Transform& hand, bool isUi) = 0;
    virtual void SetActive(bool active) = 0;
    virtual void TrailOn() = 0;
    // fadeTime 0: at once.
    virtual void TrailOff(float fadeTime) = 0;
    virtual void PlayStartAttackSound(const engine::Vector3& at) = 0;
    virtual void PlayAttackSound(const engine::Vector3& at) = 0;
    // The weapon's effect controller (muzzle flash, swing); nothing when it has none.
    virtual void PlayEffect() = 0;
    // From the attacker's hit point to the target's; nothing when it has no hit sound.
    virtual void PlayHitSound(const engine::Vector3& from, const engine::Vector3& to) = 0;
    virtual bool UseTargetBloodSfx() const = 0;
    // A copy of the break effect under the location, destroying itself; nothing when it has none.
    virtual void PlayBreakEffect(engine::Transform& location) = 0;
    // The weapon animator's last trigger reset and its "ActionStop" set.
    virtual void StopAnimation() = 0;
    // Back to its pool.
    virtual void Dispose() = 0;
};

// Where weapon models come from (the object pool): one for a weapon key.
class IWeaponModelSource {
public:
    virtual ~IWeaponModelSource() = default;
    virtual std::shared_ptr<IAnimatorWeapon> Take(const std::string& key, bool isUi) = 0;
};

// The character a character animator presents: its root transform, the point hits land on, its
// building blueprint and the sounds it plays.
class IPresentedCharacter {
public:
    virtual ~IPresentedCharacter() = default;
    virtual engine::Transform& Root() = 0;
    virtual engine::Vector3 HitPoint() const = 0;
    virtual bool HasBlueprint() const = 0;
    virtual void ShowBlueprint(bool shown) = 0;
    virtual void SetBlueprintTrigger(std::string_view trigger) = 0;
    virtual float BlueprintDisableTime() const = 0;
    // A 3D sound that follows the character; an empty id plays nothing.
    virtual void PlaySound3D(const std::string& id) = 0;
    // The character's blood effect at a point, turned away from where the blow came from.
    virtual void PlayBlood(const engine::Vector3& at, const engine::Vector3& from) = 0;
};

}  // namespace game
