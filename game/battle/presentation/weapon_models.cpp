/*
 * Turns a weapon id into a model that a character can hold. Take finds the id's entry in the
 * looks, places a new copy of its model in the world and hands it out as a ModelWeapon behind
 * IAnimatorWeapon, with its stances chosen by KindsOfAnimation. The ModelWeapon reaches its object
 * and trail through handles and tests them before use, so calls that arrive after Dispose has
 * cleared them do nothing.
 */
#include "game/battle/presentation/weapon_models.h"

#include "engine/render/resources/material.h"
#include "engine/render/resources/shader.h"
#include "engine/render/scene/model_instance.h"
#include "engine/render/scene/weapon_trail.h"
#include "engine/resources/model.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "game/battle/presentation/character_looks.h"

namespace game {
namespace {

// A pale steel glint, faint enough that a flurry of blows does not white the screen out.
constexpr engine::Color BladeTrailColor{0.8f, 0.9f, 1.0f, 0.45f};

// A blade's trail between its model's "TrailBase" and "TrailTip" points; none for a model without them.
engine::WeaponTrail* AddBladeTrail(engine::GameObject& object) {
    auto& own = object.GetTransform();
    const auto* base = own.Find("Grip/TrailBase");
    const auto* tip = own.Find("Grip/TrailTip");
    // Tested before the component is added, so a model with just one of the two points gets no
    // half-configured trail.
    if (!base || !tip) return nullptr;
    auto& trail = object.AddComponent<engine::WeaponTrail>();
    // Both points go from world space into the space of the weapon's root, so the offset of the
    // Grip is folded in and the result does not depend on where the model stands right now.
    trail.Base = own.InverseTransformPoint(base->Position());
    trail.Tip = own.InverseTransformPoint(tip->Position());
    trail.TrailColor = BladeTrailColor;
    trail.Lifetime = 0.2f;
    trail.MaxSamples = 16;
    trail.SetSharedMaterial(std::make_shared<engine::Material>(engine::Shader::Find("Particles/AdditiveRibbon")));
    return &trail;
}

// Our weapon models carry no effects or animator of their own: the model in the hand, where the off
// hand holds it, a blade's trail, and the sound of a blow landing; the swing's own sound is the attack
// view's. Every blow that lands draws the target's blood.
class ModelWeapon final : public IAnimatorWeapon {
public:
    ModelWeapon(engine::GameObject& object, WeaponAnimationKinds kinds, std::string hitSound,
                LooksWeaponSource::Sounds sounds)
        : _object(object), _trail(AddBladeTrail(object)), _kinds(kinds), _hitSound(std::move(hitSound)),
          _sounds(std::move(sounds)) {}
    // Releasing the last shared pointer to the weapon therefore also removes its model from the
    // world.
    ~ModelWeapon() override { Dispose(); }

    WeaponAttackAnimation AttackAnimation() const override { return _kinds.Attack; }
    WeaponMovementAnimation MovementAnimation() const override { return _kinds.Movement; }
    WeaponMovementAnimation SneakAnimation() const override { return _kinds.Sneak; }
    EWeaponHanding Handing() const override { return EWeaponHanding::Right; }
    // The index becomes part of the path: 1 looks up "Grip/LeftHand1TargetIK". The result is null
    // once the weapon is disposed, so callers have to test it.
    engine::Transform* LeftHandTarget(int index) const override {
        auto* object = _object.Get();
        return object ? object->GetTransform().Find("Grip/LeftHand" + std::to_string(index) + "TargetIK") : nullptr;
    }
    void AttachTo(engine::Transform& hand, bool) override {
        if (auto* object = _object.Get()) object->GetTransform().SetParent(&hand, false);
    }
    void SetActive(bool active) override {
        if (auto* object = _object.Get()) object->SetActive(active);
    }
    void TrailOn() override {
        if (auto* trail = _trail.Get()) trail->Play();
    }
    void TrailOff(float fadeTime) override {
        if (auto* trail = _trail.Get()) trail->FadeOut(fadeTime);
    }
    void PlayStartAttackSound(const engine::Vector3&) override {}
    void PlayAttackSound(const engine::Vector3&) override {}
    void PlayEffect() override {}
    // Both positions are ignored, since the callback takes just the sound id. The callback is
    // tested because calling an empty std::function throws, and a weapon with an empty hit sound
    // id stays silent.
    void PlayHitSound(const engine::Vector3&, const engine::Vector3&) override {
        if (_sounds && !_hitSound.empty()) _sounds(_hitSound);
    }
    bool UseTargetBloodSfx() const override { return true; }
    void PlayBreakEffect(engine::Transform&) override {}
    void StopAnimation() override {}
    // Clearing the handles makes a repeated call harmless: after an explicit Dispose, the one from
    // the destructor finds no object left to destroy.
    void Dispose() override {
        if (auto* object = _object.Get()) object->GetWorld().Destroy(*object);
        _object = nullptr;
        _trail = nullptr;
    }

private:
    engine::Handle<engine::GameObject> _object;
    engine::Handle<engine::WeaponTrail> _trail;
    WeaponAnimationKinds _kinds;
    std::string _hitSound;
    LooksWeaponSource::Sounds _sounds;
};

}  // namespace

// Matching is exact. "melee_light" has no line of its own and takes the member defaults, as does
// an unknown id; "pistol" changes the attack but keeps the one-handed movement.
WeaponAnimationKinds KindsOfAnimation(const std::string& animationId) {
    using A = WeaponAttackAnimation;
    using M = WeaponMovementAnimation;
    if (animationId == "melee_heavy") return {A::TwoHands, M::Free, M::SneakFree};
    if (animationId == "pistol") return {A::Pistol, M::OneHand, M::SneakFree};
    if (animationId == "rifle") return {A::AutoRifle, M::Rifle, M::SneakRifle};
    return {};
}

std::shared_ptr<IAnimatorWeapon> LooksWeaponSource::Take(const std::string& key, bool) {
    const auto it = _looks->Weapons.find(key);
    if (it == _looks->Weapons.end() || !it->second.Model) return nullptr;
    auto& object = engine::InstantiateModel(_world, *it->second.Model);
    // The weapon gets its own copies of the hit sound and the callback, so it does not refer back
    // to this source.
    return std::make_shared<ModelWeapon>(object, KindsOfAnimation(it->second.AnimationId), it->second.HitSound,
                                         _sounds);
}

}  // namespace game
