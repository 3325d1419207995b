#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/base/errors.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "game/characters/entity_action.h"
#include "game/characters/weapons/weapon_description.h"
#include "game/core/factory_builder.h"

namespace game {

class AvatarDescription;
class IAttackLocation;
class IInventoryCell;
class Player;
class WeaponInventoryStack;

// The outcome of one strike.
enum class StrikeVerdict : std::int32_t { True = 0, Blank = 1, Miss = 2 };

class IWeaponAttackAction;
using WeaponAttackActionHandler = std::function<void(std::int32_t)>;

// One swing (or one reload) of the weapon a character uses, built through the registry by the
// weapon's attack kind.
class IWeaponAttackAction : public virtual IEntityAction {
public:
    static constexpr std::string_view FamilyName = "IWeaponAttackAction";
    // (attacker, the profile, the location, the target or null, the attack kind, reload)
    using FactoryArgs = FactoryArguments<CharacterModel&, Player*, IAttackLocation*, CharacterModel*,
                                         std::shared_ptr<const WeaponAttackActionDescription>, bool>;

    // The verdict as its number, once per swing at the damage moment.
    virtual engine::Event<std::int32_t>& OnHit() = 0;
    virtual engine::Event<IWeaponAttackAction&>& OnBreakWeapon() = 0;
    virtual const std::shared_ptr<const WeaponDescription>& Weapon() const = 0;
    virtual bool IsRecharge() const = 0;
    // The chosen hit state, 100 for a reload.
    virtual std::int32_t HitState() const = 0;
    virtual std::int32_t CurrentIndexState() const = 0;
    virtual CharacterModel* Target() const = 0;
    virtual bool WeaponBroken() const = 0;
    virtual bool CastCompleted() const = 0;
    virtual void AllowHit(std::int32_t state) = 0;
    virtual bool CheckHitAllowed() const = 0;
};

// Everything the attack kinds share: timings, the verdict, damage, wear, rewards and death.
class WeaponAttackActionBase : public EntityAction, public IWeaponAttackAction {
public:
    // An attack built but never run must not stay subscribed to its attacker's weapon cell.
    ~WeaponAttackActionBase() override { Unsubscribe(); }

    engine::Event<std::int32_t>& OnHit() override { return _onHit; }
    engine::Event<IWeaponAttackAction&>& OnBreakWeapon() override { return _onBreakWeapon; }
    const std::shared_ptr<const WeaponDescription>& Weapon() const override { return _weaponDescription; }
    bool IsRecharge() const override { return _isRecharge; }
    std::int32_t HitState() const override { return _hitState; }
    std::int32_t CurrentIndexState() const override { return _currentIndexState; }
    CharacterModel* Target() const override { return _target; }
    bool WeaponBroken() const override { return _weaponBroken; }
    bool CastCompleted() const override { return false; }
    void AllowHit(std::int32_t) override {}
    bool CheckHitAllowed() const override { return true; }

    void Init() override;
    void Update(double deltaTime) override;

    // Damage and miss chance by the distance to the target, fixed at the damage moment.
    void PrecomputeDamage();
    float PrecomputedDamage() const { return _precomputedDamage; }
    float PrecomputedMiss() const { return _precomputedMiss; }
    // The precomputed damage against the target's modifiers and armour.
    std::int32_t CalculateDamage(const CharacterModel& target) const;
    // Whether a wall on "AttackCollider" stands between the points; only the player's strikes test.
    bool CheckWalls(const engine::Vector3& targetPosition, const engine::Vector3& sourcePosition) const;

protected:
    WeaponAttackActionBase(std::string type, CharacterModel& attacker, Player* player, IAttackLocation* location,
                           CharacterModel* target, bool reload);

    void OnClear() override;
    void CallCompleted() override;

    virtual void HitBehaviour(const engine::Vector3& source, std::int32_t hitState);
    virtual void HitOverBehaviour();

    void HitTargetBehaviour(CharacterModel& target, const engine::Vector3& source, std::int32_t hitState);
    void HitOverTargetBehaviour(CharacterModel& target);
    void DecreaseDurability();
    // Turns the attacker to the target and holds it still.
    void LookAtTarget();
    // The verdict of the damage moment, applying the strike when it lands.
    StrikeVerdict Strike(bool takesCharge);
    bool IsPlayer() const { return _isPlayer; }
    Player* GetPlayer() const { return _player; }
    IAttackLocation* Location() const { return _location; }
    const std::shared_ptr<WeaponInventoryStack>& GetWeaponStack() const { return _weaponStack; }

    double _elapsedTime = 0;
    float _attackDamageSpeed = 0;
    float _attackEndingSpeed = 0;
    bool _damaged = false;
    bool _follow = false;

private:
    void OnWeaponCellChanged();
    void Unsubscribe();

    engine::Event<std::int32_t> _onHit;
    engine::Event<IWeaponAttackAction&> _onBreakWeapon;
    std::int32_t _hitState = 0;
    std::int32_t _currentIndexState = 0;
    CharacterModel* _target;
    std::shared_ptr<const AvatarDescription> _avatarDescription;
    std::shared_ptr<const WeaponDescription> _weaponDescription;
    bool _reload;
    std::shared_ptr<WeaponInventoryStack> _weaponStack;
    Player* _player;
    IAttackLocation* _location;
    bool _isPlayer;
    bool _weaponBroken = false;
    bool _isRecharge = false;
    float _rechargingSpeed = 0;
    float _precomputedDamage = 0;
    float _precomputedMiss = 0;
    // The targets this strike took from alive to dead: only they pay the kill and drop their goods.
    std::vector<CharacterModel*> _killed;
    bool _completedOnce = false;
    engine::Connections _cellConnections;
};

// An attack kind over its description class T.
template <class T>
class WeaponAttackAction : public WeaponAttackActionBase {
protected:
    WeaponAttackAction(std::string type, CharacterModel& attacker, Player* player, IAttackLocation* location,
                       CharacterModel* target, const std::shared_ptr<const WeaponAttackActionDescription>& description,
                       bool reload)
        : WeaponAttackActionBase(std::move(type), attacker, player, location, target, reload),
          _attackActionDescription(std::dynamic_pointer_cast<const T>(description)) {
        if (!_attackActionDescription)
            throw engine::InvalidCastError("the attack \"" + Type() + "\" needs its own kind of attack description");
    }

    const std::shared_ptr<const T> _attackActionDescription;
};

// Strikes everybody within reach of the attacker when the strike on the main target lands.
template <class T>
class AoeWeaponAttackAction : public WeaponAttackAction<T> {
public:
    void Update(double deltaTime) override {
        WeaponAttackAction<T>::Update(deltaTime);
        // An area swing turns towards its target on its first step only.
        this->_follow = false;
    }

protected:
    using WeaponAttackAction<T>::WeaponAttackAction;

    virtual std::vector<CharacterModel*> FindEnemies(const engine::Vector3& source) const = 0;

    void HitBehaviour(const engine::Vector3& source, std::int32_t hitState) override {
        _enemies = FindEnemies(source);
        for (auto* enemy : _enemies) this->HitTargetBehaviour(*enemy, source, hitState);
    }
    void HitOverBehaviour() override {
        for (auto* enemy : _enemies) this->HitOverTargetBehaviour(*enemy);
        _enemies.clear();
    }

private:
    std::vector<CharacterModel*> _enemies;
};

class SimpleWeaponAttackAction final : public WeaponAttackAction<SimpleWeaponAttackActionDescription> {
public:
    SimpleWeaponAttackAction(CharacterModel& attacker, Player* player, IAttackLocation* location,
                             CharacterModel* target, std::shared_ptr<const WeaponAttackActionDescription> description,
                             bool reload)
        : WeaponAttackAction("simple_attack", attacker, player, location, target, description, reload) {}
};

class RadiusWeaponAttackAction final : public AoeWeaponAttackAction<RadiusWeaponAttackActionDescription> {
public:
    RadiusWeaponAttackAction(CharacterModel& attacker, Player* player, IAttackLocation* location,
                             CharacterModel* target, std::shared_ptr<const WeaponAttackActionDescription> description,
                             bool reload)
        : AoeWeaponAttackAction("radius_attack", attacker, player, location, target, description, reload) {}

protected:
    // The player's character first, then the location's characters in collection order.
    std::vector<CharacterModel*> FindEnemies(const engine::Vector3& source) const override;
};

// Builds the attack of the attacker's current weapon by its attack kind, initialised and ready to
// queue; InvalidOperationError when the attacker has no weapon.
std::shared_ptr<IWeaponAttackAction> MakeWeaponAttack(CharacterModel& attacker, Player* player,
                                                      IAttackLocation* location, CharacterModel* target, bool reload);

void RegisterWeaponAttackActions(FactoryBuilder& factory);

}  // namespace game
