#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/kit/controller_base.h"

namespace engine {
class Canvas;
class Transform;
}  // namespace engine

namespace game {

// Keeps a canvas widget over a world transform, moving it in the late step so that it sees the
// positions already moved in the frame. The camera is the world camera's current data, kept up to
// date by its owner.
class FollowUi : public ControllerBase {
public:
    void Init(engine::Canvas& canvas, const engine::UiCamera& targetCamera);
    void SetTarget(engine::Transform& target);
    void Follow(engine::Transform& target);
    void Stop() { _updatePos = false; }
    void Dispose() override { Stop(); }
    void UpdatePosition();
    bool IsFollowing() const { return _updatePos; }

protected:
    void LateUpdate() override;

private:
    bool _updatePos = false;
    engine::Transform* _target = nullptr;      // non-owning: set through Handle below
    engine::Handle<engine::GameObject> _targetObject;
    engine::Canvas* _canvas = nullptr;         // non-owning: the HUD canvas outlives its widgets
    const engine::UiCamera* _camera = nullptr; // non-owning: the world camera's data
};

// Keeps a canvas widget over a fixed world point.
class FollowPoint : public ControllerBase {
public:
    void Init(engine::Canvas& canvas, const engine::UiCamera& targetCamera);
    void UpdatePoint(const engine::Vector3& point) { _point = point; }
    void SetPosition(const engine::Vector3& point);
    void Follow(const engine::Vector3& point);
    void Stop() { _updatePos = false; }
    void Dispose() override { Stop(); }
    void UpdatePosition();

protected:
    void LateUpdate() override;

private:
    bool _updatePos = false;
    engine::Vector3 _point{0.0f};
    engine::Canvas* _canvas = nullptr;          // non-owning, as in FollowUi
    const engine::UiCamera* _camera = nullptr;  // non-owning, as in FollowUi
};

// Copies a target's pose with an offset, optionally carrying its own rotation along by the target's turns.
class FollowObject : public engine::Component {
public:
    engine::Handle<engine::GameObject> Target;
    engine::Vector3 Offset{0.0f};

    void ResetFollow();
    void SetRotationOffset(const engine::Quaternion& origRotation);

protected:
    void LateUpdate() override;

private:
    bool _isRotationOffset = false;
    engine::Quaternion _lastTargetRotation{1, 0, 0, 0};
};

// Holds a transform's world position, world rotation or local scale where they were when it woke.
class FreezeTransform : public engine::Component {
public:
    engine::Handle<engine::GameObject> Transform;
    bool FreezePosition = false;
    bool FreezeRotation = false;
    bool FreezeScale = false;

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Vector3 _position{0.0f};
    engine::Quaternion _rotation{1, 0, 0, 0};
    engine::Vector3 _scale{1.0f};
};

}  // namespace game
