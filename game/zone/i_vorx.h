#pragma once

#include <limits>
#include <memory>

#include "engine/base/event.h"
#include "engine/base/math.h"
#include "game/core/description.h"
#include "game/core/entity.h"

namespace game {

// One circle of the safe zone on the ground plane: Center.x is the world x, Center.y the world z.
class VorxZone {
public:
    // The radius a match starts with, so that every point of the ground counts as inside.
    static constexpr float Unbounded = std::numeric_limits<float>::max();

    VorxZone(engine::Vector2 center, float radius) : _center(center), _radius(radius) {}
    VorxZone(const VorxZone&) = delete;
    VorxZone& operator=(const VorxZone&) = delete;

    // Raised by every Change, also when nothing moved.
    engine::Event<engine::Vector2, float> OnChange;

    engine::Vector2 Center() const { return _center; }
    float Radius() const { return _radius; }

    void Change(engine::Vector2 center, float radius);

    // The one containment test of the zone, in single precision with the boundary inside. A
    // margin larger than the radius squares a negative value, so it accepts points near the
    // centre again.
    bool CheckInZone(float x, float z, float margin) const;

private:
    engine::Vector2 _center;
    float _radius;
};

// What the rest of the game reads of a running zone match: the bots' conditions and points of
// interest, and the location's spawn positions. The profile holds it while the player is in one.
class IVorx : public virtual IIdentified, public virtual IModel {
public:
    // The current safe zone.
    virtual const VorxZone& BlueVorxZone() const = 0;
    // The circle the current stage shrinks the blue one into.
    virtual const VorxZone& WhiteVorxZone() const = 0;
    // True while a stage shrinks.
    virtual bool IsChanged() const = 0;
    // Game-clock seconds at which the last stage ends.
    virtual double FinalZoneStateTs() const = 0;
};

// The blue circle of the match, or, with no match running, a circle that holds every point (the
// state of a match before its first stage), so that readers outside a match need no test.
const VorxZone& CurrentBlueZone(const IVorx* vorx);

}  // namespace game
