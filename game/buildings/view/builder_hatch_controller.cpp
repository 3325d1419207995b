/*
 * Counts the living characters in a door's trigger volume and turns that count into the leaf's
 * rotation, the state of the blocking colliders and the roof callbacks. Trigger events and
 * character deaths change the count between frames. Update then reads it in a fixed order: lock
 * changes, first character, animation, and last the blocking that follows from the animation's
 * result. The roof part runs apart from Update, on the player's position events, and shares one
 * static flag among the doors, so a player may enter by one door and leave by another.
 */
#include "game/buildings/view/builder_hatch_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/scene/transform.h"
#include "game/buildings/view/builder_structure.h"
#include "game/buildings/view/door_trigger.h"
#include "game/shell/sound/sound_manager.h"

namespace game {
namespace {

// Roll about Z acts on a vector first, then pitch about X, then yaw about Y.
engine::Quaternion Euler(const engine::Vector3& degrees) {
    const auto axis = [](float d, engine::Vector3 around) { return glm::angleAxis(glm::radians(d), around); };
    return axis(degrees.y, {0, 1, 0}) * axis(degrees.x, {1, 0, 0}) * axis(degrees.z, {0, 0, 1});
}

// Moves along the straight line between two sets of degrees and lands exactly on the target when
// it is within maxDelta, so the leaf can't overshoot. The zero test keeps the division below from
// running on an empty offset.
engine::Vector3 MoveTowards(const engine::Vector3& current, const engine::Vector3& target, float maxDelta) {
    const auto offset = target - current;
    const float distance = glm::length(offset);
    if (distance <= maxDelta || distance == 0.0f) return target;
    return current + offset / distance * maxDelta;
}

// The trigger component of a living character, or null for anything else.
DoorTriggerController* LivingCharacter(engine::Collider& other) {
    auto* trigger = other.GetGameObject().GetComponent<DoorTriggerController>();
    if (!trigger || !trigger->Character) return nullptr;
    if (trigger->ControllerTag != "player" && trigger->ControllerTag != "character") return nullptr;
    return trigger->Character->IsDead() ? nullptr : trigger;
}

}  // namespace

bool BuilderHatchController::_completed = false;

void BuilderHatchController::Init(BuilderEntrance entrance) { _entrance = entrance; }

void BuilderHatchController::OnComplete() {
    for (const auto& action : _completeActions) action();
}

void BuilderHatchController::OnClearRoof() {
    for (const auto& action : _clearRoofActions) action();
}

void BuilderHatchController::OnChangePosition(const engine::Vector3&, const engine::Vector3& position, bool) {
    if (!_insideCollider || !_entrance) return;
    const float line = _entrance->Redline;
    bool in = false, out = false;
    switch (static_cast<EnterDoorDirection>(_entrance->Direction)) {
        case EnterDoorDirection::Right: in = position.x > line, out = position.x < line; break;
        case EnterDoorDirection::Left: in = position.x < line, out = position.x > line; break;
        case EnterDoorDirection::Down: in = position.z < line, out = position.z > line; break;
        case EnterDoorDirection::Up: in = position.z > line, out = position.z < line; break;
        default: return;
    }
    if (!_completed && in) {
        _completed = true;
        OnComplete();
    } else if (_completed && out) {
        _completed = false;
        OnClearRoof();
    }
}

void BuilderHatchController::Dispose() {
    _playerPosition.Disconnect();
    for (auto& near : _near) near.Death.Disconnect();
    _near.clear();
}

void BuilderHatchController::OnDestroy() {
    Dispose();
    _completeActions.clear();
    _completed = false;
}

void BuilderHatchController::OnTriggerEnter(engine::Collider& other) {
    // A character that enters while the door is locked isn't counted, and unlocking doesn't add it
    // later; it has to enter again.
    if (Locked) return;
    auto* trigger = LivingCharacter(other);
    if (!trigger) return;
    _lastCharacterNear = other.GetGameObject();
    ++_charactersNearHatch;
    const bool player = trigger->ControllerTag == "player";
    auto character = trigger->Character;
    // A character that dies inside counts as leaving: its own exit is ignored once it is dead.
    auto death = character->OnDeath().Subscribe([this, weak = std::weak_ptr(character), player] {
        if (auto dead = weak.lock()) Leave(dead, player);
    });
    _near.push_back({character, other.GetGameObject(), std::move(death)});
    if (player) {
        _insideCollider = true;
        // Drops the earlier subscription first, so one position change isn't handled twice.
        _playerPosition.Disconnect();
        _playerPosition = character->OnChangePosition().Subscribe(
            [this](const engine::Vector3& old, const engine::Vector3& position, bool send) {
                OnChangePosition(old, position, send);
            });
    }
}

void BuilderHatchController::OnTriggerExit(engine::Collider& other) {
    if (auto* trigger = LivingCharacter(other)) Leave(trigger->Character, trigger->ControllerTag == "player");
}

void BuilderHatchController::Leave(const std::shared_ptr<ITriggerCharacter>& character, bool player) {
    const auto found = std::find_if(_near.begin(), _near.end(), [&](const Near& n) { return n.Character == character; });
    // Exit and death can both report the same character; the one that comes second finds no entry
    // and leaves the count alone.
    if (found == _near.end()) return;
    found->Death.Disconnect();
    _near.erase(found);
    _charactersNearHatch = std::max(0, _charactersNearHatch - 1);
    if (player) {
        _insideCollider = false;
        _playerPosition.Disconnect();
    }
}

void BuilderHatchController::Update() {
    // Locked and _lockedOld both start true, so the comparison below would see no change; this
    // call brings the colliders in line with the initial state.
    if (_firstFrame) {
        _firstFrame = false;
        ChangeLocked();
    }
    const auto* container = Container.Get();
    // While IgnoreCollision is set, _lockedOld stays behind on purpose of the comparison, so a
    // lock change made meanwhile is applied once the flag clears.
    if (_lockedOld != Locked && !(container && container->IgnoreCollision)) {
        ChangeLocked();
        _lockedOld = Locked;
    }
    // Must run before PlayAnimation, which picks the opening side from _firstCharacterNear.
    UpdateTrigger();
    PlayAnimation();
    if (_openedState != _prevOpenedState) {
        _prevOpenedState = _openedState;
        ChangeLocked();
    }
}

void BuilderHatchController::UpdateTrigger() {
    if (_charactersNearHatch <= 0) {
        _firstCharacterNear.Reset();
        return;
    }
    // Kept until the count falls to zero, so later arrivals don't replace it. If two characters
    // enter between two updates, the later one is taken.
    if (!_firstCharacterNear) _firstCharacterNear = _lastCharacterNear;
}

void BuilderHatchController::SwitchBlocking(bool on) {
    auto* container = Container.Get();
    if (!container) return;
    // IgnoreCollision prevents switching the body collider and obstacle on, but never off. The
    // attack collider follows the state either way.
    if (!on || !container->IgnoreCollision) {
        if (auto* collider = container->HatchCollider.Get()) collider->SetEnabled(on);
        if (auto* obstacle = container->HatchObstacle.Get()) obstacle->SetEnabled(on);
    }
    if (auto* attack = container->AttackCollider.Get()) attack->SetEnabled(on);
}

// The way is free as soon as the door starts to open, not when the leaf reaches its end.
void BuilderHatchController::ChangeLocked() { SwitchBlocking(Locked || !_openedState); }

void BuilderHatchController::PlayAnimation() {
    const bool wasOpen = _openedState;
    auto target = ClosedRotation;
    if (Locked || _charactersNearHatch <= 0) {
        _openedState = false;
    } else {
        // The side is chosen once per opening, so a character walking through doesn't swing the
        // leaf over. With the door at the origin facing +Z, a character at z = -2 gives a dot
        // product of 2 and the front rotation; at z = 2 it gives -2 and the back one.
        if (!_openedState) {
            _openedRotation = OpenedFrontRotation;
            if (auto* first = _firstCharacterNear.Get()) {
                const auto& door = Transform ? Transform->GetTransform() : GetTransform();
                const auto towardsDoor = door.Position() - first->GetTransform().Position();
                if (glm::dot(door.Forward(), towardsDoor) <= 0.0f) _openedRotation = OpenedBackRotation;
            }
            _openedState = true;
        }
        target = _openedRotation;
    }
    // At Speed 6 and 60 frames per second this is 6 degrees a frame, so a 90 degree swing takes 15
    // frames.
    _rotation = MoveTowards(_rotation, target, Speed * Delta());
    if (auto* container = Container.Get())
        if (auto* leaf = container->HatchTransform.Get()) leaf->GetTransform().SetLocalRotation(Euler(_rotation));
    if (_openedState == wasOpen || !_sounds) return;
    auto* follow = Container ? &Container->Root() : &GetTransform();
    _sounds->PlaySound(_openedState ? "sounds_builder_door_open" : "sounds_builder_door_close", follow, true, false);
}

}  // namespace game
