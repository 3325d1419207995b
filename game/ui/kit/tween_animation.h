#pragma once

#include <functional>
#include <vector>

#include "engine/base/animation_curve.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace engine {
class CanvasGroup;
class Graphic;
class Transform;
}  // namespace engine

namespace game {

// Drives one property from a start to an end value along an easing curve, after a delay, with an
// optional backward pass and looping. Steps run in the late step, so a pass sees the frame's moves.
class TweenAnimation : public engine::Component {
public:
    using FinishCallback = std::function<void(TweenAnimation&)>;

    engine::AnimationCurve Curve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    bool AutoPlay = false;
    float Delay = 0.0f;
    // A tween with a duration of 0 or less does not play.
    float Duration = 0.0f;
    bool Loop = false;
    bool PinPong = false;
    bool InLocal = false;

    bool IsPlaying() const { return _isPlaying; }

    virtual void Play();
    // Keeps the property where it is; the finish callbacks are dropped, not called.
    void Stop();
    void StopAndReset();
    // One-shot: called with the tween at its next finish, in the order added.
    void AddOnFinish(FinishCallback callback) { _finishCallbacks.push_back(std::move(callback)); }

protected:
    virtual void OnProcessUpdate() = 0;
    virtual void PinPongReset() = 0;
    virtual void Reset() = 0;

    // The curve's weight at the current progress (not clamped: the last step may overshoot 1).
    float Weight() const { return Curve.Evaluate(_counter / Duration); }
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    engine::Routine DelayRoutine();
    void Finish();

    bool _isPlaying = false;
    bool _pinPong = false;
    bool _loop = false;
    bool _animate = false;
    float _counter = 0.0f;
    engine::RoutineHandle _delay;
    std::vector<FinishCallback> _finishCallbacks;
    std::vector<FinishCallback> _removeList;
};

// A canvas group's opacity, or the alpha of a list of graphics (clamped to [0, 1] there).
class AlphaAnimation : public TweenAnimation {
public:
    float From = 0.0f;
    float To = 1.0f;
    bool TweenGroup = true;
    engine::CanvasGroup* CanvasGroup = nullptr;      // non-owning: a component of the tween's subtree
    std::vector<engine::Graphic*> ImageList;         // non-owning, as CanvasGroup

    void Play() override;
    void PlayInvert();

protected:
    void OnProcessUpdate() override;
    void PinPongReset() override;
    void Reset() override;

private:
    void ApplyAlpha(float alpha);

    float _from = 0.0f;
    float _to = 1.0f;
};

class TweenVector3Animation : public TweenAnimation {
public:
    engine::Vector3 From{0.0f};
    engine::Vector3 To{0.0f};

    void Play() override;
    void PlayInvert();

protected:
    void PinPongReset() override;
    void Reset() override;
    engine::Vector3 Value() const { return _from + (_to - _from) * Weight(); }
    // The vector kinds put the property at a value this way.
    virtual void ApplyValue(const engine::Vector3& value) = 0;

    engine::Vector3 _from{0.0f};
    engine::Vector3 _to{0.0f};
    engine::Transform* _transform = nullptr;  // non-owning: its own, set by the first Play
};

// Position, in the parent's space when InLocal.
class LineAnimation : public TweenVector3Animation {
protected:
    void OnProcessUpdate() override { ApplyValue(Value()); }
    void ApplyValue(const engine::Vector3& value) override;
};

// Rotation from Euler angles in degrees.
class RotateAnimation : public TweenVector3Animation {
protected:
    void OnProcessUpdate() override { ApplyValue(Value()); }
    void ApplyValue(const engine::Vector3& value) override;
};

class ScaleAnimation : public TweenVector3Animation {
protected:
    void OnProcessUpdate() override { ApplyValue(Value()); }
    void ApplyValue(const engine::Vector3& value) override;
};

// Position along the quadratic Bezier curve From, Point, To.
class SplineAnimation : public TweenAnimation {
public:
    engine::Vector3 From{0.0f};
    engine::Vector3 Point{0.0f};
    engine::Vector3 To{0.0f};

    void Play() override;
    static engine::Vector3 LineMiddle(const engine::Vector3& a, const engine::Vector3& b) { return (a + b) * 0.5f; }

protected:
    void OnProcessUpdate() override;
    void PinPongReset() override;
    void Reset() override;
    void SetPosition(const engine::Vector3& value);
    void LoadRunValues();

    engine::Vector3 _from{0.0f};
    engine::Vector3 _point{0.0f};
    engine::Vector3 _to{0.0f};
    engine::Transform* _transform = nullptr;  // non-owning: its own, set by the first Play
};

// Position along the cubic Bezier curve From, Point, Point2, To.
class CubicSplineAnimation : public SplineAnimation {
public:
    engine::Vector3 Point2{0.0f};

    void Play() override;

protected:
    void OnProcessUpdate() override;
    void PinPongReset() override;
    void Reset() override;

private:
    engine::Vector3 _point2{0.0f};
};

}  // namespace game
