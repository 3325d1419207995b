#pragma once

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/scene/transform.h"
#include "game/buildings/view/target_controllers.h"
#include "game/ui/hud/progress_bars.h"

namespace game {

class CharacterModel;

// An enemy the attack button may aim at.
class IEnemyTargetController : public ITargetController {
public:
    virtual CharacterModel& Model() const = 0;
};

// The trigger volume around a character through which candidates arrive: the physics reports
// (or a test) raise its events with the candidate found on the entering collider's object.
template <class T>
class MarckVolume {
public:
    engine::Event<T&> TriggerEnter;
    engine::Event<T&> TriggerExit;
    // The point candidates are measured from; null leaves the checker without a centre.
    engine::Transform* Centre = nullptr;
    // The volume's collider is switched with the checker.
    std::function<void(bool)> SetColliderEnabled;
};

// Picks the one target the HUD offers: among the candidates inside the character's volume, the
// usable one nearest to its reach, the earliest arrival winning a tie. Only the player's own
// character's checkers are active; the others stay inert.
template <class T>
class TargetCheckerController {
public:
    TargetCheckerController(TargetController* marker, bool isPlayer, MarckVolume<T>* volume)
        : _marker(marker), _volume(volume), _initialised(isPlayer) {
        if (!_volume) return;
        _enter = _volume->TriggerEnter.Subscribe([this](T& candidate) { Entered(candidate); });
        _exit = _volume->TriggerExit.Subscribe([this](T& candidate) { Left(candidate); });
    }
    ~TargetCheckerController() { Dispose(); }
    TargetCheckerController(const TargetCheckerController&) = delete;
    TargetCheckerController& operator=(const TargetCheckerController&) = delete;

    T* CurrentTarget() const { return _current; }
    engine::Event<T*> OnVisionChange;
    engine::Event<T&> TriggerEnter;
    engine::Event<T&> TriggerExit;

    void Update() {
        if (!_initialised || !_enabled) return;
        T* best = nullptr;
        float bestScore = std::numeric_limits<float>::max();
        const auto centre = _volume && _volume->Centre ? _volume->Centre->Position() : engine::Vector3(0.0f);
        for (T* target : _visible) {
            if (!target->CheckUse()) continue;
            const float distance = glm::distance(target->Transform().Position(), centre);
            const float score = std::max(distance - target->Radius(), 0.0f);
            if (score < bestScore) {
                best = target;
                bestScore = score;
            }
        }
        CallChangeTarget(best);
    }

    void SetEnabled(bool state) {
        _enabled = state;
        if (_volume && _volume->SetColliderEnabled) _volume->SetColliderEnabled(state);
        ForgetAll();
        CallChangeTarget(nullptr);
    }
    void SetActiveVisual(bool state) { _visual = state; }

    void Dispose() {
        if (!_initialised) return;
        _initialised = false;
        _enter.Disconnect();
        _exit.Disconnect();
        OnVisionChange.Clear();
        ForgetAll();
        _current = nullptr;
    }

    std::size_t CandidateCount() const { return _visible.size(); }

private:

    void Entered(T& candidate) {
        if (!_initialised || !_enabled) return;
        if (TriggerEnter.HasHandlers() && candidate.CheckUse()) TriggerEnter.Raise(candidate);
        T* target = &candidate;
        _visible.push_back(target);
        candidate.SetOnDestroyObject([this, target](ITargetController&) { Forget(target); });
    }

    void Left(T& candidate) {
        if (!_initialised) return;
        if (TriggerExit.HasHandlers()) TriggerExit.Raise(candidate);
        Forget(&candidate);
    }

    void Forget(T* target) {
        const auto it = std::find(_visible.begin(), _visible.end(), target);
        if (it == _visible.end()) return;
        _visible.erase(it);
        if (std::find(_visible.begin(), _visible.end(), target) == _visible.end()) target->SetOnDestroyObject(nullptr);
    }

    void ForgetAll() {
        for (T* target : _visible) target->SetOnDestroyObject(nullptr);
        _visible.clear();
    }

    void CallChangeTarget(T* target) {
        if (target == _current) return;
        _current = target;
        OnVisionChange.Raise(target);
        if (!_visual || !_marker) return;
        if (!target) {
            _marker->Hide();
            return;
        }
        const auto& tag = target->ControllerTag();
        const float scale = target->Radius();
        if (tag == "enemy" || tag == "character" || tag == "player")
            _marker->Show(target->Transform(), scale);
        else
            _marker->Show(target->Transform().Position(), scale);
    }

    TargetController* _marker;  // non-owning: the battle's scene marker, may be absent
    MarckVolume<T>* _volume;    // non-owning: the character view's
    // In order of entry; one that entered twice stands twice.
    std::vector<T*> _visible;
    T* _current = nullptr;
    engine::Connection _enter;
    engine::Connection _exit;
    bool _initialised;
    bool _visual = true;
    bool _enabled = true;
};

}  // namespace game
