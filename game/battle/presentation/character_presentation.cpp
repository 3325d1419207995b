/*
 * Passes the presentation's animator calls on to the engine's animator, so that code written
 * against the interface needs no engine type. The adapter keeps no state beyond a reference, so
 * the animator has to outlive it.
 */
#include "game/battle/presentation/character_presentation.h"

#include "engine/animation/animator.h"

namespace game {

void EngineCharacterAnimator::SetFloat(std::string_view name, float value) { _animator.SetFloat(name, value); }
float EngineCharacterAnimator::GetFloat(std::string_view name) const { return _animator.GetFloat(name); }
void EngineCharacterAnimator::SetInteger(std::string_view name, int value) { _animator.SetInteger(name, value); }
void EngineCharacterAnimator::SetBool(std::string_view name, bool value) { _animator.SetBool(name, value); }
void EngineCharacterAnimator::SetTrigger(std::string_view name) { _animator.SetTrigger(name); }
void EngineCharacterAnimator::ResetTrigger(std::string_view name) { _animator.ResetTrigger(name); }

// Looks at the next state as well, so during a transition the tag already counts for the state
// being entered and still counts for the one being left.
bool EngineCharacterAnimator::InOrEntering(std::string_view tag) const {
    return _animator.GetCurrentAnimatorStateInfo(0).IsTag(tag) || _animator.GetNextAnimatorStateInfo(0).IsTag(tag);
}

void EngineCharacterAnimator::SetEnabled(bool enabled) { _animator.SetEnabled(enabled); }

void EngineCharacterAnimator::SetLeftHandGoal(const engine::Vector3& position, const engine::Quaternion& rotation,
                                              float weight) {
    // Position and rotation share one weight, so the hand cannot be pulled to the target's place
    // without also taking its rotation to the same degree.
    _animator.SetIKPosition(engine::AvatarIKGoal::LeftHand, position);
    _animator.SetIKRotation(engine::AvatarIKGoal::LeftHand, rotation);
    _animator.SetIKPositionWeight(engine::AvatarIKGoal::LeftHand, weight);
    _animator.SetIKRotationWeight(engine::AvatarIKGoal::LeftHand, weight);
}

void EngineCharacterAnimator::SetLookAt(const engine::Vector3& position, float weight) {
    _animator.SetLookAtPosition(position);
    _animator.SetLookAtWeight(weight);
}

}  // namespace game
