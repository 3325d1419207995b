#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/animation/animation_clip.h"
#include "engine/scene/component.h"

namespace engine {

// The simple clip player of objects without a state machine (doors, pickups, effects): clips by
// name, one playing at a time, with their curves and events. A clip played once stops at its end;
// a looping clip runs until stopped; a clamped one holds its last frame.
class ClipAnimation final : public Component {
public:
    void AddClip(std::shared_ptr<const AnimationClip> clip);
    std::shared_ptr<const AnimationClip> GetClip(std::string_view name) const;
    // The clip that plays when the component is enabled (none: nothing plays by itself).
    void SetDefaultClip(std::string name) { _defaultClip = std::move(name); }

    // Starts the clip from its beginning; false (and logged) for a clip it does not have.
    bool Play(std::string_view name);
    // Without a name: the default clip.
    bool Play() { return Play(_defaultClip); }
    void Stop();
    bool IsPlaying() const { return _current != nullptr; }
    bool IsPlaying(std::string_view name) const { return _current && _current->Name() == name; }
    const AnimationClip* CurrentClip() const { return _current.get(); }
    // Seconds since the clip started (scaled by the speed).
    double Time() const { return _elapsed; }
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    // The named curve of the playing clip at its current time; none when nothing plays or the clip
    // has no such curve.
    std::optional<float> CurveValue(std::string_view name) const;

    void Advance(double seconds);

protected:
    void OnEnable() override;
    void Update() override { Advance(Component::Time().deltaTime); }

private:
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> _clips;
    std::shared_ptr<const AnimationClip> _current;
    std::shared_ptr<const AnimationClip> _last;  // what CurveValue reads after a clamped end
    std::string _defaultClip;
    double _elapsed = 0;
    float _speed = 1.0f;
};

}  // namespace engine
