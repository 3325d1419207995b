#include "game/battle/presentation/weapon_models.h"

#include "engine/render/scene/model_instance.h"
#include "engine/resources/model.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "game/battle/presentation/character_looks.h"

namespace game {
namespace {

// Our weapon models carry no effects, trails or animator of their own: the model in the hand, where
// the off hand holds it, and the sound of a blow landing; the swing's own sound is the attack view's.
// Every blow that lands draws the target's blood.
class ModelWeapon final : public IAnimatorWeapon {
public:
    ModelWeapon(engine::GameObject& object, WeaponAnimationKinds kinds, std::string hitSound,
                LooksWeaponSource::Sounds sounds)
        : _object(object), _kinds(kinds), _hitSound(std::move(hitSound)), _sounds(std::move(sounds)) {}
    ~ModelWeapon() override { Dispose(); }

    WeaponAttackAnimation AttackAnimation() const override { return _kinds.Attack; }
    WeaponMovementAnimation MovementAnimation() const override { return _kinds.Movement; }
    WeaponMovementAnimation SneakAnimation() const override { return _kinds.Sneak; }
    EWeaponHanding Handing() const override { return EWeaponHanding::Right; }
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
    void TrailOn() override {}
    void TrailOff(float) override {}
    void PlayStartAttackSound(const engine::Vector3&) override {}
    void PlayAttackSound(const engine::Vector3&) override {}
    void PlayEffect() override {}
    void PlayHitSound(const engine::Vector3&, const engine::Vector3&) override {
        if (_sounds && !_hitSound.empty()) _sounds(_hitSound);
    }
    bool UseTargetBloodSfx() const override { return true; }
    void PlayBreakEffect(engine::Transform&) override {}
    void StopAnimation() override {}
    void Dispose() override {
        if (auto* object = _object.Get()) object->GetWorld().Destroy(*object);
        _object = nullptr;
    }

private:
    engine::Handle<engine::GameObject> _object;
    WeaponAnimationKinds _kinds;
    std::string _hitSound;
    LooksWeaponSource::Sounds _sounds;
};

}  // namespace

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
    return std::make_shared<ModelWeapon>(object, KindsOfAnimation(it->second.AnimationId), it->second.HitSound,
                                         _sounds);
}

}  // namespace game
