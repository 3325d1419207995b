/*
 * Places an arrow where the line to a target crosses the border of a screen area. Init stores the
 * border's corners and hides the icon, Follow records the target and places the arrow once, and
 * LateUpdate repeats UpdatePosition until Stop. FollowPointer looks for the crossing on the ground
 * plane y = 0, FollowUiPointer directly in the canvas's world coordinates. Init must come before
 * Follow, since nothing is placed without a canvas.
 */
#include "game/ui/kit/follow_pointer.h"

#include <cmath>
#include <limits>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "game/ui/kit/ui_extensions.h"

namespace game {

namespace {

float Cross(engine::Vector2 a, engine::Vector2 b) { return a.x * b.y - a.y * b.x; }

engine::Quaternion AboutZ(float degrees) { return glm::angleAxis(glm::radians(degrees), engine::Vector3(0, 0, 1)); }

void MoveDown(engine::GameObject* pointer, float offset) {
    if (!pointer) return;
    engine::Transform& t = pointer->GetTransform();
    t.SetLocalPosition(t.LocalPosition() + engine::Vector3(0.0f, -offset, 0.0f));
}

}  // namespace

// Solves a + d * t = p + e * u for each edge and keeps the smallest t, the crossing nearest to a.
// Take a = (0, 0), b = (20, 0), margin 0 and the corners (-10, -10), (-10, 10), (10, 10), (10,
// -10): the edge starting at (10, 10) gives t = -200 / -400 = 0.5 and u = 0.5, so the result is
// (10, 0), while the left edge gives t = -0.5 and is rejected.
std::optional<engine::Vector2> LineRectIntersection(engine::Vector2 a, engine::Vector2 b,
                                                    const std::array<engine::Vector2, 4>& corners, float margin) {
    engine::Vector2 centre{0.0f};
    for (const auto& c : corners) centre += c * 0.25f;
    std::array<engine::Vector2, 4> q = corners;
    // Each corner moves along its own line to the centre, so the edges of a square come in by only
    // about 0.71 of the margin.
    for (auto& c : q) {
        const engine::Vector2 in = centre - c;
        const float length = glm::length(in);
        // Never past the centre: a margin wider than the area leaves a point.
        if (length > 0.0f) c += in / length * std::min(margin, length);
    }
    const engine::Vector2 d = b - a;
    float best = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < 4; ++i) {
        const engine::Vector2 p = q[i];
        const engine::Vector2 e = q[(i + 1) % 4] - p;
        const float denominator = Cross(d, e);
        // Skips edges parallel to the segment before dividing. A segment of zero length makes
        // every denominator 0 and so has no crossing.
        if (denominator == 0.0f) continue;
        const float t = Cross(p - a, e) / denominator;
        const float u = Cross(p - a, d) / denominator;
        if (t >= 0.0f && t <= 1.0f && u >= 0.0f && u <= 1.0f && t < best) best = t;
    }
    if (!std::isfinite(best)) return std::nullopt;
    return a + d * best;
}

// --- both arrows

void EdgePointerBase::PrepareArrow() {
    // The shift is added to the present position, so a second call would lower the arrow again.
    MoveDown(PointerTransform.Get(), PointerOffset);
    ActivateIcons(false);
}

// Does not touch the icon. With hideIfVisible false, UpdatePosition never switches it either, so
// the arrow appears and moves only after a call to ActivateIcons(true).
void EdgePointerBase::StartFollowing(engine::Transform& target, bool hideIfVisible) {
    _target = engine::Handle<engine::GameObject>(target.GetGameObject());
    _hideIfVisible = hideIfVisible;
}

void EdgePointerBase::Stop() {
    ActivateIcons(false);
    _updatePos = false;
}

void EdgePointerBase::ActivateIcons(bool state) {
    _isActive = state;
    if (engine::Image* icon = PointerIcon.Get()) icon->SetEnabled(state);
}

void EdgePointerBase::LateUpdate() {
    if (_updatePos) UpdatePosition();
    OnLateUpdate();
}

// --- FollowPointer

void FollowPointer::Init(engine::Canvas& canvas, const engine::UiCamera& targetCamera) {
    _canvas = &canvas;
    _camera = &targetCamera;
    if (engine::GameObject* border = BorderRect.Get()) {
        const auto world = engine::RectTransform::Of(*border).GetWorldCorners();
        for (std::size_t i = 0; i < 4; ++i)
            _cornersRect[i] = engine::RectTransform::WorldToScreenPoint(canvas.EventCamera(), world[i]);
    }
    PrepareArrow();
}

// Takes two points behind the same screen position and extends the line through them to y = 0:
// with near.y = 10 and direction.y = -5, t is 2. A line almost parallel to the ground gives no
// point, and the callers supply a fallback.
std::optional<engine::Vector3> FollowPointer::GroundPoint(engine::Vector2 screen) const {
    if (!_camera) return std::nullopt;
    const engine::Vector3 near = _camera->camera.ScreenToWorld({screen, 0.01f}, _camera->targetSize);
    const engine::Vector3 far = _camera->camera.ScreenToWorld({screen, 1.0f}, _camera->targetSize);
    const engine::Vector3 direction = far - near;
    if (std::abs(direction.y) < 1e-9f) return std::nullopt;
    const float t = -near.y / direction.y;
    return near + direction * t;
}

void FollowPointer::Follow(engine::Transform& target, bool hideIfVisible) {
    StartFollowing(target, hideIfVisible);
    // The margin is taken on the screen, where the border area is drawn.
    std::array<engine::Vector2, 4> inset = _cornersRect;
    engine::Vector2 middle{0.0f};
    for (const auto& c : _cornersRect) middle += c * 0.25f;
    for (auto& c : inset) {
        const engine::Vector2 in = middle - c;
        if (glm::length(in) > 0.0f) c += glm::normalize(in) * std::min(BorderOffset, glm::length(in));
    }
    const engine::Vector3 centre = GroundPoint(_cornersRect[2] * 0.5f).value_or(engine::Vector3(0.0f));
    // The corners are kept relative to the ground point at the centre, so UpdatePosition only adds
    // the present centre. They are measured once per Follow and stay right while the camera moves
    // parallel to the ground without turning or zooming.
    for (std::size_t i = 0; i < 4; ++i) _cornersIdle[i] = GroundPoint(inset[i]).value_or(centre) - centre;
    UpdatePosition();
    _updatePos = static_cast<bool>(_target);
}

engine::Vector3 FollowPointer::GetTargetPosition() const {
    const engine::GameObject* target = _target.Get();
    return target ? target->GetTransform().Position() : engine::Vector3(0.0f);
}

void FollowPointer::UpdatePosition() {
    if (!_target || !_canvas || !_camera) return;
    const engine::Vector3 t = GetTargetPosition();
    const engine::Vector3 c = GroundPoint(_cornersRect[2] * 0.5f).value_or(engine::Vector3(0.0f));
    std::array<engine::Vector2, 4> footprint{};
    for (std::size_t i = 0; i < 4; ++i) {
        _corners[i] = _cornersIdle[i] + c;
        footprint[i] = {_corners[i].x, _corners[i].z};
    }
    engine::Vector3 e = t;
    // The margin is 0 because Follow has already drawn the corners in. The crossing's y is a
    // ground z here, and the height is taken from the target.
    if (const auto crossing = LineRectIntersection({c.x, c.z}, {t.x, t.z}, footprint, 0.0f)) {
        e = {crossing->x, t.y, crossing->y};
        if (_hideIfVisible && !_isActive) ActivateIcons(true);
    } else if (_hideIfVisible && _isActive) {
        ActivateIcons(false);
    }
    if (!_isActive) return;
    engine::Vector2 l{0.0f};
    engine::RectTransform::ScreenPointToLocalPointInRectangle(
        _canvas->Rect(), StringExtensionCanvasExtension::ScreenPoint(*_camera, e), _canvas->EventCamera(), l);
    if (engine::GameObject* root = RootTransform.Get()) {
        root->GetTransform().SetLocalPosition({l.x, l.y, 0.0f});
        root->GetTransform().SetRotation(AboutZ(360.0f - Vector2Extension::Angle(l)));
    }
    OnUpdatePosition();
}

// --- FollowUiPointer

void FollowUiPointer::Init(engine::Canvas& canvas) {
    _canvas = &canvas;
    if (engine::GameObject* border = BorderRect.Get()) {
        const auto world = engine::RectTransform::Of(*border).GetWorldCorners();
        for (std::size_t i = 0; i < 4; ++i) _cornersRect[i] = {world[i].x, world[i].y};
    }
    PrepareArrow();
}

void FollowUiPointer::Follow(engine::Transform& target, bool hideIfVisible) {
    StartFollowing(target, hideIfVisible);
    UpdatePosition();
    _updatePos = true;
}

void FollowUiPointer::UpdatePosition() {
    const engine::GameObject* target = _target.Get();
    if (!target || !_canvas) return;
    const engine::Vector3 position = target->GetTransform().Position();
    const engine::Vector2 t{position.x, position.y};
    engine::Vector2 e = t;
    bool wanted = false;
    // BorderOffset is applied at each update here, not once in Follow, so a changed value counts
    // from the next update.
    if (const auto crossing = LineRectIntersection({0.0f, 0.0f}, t, _cornersRect, BorderOffset)) {
        e = *crossing;
        wanted = true;
    }
    if (_hideIfVisible && _isActive != wanted) ActivateIcons(wanted);
    if (!_isActive) return;
    if (engine::GameObject* root = RootTransform.Get()) {
        engine::Transform& r = root->GetTransform();
        // In the canvas plane already: an overlay canvas's world space is its screen.
        engine::UiCamera flat;
        if (const engine::UiCamera* own = _canvas->EventCamera()) flat = *own;
        else {
            flat.camera = engine::CameraData::Screen(_canvas->ScreenSize().x, _canvas->ScreenSize().y);
            flat.targetSize = _canvas->ScreenSize();
        }
        r.SetPosition(StringExtensionCanvasExtension::PositionFromTransfToRectTransf(*_canvas, {e, 0.0f}, flat));
        // The step above sets a world position, which can carry depth; a local z of 0 keeps the
        // arrow in its parent's plane.
        engine::Vector3 local = r.LocalPosition();
        local.z = 0.0f;
        r.SetLocalPosition(local);
        r.SetRotation(AboutZ(360.0f - Vector2Extension::Angle(e)));
    }
    OnUpdatePosition();
}

}  // namespace game
