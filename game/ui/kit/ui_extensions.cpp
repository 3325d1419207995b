/*
 * Measures compass angles, moves object trees between layers, and maps points between the world,
 * the screen and canvases. Three conversions branch on the canvas's render mode: an overlay canvas
 * works in screen pixels, a camera canvas on the plane of its rect. RescaleCanvas combines the
 * scale and size helpers. Nothing is stored between calls.
 */
#include "game/ui/kit/ui_extensions.h"

#include <cmath>
#include <string>

#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/scene/layers.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"

namespace game {

float Vector2Extension::Angle(engine::Vector2 direction) {
    // With x passed first, the angle starts at +y and grows towards +x: (1, 0) gives 90, and (-1,
    // 0) gives -90, which becomes 270 below.
    const float degrees = std::atan2(direction.x, direction.y) * 57.29578f;
    // Also catches -0 in x, whose atan2 is -180 although it is no turn to the left.
    return degrees < 0.0f ? degrees + 360.0f : degrees;
}

void GameObjectExtension::ChangeLayers(engine::GameObject& object, std::string_view layerName) {
    const int layer = engine::Layers::NameToLayer(layerName);
    // Leaving here keeps a negative index from being written through the whole tree.
    if (layer < 0) {
        engine::Log::Warning("no layer named \"" + std::string(layerName) + "\"");
        return;
    }
    ChangeLayers(object, layer);
}

void GameObjectExtension::ChangeLayers(engine::GameObject& object, int layer) {
    object.SetLayer(layer);
    for (engine::Transform* child : object.GetTransform().Children()) ChangeLayers(child->GetGameObject(), layer);
}

namespace {

engine::Vector3 CameraPosition(const engine::UiCamera& camera) {
    // The view matrix takes world to camera space, so the fourth column of its inverse is the
    // camera's place in the world.
    return engine::Vector3(glm::inverse(camera.camera.view)[3]);
}

}  // namespace

engine::Vector2 StringExtensionCanvasExtension::ScreenPoint(const engine::UiCamera& camera,
                                                            const engine::Vector3& world) {
    return engine::Vector2(camera.camera.WorldToScreen(world, camera.targetSize));
}

engine::Vector3 StringExtensionCanvasExtension::PositionFromTransfToRectTransf(const engine::Canvas& canvas,
                                                                             const engine::Vector3& position,
                                                                             const engine::UiCamera& camera) {
    switch (canvas.GetRenderMode()) {
        case engine::RenderMode::ScreenSpaceOverlay:
            return camera.camera.WorldToScreen(position, camera.targetSize);
        case engine::RenderMode::ScreenSpaceCamera: {
            engine::Vector2 local{0.0f};
            engine::RectTransform& rect = canvas.Rect();
            // Two cameras take part: the scene camera finds the pixel, and the canvas's event
            // camera takes that pixel to the rect.
            engine::RectTransform::ScreenPointToLocalPointInRectangle(rect, ScreenPoint(camera, position),
                                                                      canvas.EventCamera(), local);
            return rect.GetTransform().TransformPoint({local, 0.0f});
        }
        case engine::RenderMode::WorldSpace:
            break;
    }
    return engine::Vector3(0.0f);
}

engine::Vector3 StringExtensionCanvasExtension::PositionFromMouseToRectTransform(const engine::Canvas& canvas,
                                                                               const engine::UiCamera& camera,
                                                                               const engine::Input& input) {
    switch (canvas.GetRenderMode()) {
        case engine::RenderMode::ScreenSpaceOverlay:
            return {input.MousePosition(), 0.0f};
        case engine::RenderMode::ScreenSpaceCamera: {
            engine::Vector2 local{0.0f};
            engine::RectTransform& rect = canvas.Rect();
            // Projects with the camera passed in, not the canvas's EventCamera() as the overload
            // below does; that overload also stays in local space.
            engine::RectTransform::ScreenPointToLocalPointInRectangle(rect, input.MousePosition(), &camera, local);
            return rect.GetTransform().TransformPoint({local, 0.0f});
        }
        case engine::RenderMode::WorldSpace:
            break;
    }
    return engine::Vector3(0.0f);
}

engine::Vector3 StringExtensionCanvasExtension::PositionFromMouseToRectTransform(const engine::Canvas& canvas,
                                                                               engine::Vector2 screenPoint) {
    engine::Vector2 local{0.0f};
    engine::RectTransform::ScreenPointToLocalPointInRectangle(canvas.Rect(), screenPoint, canvas.EventCamera(), local);
    return {local, 0.0f};
}

engine::Vector3 StringExtensionCanvasExtension::PositionFromRectTransformToTransform(const engine::Canvas& canvas,
                                                                                   const engine::Vector3& point,
                                                                                   const engine::UiCamera& camera) {
    switch (canvas.GetRenderMode()) {
        case engine::RenderMode::ScreenSpaceOverlay:
            return camera.camera.ScreenToWorld(point, camera.targetSize);
        case engine::RenderMode::ScreenSpaceCamera: {
            engine::Vector3 world{0.0f};
            // The point goes to a pixel and back through the same camera, so the answer lies on
            // the rect's plane.
            engine::RectTransform::ScreenPointToWorldPointInRectangle(canvas.Rect(), ScreenPoint(camera, point),
                                                                      &camera, world);
            return world;
        }
        case engine::RenderMode::WorldSpace:
            break;
    }
    return engine::Vector3(0.0f);
}

// World units per canvas unit. The right edge lies half a view from the camera: 8 units away with
// a width of 1600 gives 16 / 1600 = 0.01. Only x is compared, so the view must be centred on the
// camera and aligned with the world axes; canvasWidth must not be 0.
float StringExtensionCanvasExtension::GetCanvasScaleX(const engine::UiCamera& camera, int canvasWidth) {
    const engine::Vector3 edge =
        camera.camera.ScreenToWorld({static_cast<float>(camera.targetSize.x), 0.0f, 0.0f}, camera.targetSize);
    return (edge.x - CameraPosition(camera).x) * 2.0f / static_cast<float>(canvasWidth);
}

float StringExtensionCanvasExtension::GetCanvasScaleY(const engine::UiCamera& camera, int canvasHeight) {
    const engine::Vector3 edge =
        camera.camera.ScreenToWorld({0.0f, static_cast<float>(camera.targetSize.y), 0.0f}, camera.targetSize);
    return (edge.y - CameraPosition(camera).y) * 2.0f / static_cast<float>(canvasHeight);
}

void StringExtensionCanvasExtension::RescaleCanvas(engine::Canvas& canvas) {
    const auto& camera = canvas.WorldCamera();
    if (!camera) return;
    const float scale = GetCanvasScaleX(*camera, camera->targetSize.x);
    canvas.GetTransform().SetLocalScale(engine::Vector3(scale));
    // A zero target height counts as square, avoiding a division by zero. At 1920 x 1080, a rect
    // 960 wide gets a height of 540.
    const float aspect = camera->targetSize.y != 0
                             ? static_cast<float>(camera->targetSize.x) / static_cast<float>(camera->targetSize.y)
                             : 1.0f;
    SetHeight(canvas.Rect(), canvas.Rect().Size().x / aspect);
}

// Splits the change by the pivot so that the pivot point stays put. Growing from 100 to 140 wide
// with pivot 0.25 moves the left offset by -10 and the right by +30. Both offsets are computed
// before either is written, since the first write already changes the rect.
void StringExtensionCanvasExtension::SetSize(engine::RectTransform& rect, engine::Vector2 size) {
    const engine::Vector2 delta = size - rect.Size();
    const engine::Vector2 pivot = rect.Pivot();
    const engine::Vector2 offsetMin = rect.OffsetMin() - delta * pivot;
    const engine::Vector2 offsetMax = rect.OffsetMax() + delta * (engine::Vector2(1.0f) - pivot);
    rect.SetOffsetMin(offsetMin);
    rect.SetOffsetMax(offsetMax);
}

void StringExtensionCanvasExtension::SetSafeActive(engine::GameObject& object, bool active) {
    if (object.ActiveSelf() != active) object.SetActive(active);
}

}  // namespace game
