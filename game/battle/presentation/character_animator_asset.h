#pragma once

#include <memory>
#include <vector>

namespace engine {
class AnimationClip;
struct AnimatorController;
}  // namespace engine

namespace game {

// The state machine of our character model over its clips (found by name; a missing clip leaves its
// state without one). Base layer, with the IK pass: "Idle", "Walk" and "Run" by "MoveSpeed"
// (above 0.05 walks, above 0.6 runs; "BootsSpeed" scales the steps); each action trigger starts its
// state, tagged "ActionProcess" and played at "ActionSpeed" (a gun's trigger with "ActionIndex" 100, a
// reload, its "<trigger>Reload" state of the gun's reload clip), which a set "ActionProcessStop" restarts
// and a played-once clip ends in "ActionIdle" (tagged so) until "ActionStop" or a walk; the
// content's death triggers ("die_back", "die_front", "die_side") play their falls from any state.
// "LeftHand0WeightIK" and "LeftHand1WeightIK" default to 1: the off hand stays on a two-handed weapon.
std::shared_ptr<const engine::AnimatorController> MakeCharacterAnimatorController(
    const std::vector<std::shared_ptr<const engine::AnimationClip>>& clips);

}  // namespace game
