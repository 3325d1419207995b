/*
 * Runs a swing of the weapon in use: its timing, the hit roll, the damage and what follows a hit
 * or a kill. MakeWeaponAttack builds the action registered for the weapon's attack type and calls
 * Init, which fixes the hit state and the durations. Update then counts time and calls Strike
 * once, or reloads instead. Strike computes damage and miss chance before it applies a hit, and
 * kills noted during the hit are settled in the hit-over step. CallCompleted and OnClear both drop
 * the weapon cell subscriptions.
 */
#include "game/characters/actions/weapon_attack_action.h"

#include <algorithm>
#include <cmath>

#include "engine/base/random.h"
#include "game/characters/actions/action_services.h"
#include "game/characters/actions/attack_location.h"
#include "game/characters/actions/follow_attack_action.h"
#include "game/characters/actions/ground_motion.h"
#include "game/characters/avatars/avatar_description.h"
#include "game/characters/character_model.h"
#include "game/characters/characters.h"
#include "game/characters/inventory/inventory_cells.h"
#include "game/characters/inventory/inventory_stacks.h"
#include "game/core/factory_manager.h"
#include "game/core/references.h"
#include "game/core/state.h"
#include "game/rules/reward.h"
#include "game/rules/rule_services.h"
#include "game/shell/profile/player.h"

namespace game {
namespace {

const AvatarDescription& KindOf(const CharacterModel& character) {
    return *References::Instance().Avatars().At(character.AvatarId());
}

bool Alive(const CharacterModel& character) { return character.Stat(CharacterModel::FrameStat::Health).Amount() > 0; }

}  // namespace

std::vector<std::shared_ptr<CharacterModel>> CharactersAttackLocation::LocationCharacters() const {
    return _characters.Values();
}

// The weapon's description is taken here and kept for the whole swing, so later steps still have
// it after the weapon breaks and is removed.
WeaponAttackActionBase::WeaponAttackActionBase(std::string type, CharacterModel& attacker, Player* player,
                                               IAttackLocation* location, CharacterModel* target, bool reload)
    : EntityAction(std::move(type), attacker),
      _target(target),
      _avatarDescription(References::Instance().Avatars().At(attacker.AvatarId())),
      _weaponDescription(WeaponInUse(attacker)),
      _reload(reload),
      _player(player),
      _location(location),
      _isPlayer(false) {
    if (!player) throw engine::ArgumentNullError("an attack needs the player");
    _isPlayer = player->Character().get() == &attacker;
}

void WeaponAttackActionBase::Init() {
    auto& attacker = Character();
    const auto& states = _weaponDescription->HitStates();
    if (states.empty())
        throw engine::InvalidOperationError("the weapon \"" + _weaponDescription->Id() + "\" has no \"states_count\"");
    _currentIndexState = engine::Random::Range(0, static_cast<std::int32_t>(states.size()));
    _hitState = states.at(static_cast<std::size_t>(_currentIndexState));

    const auto worn = attacker.Equip()->FindStacks("weapon", {});
    // Stays null when no weapon is worn or the first one is of another stack type. An ordinary
    // weapon then strikes without wearing down, while a rechargeable one cannot start.
    _weaponStack = worn.empty() ? nullptr : std::dynamic_pointer_cast<WeaponInventoryStack>(worn.front());
    if (_weaponDescription->IsRechargeable()) {
        if (!_weaponStack)
            throw engine::InvalidOperationError("the rechargeable weapon \"" + _weaponDescription->Id() +
                                                "\" of \"" + attacker.Id() + "\" has no weapon stack");
        if (_reload || _weaponStack->Recharge() == 0) {
            _isRecharge = true;
            _hitState = 100;
        }
    }

    // The factor shortens all three times, which are durations in spite of their names: at a
    // factor of 1.5, a damage time of 0.6 s becomes 0.4 s.
    const float factor =
        static_cast<float>(Stat(attacker, "attack_speed_modifier")) * _weaponDescription->SpeedModifier();
    _attackDamageSpeed = _weaponDescription->AttackDamageTime() / factor;
    _attackEndingSpeed = _weaponDescription->AttackEndingTime() / factor;
    _rechargingSpeed = _weaponDescription->RechargingTime() / factor;
    _follow = true;

    // Putting in or taking out a weapon during the swing cancels it. The handlers capture this, so
    // they have to be disconnected before the action is destroyed.
    if (const auto& cell = attacker.WeaponCell()) {
        _cellConnections += cell->StackAdded().Subscribe([this](IInventoryCell&, const InventoryStackPtr&) {
            OnWeaponCellChanged();
        });
        _cellConnections += cell->StackRemoved().Subscribe([this](IInventoryCell&, const InventoryStackPtr&) {
            OnWeaponCellChanged();
        });
    }
}

// With a damage time of 0.4, an ending time of 0.3 and steps of 0.25, the strike comes at 0.5 and
// leaves 0.1 on the timer; the next step makes it 0.35 and ends the swing.
void WeaponAttackActionBase::Update(double deltaTime) {
    _elapsedTime += deltaTime;
    LookAtTarget();
    if (_isRecharge) {
        if (_elapsedTime >= _rechargingSpeed) {
            _weaponStack->Reload();
            CallCompleted();
        }
        return;
    }
    if (_elapsedTime >= _attackDamageSpeed && !_damaged) {
        Strike(true);
        _damaged = true;
        _elapsedTime -= _attackDamageSpeed;
    }
    if (_elapsedTime >= _attackEndingSpeed && _damaged) CallCompleted();
}

void WeaponAttackActionBase::LookAtTarget() {
    auto& attacker = Character();
    attacker.ChangeSpeed(0);
    if (!_follow || !_target) return;
    auto direction = Ground(_target->Position() - attacker.Position());
    if (glm::length(direction) > 0) direction = glm::normalize(direction);
    attacker.SetRotation({0.0f, Heading(direction), 0.0f});
}

// The roll has to exceed the miss chance, so PrecomputeDamage runs before the comparison. A wall
// in between makes a miss against a living target, and a miss still runs the hit-over step. No
// target, or a dead one, gives Blank.
StrikeVerdict WeaponAttackActionBase::Strike(bool chargeAndReward) {
    auto& attacker = Character();
    const bool clear = _target && !CheckWalls(_target->Position(), attacker.Position());
    const float roll = engine::Random::Value();
    PrecomputeDamage();
    StrikeVerdict verdict;
    if (_target && !Alive(*_target)) {
        // Its death was processed by the strike that killed it.
        verdict = StrikeVerdict::Blank;
    } else if (clear && roll > _precomputedMiss) {
        if (_weaponStack) DecreaseDurability();
        HitBehaviour(attacker.Position(), _hitState);
        HitOverBehaviour();
        _follow = false;
        verdict = StrikeVerdict::True;
    } else if (_target) {
        HitOverBehaviour();
        verdict = StrikeVerdict::Miss;
    } else {
        verdict = StrikeVerdict::Blank;
    }
    // The charge is spent and the reward given whatever the verdict, misses and blanks included.
    if (chargeAndReward) {
        if (_weaponDescription->IsRechargeable()) _weaponStack->DecRecharge();
        _avatarDescription->AttackReward()->Award(&attacker, nullptr);
    }
    _onHit.Raise(static_cast<std::int32_t>(verdict));
    return verdict;
}

// Returns true when a wall blocks the line. Only the player's character is tested, and without a
// wall service nothing blocks. The ray starts 0.6 above the source and runs parallel to the line
// between the two positions.
bool WeaponAttackActionBase::CheckWalls(const engine::Vector3& targetPosition,
                                        const engine::Vector3& sourcePosition) const {
    if (!_isPlayer) return false;
    auto* walls = ActionServices::Walls();
    if (!walls) return false;
    const engine::Vector3 offset = targetPosition - sourcePosition;
    const float distance = glm::length(offset);
    if (distance == 0) return false;
    const auto hit = walls->Raycast(sourcePosition + engine::Vector3(0.0f, 0.6f, 0.0f), offset / distance, distance);
    return hit && *hit <= distance;
}

void WeaponAttackActionBase::PrecomputeDamage() {
    _precomputedDamage = 0;
    _precomputedMiss = 0;
    if (!_target) return;
    const auto& tree = _weaponDescription->DamageTree();
    if (tree.empty()) {
        _precomputedDamage = static_cast<float>(_weaponDescription->Damage());
        return;
    }
    const float distance = glm::length(Character().Position() - _target->Position());
    std::size_t bracket = 0;
    if (tree.size() > 1 && distance < tree.back().Range())
        while (!(distance < tree[bracket].Range())) ++bracket;
    if (bracket == 0) {
        _precomputedDamage = tree[0].Damage();
        _precomputedMiss = tree[0].Miss();
        return;
    }
    const auto& a = tree[bracket - 1];
    const auto& b = tree[bracket];
    // Between entries at ranges 2 and 6 with damage 10 and 4 and miss 0 and 0.4, a distance of 4
    // gives t = 0.5, damage 7 and miss 0.2. The divisor is positive, as the distance is at least
    // the first range and below the second.
    const float t = (distance - a.Range()) / (b.Range() - a.Range());
    _precomputedDamage = a.Damage() + t * (b.Damage() - a.Damage());
    _precomputedMiss = a.Miss() + t * (b.Miss() - a.Miss());
}

// An armor of 10 gives 0.6, and 0.6 / 1.6 takes off 37.5 percent, so a damage of 20 with a
// modifier of 1 becomes 12.5 and is cut to 12. A modifier of 0 counts as 1, and a result that is
// not a number becomes 0.
std::int32_t WeaponAttackActionBase::CalculateDamage(const CharacterModel& target) const {
    float modifier = static_cast<float>(Stat(Character(), "attack_damage_modifier"));
    if (modifier == 0) modifier = 1;
    const float armour = static_cast<float>(Stat(target, "armor")) * 0.06f;
    const float damage = _precomputedDamage * modifier * (1.0f - armour / (armour + 1.0f));
    // Truncated as the strike's damage is a whole number; out of range saturates.
    if (!(std::fabs(damage) < 2147483520.0f)) return damage > 0 ? INT32_MAX : (damage < 0 ? INT32_MIN : 0);
    return static_cast<std::int32_t>(damage);
}

void WeaponAttackActionBase::HitBehaviour(const engine::Vector3& source, std::int32_t hitState) {
    if (_target) HitTargetBehaviour(*_target, source, hitState);
}

void WeaponAttackActionBase::HitOverBehaviour() {
    if (_target) HitOverTargetBehaviour(*_target);
}

void WeaponAttackActionBase::HitTargetBehaviour(CharacterModel& target, const engine::Vector3& source,
                                                std::int32_t hitState) {
    const auto& attacker = Character();
    // Taken before the hit, so that only the blow that turns a living target into a dead one notes
    // a kill.
    const bool wasAlive = Alive(target);
    target.Hit(CalculateDamage(target), source, _weaponDescription, hitState, attacker.AvatarId(), attacker.Name());
    if (wasAlive && !Alive(target)) _killed.push_back(&target);
    for (const auto& armour : target.Equip()->FindStacks("armor", {})) {
        auto* worn = dynamic_cast<DurabilityInventoryStack*>(armour.get());
        if (!worn) continue;
        worn->ChangeDurability(-1);
        if (worn->Durability() == 0 && worn->Brokeable()) target.Equip()->RemoveStack(*worn);
    }
    KindOf(target).TakeDamageReward()->Award(&target, nullptr);
}

void WeaponAttackActionBase::HitOverTargetBehaviour(CharacterModel& target) {
    // The note is erased when used, so one kill gives one drop. The kill reward is paid only when
    // the player's character is the attacker; the drop is made for any attacker.
    const auto killed = std::find(_killed.begin(), _killed.end(), &target);
    if (killed != _killed.end()) {
        _killed.erase(killed);
        if (_isPlayer) KindOf(target).KillReward()->Award(_player, nullptr);
        target.MakeDrop();
    }
    const auto* state = Character().States()->Values().Find("in_bush_not_visible");
    if (state && (*state)->Activated())
        if (auto* bush = dynamic_cast<InBushNotVisibleState*>(state->get()))
            bush->BreakInvise(RuleServices::Clock().Now());
}

void WeaponAttackActionBase::DecreaseDurability() {
    _weaponStack->ChangeDurability(-_weaponDescription->DurabilityPrice());
    if (_weaponStack->Durability() != 0 || !_weaponStack->Brokeable()) return;
    // Set before the removal, so that a cell change raised by it does not make OnWeaponCellChanged
    // cancel the swing in the middle of its strike.
    _weaponBroken = true;
    const auto broken = _weaponStack;
    Character().Equip()->RemoveStack(*broken);
    _onBreakWeapon.Raise(*this);
}

void WeaponAttackActionBase::OnWeaponCellChanged() {
    if (!_weaponBroken) Cancel();
}

void WeaponAttackActionBase::Unsubscribe() { _cellConnections.DisconnectAll(); }

void WeaponAttackActionBase::OnClear() { Unsubscribe(); }

void WeaponAttackActionBase::CallCompleted() {
    // A swing ends once, however many ways reach its end in one step.
    if (_completedOnce) return;
    // Set before the base call, so that a listener that leads back here finds the swing already
    // ended.
    _completedOnce = true;
    Unsubscribe();
    EntityAction::CallCompleted();
}

// The player's character is considered apart from the location's list, and a character offered
// twice is listed twice. The edge is outside: with a radius of 3, a squared distance of exactly 9
// does not count. The returned pointers own nothing, so the characters must be kept alive
// elsewhere while they are used.
std::vector<CharacterModel*> RadiusWeaponAttackAction::FindEnemies(const engine::Vector3& source) const {
    const float radius = _attackActionDescription->Radius();
    const float squaredRadius = radius * radius;
    std::vector<CharacterModel*> enemies;
    auto consider = [&](CharacterModel* candidate) {
        if (!candidate || candidate == &Character() || !Alive(*candidate)) return;
        const engine::Vector3 offset = candidate->Position() - source;
        if (glm::dot(offset, offset) < squaredRadius) enemies.push_back(candidate);
    };
    consider(GetPlayer()->Character().get());
    if (Location())
        for (const auto& character : Location()->LocationCharacters()) consider(character.get());
    return enemies;
}

std::shared_ptr<IWeaponAttackAction> MakeWeaponAttack(CharacterModel& attacker, Player* player,
                                                      IAttackLocation* location, CharacterModel* target, bool reload) {
    const auto weapon = WeaponInUse(attacker);
    const auto& description = weapon->AttackActionDescription();
    auto action = FactoryManager::Factory().Build<IWeaponAttackAction>(description->Type(), attacker, player, location,
                                                                       target, description, reload);
    action->Init();
    return action;
}

// These names have to match the types that weapon descriptions give, since MakeWeaponAttack builds
// the action by that name.
void RegisterWeaponAttackActions(FactoryBuilder& factory) {
    factory.AddVariant<IWeaponAttackAction, SimpleWeaponAttackAction>("simple");
    factory.AddVariant<IWeaponAttackAction, FollowAttackAction>("follow_attack");
    factory.AddVariant<IWeaponAttackAction, RadiusWeaponAttackAction>("radius");
}

}  // namespace game
