/*
 * Keeps time for named clips and holds the parameters that UI code sets on an animator. Play makes
 * a known clip current, Advance adds time until the clip's length is reached, and Stop leaves an
 * empty current name, which means idle.
 */
#include "engine/ui/clip_player.h"

#include "engine/base/log.h"

namespace engine {

void ClipPlayer::AddClip(std::string name, double length) { _clips[std::move(name)] = length; }

bool ClipPlayer::Play(const std::string& name) {
    if (!_clips.contains(name)) {
        Log::Warning("no clip \"" + name + "\" to play");
        return false;
    }
    _current = name;
    _elapsed = 0;
    _history.push_back(name);
    return true;
}

void ClipPlayer::Stop() {
    _current.clear();
    _elapsed = 0;
}

void ClipPlayer::Advance(double seconds) {
    if (_current.empty()) return;
    _elapsed += seconds;
    // A clip ends once its whole length has passed: a 0.5 second clip advanced by 0.3 twice stops
    // on the second call.
    if (_elapsed >= _clips.at(_current)) Stop();
}

void UiAnimator::SetTrigger(const std::string& name) {
    _triggers[name] = true;
    _history.push_back(name);
}

void UiAnimator::ResetTrigger(const std::string& name) { _triggers[name] = false; }

bool UiAnimator::IsTriggerSet(const std::string& name) const {
    const auto it = _triggers.find(name);
    return it != _triggers.end() && it->second;
}

bool UiAnimator::ConsumeTrigger(const std::string& name) {
    const bool set = IsTriggerSet(name);
    // Only the flag is cleared; the history still lists the trigger.
    if (set) _triggers[name] = false;
    return set;
}

bool UiAnimator::GetBool(const std::string& name) const {
    const auto it = _bools.find(name);
    return it != _bools.end() && it->second;
}

float UiAnimator::GetFloat(const std::string& name) const {
    const auto it = _floats.find(name);
    return it == _floats.end() ? 0.0f : it->second;
}

}  // namespace engine
