#include "game/zone/i_vorx.h"

namespace game {

void VorxZone::Change(engine::Vector2 center, float radius) {
    _center = center;
    _radius = radius;
    OnChange.Raise(center, radius);
}

bool VorxZone::CheckInZone(float x, float z, float margin) const {
    const float dx = _center.x - x;
    const float dz = _center.y - z;
    const float reach = _radius - margin;
    return dx * dx + dz * dz <= reach * reach;
}

const VorxZone& CurrentBlueZone(const IVorx* vorx) {
    // Never changed, so no handler can be reached through it.
    static const VorxZone whole({0.0f, 0.0f}, VorxZone::Unbounded);
    return vorx ? vorx->BlueVorxZone() : whole;
}

}  // namespace game
