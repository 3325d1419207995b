/*
 * Runs layered animation state machines over one shared set of parameter values. SetController
 * checks the controller, copies the parameter defaults and puts each layer in its default state.
 * Advance then moves the states, starts transitions whose conditions hold, writes clip curves into
 * float parameters, runs the IK handlers and applies the skeleton, in that order. A layer is
 * blending while its next state index is 0 or more; Play and CrossFade change the same per-layer
 * record that Advance moves.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/animation/skeleton_binding.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/scene/game_object.h"

namespace engine {

namespace {

// Every handler of the kind on the object, each isolated from the others' failures.
template <class Handler, class Call>
void ForEachHandler(GameObject& object, const char* what, Call call) {
    const auto components = object.Components();
    for (const auto& component : components) {
        // Tested just before the call, so a component that an earlier handler in this loop
        // destroyed is passed over.
        if (component->IsDestroyed()) continue;
        auto* handler = dynamic_cast<Handler*>(component.get());
        if (!handler) continue;
        try {
            call(*handler);
        } catch (const std::exception& e) {
            Log::Error(std::string(what) + " of \"" + object.Name() + "\" failed: " + e.what());
        }
    }
}

}  // namespace

// 32-bit FNV-1a. The unsigned arithmetic wraps modulo 2^32, and reading bytes as unsigned char
// keeps non-ASCII names independent of the platform's char sign. The cast can give a negative int,
// so the sign says nothing about validity.
int Animator::StringToHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

bool AnimatorStateInfo::IsName(std::string_view name) const { return valid && nameHash == Animator::StringToHash(name); }
bool AnimatorStateInfo::IsTag(std::string_view tag) const { return valid && tagHash == Animator::StringToHash(tag); }

// The state lookups further down index layers and states without bounds checks and rely on the
// ranges proved here. Parameters are checked by name alone, not by type.
void AnimatorController::Validate() const {
    auto declared = [this](const std::string& name) {
        return std::any_of(parameters.begin(), parameters.end(), [&](const auto& p) { return p.name == name; });
    };
    for (const auto& layer : layers) {
        const int count = static_cast<int>(layer.states.size());
        // A layer without states fails too, since no default index could be valid.
        if (count == 0 || layer.defaultState < 0 || layer.defaultState >= count)
            throw ArgumentOutOfRangeError("default state of layer \"" + layer.name + "\"");
        for (const auto& state : layer.states)
            if (!state.speedParameter.empty() && !declared(state.speedParameter))
                throw KeyNotFoundError("speed parameter \"" + state.speedParameter + "\"");
        for (const auto& t : layer.transitions) {
            // With 3 states, from may be -1 (AnyState) to 2, but to must be 0 to 2.
            if (t.to < 0 || t.to >= count || t.from < AnimatorTransition::AnyState || t.from >= count)
                throw ArgumentOutOfRangeError("transition in layer \"" + layer.name + "\"");
            for (const auto& c : t.conditions)
                if (!declared(c.parameter)) throw KeyNotFoundError("condition parameter \"" + c.parameter + "\"");
        }
    }
}

// Validation comes before any change, so a throw leaves the old controller running. Null just
// clears parameters and layers. Speed, IK goals and the skeleton carry over to the new controller.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    if (controller) controller->Validate();
    _controller = std::move(controller);
    _values.clear();
    _layers.clear();
    if (!_controller) return;
    for (const auto& p : _controller->parameters) {
        Value v;
        v.hash = StringToHash(p.name);
        v.type = p.type;
        v.name = p.name;
        // Each default is a float, whatever the type: an int takes the nearest whole number (2.5
        // gives 2 in the default rounding mode), a bool or trigger starts set for anything but 0.
        if (p.type == AnimatorParameterType::Float)
            v.number = p.defaultValue;
        else if (p.type == AnimatorParameterType::Int)
            v.number = std::nearbyint(p.defaultValue);
        else
            v.flag = p.defaultValue != 0;
        _values.push_back(std::move(v));
    }
    for (const auto& layer : _controller->layers) {
        LayerState state;
        state.current.state = layer.defaultState;
        _layers.push_back(state);
    }
    // Gives curve-driven parameters their value at the start of the default states, before the
    // first Advance.
    ApplyCurves();
}

// --- parameters

const Animator::Value* Animator::Find(int hash) const {
    for (const auto& v : _values)
        if (v.hash == hash) return &v;
    return nullptr;
}

// Lookup for writes: the first value with the hash decides, and null comes back with a warning
// that tells a wrong type from an unknown hash.
Animator::Value* Animator::Find(int hash, AnimatorParameterType type, const char* what) {
    for (auto& v : _values)
        if (v.hash == hash) {
            if (v.type == type) return &v;
            Log::Warning(std::string("animator of \"") + GetGameObject().Name() + "\": parameter \"" + v.name +
                         "\" is not a " + what);
            return nullptr;
        }
    Log::Warning(std::string("animator of \"") + GetGameObject().Name() + "\": no " + what + " parameter with hash " +
                 std::to_string(hash));
    return nullptr;
}

void Animator::SetFloat(int hash, float value) {
    if (Value* v = Find(hash, AnimatorParameterType::Float, "float")) v->number = value;
}
// The type is checked because ints share the number field: reading an int parameter as a float
// gives 0, not its value.
float Animator::GetFloat(int hash) const {
    const Value* v = Find(hash);
    return v && v->type == AnimatorParameterType::Float ? v->number : 0.0f;
}
void Animator::SetInteger(int hash, int value) {
    // Ints are kept in a float, which holds whole numbers exactly up to 16777216 in magnitude.
    if (Value* v = Find(hash, AnimatorParameterType::Int, "int")) v->number = static_cast<float>(value);
}
int Animator::GetInteger(int hash) const {
    const Value* v = Find(hash);
    return v && v->type == AnimatorParameterType::Int ? static_cast<int>(v->number) : 0;
}
void Animator::SetBool(int hash, bool value) {
    // An action trigger is also written as a bool: a trigger takes a bool write as set or reset.
    for (auto& v : _values)
        if (v.hash == hash && v.type == AnimatorParameterType::Trigger) {
            v.flag = value;
            return;
        }
    // Reached when no trigger has this hash. The scan has to come first, because this lookup would
    // log a write to a trigger as a type mismatch and drop it.
    if (Value* v = Find(hash, AnimatorParameterType::Bool, "bool")) v->flag = value;
}
// Reading a trigger does not use it up; that happens when Advance takes a transition that names
// it.
bool Animator::GetBool(int hash) const {
    const Value* v = Find(hash);
    return v && (v->type == AnimatorParameterType::Bool || v->type == AnimatorParameterType::Trigger) && v->flag;
}
void Animator::SetTrigger(int hash) {
    if (Value* v = Find(hash, AnimatorParameterType::Trigger, "trigger")) v->flag = true;
}
void Animator::ResetTrigger(int hash) {
    if (Value* v = Find(hash, AnimatorParameterType::Trigger, "trigger")) v->flag = false;
}

// The mode, not the parameter's type, picks the field: If and IfNot read the flag, the others the
// number. Greater on a bool therefore compares 0, as a bool's number is not written.
bool Animator::Holds(const AnimatorCondition& c) const {
    const Value* v = Find(StringToHash(c.parameter));
    // An unknown parameter fails every mode, IfNot included.
    if (!v) return false;
    switch (c.mode) {
        case ConditionMode::If:
            return v->flag;
        case ConditionMode::IfNot:
            return !v->flag;
        case ConditionMode::Greater:
            return v->number > c.threshold;
        case ConditionMode::Less:
            return v->number < c.threshold;
        case ConditionMode::Equals:
            // Exact comparison, which suits ints; a float set by a blended curve may miss the
            // threshold by a rounding step.
            return v->number == c.threshold;
        case ConditionMode::NotEqual:
            return v->number != c.threshold;
    }
    return false;
}

// --- states

int Animator::GetLayerIndex(std::string_view name) const {
    if (!_controller) return -1;
    for (std::size_t i = 0; i < _controller->layers.size(); ++i)
        if (_controller->layers[i].name == name) return static_cast<int>(i);
    return -1;
}

// Needs a controller and a layer in range, which FindStateLogged checks first. The first of
// several states with the same name wins.
int Animator::FindState(int layer, std::string_view name) const {
    const auto& states = _controller->layers[static_cast<std::size_t>(layer)].states;
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

float Animator::StateLength(int layer, int state) const {
    const auto& s = _controller->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
    // The lower bound keeps Normalized from dividing by zero for an empty clip.
    return s.clip ? std::max(s.clip->Length(), 1e-4f) : 1.0f;
}

// A state speed of 1.5 with a parameter at 2 runs at 3. A parameter at 0 freezes the state, and so
// does one that is not a float, since GetFloat gives 0 for it.
float Animator::StateSpeed(int layer, int state) const {
    const auto& s = _controller->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
    return s.speed * (s.speedParameter.empty() ? 1.0f : GetFloat(s.speedParameter));
}

// Not wrapped: 3 s into a 2 s clip gives 1.5, so the whole part counts finished loops.
float Animator::Normalized(int layer, const Playing& playing) const {
    return static_cast<float>(playing.time / StateLength(layer, playing.state));
}

AnimatorStateInfo Animator::Info(int layer, const Playing& playing) const {
    AnimatorStateInfo info;
    // A negative state is how an absent next state is stored, so GetNextAnimatorStateInfo gets an
    // invalid info from here when no transition runs.
    if (!_controller || layer < 0 || layer >= LayerCount() || playing.state < 0) return info;
    const auto& s = _controller->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(playing.state)];
    info.valid = true;
    info.nameHash = StringToHash(s.name);
    info.tagHash = StringToHash(s.tag);
    info.length = StateLength(layer, playing.state);
    info.loop = s.clip && s.clip->IsLooping();
    info.normalizedTime = Normalized(layer, playing);
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return {};
    return Info(layer, _layers[static_cast<std::size_t>(layer)].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return {};
    return Info(layer, _layers[static_cast<std::size_t>(layer)].next);
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < LayerCount() && _layers[static_cast<std::size_t>(layer)].next.state >= 0;
}

int Animator::FindStateLogged(int layer, std::string_view state) const {
    if (!_controller || layer < 0 || layer >= LayerCount()) return -1;
    const int index = FindState(layer, state);
    if (index < 0) Log::Warning("animator of \"" + GetGameObject().Name() + "\": no state \"" + std::string(state) + "\"");
    return index;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    const int index = FindStateLogged(layer, state);
    if (index < 0) return;
    LayerState& ls = _layers[static_cast<std::size_t>(layer)];
    // Normalised time becomes seconds: 0.5 in a 2 s clip starts at 1 s. Clearing next below drops
    // any running blend.
    ls.current = Playing{index, static_cast<double>(normalizedTime) * StateLength(layer, index)};
    ls.next = Playing{};
    // A zero step from time 0 fires the events at the clip's very start; a start further in skips
    // them.
    if (normalizedTime == 0) AdvancePlaying(layer, ls.current, 0, true);
    ApplyCurves();
}

void Animator::CrossFade(std::string_view state, float duration, int layer) {
    const int index = FindStateLogged(layer, state);
    if (index < 0) return;
    // The other fields can stay at their defaults, as StartTransition reads just the target and
    // the duration.
    AnimatorTransition t;
    t.to = index;
    t.duration = duration;
    StartTransition(layer, t);
}

void Animator::StartTransition(int layer, const AnimatorTransition& transition) {
    LayerState& ls = _layers[static_cast<std::size_t>(layer)];
    if (transition.duration <= 0) {
        ls.current = Playing{transition.to, 0};
        ls.next = Playing{};
        AdvancePlaying(layer, ls.current, 0, true);
        return;
    }
    // Replaces a blend already running: current stays the source, the former next state is lost
    // and the blend starts again from 0.
    ls.next = Playing{transition.to, 0};
    ls.transitionDuration = transition.duration;
    ls.transitionTime = 0;
    AdvancePlaying(layer, ls.next, 0, true);
}

// Moves a state on and fires the events of its clip that the move passes (those at time 0 when
// the state has just started).
void Animator::AdvancePlaying(int layer, Playing& playing, double seconds, bool fireEvents) {
    const double before = playing.time;
    // A zero step at time 0 marks a fresh start. The range then begins at -1 so that an event at
    // exactly 0 lies inside it; a move from 0.5 to 0.6 uses those two times as they are.
    const bool starting = seconds == 0 && before == 0;
    playing.time += seconds * StateSpeed(layer, playing.state);
    if (!fireEvents) return;
    const auto& s = _controller->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(playing.state)];
    if (!s.clip) return;
    const auto due = s.clip->EventsPassed(starting ? -1.0 : before, playing.time);
    // Sent last, with the new time already stored and playing not read again, as a handler may
    // start another state.
    if (!due.empty()) SendAnimationEvents(GetGameObject(), due);
}

void Animator::Advance(double seconds) {
    // Written as a negated comparison so that NaN is turned away along with negative steps; 0
    // still evaluates.
    if (!_controller || !(seconds >= 0)) return;
    // The animator's speed scales blends as well as states: at speed 2, a 0.5 s transition takes
    // 0.25 s. A state's own speed does not affect the blend time.
    const double step = seconds * _speed;
    // Layers run in index order over the same parameters, so a trigger used up by layer 0 is
    // already reset when layer 1 tests it.
    for (int layer = 0; layer < LayerCount(); ++layer) {
        const auto& description = _controller->layers[static_cast<std::size_t>(layer)];
        LayerState& ls = _layers[static_cast<std::size_t>(layer)];
        if (ls.next.state >= 0) {
            AdvancePlaying(layer, ls.current, step, true);
            AdvancePlaying(layer, ls.next, step, true);
            ls.transitionTime += step;
            // Durations are floats and steps doubles: a step of the duration's own value completes it.
            if (ls.transitionTime + 1e-6 >= ls.transitionDuration) {
                // The next state keeps the time it gathered during the blend, so it plays on
                // instead of restarting.
                ls.current = ls.next;
                ls.next = Playing{};
            }
            // A blending layer tests no transitions, not even in the step that ends the blend;
            // they wait for the next Advance.
            continue;
        }
        AdvancePlaying(layer, ls.current, step, true);
        const float now = Normalized(layer, ls.current);
        const auto& state = description.states[static_cast<std::size_t>(ls.current.state)];
        const bool looping = state.clip && state.clip->IsLooping();
        auto exitReached = [&](const AnimatorTransition& t) {
            if (!t.hasExitTime) return true;
            // With exit time 0.8 in a looping clip, 0.5 waits and 0.85 passes. 1.1 passes as well,
            // although its fraction is 0.1, because a full loop has gone by; a large step cannot
            // jump over the mark.
            if (looping && t.exitTime < 1) return now - std::floor(now) >= t.exitTime || now >= 1;
            // Counted from the state's start, so an exit time of 2.5 on a looping clip waits two
            // and a half loops.
            return now >= t.exitTime;
        };
        // Transitions from any state come first, then those of the current state, each in its order.
        const AnimatorTransition* chosen = nullptr;
        for (int pass = 0; pass < 2 && !chosen; ++pass)
            for (const auto& t : description.transitions) {
                const bool any = t.from == AnimatorTransition::AnyState;
                if (pass == 0 ? !any : t.from != ls.current.state) continue;
                // Otherwise an any-state transition would restart its own target for as long as
                // its conditions held.
                if (any && t.to == ls.current.state && !t.canTransitionToSelf) continue;
                if (!exitReached(t)) continue;
                // An empty condition list holds, which lets the exit time alone start a
                // transition.
                if (!std::all_of(t.conditions.begin(), t.conditions.end(), [this](const auto& c) { return Holds(c); }))
                    continue;
                chosen = &t;
                break;
            }
        if (!chosen) continue;
        // The triggers that fired the transition are used up.
        for (const auto& c : chosen->conditions)
            for (auto& v : _values)
                if (v.type == AnimatorParameterType::Trigger && v.name == c.parameter) v.flag = false;
        // Comes after the triggers are reset, because it may send start events, and a trigger set
        // again by a handler must survive.
        StartTransition(layer, *chosen);
    }
    // Curves are written once all layers have moved, then IK handlers run and can read them, and
    // the skeleton comes last so that it sees the goals they set.
    ApplyCurves();
    for (int layer = 0; layer < LayerCount(); ++layer)
        if (_controller->layers[static_cast<std::size_t>(layer)].ikPass)
            ForEachHandler<IAnimatorIKHandler>(GetGameObject(), "OnAnimatorIK",
                                               [layer](IAnimatorIKHandler& h) { h.OnAnimatorIK(layer); });
    if (_skeleton) _skeleton->Apply(*this);
}

std::vector<PlayingClip> Animator::LayerClips(int layer) const {
    std::vector<PlayingClip> clips;
    if (!_controller || layer < 0 || layer >= LayerCount()) return clips;
    const auto& description = _controller->layers[static_cast<std::size_t>(layer)];
    const LayerState& ls = _layers[static_cast<std::size_t>(layer)];
    // 0.1 s into a 0.4 s transition gives 0.25, so the current clip weighs 0.75 and the next 0.25.
    const float blend = ls.next.state >= 0 && ls.transitionDuration > 0
                            ? static_cast<float>(std::clamp(ls.transitionTime / ls.transitionDuration, 0.0, 1.0))
                            : 0.0f;
    const auto add = [&](const Playing& p, float weight) {
        // Also leaves out the next clip at the very start of a blend, when its weight is still 0.
        if (p.state < 0 || weight <= 0) return;
        const auto& clip = description.states[static_cast<std::size_t>(p.state)].clip;
        // The raw clip pointer is owned through the controller, so the result must not outlive it.
        if (clip) clips.push_back({clip.get(), clip->LocalTime(p.time), weight});
    };
    add(ls.current, ls.next.state >= 0 ? 1.0f - blend : 1.0f);
    if (ls.next.state >= 0) add(ls.next, blend);
    return clips;
}

float Animator::LayerWeight(int layer) const {
    if (!_controller || layer < 0 || layer >= LayerCount()) return 0;
    return layer == 0 ? 1.0f : std::clamp(_controller->layers[static_cast<std::size_t>(layer)].weight, 0.0f, 1.0f);
}

// Float parameters named like a curve of the playing clips take the curve's value, blended across a
// transition and over the layers by their weights.
void Animator::ApplyCurves() {
    for (int layer = 0; layer < LayerCount(); ++layer) {
        const auto& description = _controller->layers[static_cast<std::size_t>(layer)];
        const LayerState& ls = _layers[static_cast<std::size_t>(layer)];
        const float layerWeight = layer == 0 ? 1.0f : std::clamp(description.weight, 0.0f, 1.0f);
        const float blend = ls.next.state >= 0 && ls.transitionDuration > 0
                                ? static_cast<float>(std::clamp(ls.transitionTime / ls.transitionDuration, 0.0, 1.0))
                                : 0.0f;
        for (auto& v : _values) {
            if (v.type != AnimatorParameterType::Float) continue;
            // Returns whether the clip has the curve, because 0 is a valid curve value and cannot
            // stand for a missing one.
            auto sample = [&](const Playing& p, float& out) {
                if (p.state < 0) return false;
                const auto& clip = description.states[static_cast<std::size_t>(p.state)].clip;
                if (!clip) return false;
                const auto curve = clip->Curves().find(v.name);
                if (curve == clip->Curves().end()) return false;
                out = curve->second.Evaluate(clip->LocalTime(p.time));
                return true;
            };
            float a = 0, b = 0;
            const bool hasA = sample(ls.current, a);
            const bool hasB = ls.next.state >= 0 && sample(ls.next, b);
            // With no curve on either side the parameter keeps whatever SetFloat gave it.
            if (!hasA && !hasB) continue;
            // A clip without the curve holds the parameter's value through the blend.
            if (!hasA) a = v.number;
            // Outside a transition b equals a, so the blend below changes nothing.
            if (!hasB) b = ls.next.state >= 0 ? v.number : a;
            // If the current curve gives 0.2, the next clip has none, the parameter is 1 and blend
            // is 0.25, the result is 0.2 + 0.8 * 0.25 = 0.4.
            const float value = a + (b - a) * blend;
            // Each layer works on the result of those before it: 0.4 from layer 0, then a value of
            // 1 at weight 0.5, gives 0.7.
            v.number = v.number + (value - v.number) * layerWeight;
        }
    }
}

// Goals last until they are set again; no evaluation resets them, so a handler that wants one
// released has to set its weight to 0.
void Animator::SetIKPosition(AvatarIKGoal goal, const Vector3& position) { Goal(goal).position = position; }
void Animator::SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation) { Goal(goal).rotation = rotation; }
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) { Goal(goal).positionWeight = std::clamp(weight, 0.0f, 1.0f); }
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) { Goal(goal).rotationWeight = std::clamp(weight, 0.0f, 1.0f); }

}  // namespace engine
