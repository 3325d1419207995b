/*
 * Plays one named clip at a time, firing its events as time passes. Play sets the clip and its
 * clock, and Advance moves the clock, while CurveValue samples at that time, even after a one-shot
 * clip has ended.
 */
#include "engine/animation/clip_animation.h"

#include "engine/base/log.h"
#include "engine/scene/game_object.h"

namespace engine {

void ClipAnimation::AddClip(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) return;
    // A clip of the same name is replaced, but one already playing runs on, held by _current.
    _clips[clip->Name()] = std::move(clip);
}

std::shared_ptr<const AnimationClip> ClipAnimation::GetClip(std::string_view name) const {
    const auto it = _clips.find(name);
    return it == _clips.end() ? nullptr : it->second;
}

void ClipAnimation::OnEnable() {
    if (!_defaultClip.empty()) Play(_defaultClip);
}

bool ClipAnimation::Play(std::string_view name) {
    auto clip = GetClip(name);
    if (!clip) {
        Log::Warning("\"" + GetGameObject().Name() + "\" has no clip \"" + std::string(name) + "\"");
        return false;
    }
    _current = clip;
    _last = clip;
    _elapsed = 0;
    // Events at the very start fire as the clip starts.
    SendAnimationEvents(GetGameObject(), clip->EventsPassed(-1, 0));
    return true;
}

void ClipAnimation::Stop() {
    _current.reset();
    _last.reset();
    _elapsed = 0;
}

std::optional<float> ClipAnimation::CurveValue(std::string_view name) const {
    // Falls back to the finished clip, whose time stays at its end.
    const auto& clip = _current ? _current : _last;
    if (!clip) return std::nullopt;
    const auto it = clip->Curves().find(name);
    if (it == clip->Curves().end()) return std::nullopt;
    return it->second.Evaluate(clip->LocalTime(_elapsed));
}

void ClipAnimation::Advance(double seconds) {
    if (!_current || !(seconds > 0)) return;
    const auto clip = _current;  // a handler may play another clip
    const double before = _elapsed;
    _elapsed += seconds * _speed;
    const auto due = clip->EventsPassed(before, _elapsed);
    if (clip->Wrap() == WrapMode::Once && _elapsed >= clip->Length()) {
        // Ended before the events go out, so a clip started by a handler is not cleared again.
        _current.reset();
        _elapsed = clip->Length();
    }
    SendAnimationEvents(GetGameObject(), due);
}

}  // namespace engine
