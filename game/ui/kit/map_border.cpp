/*
 * Tests a point against the border polygon by counting edge crossings, and moves an outside point
 * along z towards z = 0 until it meets an edge. GetPoint leaves a point that Contains accepts
 * unchanged.
 */
#include "game/ui/kit/map_border.h"

#include <limits>
#include <optional>

namespace game {

bool MapBorder::Contains(engine::Vector2 p) const {
    bool inside = false;
    for (std::size_t i = 0, j = Polygon.size() - 1; i < Polygon.size(); j = i++) {
        const engine::Vector2 a = Polygon[i], b = Polygon[j];
        // The two y tests differ only when the edge spans p.y, so the division never sees a
        // horizontal edge.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

engine::Vector3 MapBorder::GetPoint(const engine::Vector3& rowPoint) const {
    const engine::Vector2 p{rowPoint.x, rowPoint.z};
    if (Polygon.size() < 3 || Contains(p)) return rowPoint;
    const float direction = rowPoint.z > 0.0f ? -1.0f : 1.0f;
    // A vertical ray x = p.x: the nearest edge crossing ahead of the point.
    std::optional<float> nearest;
    for (std::size_t i = 0, j = Polygon.size() - 1; i < Polygon.size(); j = i++) {
        const engine::Vector2 a = Polygon[j], b = Polygon[i];
        if ((a.x > p.x) == (b.x > p.x)) continue;
        const float y = a.y + (b.y - a.y) * (p.x - a.x) / (b.x - a.x);
        // Distance along the ray, negative behind the point: from z = 12 with crossings at 5 and
        // -5 it is 7 and 17, so 5 is kept.
        const float ahead = (y - p.y) * direction;
        if (ahead >= 0.0f && (!nearest || ahead < (*nearest - p.y) * direction)) nearest = y;
    }
    return nearest ? engine::Vector3(p.x, rowPoint.y, *nearest) : rowPoint;
}

}  // namespace game
