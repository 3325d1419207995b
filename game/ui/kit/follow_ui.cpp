/*
 * Ties one transform to another place in the world. FollowUi and FollowPoint project a world
 * position onto the canvas through PlaceOver, once when it is set and then in each LateUpdate
 * between Follow and Stop; they stay put until Init has given them a canvas and a camera.
 * FollowObject copies a pose in 3D, and FreezeTransform writes back the pose it recorded on
 * waking.
 */
#include "game/ui/kit/follow_ui.h"

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "game/ui/kit/ui_extensions.h"

namespace game {

namespace {

void PlaceOver(engine::Transform& widget, const engine::Canvas& canvas, const engine::UiCamera& camera,
               const engine::Vector3& world, float localZ) {
    widget.SetPosition(StringExtensionCanvasExtension::PositionFromTransfToRectTransf(canvas, world, camera));
    engine::Vector3 local = widget.LocalPosition();
    local.z = localZ;
    widget.SetLocalPosition(local);
}

}  // namespace

void FollowUi::Init(engine::Canvas& canvas, const engine::UiCamera& targetCamera) {
    _canvas = &canvas;
    _camera = &targetCamera;
}

void FollowUi::SetTarget(engine::Transform& target) {
    _target = &target;
    // The handle tells whether the target still exists; the raw pointer is used only after that
    // check.
    _targetObject = engine::Handle<engine::GameObject>(target.GetGameObject());
    UpdatePosition();
}

void FollowUi::Follow(engine::Transform& target) {
    SetTarget(target);
    _updatePos = true;
}

void FollowUi::LateUpdate() {
    if (_updatePos) UpdatePosition();
}

void FollowUi::UpdatePosition() {
    // A target destroyed under a following widget leaves it where it last was.
    if (!_targetObject || !_canvas || !_camera) return;
    PlaceOver(GetTransform(), *_canvas, *_camera, _target->Position(), 1000.0f);
}

void FollowPoint::Init(engine::Canvas& canvas, const engine::UiCamera& targetCamera) {
    _canvas = &canvas;
    _camera = &targetCamera;
}

void FollowPoint::SetPosition(const engine::Vector3& point) {
    _point = point;
    UpdatePosition();
}

void FollowPoint::Follow(const engine::Vector3& point) {
    SetPosition(point);
    _updatePos = true;
}

void FollowPoint::LateUpdate() {
    if (_updatePos) UpdatePosition();
}

void FollowPoint::UpdatePosition() {
    if (!_canvas || !_camera) return;
    PlaceOver(GetTransform(), *_canvas, *_camera, _point, 0.0f);
}

void FollowObject::ResetFollow() {
    _isRotationOffset = false;
    Target.Reset();
    Offset = engine::Vector3(0.0f);
    _lastTargetRotation = engine::Quaternion(1, 0, 0, 0);
}

void FollowObject::SetRotationOffset(const engine::Quaternion& origRotation) {
    // The given rotation is the one from which the target's first turn is counted.
    _isRotationOffset = true;
    _lastTargetRotation = origRotation;
}

void FollowObject::LateUpdate() {
    engine::GameObject* target = Target.Get();
    if (!target) return;
    engine::Transform& own = GetTransform();
    const engine::Transform& t = target->GetTransform();
    if (!_isRotationOffset) {
        own.SetRotation(t.Rotation());
        own.SetPosition(t.Position() + t.Rotation() * Offset);
        return;
    }
    // Only the change since the last frame is added, so the object's own starting angle is kept: a
    // target going from 30 to 50 degrees about one axis takes an object at 10 to 30.
    const engine::Vector3 turn = glm::degrees(glm::eulerAngles(t.Rotation())) -
                                 glm::degrees(glm::eulerAngles(_lastTargetRotation));
    own.SetEulerAngles(own.EulerAngles() + turn);
    // Stored after use; without it the same turn would be added again in every frame.
    _lastTargetRotation = t.Rotation();
    own.SetPosition(t.Position() + own.Rotation() * Offset);
}

void FreezeTransform::Awake() {
    // The handle has to be set before waking. If it is filled later, Update holds the object at
    // the member defaults for each flag that is on.
    if (engine::GameObject* frozen = Transform.Get()) {
        _position = frozen->GetTransform().Position();
        _rotation = frozen->GetTransform().Rotation();
        _scale = frozen->GetTransform().LocalScale();
    }
}

void FreezeTransform::Update() {
    engine::GameObject* frozen = Transform.Get();
    if (!frozen) return;
    if (FreezePosition) frozen->GetTransform().SetPosition(_position);
    if (FreezeRotation) frozen->GetTransform().SetRotation(_rotation);
    if (FreezeScale) frozen->GetTransform().SetLocalScale(_scale);
}

}  // namespace game
