#pragma once

#include <string_view>

#include "engine/base/math.h"
#include "engine/ui/rect_transform.h"

namespace engine {
class Canvas;
class GameObject;
class Input;
}  // namespace engine

namespace game {

// Compass angles in degrees in [0, 360): 0 along +y (or +z), 90 along +x.
struct Vector2Extension {
    static float Angle(engine::Vector2 direction);
    static float AngleXY(const engine::Vector3& direction) { return Angle({direction.x, direction.y}); }
    static float AngleXZ(const engine::Vector3& direction) { return Angle({direction.x, direction.z}); }
    // The Euler angles (0, yaw, 0) that face the horizontal direction.
    static engine::Vector3 RotationVector(const engine::Vector3& direction) { return {0.0f, AngleXZ(direction), 0.0f}; }
};

struct CharExtensions {
    // The digit's value for '0'..'9', else -1.
    static int CharToInt(char32_t character) {
        return character >= U'0' && character <= U'9' ? static_cast<int>(character - U'0') : -1;
    }
};

struct GameObjectExtension {
    // The object and every descendant; an unknown layer name is logged and changes nothing.
    static void ChangeLayers(engine::GameObject& object, std::string_view layerName);
    static void ChangeLayers(engine::GameObject& object, int layer);
};

// Conversions between the world, the screen and canvases. The world camera is the one that sees the
// 3D scene; a world-space canvas gives the zero vector in every conversion.
struct StringExtensionCanvasExtension {
    // Where a canvas widget goes to sit over a world position: screen pixels (z the depth) on an
    // overlay canvas, a world position in the canvas plane on a camera canvas.
    static engine::Vector3 PositionFromTransfToRectTransf(const engine::Canvas& canvas, const engine::Vector3& position,
                                                          const engine::UiCamera& camera);
    static engine::Vector3 PositionFromMouseToRectTransform(const engine::Canvas& canvas, const engine::UiCamera& camera,
                                                            const engine::Input& input);
    // A screen point as a local point of the canvas's rect (z 0), through the canvas's own camera.
    static engine::Vector3 PositionFromMouseToRectTransform(const engine::Canvas& canvas, engine::Vector2 screenPoint);
    static engine::Vector3 PositionFromRectTransformToTransform(const engine::Canvas& canvas, const engine::Vector3& point,
                                                                const engine::UiCamera& camera);
    static float GetCanvasScaleX(const engine::UiCamera& camera, int canvasWidth);
    static float GetCanvasScaleY(const engine::UiCamera& camera, int canvasHeight);
    // Scales a camera canvas so that its width spans the camera's view, and sizes its height to the aspect.
    static void RescaleCanvas(engine::Canvas& canvas);
    static void SetSize(engine::RectTransform& rect, engine::Vector2 size);
    static void SetWidth(engine::RectTransform& rect, float width) { SetSize(rect, {width, rect.Size().y}); }
    static void SetHeight(engine::RectTransform& rect, float height) { SetSize(rect, {rect.Size().x, height}); }
    static void SetSafeActive(engine::GameObject& object, bool active);

    static engine::Vector2 ScreenPoint(const engine::UiCamera& camera, const engine::Vector3& world);
};

}  // namespace game
