/*
 * Builds the character's animator controller in code from the given clips. The parameters come
 * first, then a single layer with the movement states, a stance that attacks end in, one or two
 * states per action and one per death. Transitions refer to states by their index in the list, so
 * states must be added in step with the indexes taken for them. The finished controller is
 * validated before it is returned.
 */
#include "game/battle/presentation/character_animator_asset.h"

#include <string>
#include <vector>
#include <utility>

#include "engine/animation/animator.h"

namespace game {

namespace {

using engine::AnimatorCondition;
using engine::AnimatorParameterType;
using engine::AnimatorTransition;
using engine::ConditionMode;

// The action triggers, the clip each plays, and for a gun the clip of its reload.
struct Action {
    // Serves as both the parameter's name and the state's name.
    const char* trigger;
    const char* clip;
    const char* reload;
};
// A row here is enough to add an action: the loops below create its trigger parameter and its
// state, plus a second state when a reload clip is named.
const Action Actions[] = {
    {"ActionAttackMeleeFists", "attack_fists", nullptr},
    {"ActionAttackMeleeOneHand", "attack_melee_light", nullptr},
    {"ActionAttackMeleeTwoHands", "attack_melee_heavy", nullptr},
    {"ActionAttackRangePistol", "attack_pistol", "reload_pistol"},
    {"ActionAttackRangeRifle", "attack_rifle", "reload_rifle"},
    {"ActionAttackRangeShotgun", "attack_shotgun", "reload_shotgun"},
    {"ActionAttackHeavy", "attack_melee_heavy", nullptr},
    {"ActionUseScheme", "idle", nullptr},
    {"ActionUseContainer", "idle", nullptr},
    {"ActionHeal", "idle", nullptr},
};
// The hit state of a reload, which the attack's "ActionIndex" carries.
constexpr float ReloadIndex = 100.0f;
// Each name is at once a trigger, a state and a clip.
const char* const Deaths[] = {"die_back", "die_front", "die_side"};

}  // namespace

std::shared_ptr<const engine::AnimatorController> MakeCharacterAnimatorController(
    const std::vector<std::shared_ptr<const engine::AnimationClip>>& clips) {
    // Skips null entries and takes the first clip of that name. A name that is not found gives
    // null, and the state is then added without a clip.
    const auto clip = [&](const std::string& name) -> std::shared_ptr<const engine::AnimationClip> {
        for (const auto& c : clips)
            if (c && c->Name() == name) return c;
        return nullptr;
    };
    auto controller = std::make_shared<engine::AnimatorController>();
    auto& p = controller->parameters;
    // The speed factors and hand weights start at 1, so playback is unscaled until a caller sets
    // them, while a MoveSpeed of 0 keeps the character in Idle.
    p = {{"MoveSpeed", AnimatorParameterType::Float, 0},  {"MoveMode", AnimatorParameterType::Int, 0},
         {"BootsSpeed", AnimatorParameterType::Float, 1}, {"ActionSpeed", AnimatorParameterType::Float, 1},
         {"ActionIndex", AnimatorParameterType::Int, 0},  {"ActionStop", AnimatorParameterType::Trigger, 0},
         {"ActionProcessStop", AnimatorParameterType::Trigger, 0},
         {"ActionProcess", AnimatorParameterType::Trigger, 0},
         {"LeftHand0WeightIK", AnimatorParameterType::Float, 1}, {"LeftHand1WeightIK", AnimatorParameterType::Float, 1}};
    for (const auto& action : Actions) p.push_back({action.trigger, AnimatorParameterType::Trigger, 0});
    for (const char* death : Deaths) p.push_back({death, AnimatorParameterType::Trigger, 0});

    engine::AnimatorLayerDescription base;
    base.name = "Base";
    base.ikPass = true;
    auto& states = base.states;
    auto& t = base.transitions;
    // The order of these three must match the indexes 0, 1 and 2 used below.
    states.emplace_back("Idle", "", clip("idle"));
    states.emplace_back("Walk", "", clip("walk"));
    states.emplace_back("Run", "", clip("run"));
    states[1].speedParameter = states[2].speedParameter = "BootsSpeed";
    const int idle = 0, walk = 1, run = 2;
    // MoveSpeed picks the gait: 0.03 stays in Idle, 0.3 walks and 0.8 runs. Idle has no direct way
    // to Run, so a fast start passes through Walk.
    t.push_back(AnimatorTransition(idle, walk, {{"MoveSpeed", ConditionMode::Greater, 0.05f}}).WithDuration(0.15f));
    t.push_back(AnimatorTransition(walk, idle, {{"MoveSpeed", ConditionMode::Less, 0.05f}}).WithDuration(0.15f));
    t.push_back(AnimatorTransition(walk, run, {{"MoveSpeed", ConditionMode::Greater, 0.6f}}).WithDuration(0.2f));
    t.push_back(AnimatorTransition(run, walk, {{"MoveSpeed", ConditionMode::Less, 0.6f}}).WithDuration(0.2f));

    // Taken before the state is added, so the size equals the index the new state gets; addState
    // and the deaths count the same way.
    const int stance = static_cast<int>(states.size());
    states.emplace_back("ActionIdle", "ActionIdle", clip("idle"));
    t.push_back(AnimatorTransition(stance, idle, {{"ActionStop", ConditionMode::If}}).WithDuration(0.15f));
    // An attack's stance holds while the character stands; walking off leaves it.
    t.push_back(AnimatorTransition(stance, walk, {{"MoveSpeed", ConditionMode::Greater, 0.05f}}).WithDuration(0.15f));
    // Adds an action's state with its way in and its ways out. It reads the stance index, so the
    // stance must exist before the first call.
    const auto addState = [&](const std::string& name, const std::string& clipName,
                              std::vector<AnimatorCondition> conditions) {
        const int state = static_cast<int>(states.size());
        states.emplace_back(name, "ActionProcess", clip(clipName));
        states.back().speedParameter = "ActionSpeed";
        // Entering from any state lets an action start while the character walks or runs, or cut
        // into another action.
        t.push_back(AnimatorTransition(AnimatorTransition::AnyState, state, std::move(conditions)).WithDuration(0.08f));
        t.push_back(AnimatorTransition(state, state, {{"ActionProcessStop", ConditionMode::If}}));
        t.push_back(AnimatorTransition(state, idle, {{"ActionStop", ConditionMode::If}}).WithDuration(0.15f));
        // The clip decides how the state ends: one that does not loop passes into the stance when
        // it has played through. A looping or missing clip gets no such exit, and the state then
        // waits for a trigger.
        const auto played = clip(clipName);
        // Healing, building and opening hold their stance until stopped; attacks end in the stance.
        if (played && !played->IsLooping()) t.push_back(AnimatorTransition(state, stance).WithExitTime(1.0f));
    };
    for (const auto& action : Actions) {
        if (!action.reload) {
            addState(action.trigger, action.clip, {{action.trigger, ConditionMode::If}});
            continue;
        }
        // A gun's attack and reload share one trigger, and ActionIndex tells them apart: 100
        // enters the reload, any other value the attack. The index therefore has to be set by the
        // time the trigger is handled. Without the NotEqual condition a reload would match the
        // attack state too.
        addState(action.trigger, action.clip,
                 {{action.trigger, ConditionMode::If}, {"ActionIndex", ConditionMode::NotEqual, ReloadIndex}});
        // The suffix only keeps the state names apart; no parameter carries it.
        addState(std::string(action.trigger) + "Reload", action.reload,
                 {{action.trigger, ConditionMode::If}, {"ActionIndex", ConditionMode::Equals, ReloadIndex}});
    }
    for (const char* death : Deaths) {
        // No transition starts from a death state itself, so ActionStop does not bring the
        // character back to Idle.
        const int state = static_cast<int>(states.size());
        states.emplace_back(death, "Death", clip(death));
        t.push_back(AnimatorTransition(AnimatorTransition::AnyState, state, {{death, ConditionMode::If}}).WithDuration(0.1f));
    }
    // The layer is copied here, and states and t refer to the local one, so anything added to them
    // after this line would not reach the controller.
    controller->layers = {base};
    controller->Validate();
    return controller;
}

}  // namespace game
