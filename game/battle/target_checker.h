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
#include "game/ui/hud/progress_bars.h"

namespace game {

class CharacterModel;

// Something the player may aim the use or the attack button at.
class ITargetController {
public:
    virtual ~ITargetController() = default;
    // Raised when the target goes away.
    virtual engine::Event<>& OnDestroyObject() = 0;
    // It can be used or attacked now.
    virtual bool CheckUse() const = 0;
    virtual float Radius() const = 0;
    virtual const std::string& ControllerTag() const = 0;
    virtual engine::Transform& Transform() = 0;
};

class IUseTargetController : public virtual ITargetController {};

class IEnemyTargetController : public virtual ITargetController {
public:
    virtual CharacterModel& Model() = 0;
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
        for (const auto& entry : _visible) {
            if (!entry.target->CheckUse()) continue;
            const float distance = glm::distance(entry.target->Transform().Position(), centre);
            const float score = std::max(distance - entry.target->Radius(), 0.0f);
            if (score < bestScore) {
                best = entry.target;
                bestScore = score;
            }
        }
        CallChangeTarget(best);
    }

    void SetEnabled(bool state) {
        _enabled = state;
        if (_volume && _volume->SetColliderEnabled) _volume->SetColliderEnabled(state);
        for (auto& candidate : _visible) candidate.destroyed.Disconnect();
        _visible.clear();
        CallChangeTarget(nullptr);
    }
    void SetActiveVisual(bool state) { _visual = state; }

    void Dispose() {
        if (!_initialised) return;
        _initialised = false;
        _enter.Disconnect();
        _exit.Disconnect();
        OnVisionChange.Clear();
        for (auto& candidate : _visible) candidate.destroyed.Disconnect();
        _visible.clear();
        _current = nullptr;
    }

    std::size_t CandidateCount() const { return _visible.size(); }

private:
    struct Candidate {
        T* target;
        engine::Connection destroyed;
    };

    void Entered(T& candidate) {
        if (!_initialised || !_enabled) return;
        if (TriggerEnter.HasHandlers() && candidate.CheckUse()) TriggerEnter.Raise(candidate);
        T* target = &candidate;
        _visible.push_back({target, candidate.OnDestroyObject().Subscribe([this, target] { Forget(target); })});
    }

    void Left(T& candidate) {
        if (!_initialised) return;
        if (TriggerExit.HasHandlers()) TriggerExit.Raise(candidate);
        Forget(&candidate);
    }

    void Forget(T* target) {
        const auto it = std::find_if(_visible.begin(), _visible.end(), [&](const Candidate& c) { return c.target == target; });
        if (it == _visible.end()) return;
        it->destroyed.Disconnect();
        _visible.erase(it);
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
    std::vector<Candidate> _visible;
    T* _current = nullptr;
    engine::Connection _enter;
    engine::Connection _exit;
    bool _initialised;
    bool _visual = true;
    bool _enabled = true;
};

}  // namespace game
