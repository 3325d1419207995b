#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/render/camera_data.h"
#include "engine/render/resources/shader.h"
#include "engine/render/resources/texture.h"
#include "engine/scene/component.h"

namespace engine {

class CommandBuffer;
class RenderDevice;

// Points of a camera's render where its command buffers run.
enum class CameraEvent { AfterForwardAlpha };

enum class CameraClearFlags { SolidColor, Depth, Nothing };

// The part of its target a camera draws on, in fractions of the target (0..1 from the bottom left).
struct ViewportRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 1.0f;
    float height = 1.0f;
};

// A view of the scene. Enabled cameras on active objects are drawn each frame by the scene renderer
// in the order of their depth; a disabled one draws only when Render() is called. The matrices follow
// the transform unless set explicitly. Camera space is GL's: x right, y up, looking down -z.
class Camera : public Component {
public:
    // Before any camera culls, with that camera. Handlers may render other cameras from here.
    static Event<Camera&>& OnPreCull();
    // Before this camera culls.
    Event<Camera&> PreCull;
    // After a camera has drawn its scene objects and its command buffers, with the device it drew on:
    // for drawing straight onto what it rendered.
    static Event<Camera&, RenderDevice&>& OnRenderObject();

    // Buffers run in the order added; adding one twice runs it twice.
    void AddCommandBuffer(CameraEvent event, std::shared_ptr<CommandBuffer> buffer);
    // Every entry of the buffer at that event.
    void RemoveCommandBuffer(CameraEvent event, const std::shared_ptr<CommandBuffer>& buffer);
    const std::vector<std::shared_ptr<CommandBuffer>>& GetCommandBuffers(CameraEvent) const {
        return _afterForwardAlpha;
    }

    // The size of the screen for cameras that have no target; the scene renderer keeps it current.
    static Vector2Int ScreenSize();
    static void SetScreenSize(Vector2Int size);

    bool Orthographic() const { return _orthographic; }
    void SetOrthographic(bool orthographic) { _orthographic = orthographic; }
    float FieldOfView() const { return _fieldOfView; }  // vertical, degrees
    void SetFieldOfView(float degrees);                 // outside (0, 180) throws ArgumentOutOfRangeError
    float OrthographicSize() const { return _orthographicSize; }  // half the visible height
    void SetOrthographicSize(float size) { _orthographicSize = size; }
    float NearClipPlane() const { return _near; }
    void SetNearClipPlane(float distance) { _near = distance; }
    float FarClipPlane() const { return _far; }
    void SetFarClipPlane(float distance) { _far = distance; }
    // Width over height: the pixel rectangle's unless set.
    float Aspect() const;
    void SetAspect(float aspect) { _aspect = aspect; }
    void ResetAspect() { _aspect.reset(); }

    float Depth() const { return _depth; }
    void SetDepth(float depth) { _depth = depth; }
    std::uint32_t CullingMask() const { return _cullingMask; }
    void SetCullingMask(std::uint32_t mask) { _cullingMask = mask; }
    CameraClearFlags ClearFlags() const { return _clearFlags; }
    void SetClearFlags(CameraClearFlags flags) { _clearFlags = flags; }
    Color BackgroundColor() const { return _background; }
    void SetBackgroundColor(Color color) { _background = color; }

    // Null: the screen.
    const std::shared_ptr<RenderTexture>& TargetTexture() const { return _target; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> target) { _target = std::move(target); }
    ViewportRect Rect() const { return _rect; }
    void SetRect(ViewportRect rect) { _rect = rect; }
    Vector2Int TargetSize() const;
    RectInt PixelRect() const;
    int PixelWidth() const { return PixelRect().width; }
    int PixelHeight() const { return PixelRect().height; }

    Matrix4 WorldToCameraMatrix() const;
    void SetWorldToCameraMatrix(const Matrix4& matrix) { _view = matrix; }
    void ResetWorldToCameraMatrix() { _view.reset(); }
    Matrix4 ProjectionMatrix() const;
    void SetProjectionMatrix(const Matrix4& matrix) { _projection = matrix; }
    void ResetProjectionMatrix() { _projection.reset(); }
    bool HasExplicitProjection() const { return _projection.has_value(); }
    // This camera's projection with its near plane replaced by the plane (a, b, c, d) given in camera
    // space (points with a x + b y + c z + d > 0 are kept): what a mirror's camera needs so that nothing
    // behind the mirror is drawn. The far plane tilts with it.
    Matrix4 CalculateObliqueMatrix(const Vector4& clipPlane) const;
    // What the device is handed for this camera.
    CameraData Data() const;

    // Screen points: pixels of the target from its bottom left, z the distance in front of the camera.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    // Viewport points: (0, 0) the bottom left of the camera's rectangle, (1, 1) its top right.
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;

    // The six planes of the view volume in world space as (normal, d), normals pointing inwards:
    // left, right, bottom, top, near, far.
    std::array<Vector4, 6> FrustumPlanes() const;
    static std::array<Vector4, 6> FrustumPlanes(const Matrix4& viewProjection);
    // False only when the box lies wholly outside one of the planes.
    static bool TestPlanesAABB(const std::array<Vector4, 6>& planes, const Bounds& bounds);

    // Objects whose shader carries the tag are drawn with this shader instead (with their own
    // material values); the others are not drawn. An empty tag replaces every shader.
    void SetReplacementShader(std::shared_ptr<const Shader> shader, std::string tag);
    void ResetReplacementShader();
    const std::shared_ptr<const Shader>& ReplacementShader() const { return _replacement; }
    const std::string& ReplacementTag() const { return _replacementTag; }

    // Draws this camera now through the scene renderer drawing the current frame, enabled or not.
    // Outside a scene render throws InvalidOperationError.
    void Render();

private:
    bool _orthographic = false;
    float _fieldOfView = 60.0f;
    float _orthographicSize = 5.0f;
    float _near = 0.3f;
    float _far = 1000.0f;
    std::optional<float> _aspect;
    float _depth = 0.0f;
    std::uint32_t _cullingMask = ~0u;
    CameraClearFlags _clearFlags = CameraClearFlags::SolidColor;
    Color _background{0.19f, 0.3f, 0.47f, 1.0f};
    std::shared_ptr<RenderTexture> _target;
    ViewportRect _rect;
    std::optional<Matrix4> _view;
    std::optional<Matrix4> _projection;
    std::shared_ptr<const Shader> _replacement;
    std::string _replacementTag;
    std::vector<std::shared_ptr<CommandBuffer>> _afterForwardAlpha;
};

}  // namespace engine
