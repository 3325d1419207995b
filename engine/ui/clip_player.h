#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace engine {

// Plays clips by name, one at a time, as dialogs and panels play their appear and hide clips. Headless
// it keeps only the timing and what was played, which is all the game reads back.
class ClipPlayer : public Component {
public:
    void AddClip(std::string name, double length);
    bool HasClip(const std::string& name) const { return _clips.contains(name); }
    // Starts the clip from its beginning; false (and logged) for an unknown clip.
    bool Play(const std::string& name);
    void Stop();
    bool IsPlaying() const { return !_current.empty(); }
    bool IsPlaying(const std::string& name) const { return _current == name; }
    const std::string& CurrentClip() const { return _current; }
    // Every clip started, oldest first.
    const std::vector<std::string>& History() const { return _history; }

    void Advance(double seconds);

protected:
    void Update() override { Advance(Time().deltaTime); }

private:
    std::map<std::string, double, std::less<>> _clips;
    std::string _current;
    double _elapsed = 0;
    std::vector<std::string> _history;
};

// The parameters of an animator as UI code drives it: named triggers, bools and floats. The drawing
// side reads them; tests read what was set.
class UiAnimator : public Component {
public:
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;
    // Reads and clears a trigger, as a state machine does when it takes the transition.
    bool ConsumeTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value) { _bools[name] = value; }
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value) { _floats[name] = value; }
    float GetFloat(const std::string& name) const;
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    const std::vector<std::string>& TriggerHistory() const { return _history; }

private:
    std::map<std::string, bool, std::less<>> _triggers;
    std::map<std::string, bool, std::less<>> _bools;
    std::map<std::string, float, std::less<>> _floats;
    std::vector<std::string> _history;
    float _speed = 1.0f;
};

}  // namespace engine
