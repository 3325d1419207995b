/*
 * Moves a character, applies hits to it and turns its goods into loot, telling subscribers through
 * events. A new position first goes through the locker event, where a subscriber can refuse it,
 * and is then stored and announced. A hit lowers the "health" stat, while the two health handlers
 * turn a new amount into the dead flag and the death reward. Position changes need a kind to be
 * set, because they ask it about clamping.
 */
#include <limits>

#include "engine/base/errors.h"
#include "game/characters/character_services.h"
#include "game/characters/character_model.h"
#include "game/characters/inventory/inventories.h"
#include "game/rules/arguments.h"
#include "game/rules/reward.h"

// Moving a character under the veto, hitting it, the handlers of its health and its loot drop.

namespace game {

const IAvatarKind& CharacterModel::Kind() const {
    if (!_avatar) throw engine::InvalidOperationError("the character \"" + Id() + "\" has no kind");
    return *_avatar;
}

void CharacterModel::SetPosition(Vector3 position, bool sendEvent, bool& locked) {
    locked = false;
    // Flattened before the locker event, so subscribers judge the position that would be stored:
    // (3, 5, 2) becomes (3, 0, 2).
    if (Kind().IsClampY()) position.y = 0;
    const auto old = Position();
    ChangePositionLockerEventArgs args(old, position);
    _onChangePositionLocker.Raise(*this, args);
    locked = args.Locked();
    // A refused move stores the old position again and still raises the change event, with both
    // positions equal.
    const auto next = locked ? old : position;
    _position->SetValue(next);
    _onChangePosition.Raise(old, next, sendEvent);
}

void CharacterModel::SetPosition(Vector3 position, bool sendEvent) {
    bool locked = false;
    SetPosition(position, sendEvent, locked);
}

void CharacterModel::SetRotation(Vector3 rotation) {
    _rotation->SetValue(rotation);
    _onChangeRotation.Raise(rotation);
}

// The rotation is applied even when the position was refused.
void CharacterModel::Move(Vector3 position, Vector3 rotation) {
    SetPosition(position, true);
    SetRotation(rotation);
}

void CharacterModel::ChangeSpeed(float speed) {
    _currentSpeed = speed;
    _onChangeSpeed.Raise(speed);
}

void CharacterModel::Hit(std::int32_t damage, Vector3 sourcePosition,
                         const std::shared_ptr<const WeaponDescription>& weapon, std::int32_t hitState,
                         const std::string& avatarId, const std::string& targetName) {
    auto& health = (*_stats)["health"];
    // At 0 health a further hit changes no stat and does not reach CallDie again, but the hit
    // event is still raised.
    if (health.Amount() > 0) {
        // Recorded before the health changes, so whatever reacts to that change can already read
        // this hit.
        _lastHitPosition = sourcePosition;
        _lastWeaponHeld = weapon;
        _lastWeapon = weapon.get();
        _lastHitState = hitState;
        _lastAvatarId = avatarId;
        _lastTargetName = targetName;
        // In double, so that no damage can overflow the subtraction.
        health.SetAmount(health.Amount() - static_cast<double>(damage));
        // Health 30 with damage 50 gives -20, which is brought up to 0 before CallDie runs.
        if (health.Amount() <= 0) {
            health.SetAmount(0);
            _isDead = true;
            CallDie();
        }
    } else {
        _isDead = true;
    }
    // Hits without a weapon leave the level alone, and it stops at the largest value instead of
    // overflowing.
    if (weapon && _aggressionLevel < std::numeric_limits<std::int32_t>::max()) ++_aggressionLevel;
    CallHit(damage, sourcePosition, weapon.get(), hitState, avatarId);
}

void CharacterModel::CallHit(std::int32_t damage, Vector3 sourcePosition, const WeaponDescription* weapon,
                             std::int32_t hitState, const std::string& avatarId) {
    _onHit.Raise(*this, damage, sourcePosition, weapon, hitState, avatarId);
}

// Pays once per death: Hit may set -20 and then 0, and only the first gets past the flag. An
// amount above 0 arms it again.
void CharacterModel::OnHealthChangedDieReward(double newAmount) {
    if (newAmount > 0) {
        _diePaid = false;
        return;
    }
    if (_diePaid) return;
    // Set before the award, so a reward that lowers health again cannot pay a second time.
    _diePaid = true;
    Arguments arguments;
    arguments.AddEntity("character", this);
    Kind().DieReward().Award(CharacterServices::CurrentPlayer(), &arguments);
}

void CharacterModel::OnHealthChangedDeadFlag(double newAmount) { _isDead = newAmount <= 0; }

void CharacterModel::MakeDrop() {
    // The loot part already holds copies of the worn goods; a second drop would add them again.
    if (_dropped) return;
    auto loot = Inventories::BuildInventory(this, "loot_9", 0, RawNode::Make());
    // Marked after the loot part is built, so a build that throws leaves the drop still possible.
    _dropped = true;
    // Gathered before the parts are removed, since the stacks are read from their cells.
    std::vector<InventoryStackPtr> stacks;
    for (const auto* holder : {_inventories.get(), _equip.get()})
        for (const auto& part : holder->InventoryParts())
            for (const auto& cell : part->Cells())
                if (!cell->IsEmpty()) stacks.push_back(cell->Stack());
    // Last to first, so a removal does not shift the indices still to come: three parts go as 2,
    // 1, 0.
    for (auto index = static_cast<std::int32_t>(_inventories->InventoryParts().size()) - 1; index >= 0; --index)
        _inventories->RemoveInventory(index);
    _inventories->AddInventory(loot);
    for (const auto& stack : stacks) _inventories->Add(*stack);
    CallMakeDrop();
}

}  // namespace game
