#pragma once

#include <optional>

#include "engine/base/math.h"

namespace engine {

// A pixel rectangle with its origin at the bottom left of the target, as viewports and scissors are.
struct RectInt {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const RectInt&) const = default;
};

// What a camera hands the device: plain matrices. The view maps world space to GL eye space
// (looking down -Z); FromWorld builds it from a camera's transform, whose forward is +Z.
struct CameraData {
    Matrix4 view{1.0f};
    Matrix4 projection{1.0f};
    std::optional<RectInt> pixelRect;  // the whole target when empty

    Matrix4 ViewProjection() const { return projection * view; }

    static Matrix4 ViewFromWorld(const Vector3& position, const Quaternion& rotation);
    static CameraData Perspective(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane,
                                  const Vector3& position, const Quaternion& rotation);
    // size is half the visible height, as orthographic cameras are sized.
    static CameraData Orthographic(float size, float aspect, float nearPlane, float farPlane, const Vector3& position,
                                   const Quaternion& rotation);
    // Pixel space of a target: (0, 0) its bottom-left corner, (width, height) its top right.
    static CameraData Screen(int width, int height);

    // x and y in pixels of a target of that size from the bottom left, z the distance in front.
    Vector3 WorldToScreen(const Vector3& world, Vector2Int targetSize) const;
    Vector3 ScreenToWorld(const Vector3& screen, Vector2Int targetSize) const;

    bool operator==(const CameraData&) const = default;
};

}  // namespace engine
