/*
 * Every request ends up in one of three places: animator parameters, the weapon model, or the
 * rigid bodies of the ragdoll. Init has to run first, because it records where each limb belongs
 * before anything can cut or restore one. StartAction, StopActionStance and StopAnyAttackAnimation
 * share _currentAction, which is empty outside a stance and decides whether a stop or a weapon
 * trail has any effect. The left-hand targets chosen on a weapon change or an attack are read
 * later by IkPass. LateStep runs the timers, and once the ragdoll is on it does nothing but count
 * down to the freeze.
 */
#include "game/battle/presentation/character_animator_controller.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "game/ui/kit/sfx_effects.h"

namespace game {

namespace {

// ActionStop is both an animator parameter and a value of _currentAction, left there by
// StopAnyAttackAnimation. ActionProcess is both a trigger and the name asked of InOrEntering.
constexpr const char* ActionStop = "ActionStop";
constexpr const char* ActionProcessStop = "ActionProcessStop";
constexpr const char* ActionProcess = "ActionProcess";
constexpr const char* ActionIdle = "ActionIdle";

// Steps at most maxDelta towards the target and lands on it exactly instead of overshooting: 30
// away with a step of 2 leaves 28. A zero distance returns before the division.
engine::Vector3 MoveTowards(const engine::Vector3& current, const engine::Vector3& target, float maxDelta) {
    const engine::Vector3 delta = target - current;
    const float distance = glm::length(delta);
    if (distance <= maxDelta || distance == 0.0f) return target;
    return current + delta / distance * maxDelta;
}

}  // namespace

// Must run while the limb is still attached, since whatever parent, pose and joint body it finds
// become the ones Restore returns to.
void CharacterRagdollLimb::Init(engine::Transform* cutLimbsParent) {
    _cutParent = cutLimbsParent;
    if (MainLimbJoint) _connectedBody = MainLimbJoint->ConnectedBody();
    if (CutLimbTransform) {
        _limbParent = CutLimbTransform->Parent();
        _localPosition = CutLimbTransform->LocalPosition();
        _localRotation = CutLimbTransform->LocalRotation();
        _localScale = CutLimbTransform->LocalScale();
    }
    // The parent still matches here, so the pose is left alone; this only turns the limb's own
    // body kinematic and its collider off.
    Restore();
    for (auto* blood : LimbBloodSfx)
        if (blood) blood->Stop();
}

void CharacterRagdollLimb::Cut() {
    // The joint now holds the limb's separate body instead of the one it was connected to, which
    // is why Init had to remember the old one.
    if (MainLimbJoint) MainLimbJoint->SetConnectedBody(CutLimbRigidbody);
    if (CutLimbTransform) CutLimbTransform->SetParent(_cutParent, true);
    if (CutLimbRigidbody) {
        CutLimbRigidbody->SetIsKinematic(false);
        CutLimbRigidbody->SetUseGravity(true);
    }
    if (CutLimbCollider) CutLimbCollider->SetEnabled(true);
    for (auto* blood : LimbBloodSfx)
        if (blood) blood->Play();
}

void CharacterRagdollLimb::Restore() {
    // Written back even for a limb that was never cut, so Restore can be called at any time after
    // Init.
    if (MainLimbJoint) MainLimbJoint->SetConnectedBody(_connectedBody);
    // A limb in its place keeps its pose: it may be a bone the animator or the ragdoll is moving.
    if (CutLimbTransform && CutLimbTransform->Parent() != _limbParent) {
        // The parent goes first because the remembered pose is local to it. The pose is then
        // written in full, so nothing of where the cut limb fell remains.
        CutLimbTransform->SetParent(_limbParent, false);
        CutLimbTransform->SetLocalPosition(_localPosition);
        CutLimbTransform->SetLocalRotation(_localRotation);
        CutLimbTransform->SetLocalScale(_localScale);
    }
    // An attached limb's own body follows its transform instead of falling by itself.
    if (CutLimbRigidbody) {
        CutLimbRigidbody->SetIsKinematic(true);
        CutLimbRigidbody->SetUseGravity(false);
    }
    if (CutLimbCollider) CutLimbCollider->SetEnabled(false);
}

const std::array<const char*, 11>& CharacterAnimatorController::RagdollForceKeys() {
    static const std::array<const char*, 11> keys = {"head",          "spine",          "pelvis",
                                                     "left_upper_arm", "left_forearm", "right_upper_arm",
                                                     "right_forearm", "left_hips",      "left_knee",
                                                     "right_hips",    "right_knee"};
    return keys;
}

// A steep ease-in for IK weights: 0.8 gives 0.686 before squaring and about 0.47 after, 0.5 gives
// only about 0.05, and anything above 1 stays 1.
float CharacterAnimatorController::Shaped(float x) {
    const float v = std::clamp(1.0f + (x - 1.0f) * std::numbers::pi_v<float> / 2.0f, 0.0f, 1.0f);
    return v * v;
}

void CharacterAnimatorController::Init() {
    // Cut limbs hang under their own container if there is one, so the freeze can hide them
    // together; otherwise under the character's root, or under no parent at all.
    engine::Transform* parent = CutLimbsContainer ? &CutLimbsContainer->GetTransform()
                                : CharacterContainer   ? &CharacterContainer->Root()
                                                       : nullptr;
    // Before SetRagdoll, which calls Restore on the limbs and would otherwise write back an empty
    // joint body.
    for (auto& limb : Limbs) limb.Init(parent);
    SetRagdoll(false, nullptr);
    if (CharacterContainer && CharacterContainer->HasBlueprint()) CharacterContainer->ShowBlueprint(false);
    SetMoveModes(0, 4);
}

// A weapon in hand overrides both stored modes. Its enumerator is passed on as a number, so the
// order of WeaponMovementAnimation must agree with the "MoveMode" values the animator expects.
void CharacterAnimatorController::UpdateMovementMode() {
    int mode = _sneak ? _moveModeSneak : _moveModeNormal;
    if (_weapon)
        mode = static_cast<int>(_sneak ? _weapon->SneakAnimation() : _weapon->MovementAnimation());
    if (Animator) Animator->SetInteger("MoveMode", mode);
}

void CharacterAnimatorController::SetMoveModes(int moveModeNormal, int moveModeSneak) {
    _moveModeNormal = moveModeNormal;
    _moveModeSneak = moveModeSneak;
    UpdateMovementMode();
}

void CharacterAnimatorController::SetSneakMode(bool sneak) {
    // Only entering sneak ends the stance; leaving it lets a running action go on.
    if (sneak) StopActionStance(false);
    _sneak = sneak;
    UpdateMovementMode();
}

void CharacterAnimatorController::SetMoveSpeed(float speed) {
    _moveSpeed = speed;
    if (Animator) Animator->SetFloat("MoveSpeed", speed);
}

void CharacterAnimatorController::SetBootsSpeed(float speed) {
    _bootsSpeed = speed;
    if (Animator) Animator->SetFloat("BootsSpeed", speed);
}

void CharacterAnimatorController::SetWeapon(const std::string& key, bool isUi) {
    // Before the swap, so that the trail and the stance are ended on the weapon that was playing
    // them.
    StopActionStance(false);
    if (key != _weaponKey) {
        // Kept even when no model comes back, so the same key asked again does not take another
        // one.
        _weaponKey = key;
        if (_weapon) {
            // The old model is hidden and disposed of before the new one is taken, so the two are
            // never held together.
            _weapon->SetActive(false);
            _weapon->Dispose();
            _weapon.reset();
        }
        if (!key.empty() && WeaponSource) {
            _weapon = WeaponSource->Take(key, isUi);
            if (_weapon) {
                auto* hand = _weapon->Handing() == EWeaponHanding::Left ? LeftHandTransform : RightHandTransform;
                if (hand) _weapon->AttachTo(*hand, isUi);
                _weapon->SetActive(true);
            }
        }
        UpdateMovementMode();
    }
    // Outside the key check, so asking for the weapon already held also returns the left hand to
    // the movement pose.
    SetTargetsFromWeapon();
}

// A null target is how the rest of the class says "no grip". The second one counts only beside the
// first, as IkPass tests the first alone before doing anything with the hand.
void CharacterAnimatorController::SetTargets(bool first, bool second) {
    _leftHand0 = first && _weapon ? _weapon->LeftHandTarget(0) : nullptr;
    _leftHand1 = second && _weapon ? _weapon->LeftHandTarget(1) : nullptr;
}

void CharacterAnimatorController::SetTargetsFromWeapon() {
    if (!_weapon) {
        SetTargets(false, false);
        return;
    }
    switch (_weapon->MovementAnimation()) {
        case WeaponMovementAnimation::Rifle:
        case WeaponMovementAnimation::SneakRifle: SetTargets(true, true); break;
        case WeaponMovementAnimation::Heavy:
        case WeaponMovementAnimation::Minigun:
        case WeaponMovementAnimation::Bow: SetTargets(true, false); break;
        case WeaponMovementAnimation::Piss: break;
        case WeaponMovementAnimation::Free:
        case WeaponMovementAnimation::OneHand:
        case WeaponMovementAnimation::SneakFree: SetTargets(false, false); break;
    }
}

void CharacterAnimatorController::ActivateWeapon(bool active) {
    if (!_weapon) return;
    // A request to show the weapon of a hidden character leaves the model off.
    _weapon->SetActive(active && _visible);
    if (!active) _weapon->TrailOff(0);
}

void CharacterAnimatorController::SetVisible(bool visible) {
    // Set first, because ActivateWeapon reads it.
    _visible = visible;
    ActivateWeapon(visible);
}

// A new action sets its own trigger. The same action asked again from "ActionIdle" sets only
// "ActionProcess"; asked while still processing it also sets "ActionProcessStop", which restarts
// the state; asked after the stance was left it sets its trigger again. Without an animator
// nothing is recorded, so no stance begins.
void CharacterAnimatorController::StartAction(const std::string& actionParam, int index, float speed) {
    if (!Animator) return;
    // A stop still waiting from the previous stance would end this one as soon as it began.
    Animator->ResetTrigger(ActionStop);
    Animator->ResetTrigger(ActionProcessStop);
    const bool same = actionParam == _currentAction;
    const bool inStance = Animator->InOrEntering(ActionIdle) || Animator->InOrEntering(ActionProcess);
    if (!(same && inStance)) Animator->SetTrigger(actionParam);
    // The previous action's trigger may not have been consumed yet, and would pull the animator
    // back into that action later.
    if (!_currentAction.empty() && !same) Animator->ResetTrigger(_currentAction);
    if (same && Animator->InOrEntering(ActionProcess)) Animator->SetTrigger(ActionProcessStop);
    Animator->SetTrigger(ActionProcess);
    Animator->SetFloat("ActionSpeed", speed);
    Animator->SetInteger("ActionIndex", index);
    _currentAction = actionParam;
}

void CharacterAnimatorController::StopActionStance(bool force) {
    // After StopAnyAttackAnimation the name is ActionStop and not empty, so the cleanup below
    // still runs.
    if (_currentAction.empty()) return;
    _currentAction.clear();
    if (Animator)
        Animator->SetBool(ActionStop, Animator->InOrEntering(ActionIdle) || Animator->InOrEntering(ActionProcess) || force);
    // An attack may have chosen other hand targets than the weapon's movement pose uses.
    SetTargetsFromWeapon();
    if (_blueprintEnabled && CharacterContainer) {
        // Cleared at once so the closing is triggered once; LateStep hides the blueprint when its
        // timer runs out.
        _blueprintEnabled = false;
        CharacterContainer->SetBlueprintTrigger("Close");
        _blueprintClosing = true;
        _blueprintTimer = CharacterContainer->BlueprintDisableTime();
    }
    if (_weapon) _weapon->TrailOff(0);
}

// hitState travels as "ActionIndex": 100 with a gun's trigger selects the reload, other values a
// variant of the strike. Bare hands fight with the fists action.
void CharacterAnimatorController::Attack(int hitState) {
    if (_weapon && CharacterContainer) _weapon->PlayStartAttackSound(CharacterContainer->HitPoint());
    if (!_weapon) {
        StartAction("ActionAttackMeleeFists", hitState, _attackSpeed);
        SetTargets(false, false);
        return;
    }
    // The targets follow the attack's grip and not the movement's: a TwoHands swing holds the
    // first target only, a rifle shot both. They last until StopActionStance puts the movement
    // ones back.
    const auto start = [&](const char* trigger, bool first, bool second) {
        StartAction(trigger, hitState, _attackSpeed);
        SetTargets(first, second);
    };
    switch (_weapon->AttackAnimation()) {
        case WeaponAttackAnimation::Fists: start("ActionAttackMeleeFists", false, false); break;
        case WeaponAttackAnimation::OneHand: start("ActionAttackMeleeOneHand", false, false); break;
        case WeaponAttackAnimation::Pistol: start("ActionAttackRangePistol", false, false); break;
        case WeaponAttackAnimation::TwoHands: start("ActionAttackMeleeTwoHands", true, false); break;
        case WeaponAttackAnimation::ScoutRifle:
        case WeaponAttackAnimation::AutoRifle: start("ActionAttackRangeRifle", true, true); break;
        case WeaponAttackAnimation::Heavy: start("ActionAttackHeavy", true, false); break;
        case WeaponAttackAnimation::Shotgun: start("ActionAttackRangeShotgun", true, true); break;
        case WeaponAttackAnimation::Knife:
        case WeaponAttackAnimation::Minigun:
        case WeaponAttackAnimation::Bow: break;
    }
}

// The weapon is hidden so the hands are free for the action, which plays at speed 1 whatever the
// attack speed is.
void CharacterAnimatorController::Heal() {
    ActivateWeapon(false);
    StartAction("ActionHeal", 0, 1);
}

void CharacterAnimatorController::UseContainer() {
    ActivateWeapon(false);
    StartAction("ActionUseContainer", 0, 1);
}

void CharacterAnimatorController::Build() {
    ActivateWeapon(false);
    StartAction("ActionUseScheme", 0, 1);
    if (CharacterContainer && CharacterContainer->HasBlueprint()) {
        CharacterContainer->ShowBlueprint(true);
        CharacterContainer->SetBlueprintTrigger("Open");
        _blueprintEnabled = true;
        // Cancels the countdown of an earlier blueprint, which would otherwise hide the one just
        // opened.
        _blueprintClosing = false;
    }
}

// The result is a set of angles in degrees, not a direction. The quarter turn about Y makes a push
// along +Z a turn about X, so the spine leans the way it was pushed. A push of length 1 gives 40
// and is capped to 30; one of 0.5 gives 20. A new hit replaces the old one.
void CharacterAnimatorController::StartHitReaction(const engine::Vector3& direction) {
    const engine::Quaternion quarter = glm::angleAxis(glm::radians(90.0f), engine::Vector3(0, 1, 0));
    engine::Vector3 hit = quarter * direction * 40.0f;
    const float length = glm::length(hit);
    if (length > 30.0f) hit *= 30.0f / length;
    _hit = hit;
}

void CharacterAnimatorController::LateStep(float deltaTime) {
    if (_deathDelay) {
        *_deathDelay -= deltaTime;
        if (*_deathDelay <= 0) {
            // Cleared before the ragdoll starts, so the delayed death happens once.
            _deathDelay.reset();
            SetRagdoll(true, _pendingDeath);
        }
    }
    if (_ragdollEnabled) {
        if (_ragdollFrozen) return;
        // Tested before the subtraction, so the freeze comes one step after the time is used up:
        // with steps of 0.5, fourteen bring 7 to 0 and the fifteenth freezes.
        if (_ragdollTimer <= 0) {
            // Kinematic again, as while alive: the frozen body costs the physics nothing.
            for (auto* body : Ragdoll)
                if (body) body->SetIsKinematic(true);
            for (auto& limb : Limbs)
                if (limb.CutLimbRigidbody) limb.CutLimbRigidbody->SetIsKinematic(true);
            // The cut limbs hidden first: a rig switched off with them hidden knows it froze.
            if (CutLimbsContainer) CutLimbsContainer->SetActive(false);
            if (RigObject) RigObject->SetActive(false);
            _ragdollFrozen = true;
        } else {
            _ragdollTimer -= deltaTime;
        }
        // The bodies own the bones now, so the spine must not be bent on top of them.
        return;
    }
    // The bend fades at 120 degrees a second, so a full 30 is gone in a quarter of a second.
    _hit = MoveTowards(_hit, engine::Vector3(0.0f), 120.0f * deltaTime);
    // The shown bend chases the fading one by a share of the gap. At 60 frames a second the share
    // is 0.3: a fresh hit of 30 fades to 28 and the spine shows 8.4. The clamp keeps a long frame
    // from overshooting.
    _hitSmoothed += (_hit - _hitSmoothed) * std::clamp(18.0f * deltaTime, 0.0f, 1.0f);
    // Multiplied onto the rotation the spine has at this moment, so it relies on the animator
    // posing the spine anew each frame; otherwise the bends would add up.
    if (SpineTransform && glm::length(_hitSmoothed) > 0.1f)
        SpineTransform->SetRotation(engine::Quaternion(glm::radians(_hitSmoothed)) * SpineTransform->Rotation());
    if (_blueprintClosing) {
        if (_blueprintTimer <= 0) {
            if (CharacterContainer) CharacterContainer->ShowBlueprint(false);
            _blueprintClosing = false;
        }
        _blueprintTimer -= deltaTime;
    }
}

// With two targets the second weight does two jobs: it adds to the total and slides the goal from
// the first target to the second. Parameters of 1 and 0.8 give full weight and a goal about 47% of
// the way; both at 1 put the hand on the second.
void CharacterAnimatorController::IkPass() {
    if (!Animator) return;
    if (_leftHand0) {
        float weight = Shaped(Animator->GetFloat("LeftHand0WeightIK"));
        engine::Vector3 position = _leftHand0->Position();
        engine::Quaternion rotation = _leftHand0->Rotation();
        if (_leftHand1) {
            const float second = Shaped(Animator->GetFloat("LeftHand1WeightIK"));
            weight = std::clamp(weight + second, 0.0f, 1.0f);
            position = glm::mix(position, _leftHand1->Position(), second);
            rotation = glm::slerp(rotation, _leftHand1->Rotation(), second);
        }
        Animator->SetLeftHandGoal(position, rotation, weight);
    }
    // A point ahead of the root at about head height, so the gaze follows the body's facing.
    if (CharacterContainer)
        Animator->SetLookAt(CharacterContainer->Root().TransformPoint({0.0f, 1.5f, 2.0f}), 0.5f);
}

// A view with a delay plays its fall first and keeps the view for LateStep, which needs its forces
// and cut limbs when the ragdoll starts.
void CharacterAnimatorController::PlayDeath(const DeathAnimationView* deathAnimationView) {
    if (deathAnimationView && deathAnimationView->DeathAnimationDelay() != 0) {
        if (Animator) Animator->SetTrigger(deathAnimationView->DeathAnimationTrigger());
        _pendingDeath = deathAnimationView;
        _deathDelay = deathAnimationView->DeathAnimationDelay();
        return;
    }
    SetRagdoll(true, deathAnimationView);
}

// Works in both directions, and each call restarts the freeze timer. Turning it off also undoes a
// freeze and puts cut limbs back.
void CharacterAnimatorController::SetRagdoll(bool on, const DeathAnimationView* view) {
    if (on) SetTargets(false, false);
    _ragdollEnabled = on;
    _ragdollTimer = RagdollFreezeTime;
    _ragdollFrozen = false;
    // The freeze may have hidden the container, and limbs cut below would then be invisible.
    if (CutLimbsContainer) CutLimbsContainer->SetActive(true);
    // The animator and the physics would otherwise both write the same bones.
    if (Animator) Animator->SetEnabled(!on);
    if (RigObject) {
        // Switched off first so that a rig already on is activated afresh.
        RigObject->SetActive(false);
        RigObject->SetActive(on ? true : RigActive);
    }
    const engine::Transform* root = CharacterContainer ? &CharacterContainer->Root() : nullptr;
    for (std::size_t i = 0; i < Ragdoll.size(); ++i) {
        auto* body = Ragdoll[i];
        if (!body) continue;
        body->SetUseGravity(on);
        // Before the velocities, since a kinematic body does not take them.
        body->SetIsKinematic(!on);
        body->SetAngularVelocity(engine::Vector3(0.0f));
        engine::Vector3 velocity(0.0f);
        if (on && view && static_cast<int>(i) < ControlledRagdollCount) {
            // By key: the content lists only the bodies it pushes ("spine" alone), never all of them in order.
            const auto* keyed = i < RagdollForceKeys().size() ? view->ForcesViews().Find(RagdollForceKeys()[i]) : nullptr;
            const engine::Vector3 force = keyed ? *keyed : engine::Vector3(0.0f);
            // The content gives forces in the root's axes. The product is used directly as
            // velocity: (0, 0, 3) on a mass of 2 becomes 6 along the root's forward.
            velocity = (root ? root->TransformDirection(force) : force) * body->Mass();
        }
        body->SetVelocity(velocity);
    }
    // Flags match limbs by position: with {false, true} and three limbs only the second is cut,
    // and the third, past the end of the list, is restored.
    for (std::size_t i = 0; i < Limbs.size(); ++i) {
        if (!on || !view) {
            Limbs[i].Restore();
        } else if (i < view->CutLimbs().size() && view->CutLimbs()[i]) {
            Limbs[i].Cut();
            if (CharacterContainer && i < view->CutLimbsSound().size())
                CharacterContainer->PlaySound3D(view->CutLimbsSound()[i]);
        } else {
            Limbs[i].Restore();
        }
    }
}

void CharacterAnimatorController::PlayWeaponSfx(IPresentedCharacter* target, bool blankShot) {
    if (!_weapon || !CharacterContainer) return;
    const engine::Vector3 from = CharacterContainer->HitPoint();
    _weapon->PlayAttackSound(from);
    _weapon->PlayEffect();
    // A shot at nothing still sounds and shows its effect; only the hit sound and the blood need a
    // target.
    if (!target) return;
    _weapon->PlayHitSound(from, target->HitPoint());
    if (!blankShot && _weapon->UseTargetBloodSfx()) target->PlayBlood(target->HitPoint(), from);
}

void CharacterAnimatorController::BreakWeapon(engine::Transform& locationTransform, IPresentedCharacter*) {
    if (_weapon) _weapon->PlayBreakEffect(locationTransform);
}

void CharacterAnimatorController::WeaponTrailsOn() {
    if (_weapon) _weapon->TrailOn();
}

void CharacterAnimatorController::WeaponTrailsOff(float fadeTime) {
    if (_weapon) _weapon->TrailOff(fadeTime);
}

void CharacterAnimatorController::OnAnimationEvent(const engine::AnimationEvent& event) {
    if (event.function == "WeaponTrailsOn") {
        // Both an empty name and ActionStop mean that no action is running.
        if (!_currentAction.empty() && _currentAction != ActionStop) WeaponTrailsOn();
    } else if (event.function == "WeaponTrailsOff") {
        WeaponTrailsOff(event.floatParameter);
    } else if (event.function == "StopAnyAttackAnimation") {
        StopAnyAttackAnimation();
    }
}

void CharacterAnimatorController::StopAnyAttackAnimation() {
    if (_weapon) _weapon->StopAnimation();
    if (!Animator) return;
    // Before the stop is set: on a second call the current action is ActionStop itself, and the
    // reverse order would erase the stop.
    if (!_currentAction.empty()) Animator->ResetTrigger(_currentAction);
    Animator->SetTrigger(ActionStop);
    _currentAction = ActionStop;
}

// Replaces the base behaviour entirely: the view's delay is ignored and SetRagdoll is not called.
// A view whose trigger is empty counts as no view.
void CharacterDeathAnimatorController::PlayDeath(const DeathAnimationView* deathAnimationView) {
    if (!Animator) return;
    const bool named = deathAnimationView && !deathAnimationView->DeathAnimationTrigger().empty();
    Animator->SetTrigger(named ? deathAnimationView->DeathAnimationTrigger() : _deathTrigger);
}

}  // namespace game
