/*
 * Turns a camera's settings and transform into matrices, a pixel rectangle and frustum planes, and
 * converts points between world, screen and viewport. Sizes flow one way: TargetSize feeds
 * PixelRect, which feeds Aspect and then ProjectionMatrix; an explicitly set aspect, view or
 * projection takes over at its own step. These results are worked out on each call and not cached,
 * so a changed setting shows in the next query. Cameras without a target share one static screen
 * size.
 */
#include "engine/render/scene/camera.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/base/errors.h"
#include "engine/render/scene/scene_renderer.h"
#include "engine/scene/game_object.h"

namespace engine {

namespace {

// Handed out by reference because SetScreenSize writes through it; 1280x720 holds until the first
// such call.
Vector2Int& Screen() {
    static Vector2Int size{1280, 720};
    return size;
}

float Sign(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }

}  // namespace

// One event shared by all cameras. Being a local static, it is built on the first call, so
// handlers can register even during static initialisation.
Event<Camera&>& Camera::OnPreCull() {
    static Event<Camera&> event;
    return event;
}

Event<Camera&, RenderDevice&>& Camera::OnRenderObject() {
    static Event<Camera&, RenderDevice&> event;
    return event;
}

// The event argument is not consulted: CameraEvent has a single value, so one list serves.
void Camera::AddCommandBuffer(CameraEvent, std::shared_ptr<CommandBuffer> buffer) {
    if (!buffer)
        throw ArgumentNullError("buffer");
    _afterForwardAlpha.push_back(std::move(buffer));
}

void Camera::RemoveCommandBuffer(CameraEvent, const std::shared_ptr<CommandBuffer>& buffer) {
    std::erase(_afterForwardAlpha, buffer);
}

Vector2Int Camera::ScreenSize() { return Screen(); }

void Camera::SetScreenSize(Vector2Int size) {
    if (size.x < 1 || size.y < 1)
        throw ArgumentOutOfRangeError("Screen size must be positive");
    Screen() = size;
}

void Camera::SetFieldOfView(float degrees) {
    // Written as a negated range so that NaN, which fails both comparisons, is refused as well.
    if (!(degrees > 0.0f && degrees < 180.0f))
        throw ArgumentOutOfRangeError("Field of view " + std::to_string(degrees) + " is outside (0, 180)");
    _fieldOfView = degrees;
}

Vector2Int Camera::TargetSize() const {
    return _target ? Vector2Int(_target->Width(), _target->Height()) : Screen();
}

// Rounds the two edges and subtracts, rather than rounding the width, so that rectangles sharing
// an edge meet without a gap: on a target 1281 wide, the left half covers 0 to 641 and the right
// half 641 to 1281. Clamping the edges cuts off whatever hangs outside the target.
RectInt Camera::PixelRect() const {
    const Vector2Int size = TargetSize();
    const auto clamp01 = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    const float x0 = clamp01(_rect.x), y0 = clamp01(_rect.y);
    const float x1 = clamp01(_rect.x + _rect.width), y1 = clamp01(_rect.y + _rect.height);
    RectInt rect;
    rect.x = static_cast<int>(std::lround(x0 * size.x));
    rect.y = static_cast<int>(std::lround(y0 * size.y));
    // Never empty: a collapsed rectangle still draws one pixel rather than dividing by zero.
    rect.width = std::max(1, static_cast<int>(std::lround(x1 * size.x)) - rect.x);
    rect.height = std::max(1, static_cast<int>(std::lround(y1 * size.y)) - rect.y);
    return rect;
}

float Camera::Aspect() const {
    if (_aspect)
        return *_aspect;
    const RectInt rect = PixelRect();
    return static_cast<float>(rect.width) / static_cast<float>(rect.height);
}

Matrix4 Camera::WorldToCameraMatrix() const {
    if (_view)
        return *_view;
    const auto& t = GetTransform();
    return CameraData::ViewFromWorld(t.Position(), t.Rotation());
}

Matrix4 Camera::ProjectionMatrix() const {
    if (_projection)
        return *_projection;
    const float aspect = Aspect();
    // The size is half the height, so 5 with an aspect of 2 shows 10 units to each side and 5 up
    // and down.
    if (_orthographic)
        return glm::ortho(-_orthographicSize * aspect, _orthographicSize * aspect, -_orthographicSize,
                          _orthographicSize, _near, _far);
    return glm::perspective(glm::radians(_fieldOfView), aspect, _near, _far);
}

Matrix4 Camera::CalculateObliqueMatrix(const Vector4& clipPlane) const {
    // The clip-space corner opposite the plane, taken back into camera space; scaling the plane so
    // that this corner lands on the far plane keeps depth in range while the plane becomes near.
    Matrix4 projection = ProjectionMatrix();
    const Vector4 corner = glm::inverse(projection) * Vector4(Sign(clipPlane.x), Sign(clipPlane.y), 1.0f, 1.0f);
    const float along = glm::dot(clipPlane, corner);
    // The plane passes through the corner, so no scale can bring that corner to the far plane; the
    // ordinary projection is returned.
    if (std::abs(along) < 1e-12f)
        return projection;
    // After scaling, the plane gives 2 at the corner. The corner's clip w is 1, and z + w = 2 then
    // puts its z at 1, the far plane.
    const Vector4 scaled = clipPlane * (2.0f / along);
    // Matrices are indexed column first, so this rewrites the z row alone; x, y and w project as
    // before. With z = plane - w, the near test z + w >= 0 becomes the test against the plane.
    for (int column = 0; column < 4; ++column)
        projection[column][2] = scaled[column] - projection[column][3];
    return projection;
}

CameraData Camera::Data() const {
    CameraData data;
    data.view = WorldToCameraMatrix();
    data.projection = ProjectionMatrix();
    data.pixelRect = PixelRect();
    return data;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const { return Data().WorldToScreen(world, TargetSize()); }

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const { return Data().ScreenToWorld(screen, TargetSize()); }

// Goes through target pixels: with a rectangle starting at x = 100 and 200 wide, viewport x 0.5 is
// screen x 200. The depth passes through unchanged.
Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const RectInt rect = PixelRect();
    return ScreenToWorldPoint(
        {rect.x + viewport.x * static_cast<float>(rect.width), rect.y + viewport.y * static_cast<float>(rect.height),
         viewport.z});
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const RectInt rect = PixelRect();
    const Vector3 screen = WorldToScreenPoint(world);
    return {(screen.x - rect.x) / static_cast<float>(rect.width), (screen.y - rect.y) / static_cast<float>(rect.height),
            screen.z};
}

std::array<Vector4, 6> Camera::FrustumPlanes() const {
    return FrustumPlanes(ProjectionMatrix() * WorldToCameraMatrix());
}

// A point is inside when its clip x, y and z lie between -w and w. Each bound is a sum or
// difference of matrix rows: w + x >= 0 is row 3 plus row 0, the left plane.
std::array<Vector4, 6> Camera::FrustumPlanes(const Matrix4& m) {
    const auto row = [&](int i) { return Vector4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    std::array<Vector4, 6> planes = {row(3) + row(0), row(3) - row(0), row(3) + row(1),
                                     row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    // Unit normals make a plane's value at a point a distance in world units. A zero normal is
    // left undivided to avoid NaN.
    for (auto& p : planes) {
        const float length = glm::length(Vector3(p));
        if (length > 0.0f)
            p /= length;
    }
    return planes;
}

// A box off the frustum's corner can be outside without lying wholly behind one plane, and still
// passes. For the plane x >= 0, a box centred at x = -2 with extent 1 reaches only -1 and fails;
// with extent 3 it reaches 1 and passes.
bool Camera::TestPlanesAABB(const std::array<Vector4, 6>& planes, const Bounds& bounds) {
    for (const auto& p : planes) {
        const Vector3 n(p);
        // The box corner furthest along the normal: if even it is outside, the whole box is.
        const float reach = glm::dot(glm::abs(n), bounds.extents);
        if (glm::dot(n, bounds.center) + p.w + reach < 0.0f)
            return false;
    }
    return true;
}

// Null is refused here; going back to the objects' own shaders is done with
// ResetReplacementShader, which clears the tag too.
void Camera::SetReplacementShader(std::shared_ptr<const Shader> shader, std::string tag) {
    if (!shader)
        throw ArgumentNullError("shader");
    _replacement = std::move(shader);
    _replacementTag = std::move(tag);
}

void Camera::ResetReplacementShader() {
    _replacement.reset();
    _replacementTag.clear();
}

void Camera::Render() {
    auto* renderer = SceneRenderer::Current();
    if (!renderer)
        throw InvalidOperationError("Camera " + GetGameObject().Name() + " rendered outside of a scene render");
    renderer->RenderCamera(*this);
}

}  // namespace engine
