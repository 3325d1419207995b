#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/math.h"
#include "engine/ui/draw_item.h"

namespace engine {

// Triangles of one image in its rect's units, from the rect's lower-left corner.
struct UiGeometry {
    struct Vertex {
        Vector2 position{0.0f};
        Vector2 uv{0.0f};
    };
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    // Corners in the order lower left, upper left, upper right, lower right.
    void AddQuad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax);
    // A fan around the first point.
    void AddFan(const std::vector<Vertex>& points);

    // The whole sprite stretched over the rect.
    static void Simple(UiGeometry& out, Vector2 size, Vector2 uvMin, Vector2 uvMax);
    // Nine slices: the corners keep the sprite's pixel size (border: left, bottom, right, top), edges
    // stretch along one axis, the centre along both. Borders wider than the rect shrink in proportion.
    static void Sliced(UiGeometry& out, Vector2 size, Vector4 border, Vector2 spriteSize, Vector2 uvMin, Vector2 uvMax,
                       bool fillCenter);
    // The sprite repeated at its pixel size from the lower-left corner; the last row and column are cut
    // to the rect. A sprite without a size, or one that would repeat more than maxTiles times, stretches.
    static void Tiled(UiGeometry& out, Vector2 size, Vector2 spriteSize, Vector2 uvMin, Vector2 uvMax,
                      int maxTiles = 4096);
    // The part of the sprite that a fill shows. Horizontal fills from the left (origin 0) or right (1),
    // vertical from the bottom (0) or top (1). Radial fills sweep clockwise: 90 from a corner (0 lower
    // left, 1 upper left, 2 upper right, 3 lower right), 180 from an edge's middle (0 bottom, 1 left,
    // 2 top, 3 right), 360 from the centre starting towards an edge (0 bottom, 1 right, 2 top, 3 left).
    static void Filled(UiGeometry& out, Vector2 size, Vector2 uvMin, Vector2 uvMax, FillMethod method, int origin,
                       float amount);
    // The largest rect of the sprite's aspect centred in the rect: its min corner and size.
    static void FitAspect(Vector2 size, Vector2 spriteSize, Vector2& min, Vector2& fitted);
};

}  // namespace engine
