/*
 * Builds a camera's matrices and turns points between world space and target pixels. The three
 * factories fill a CameraData; the perspective and orthographic ones share ViewFromWorld, while
 * Screen keeps the identity view. WorldToScreen and ScreenToWorld undo each other by using the
 * same viewport and by both carrying depth as distance along the camera's forward axis.
 */
#include "engine/render/camera_data.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {

// Our world is left-handed (forward +Z) and GL's eye space looks down -Z: mirror z.
const Matrix4 FlipZ = glm::scale(Matrix4(1.0f), Vector3(1.0f, 1.0f, -1.0f));

Vector4 ViewportOf(const CameraData& camera, Vector2Int size) {
    if (camera.pixelRect)
        return Vector4(camera.pixelRect->x, camera.pixelRect->y, camera.pixelRect->width, camera.pixelRect->height);
    return Vector4(0.0f, 0.0f, size.x, size.y);
}

}  // namespace

// The camera's transform rotates first and then translates; its inverse brings the world into
// camera space, and FlipZ must come last. For a camera at the origin with no rotation, the point
// (0, 0, 5) in front becomes (0, 0, -5).
Matrix4 CameraData::ViewFromWorld(const Vector3& position, const Quaternion& rotation) {
    const Matrix4 cameraToWorld = glm::translate(Matrix4(1.0f), position) * glm::mat4_cast(rotation);
    return FlipZ * glm::inverse(cameraToWorld);
}

CameraData CameraData::Perspective(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane,
                                   const Vector3& position, const Quaternion& rotation) {
    CameraData camera;
    camera.view = ViewFromWorld(position, rotation);
    camera.projection = glm::perspective(glm::radians(fieldOfViewDegrees), aspect, nearPlane, farPlane);
    return camera;
}

CameraData CameraData::Orthographic(float size, float aspect, float nearPlane, float farPlane,
                                    const Vector3& position, const Quaternion& rotation) {
    CameraData camera;
    camera.view = ViewFromWorld(position, rotation);
    // The width follows from the height: size 5 with aspect 2 shows 20 by 10 units.
    camera.projection = glm::ortho(-size * aspect, size * aspect, -size, size, nearPlane, farPlane);
    return camera;
}

CameraData CameraData::Screen(int width, int height) {
    CameraData camera;
    // UI sits at z = 0; the depth range leaves room for elements moved towards or away.
    camera.projection =
        glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1000.0f, 1000.0f);
    return camera;
}

Vector3 CameraData::WorldToScreen(const Vector3& world, Vector2Int targetSize) const {
    const Vector4 eye = view * Vector4(world, 1.0f);
    const Vector4 clip = projection * eye;
    const Vector3 ndc = clip.w != 0.0f ? Vector3(clip) / clip.w : Vector3(clip);
    const Vector4 vp = ViewportOf(*this, targetSize);
    // NDC runs from -1 to 1, so in an 800 pixel wide viewport at x = 0, an ndc.x of 0.5 lands on
    // 600. Depth comes from eye space, as NDC depth is not linear under perspective.
    return {vp.x + (ndc.x * 0.5f + 0.5f) * vp.z, vp.y + (ndc.y * 0.5f + 0.5f) * vp.w, -eye.z};
}

Vector3 CameraData::ScreenToWorld(const Vector3& screen, Vector2Int targetSize) const {
    const Vector4 vp = ViewportOf(*this, targetSize);
    const float nx = (screen.x - vp.x) / vp.z * 2.0f - 1.0f;
    const float ny = (screen.y - vp.y) / vp.w * 2.0f - 1.0f;
    // The clip-space depth of a point at eye distance screen.z, found through the projection.
    const Vector4 clipAtDepth = projection * Vector4(0.0f, 0.0f, -screen.z, 1.0f);
    const float nz = clipAtDepth.w != 0.0f ? clipAtDepth.z / clipAtDepth.w : clipAtDepth.z;
    // The division by w undoes the perspective divide.
    const Vector4 world = glm::inverse(projection * view) * Vector4(nx, ny, nz, 1.0f);
    return world.w != 0.0f ? Vector3(world) / world.w : Vector3(world);
}

}  // namespace engine
