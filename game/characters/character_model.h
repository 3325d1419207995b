#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/event.h"
#include "engine/base/math.h"
#include "game/characters/effects.h"
#include "game/characters/entity_actions.h"
#include "game/characters/inventory/inventory_interfaces.h"
#include "game/core/entity.h"
#include "game/core/property.h"
#include "game/core/states.h"
#include "game/location/location_characters.h"
#include "game/rules/resources/resource_collection.h"

namespace game {

class IAvatarKind;
class IBehaviour;
class RecoveryResource;
class ConsumableResource;
class TagInventoryCell;
class WeaponDescription;
class AvatarInventoryItemDescription;

enum class TargetLootType { Loot = 0, BuildingLoot = 1, Corpse = 2, None = 3 };
enum class BattleDecision { Fight = 0, Avoid = 1, Retreat = 2, None = 3 };

// One move as the veto handlers see it: they may lock it, never change where it goes.
class ChangePositionLockerEventArgs {
public:
    ChangePositionLockerEventArgs(engine::Vector3 oldPosition, engine::Vector3 newPosition)
        : OldPosition(oldPosition), NewPosition(newPosition) {}
    void Lock() { _locked = true; }
    bool Locked() const { return _locked; }

    const engine::Vector3 OldPosition;
    const engine::Vector3 NewPosition;

private:
    bool _locked = false;
};

// The state of one character in a battle location: an entity whose id is its body's id, with
// the sub-models "stats", "inventories", "equip", "effects", "states", "position", "rotation".
// It has no step of its own: the systems, the actions and the attacks call into it.
class CharacterModel : public Entity, public ILocationCharacter {
public:
    using Vector3 = engine::Vector3;

    // (body id, body description node, init node); see the construction steps in the .cpp.
    CharacterModel(std::string id, const RawNodePtr& description, const RawNodePtr& init);
    ~CharacterModel() override;
    CharacterModel(const CharacterModel&) = delete;
    CharacterModel& operator=(const CharacterModel&) = delete;

    // Makes a freshly built character one of the kind; `player` may be null.
    void Init(const std::string& avatarId, std::shared_ptr<const IAvatarKind> avatar, const std::string& name,
              double tsCreate, bool isPlayerCreated, std::int32_t prefabIndex, IEntity* player,
              const std::string& luid, std::int32_t rewardSet);
    // Puts the kind's starting stacks into the inventories.
    static void InitInventory(IInventories& inventories, const std::vector<AvatarInventoryItemDescription>& items);
    void SetupWeaponCell();
    void SetBehaviour(const std::string& behaviourId) override;
    void SwitchDefaultWeapon(const std::string& weaponId);

    // --- events
    engine::Event<CharacterModel&>& Changed() { return _changed; }
    engine::Event<CharacterModel&>& BushChanged() { return _bushChanged; }
    engine::Event<std::int32_t, std::int32_t>& Animated() { return _animated; }
    engine::Event<std::int32_t, std::int32_t>& FakeAttack() { return _fakeAttack; }
    engine::Event<CharacterModel&>& OnMakeDrop() { return _onMakeDrop; }
    engine::Event<>& OnStartFollow() { return _onStartFollow; }
    engine::Event<CharacterModel&, ChangePositionLockerEventArgs&>& OnChangePositionLocker() {
        return _onChangePositionLocker;
    }
    // (old position, new position, send-event flag)
    engine::Event<Vector3, Vector3, bool>& OnChangePosition() { return _onChangePosition; }
    engine::Event<Vector3>& OnChangeRotation() { return _onChangeRotation; }
    engine::Event<float>& OnChangeSpeed() { return _onChangeSpeed; }
    // (character, damage, source position, weapon or null, hit state, attacker avatar id)
    engine::Event<CharacterModel&, std::int32_t, Vector3, const WeaponDescription*, std::int32_t, const std::string&>&
    OnHit() {
        return _onHit;
    }
    engine::Event<CharacterModel&>& OnDie() { return _onDie; }
    engine::Event<CharacterModel&>& UnlockProcessStarted() { return _unlockProcessStarted; }
    engine::Event<CharacterModel&>& UnlockProcessCompleted() { return _unlockProcessCompleted; }
    engine::Event<CharacterModel&, std::int32_t>& StressChanged() { return _stressChanged; }

    // --- state
    bool IsDead() const { return _isDead; }
    std::int32_t AggressionLevel() const { return _aggressionLevel; }
    void SetAggressionLevel(std::int32_t level) { _aggressionLevel = level; }
    bool InitedPosition() const { return _initedPosition; }
    float CurrentSpeed() const { return _currentSpeed; }
    double TsCreate() const { return _tsCreate; }
    const std::string& AvatarId() const { return _avatarId; }
    std::int32_t PrefabIndex() const { return _prefabIndex; }
    const std::string& Name() const { return _name; }
    const std::shared_ptr<ResourceCollection>& Stats() const { return _stats; }
    // The stats read every frame, found once: the collection keeps the resources it was built
    // with. A stat the body lacks fails as its look-up by id does (KeyNotFoundError).
    enum class FrameStat { Health, MoveSpeed, MoveSpeedModifier, SmoothStartMovementTime, Count };
    IResource& Stat(FrameStat stat) const;
    const std::shared_ptr<IInventories>& Inventories() const { return _inventories; }
    const std::shared_ptr<IInventories>& Equip() const { return _equip; }
    const std::shared_ptr<game::States>& States() const { return _states; }
    const std::shared_ptr<game::Effects>& Effects() const { return _effects; }
    const std::map<std::string, std::int32_t>& StatsCritical() const { return _statsCritical; }
    const std::shared_ptr<IBehaviour>& Behaviour() const { return _behaviour; }
    const std::shared_ptr<EntityActions>& Actions() const { return _actions; }
    const std::shared_ptr<const WeaponDescription>& DefaultWeaponDescription() const { return _defaultWeapon; }
    const std::shared_ptr<const WeaponDescription>& CurrentDefaultWeaponDescription() const {
        return _currentDefaultWeapon;
    }
    bool IsPlayerCreated() const { return _isPlayerCreated; }
    const std::string& LocationCharacterId() const { return _locationCharacterId; }
    const Vector3& Position() const { return _position->Value(); }
    const Vector3& Rotation() const { return _rotation->Value(); }
    const Vector3& LastHitPosition() const { return _lastHitPosition; }
    const WeaponDescription* LastWeapon() const { return _lastWeapon; }
    std::int32_t LastHitState() const { return _lastHitState; }
    const std::string& LastAvatarId() const { return _lastAvatarId; }
    const std::string& LastTargetName() const { return _lastTargetName; }
    bool TargetPlayer() const { return _targetPlayer; }
    const std::string& TargetIndex() const { return _targetIndex; }
    const std::vector<std::string>& Parties() const { return _parties; }
    // The bushes of the location it stands in, by identity, in the order it entered them (never by
    // address, so that a bot choosing among overlapping bushes chooses alike on every run).
    const std::vector<const IModel*>& Bushes() const { return _bushes; }
    bool InBush(const IModel& bush) const;
    bool Visible() const { return _visible; }
    bool InBushVisibleState() const { return _inBushVisibleState; }
    // The kind after Init (or an "avatar_id" init node); null before.
    const std::shared_ptr<const IAvatarKind>& Avatar() const { return _avatar; }

    // The equipment cell tagged "weapon" (null when none) and the stack in it.
    const std::shared_ptr<TagInventoryCell>& WeaponCell() const { return _weaponCell; }
    InventoryStackPtr WeaponStack() const;
    // The weapon in use: the worn one while it has durability, else the current default.
    std::shared_ptr<const WeaponDescription> Weapon() const;

    // --- time
    void ServerUpdate(double tsNow);

    // --- movement, hits and the loot drop
    void SetPosition(Vector3 position, bool sendEvent, bool& locked);
    void SetPosition(Vector3 position, bool sendEvent);
    void SetRotation(Vector3 rotation);
    void Move(Vector3 position, Vector3 rotation);
    void InitPosition() { _initedPosition = true; }
    void ChangeSpeed(float speed);
    void Hit(std::int32_t damage, Vector3 sourcePosition, const std::shared_ptr<const WeaponDescription>& weapon,
             std::int32_t hitState, const std::string& avatarId, const std::string& targetName);
    void MakeDrop();
    void CallHit(std::int32_t damage, Vector3 sourcePosition, const WeaponDescription* weapon, std::int32_t hitState,
                 const std::string& avatarId);
    void CallDie() { _onDie.Raise(*this); }
    void CallMakeDrop() { _onMakeDrop.Raise(*this); }
    void CallChanged() { _changed.Raise(*this); }

    // --- targets and bot memory
    void SetPlayerTarget();
    void SetTarget(const std::string& index);
    void ClearTarget();
    void AddLootedObjects(TargetLootType type, const std::string& key);
    void SetTargetLootObject(TargetLootType type, const std::string& key);
    void ClearLootTarget();
    void SetTargetCorpse(const std::string& key) { TargetLootCorpse = key; }
    void ClearTargetCorpse() { TargetLootCorpse.clear(); }
    void SetBattleDecision(game::BattleDecision decision) { BattleDecision = decision; }
    void SetAmbush(const std::string& id) { LastAmbushId = id; }
    void ClearAmbush() { LastAmbushId.clear(); }
    void SetVar(const std::string& key, double value);
    double GetVar(const std::string& key) const;
    void ClearVars() { _behaviourVars.clear(); }
    void SetTriggerAssociations(const RawNodePtr& triggers) override;
    std::string GetTrigger(const std::string& key) const;
    bool CheckPointOfInterest(const std::string& key) const { return _pointsOfInterest.contains(key); }
    // KeyNotFoundError when absent.
    const Vector3& GetPointOfInterest(const std::string& key) const;
    void SetPointOfInterest(const std::string& key, const Vector3& position) override;
    void SetParties(const std::string& partyId) { _parties.push_back(partyId); }

    std::vector<std::string> LootedObjects;
    std::vector<std::string> BuildingLootedObjects;
    std::string TargetLootObject;
    game::TargetLootType TargetLootType = game::TargetLootType::Loot;
    std::string TargetLootCorpse;
    game::BattleDecision BattleDecision = game::BattleDecision::Fight;
    std::string LastAmbushId;
    double StartChasing = 0;
    bool ChasingProceess = false;
    std::unordered_map<std::string, double> ImpassiveTargets;
    double PlayerImpassiveTs = 0;
    bool FirstContact = false;

    // --- presentation hooks
    void AppendToBush(const IModel& bush);
    void RemoveFromBush(const IModel& bush);
    void CallBushChanged() { _bushChanged.Raise(*this); }
    void SetVisible(bool visible) { _visible = visible; }
    void SetInBushVisibleState(bool visible) { _inBushVisibleState = visible; }
    void CallAnimation(std::int32_t code, std::int32_t index) { _animated.Raise(code, index); }
    void CallFakeAttackAnimation() { _fakeAttack.Raise(0, 0); }
    void StartUnlockProcess() { _unlockProcessStarted.Raise(*this); }
    void CompleteUnlockProcess() { _unlockProcessCompleted.Raise(*this); }
    void StartFollow() { _onStartFollow.Raise(); }
    void ChangeStress(std::int32_t stress) { _stressChanged.Raise(*this, stress); }

private:
    // The kind that moves and death rewards read; InvalidOperationError for a character without one.
    const IAvatarKind& Kind() const;
    void OnHealthChangedDieReward(double newAmount);
    void OnHealthChangedDeadFlag(double newAmount);

    bool _isDead = false;
    std::int32_t _aggressionLevel = 0;
    bool _initedPosition = false;
    float _currentSpeed = 0;
    double _tsCreate = 0;
    std::string _avatarId;
    std::int32_t _prefabIndex = 0;
    std::string _name;
    std::shared_ptr<ResourceCollection> _stats;
    // Null for a stat the body lacks.
    std::array<IResource*, static_cast<std::size_t>(FrameStat::Count)> _frameStats{};
    std::shared_ptr<IInventories> _inventories;
    std::shared_ptr<IInventories> _equip;
    std::shared_ptr<game::States> _states;
    std::shared_ptr<game::Effects> _effects;
    std::map<std::string, std::int32_t> _statsCritical;
    std::shared_ptr<IBehaviour> _behaviour;
    std::shared_ptr<EntityActions> _actions;
    std::shared_ptr<const WeaponDescription> _defaultWeapon;
    std::shared_ptr<const WeaponDescription> _currentDefaultWeapon;
    bool _isPlayerCreated = false;
    std::string _locationCharacterId;
    std::shared_ptr<PrimitiveProperty<Vector3>> _position;
    std::shared_ptr<PrimitiveProperty<Vector3>> _rotation;
    std::map<std::string, Vector3> _pointsOfInterest;
    Vector3 _lastHitPosition{0, 0, 0};
    std::shared_ptr<const WeaponDescription> _lastWeaponHeld;
    const WeaponDescription* _lastWeapon = nullptr;
    std::int32_t _lastHitState = 0;
    std::string _lastAvatarId;
    bool _targetPlayer = false;
    std::string _targetIndex;
    std::string _lastTargetName;
    std::vector<std::string> _parties;
    std::map<std::string, double> _behaviourVars;
    std::vector<RecoveryResource*> _recoveryStats;
    std::vector<ConsumableResource*> _consumableStats;
    std::shared_ptr<TagInventoryCell> _weaponCell;
    RawNodePtr _triggerAssociations;
    std::vector<const IModel*> _bushes;
    bool _visible = false;
    bool _inBushVisibleState = false;
    std::shared_ptr<const IAvatarKind> _avatar;
    // Set by the die reward, cleared when health rises above 0 again: a killing hit writes health
    // twice, and one death is paid once.
    bool _diePaid = false;
    // A second drop would copy the worn goods into the loot again.
    bool _dropped = false;

    engine::Event<CharacterModel&> _changed;
    engine::Event<CharacterModel&> _bushChanged;
    engine::Event<std::int32_t, std::int32_t> _animated;
    engine::Event<std::int32_t, std::int32_t> _fakeAttack;
    engine::Event<CharacterModel&> _onMakeDrop;
    engine::Event<> _onStartFollow;
    engine::Event<CharacterModel&, ChangePositionLockerEventArgs&> _onChangePositionLocker;
    engine::Event<Vector3, Vector3, bool> _onChangePosition;
    engine::Event<Vector3> _onChangeRotation;
    engine::Event<float> _onChangeSpeed;
    engine::Event<CharacterModel&, std::int32_t, Vector3, const WeaponDescription*, std::int32_t, const std::string&>
        _onHit;
    engine::Event<CharacterModel&> _onDie;
    engine::Event<CharacterModel&> _unlockProcessStarted;
    engine::Event<CharacterModel&> _unlockProcessCompleted;
    engine::Event<CharacterModel&, std::int32_t> _stressChanged;
    engine::Connections _connections;
};

}  // namespace game
