#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    // The state it leaves; AnyState for one that may leave every state.
    static constexpr int AnyState = -1;

    AnimatorTransition() = default;
    AnimatorTransition(int from, int to, std::vector<AnimatorCondition> conditions = {})
        : from(from), to(to), conditions(std::move(conditions)) {}
    AnimatorTransition& WithExitTime(float normalized) {
        hasExitTime = true;
        exitTime = normalized;
        return *this;
    }
    AnimatorTransition& WithDuration(float seconds) {
        duration = seconds;
        return *this;
    }

    int from = AnyState;
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    // With an exit time the transition waits until the state's normalised time reaches it (in its
    // current loop for a looping state); without one its conditions alone start it.
    bool hasExitTime = false;
    float exitTime = 1.0f;
    // Seconds of blending into the next state; 0 switches at once.
    float duration = 0.0f;
    // Whether an any-state transition may restart the state it leads to.
    bool canTransitionToSelf = false;
};

struct AnimatorStateDescription {
    AnimatorStateDescription() = default;
    AnimatorStateDescription(std::string name, std::string tag = {}, std::shared_ptr<const AnimationClip> clip = {})
        : name(std::move(name)), tag(std::move(tag)), clip(std::move(clip)) {}

    std::string name;
    std::string tag;
    std::shared_ptr<const AnimationClip> clip;  // none: a state of length 1 s with no curves
    float speed = 1.0f;
    // A float parameter that multiplies the speed; empty for none.
    std::string speedParameter;
};

struct AnimatorLayerDescription {
    std::string name;
    std::vector<AnimatorStateDescription> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;
    float weight = 1.0f;
    bool ikPass = false;
};

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0;
};

// The state machines and parameters an animator runs, shared by every animator that uses them.
struct AnimatorController {
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayerDescription> layers;

    // Throws ArgumentOutOfRangeError for a transition or default state index outside its layer, and
    // KeyNotFoundError for a condition or speed parameter that is not declared.
    void Validate() const;
};

struct AnimatorStateInfo {
    int nameHash = 0;
    int tagHash = 0;
    float normalizedTime = 0;
    float length = 0;
    bool loop = false;
    bool valid = false;

    bool IsName(std::string_view name) const;
    bool IsTag(std::string_view tag) const;
};

enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };

class SkeletonBinding;

// A clip a layer plays now, at its local time, with its share of the layer's pose.
struct PlayingClip {
    const AnimationClip* clip = nullptr;
    float time = 0;
    float weight = 0;
};

// Components of an animated object that set IK goals in the animator's IK pass.
class IAnimatorIKHandler {
public:
    virtual ~IAnimatorIKHandler() = default;
    virtual void OnAnimatorIK(int layerIndex) = 0;
};

// Runs an AnimatorController on its object once a frame: parameters by name or hash, states with
// tags on layers, transitions on conditions and exit times, curves written into float parameters,
// clip events and the IK pass. Headless this is all there is; the skinned presentation reads the
// states and IK goals from here.
class Animator final : public Component {
public:
    // The hash the animator gives a name (stable across runs and platforms).
    static int StringToHash(std::string_view name);

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& Controller() const { return _controller; }
    // Playback speed of every layer.
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }

    // Unknown parameters are logged and ignored (reads give 0/false), as a missing animator parameter
    // must not stop a character.
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetFloat(int hash, float value);
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int hash) const;
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    void SetInteger(int hash, int value);
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int hash) const;
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int hash, bool value);
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int hash) const;
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int hash);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int hash);
    bool IsParameter(int hash) const { return Find(hash) != nullptr; }

    int LayerCount() const { return static_cast<int>(_layers.size()); }
    int GetLayerIndex(std::string_view name) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The state a running transition leads to; invalid when there is none.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    // Starts the named state at once (no blending) at the normalised time.
    void Play(std::string_view state, int layer = 0, float normalizedTime = 0);
    void CrossFade(std::string_view state, float duration, int layer = 0);

    // IK goals, set by IK handlers during the IK pass and read by the presentation.
    void SetIKPosition(AvatarIKGoal goal, const Vector3& position);
    void SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation);
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    Vector3 GetIKPosition(AvatarIKGoal goal) const { return Goal(goal).position; }
    Quaternion GetIKRotation(AvatarIKGoal goal) const { return Goal(goal).rotation; }
    float GetIKPositionWeight(AvatarIKGoal goal) const { return Goal(goal).positionWeight; }
    float GetIKRotationWeight(AvatarIKGoal goal) const { return Goal(goal).rotationWeight; }
    void SetLookAtPosition(const Vector3& position) { _lookAtPosition = position; }
    void SetLookAtWeight(float weight) { _lookAtWeight = weight; }
    const Vector3& LookAtPosition() const { return _lookAtPosition; }
    float LookAtWeight() const { return _lookAtWeight; }

    // The clips of a layer: the current state's and, during a transition, the next state's, their
    // weights summing to 1 (states without a clip are left out). Empty for an unknown layer.
    std::vector<PlayingClip> LayerClips(int layer) const;
    // Layer 0 always weighs 1; the others override it by their weight.
    float LayerWeight(int layer) const;
    // The bones this animator poses after each evaluation, after the IK pass has set its goals; null
    // for none (headless characters need none).
    void SetSkeleton(std::shared_ptr<SkeletonBinding> skeleton) { _skeleton = std::move(skeleton); }
    const std::shared_ptr<SkeletonBinding>& Skeleton() const { return _skeleton; }

    // One evaluation by the given seconds (the frame step calls it with the scaled delta time).
    void Advance(double seconds);

protected:
    void Update() override { Advance(Time().deltaTime); }

private:
    struct Value {
        int hash = 0;
        AnimatorParameterType type = AnimatorParameterType::Float;
        float number = 0;  // floats and ints
        bool flag = false;  // bools and triggers
        std::string name;
    };
    struct Playing {
        int state = -1;
        double time = 0;  // seconds since the state started
    };
    struct LayerState {
        Playing current;
        Playing next;
        float transitionDuration = 0;
        double transitionTime = 0;
    };
    struct IKGoal {
        Vector3 position{0.0f};
        Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float positionWeight = 0;
        float rotationWeight = 0;
    };

    const Value* Find(int hash) const;
    Value* Find(int hash, AnimatorParameterType type, const char* what);
    bool Holds(const AnimatorCondition& condition) const;
    float StateLength(int layer, int state) const;
    float StateSpeed(int layer, int state) const;
    float Normalized(int layer, const Playing& playing) const;
    AnimatorStateInfo Info(int layer, const Playing& playing) const;
    void StartTransition(int layer, const AnimatorTransition& transition);
    void AdvancePlaying(int layer, Playing& playing, double seconds, bool fireEvents);
    void ApplyCurves();
    const IKGoal& Goal(AvatarIKGoal goal) const { return _goals[static_cast<std::size_t>(goal)]; }
    IKGoal& Goal(AvatarIKGoal goal) { return _goals[static_cast<std::size_t>(goal)]; }
    int FindState(int layer, std::string_view name) const;
    // -1, logged, for an unknown state or layer.
    int FindStateLogged(int layer, std::string_view name) const;

    std::shared_ptr<const AnimatorController> _controller;
    std::vector<Value> _values;
    std::vector<LayerState> _layers;
    std::array<IKGoal, 4> _goals{};
    Vector3 _lookAtPosition{0.0f};
    float _lookAtWeight = 0;
    float _speed = 1.0f;
    std::shared_ptr<SkeletonBinding> _skeleton;
};

}  // namespace engine
