/*
 * Advances timed animations of alpha, position, rotation and scale, and moves objects along
 * curves. Each derived Play loads the run's working values from the configured ones and then
 * starts the shared clock. LateUpdate adds frame time and calls OnProcessUpdate, and at the end of
 * a pass turns back, loops or finishes. Turning back swaps the working values, so the configured
 * ones stay intact for Reset.
 */
#include "game/ui/kit/tween_animation.h"

#include <algorithm>
#include <utility>

#include "engine/scene/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace game {

void TweenAnimation::Start() {
    if (AutoPlay) Play();
}

void TweenAnimation::Play() {
    // A tween without a duration does not start, and its finish callbacks are not called.
    if (Duration <= 0.0f) return;
    _isPlaying = true;
    _loop = Loop;
    _pinPong = PinPong;
    _counter = 0.0f;
    // A delay still pending from an earlier Play would otherwise start this run too early.
    StopRoutine(_delay);
    _animate = false;
    if (Delay > 0.0f)
        _delay = StartRoutine(DelayRoutine());
    else
        _animate = true;
}

engine::Routine TweenAnimation::DelayRoutine() {
    co_await engine::WaitForSeconds(Delay);
    _animate = true;
}

// The end of a pass is handled one call after the counter reaches Duration. With Duration 1 and
// frames of 0.4 s, three calls advance to 1.2 and the fourth turns, loops or finishes.
void TweenAnimation::LateUpdate() {
    if (!_animate) return;
    if (_counter < Duration) {
        _counter += static_cast<float>(Time().deltaTime);
        OnProcessUpdate();
    } else if (_pinPong) {
        // Used up here, so one pass back follows each forward pass; a loop arms it again.
        _pinPong = false;
        PinPongReset();
        _counter = 0.0f;
    } else if (_loop) {
        _pinPong = PinPong;
        Reset();
        _counter = 0.0f;
    } else {
        Finish();
    }
}

void TweenAnimation::Finish() {
    // Cleared before the callbacks run, so a callback that calls Play is not undone afterwards.
    _animate = false;
    _isPlaying = false;
    if (_finishCallbacks.empty()) return;
    // Callbacks added while these run wait for the next finish.
    _removeList = std::exchange(_finishCallbacks, {});
    // Run from a local list: a callback may stop or replay this tween.
    const auto running = std::exchange(_removeList, {});
    for (const auto& callback : running) callback(*this);
}

// Drops the finish callbacks without calling them and leaves the object at its current value.
void TweenAnimation::Stop() {
    StopRoutine(_delay);
    _finishCallbacks.clear();
    _animate = false;
    _isPlaying = false;
}

void TweenAnimation::StopAndReset() {
    Reset();
    Stop();
}

void TweenAnimation::OnDestroy() {
    StopAndReset();
    _finishCallbacks.clear();
    _removeList.clear();
}

// --- alpha

void AlphaAnimation::Play() {
    _from = From;
    _to = To;
    TweenAnimation::Play();
}

void AlphaAnimation::PlayInvert() {
    _from = To;
    _to = From;
    TweenAnimation::Play();
}

void AlphaAnimation::OnProcessUpdate() { ApplyAlpha(_from + (_to - _from) * Weight()); }

void AlphaAnimation::PinPongReset() { std::swap(_from, _to); }

void AlphaAnimation::Reset() {
    _from = From;
    _to = To;
    ApplyAlpha(From);
}

// TweenGroup selects one target or the other. If it is set without a CanvasGroup, nothing changes,
// and ImageList is not used instead.
void AlphaAnimation::ApplyAlpha(float alpha) {
    if (TweenGroup) {
        if (CanvasGroup) CanvasGroup->SetAlpha(alpha);
        return;
    }
    for (engine::Graphic* graphic : ImageList)
        if (graphic) graphic->SetAlpha(std::clamp(alpha, 0.0f, 1.0f));
}

// --- vectors

void TweenVector3Animation::Play() {
    _from = From;
    _to = To;
    _transform = &GetTransform();
    TweenAnimation::Play();
}

void TweenVector3Animation::PlayInvert() {
    _from = To;
    _to = From;
    _transform = &GetTransform();
    TweenAnimation::Play();
}

void TweenVector3Animation::PinPongReset() { std::swap(_from, _to); }

void TweenVector3Animation::Reset() {
    _from = From;
    _to = To;
    // Before the first Play there is no transform yet, for instance when OnDestroy resets a tween
    // that was never played.
    if (_transform) ApplyValue(From);
}

void LineAnimation::ApplyValue(const engine::Vector3& value) {
    if (InLocal)
        _transform->SetLocalPosition(value);
    else
        _transform->SetPosition(value);
}

void RotateAnimation::ApplyValue(const engine::Vector3& value) {
    // The configured angles are degrees, while glm builds the quaternion from radians: 90 becomes
    // about 1.571.
    const engine::Quaternion rotation(glm::radians(value));
    if (InLocal)
        _transform->SetLocalRotation(rotation);
    else
        _transform->SetRotation(rotation);
}

void ScaleAnimation::ApplyValue(const engine::Vector3& value) { _transform->SetLocalScale(value); }

// --- curves

void SplineAnimation::LoadRunValues() {
    _from = From;
    _point = Point;
    _to = To;
}

void SplineAnimation::Play() {
    LoadRunValues();
    _transform = &GetTransform();
    TweenAnimation::Play();
}

void SplineAnimation::SetPosition(const engine::Vector3& value) {
    if (!_transform) return;
    if (InLocal)
        _transform->SetLocalPosition(value);
    else
        _transform->SetPosition(value);
}

// A quadratic Bezier curve: halfway, the ends weigh 0.25 each and the control point 0.5. The curve
// bends toward that point without generally passing through it.
void SplineAnimation::OnProcessUpdate() {
    const float w = Weight();
    const float u = 1.0f - w;
    SetPosition(_from * (u * u) + _point * (2.0f * w * u) + _to * (w * w));
}

// Swapping the ends is enough, since the single control point weighs the same in both directions.
void SplineAnimation::PinPongReset() { std::swap(_from, _to); }

void SplineAnimation::Reset() {
    LoadRunValues();
    SetPosition(From);
}

void CubicSplineAnimation::Play() {
    _point2 = Point2;
    SplineAnimation::Play();
}

// The cubic form with two control points; halfway the weights are 0.125, 0.375, 0.375 and 0.125.
void CubicSplineAnimation::OnProcessUpdate() {
    const float w = Weight();
    const float u = 1.0f - w;
    SetPosition(_from * (u * u * u) + _point * (3.0f * w * u * u) + _point2 * (3.0f * w * w * u) + _to * (w * w * w));
}

// Both pairs must swap, or the way back would follow a different curve.
void CubicSplineAnimation::PinPongReset() {
    std::swap(_from, _to);
    std::swap(_point, _point2);
}

void CubicSplineAnimation::Reset() {
    // The backward pass swapped the control points too; a new forward pass starts from the configured ones.
    _point2 = Point2;
    SplineAnimation::Reset();
}

}  // namespace game
