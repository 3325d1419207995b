#pragma once

#include <vector>

#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace game {

// Pulls a point of the ground plane back onto the map's border polygon (x and z as the polygon's
// x and y). The polygon stands in for the 2D collider of the map: the nearest of its edges is what a
// ray from outside hits.
class MapBorder : public engine::Component {
public:
    std::vector<engine::Vector2> Polygon;
    std::vector<engine::Vector3> PointsList;  // kept for the scene; not read

    // Inside: the point itself. Outside: where a ray straight towards z = 0 meets the border, at the
    // point's height; the point itself when the ray misses.
    engine::Vector3 GetPoint(const engine::Vector3& rowPoint) const;
    bool Contains(engine::Vector2 point) const;
};

}  // namespace game
