#pragma once

#include <array>
#include <optional>

#include "engine/base/math.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/kit/controller_base.h"

namespace engine {
class Canvas;
class Image;
class Transform;
}  // namespace engine

namespace game {

// Where the segment from a to b first crosses the edges of the quadrilateral (corners in order),
// counted from a; the quadrilateral is first shrunk towards its centre by margin units. None when the
// segment stays on one side of every edge.
std::optional<engine::Vector2> LineRectIntersection(engine::Vector2 a, engine::Vector2 b,
                                                    const std::array<engine::Vector2, 4>& corners, float margin);

// What both edge arrows share: the arrow's parts, showing and hiding it, and the late step.
class EdgePointerBase : public ControllerBase {
public:
    engine::Handle<engine::Image> PointerIcon;
    float PointerOffset = 60.0f;
    engine::Handle<engine::GameObject> PointerTransform;
    engine::Handle<engine::GameObject> RootTransform;
    float BorderOffset = 10.0f;
    engine::Handle<engine::GameObject> BorderRect;

    void Stop();
    void Dispose() override { Stop(); }
    virtual void ActivateIcons(bool state);
    bool IsActive() const { return _isActive; }

protected:
    // Moves the arrow down by PointerOffset and hides it, as both Inits do.
    void PrepareArrow();
    void StartFollowing(engine::Transform& target, bool hideIfVisible);
    void LateUpdate() override;
    virtual void UpdatePosition() = 0;
    virtual void OnLateUpdate() {}
    virtual void OnUpdatePosition() {}

    bool _updatePos = false;
    bool _hideIfVisible = false;
    bool _isActive = false;
    engine::Canvas* _canvas = nullptr;  // non-owning: the HUD canvas outlives its widgets
    engine::Handle<engine::GameObject> _target;
};

// An edge-of-screen arrow towards a target in the 3D world: the border area's footprint on the
// ground is what the camera shows; outside it the arrow sits where the line from the screen centre
// leaves the footprint, turned towards the target. Its BorderOffset is in screen pixels: the
// footprint is taken that far inside the border area.
class FollowPointer : public EdgePointerBase {
public:
    virtual void Init(engine::Canvas& canvas, const engine::UiCamera& targetCamera);
    void Follow(engine::Transform& target, bool hideIfVisible);
    virtual engine::Vector3 GetTargetPosition() const;

protected:
    void UpdatePosition() override;

private:
    std::optional<engine::Vector3> GroundPoint(engine::Vector2 screen) const;

    const engine::UiCamera* _camera = nullptr;  // non-owning: the world camera's data
    std::array<engine::Vector2, 4> _cornersRect{};
    std::array<engine::Vector3, 4> _cornersIdle{};
    std::array<engine::Vector3, 4> _corners{};
};

// An edge arrow for a target that already lies in the canvas plane.
class FollowUiPointer : public EdgePointerBase {
public:
    virtual void Init(engine::Canvas& canvas);
    void Follow(engine::Transform& target, bool hideIfVisible);

protected:
    void UpdatePosition() override;

private:
    std::array<engine::Vector2, 4> _cornersRect{};
};

}  // namespace game
