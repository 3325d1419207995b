#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/animation_curve.h"
#include "engine/base/math.h"

namespace engine {

// A call at a clip time, to the components of the animated object that handle events.
struct AnimationEvent {
    AnimationEvent() = default;
    AnimationEvent(float time, std::string function) : time(time), function(std::move(function)) {}

    float time = 0;
    std::string function;
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
};

enum class WrapMode { Once, Loop, ClampForever };

// Keyframes of one bone's local pose: each channel its own times (ascending), sampled linearly (the
// rotation by spherical interpolation) and held before the first and after the last key. An empty
// channel leaves that part of the pose alone.
struct BoneCurve {
    std::vector<float> positionTimes;
    std::vector<Vector3> positions;
    std::vector<float> rotationTimes;
    std::vector<Quaternion> rotations;
    std::vector<float> scaleTimes;
    std::vector<Vector3> scales;

    std::optional<Vector3> Position(float time) const;
    std::optional<Quaternion> Rotation(float time) const;
    std::optional<Vector3> Scale(float time) const;
};

// What a clip holds for headless runs: its length and wrap, float curves by name (the animator
// writes them into float parameters of the same name) and its events; for the skinned presentation
// also the curves of its bones, by bone name.
class AnimationClip {
public:
    AnimationClip(std::string name, float length, WrapMode wrap = WrapMode::Once);

    const std::string& Name() const { return _name; }
    float Length() const { return _length; }
    WrapMode Wrap() const { return _wrap; }
    bool IsLooping() const { return _wrap == WrapMode::Loop; }

    void SetCurve(std::string name, AnimationCurve curve);
    const std::map<std::string, AnimationCurve, std::less<>>& Curves() const { return _curves; }
    // Key counts that differ from their time counts, or times out of order, throw ArgumentOutOfRangeError.
    void SetBoneCurve(std::string bone, BoneCurve curve);
    const std::map<std::string, BoneCurve, std::less<>>& BoneCurves() const { return _boneCurves; }
    // Events are kept in time order; one outside [0, length] is an ArgumentOutOfRangeError.
    void AddEvent(AnimationEvent event);
    const std::vector<AnimationEvent>& Events() const { return _events; }

    // The clip's local time for a time since it started, by its wrap mode.
    float LocalTime(double elapsed) const;
    // The events a move from `before` to `after` seconds since the start passes, in order: those
    // after `before` up to and at `after`, over two loops at most for a looping clip. A negative
    // `before` takes in the events at time 0 (the clip has just started).
    std::vector<const AnimationEvent*> EventsPassed(double before, double after) const;

private:
    std::string _name;
    float _length;
    WrapMode _wrap;
    std::map<std::string, AnimationCurve, std::less<>> _curves;
    std::map<std::string, BoneCurve, std::less<>> _boneCurves;
    std::vector<AnimationEvent> _events;
};

// Components of an animated object that hear clip events.
class IAnimationEventHandler {
public:
    virtual ~IAnimationEventHandler() = default;
    virtual void OnAnimationEvent(const AnimationEvent& event) = 0;
};

class GameObject;
// Hands each event to every handler on the object; one failing handler does not stop the others.
void SendAnimationEvents(GameObject& object, const std::vector<const AnimationEvent*>& events);

}  // namespace engine
