/*
 * Turns a spawn record into a point of the battlefield, with one class for each way of choosing
 * it. The constructors read their settings from the record once; Generate is const and works from
 * those, the player, the location and fresh random draws, so it can be called repeatedly. Ground
 * points are often held as pairs whose second component is the world's z. A variant that needs the
 * player's position or the location's record throws when it is missing instead of falling back to
 * a default point.
 */
#include "game/location/spawns/location_spawn_position.h"

#include <cmath>

#include "engine/base/errors.h"
#include "engine/base/random.h"
#include "game/core/property.h"
#include "game/core/references.h"
#include "game/location/location_content.h"
#include "game/location/location_description.h"
#include "game/shell/profile/player.h"

namespace game {
namespace {

constexpr float RadiansPerDegree = 0.0174532924f;
// Two points closer than this (squared) count as the same point.
constexpr float SamePointSquared = 9.99999944e-11f;

// The threshold is a squared length, about 1e-10, so points count as the same below roughly
// 0.00001 units apart.
bool SamePoint(const engine::Vector3& a, const engine::Vector3& b) {
    const engine::Vector3 d = a - b;
    return glm::dot(d, d) < SamePointSquared;
}

// The x axis turned about the vertical axis by the angle, on the ground as (x, z).
engine::Vector2 TurnedXAxis(float degrees) {
    const float radians = degrees * RadiansPerDegree;
    // The minus sign fixes the sense of the turn: 0 degrees gives (1, 0), 90 gives (0, -1) and 180
    // gives (-1, 0).
    return {std::cos(radians), -std::sin(radians)};
}

// Follows the chain from player to character to position and throws at the first missing link, so
// callers use the result without checks.
engine::Vector3 PlayerPosition(const IEntity* player) {
    if (!player) throw engine::ArgumentNullError("a spawn position needs the player");
    const auto character = player->Get<IEntity>("character");
    if (!character) throw engine::NullReferenceError("the player has no character");
    const auto position = character->Get<IPrimitiveProperty<engine::Vector3>>("position");
    if (!position) throw engine::NullReferenceError("the player's character has no position");
    return position->Value();
}

const LocationDescription& Area(const IEntity* location) {
    if (!location) throw engine::ArgumentNullError("a spawn position needs the location");
    // An unknown id and an entry that is present but empty raise the same error.
    const auto* description = References::Instance().Locations().Find(location->Id());
    if (!description || !*description)
        throw engine::KeyNotFoundError("the location \"" + location->Id() + "\" is not in \"locations\"");
    return **description;
}

// A random point of the playable rectangle, x drawn before z.
engine::Vector3 RandomAreaPoint(const LocationDescription& area) {
    // Swapping these draws would send the first number to z and give another point for the same
    // seed. With a minimum of -50 and a range of 100, a draw of 0.25 lands at -25.
    const float u = engine::Random::Value();
    const float v = engine::Random::Value();
    return {area.XRange() * u + area.MinBorderX(), 0.0f, area.ZRange() * v + area.MinBorderZ()};
}

float Clamp(float value, float min, float max) {
    if (value < min) return min;
    if (value >= max) return max;
    return value;
}

// A record without a radius gets 0, which makes the near-player variant return the player's own
// position and lets every drawn point pass the distance test of the out-of-vision one.
float Radius(const RawNodePtr& node) { return GetFloat(node, "radius", 0.0f); }

}  // namespace

GlobalLocationSpawnPosition::GlobalLocationSpawnPosition(const RawNodePtr& node)
    : LocationSpawnPosition(node),
      _position(GetVector3(location_content::Need(GetFloatList(node, "position"), 3, "a \"global\" spawn \"position\""))) {
}

// Neither argument is read, so this variant works without a player or a location.
engine::Vector3 GlobalLocationSpawnPosition::Generate(const IEntity*, const IEntity*) const { return _position; }

engine::Vector3 PlayerLocationSpawnPosition::Generate(const IEntity* player, const IEntity*) const {
    return PlayerPosition(player);
}

OutOfPlayerVisionSpawnPosition::OutOfPlayerVisionSpawnPosition(const RawNodePtr& node)
    : LocationSpawnPosition(node), _radius(Radius(node)) {}

engine::Vector3 OutOfPlayerVisionSpawnPosition::Generate(const IEntity* player, const IEntity* location) const {
    const auto& area = Area(location);
    const auto p = PlayerPosition(player);
    const auto target = RandomAreaPoint(area);
    const engine::Vector3 offset = target - p;
    // Compared as squares; a point exactly at the radius is accepted. The drawn point lies at
    // height 0, so the player's height counts in the distance.
    if (glm::dot(offset, offset) >= _radius * _radius) return target;
    const engine::Vector3 centre{area.XRange() * 0.5f + area.MinBorderX(), 0.0f,
                                 area.ZRange() * 0.5f + area.MinBorderZ()};
    // The replacement lies at the radius towards the rectangle's centre, not along the rejected
    // direction. With the player at (10, 0, 0), the centre at the origin and a radius of 20, it is
    // (-10, 0, 0).
    engine::Vector3 direction = centre - p;
    // A player standing on the centre leaves no direction to normalise, and the result would be
    // the player's own position; a random heading replaces it at the cost of one more draw.
    if (SamePoint(direction, engine::Vector3(0.0f))) {
        const auto turned = TurnedXAxis(engine::Random::Range(0.0f, 360.0f));
        direction = {turned.x, 0.0f, turned.y};
    }
    return p + engine::NormalizedOrZero(direction) * _radius;
}

PlayerVisionSpawnPosition::PlayerVisionSpawnPosition(const RawNodePtr& node)
    : LocationSpawnPosition(node), _radius(Radius(node)) {}

engine::Vector3 PlayerVisionSpawnPosition::Generate(const IEntity* player, const IEntity* location) const {
    const auto& area = Area(location);
    const auto p = PlayerPosition(player);
    // The drawn point gives only the direction, its distance being lost in the normalisation. If
    // it coincides with the player, the result is the player's own position.
    return p + engine::NormalizedOrZero(RandomAreaPoint(area) - p) * _radius;
}

EdgeLocationSpawnPosition::EdgeLocationSpawnPosition(const RawNodePtr& node)
    : LocationSpawnPosition(node), _border(GetFloat(node, "border", 0.0f)) {}

engine::Vector3 EdgeLocationSpawnPosition::Generate(const IEntity*, const IEntity* location) const {
    const auto& area = Area(location);
    // The draws are all made before the edge is chosen, so each call takes the same ones whichever
    // edge results.
    const bool high = engine::Random::Range(0, 2) == 1;
    const bool alongZ = engine::Random::Range(0, 2) == 1;
    const float u = engine::Random::Value();
    if (alongZ) {
        // The border shifts only the fixed coordinate; the other runs the whole side. With x
        // borders at -50 and 50 and a border of 5, the line is at 45 or -45.
        const float x = high ? area.MaxBorderX() - _border : area.MinBorderX() + _border;
        return {x, 0.0f, area.ZRange() * u + area.MinBorderZ()};
    }
    const float z = high ? area.MaxBorderZ() - _border : area.MinBorderZ() + _border;
    return {area.XRange() * u + area.MinBorderX(), 0.0f, z};
}

NearPlayerSpawnPosition::NearPlayerSpawnPosition(const RawNodePtr& node)
    : LocationSpawnPosition(node), _radius(Radius(node)) {}

engine::Vector3 NearPlayerSpawnPosition::Generate(const IEntity* player, const IEntity*) const {
    const auto p = PlayerPosition(player);
    // Normalising moves the draw from inside the disc to its rim, so the distance is the radius
    // unless the draw is zero.
    const auto offset = engine::NormalizedOrZero(engine::Random::InsideUnitCircle()) * _radius;
    return {p.x + offset.x, p.y, p.z + offset.y};
}

VorxNearPlayerSpawnPosition::VorxNearPlayerSpawnPosition(const RawNodePtr& node)
    : LocationSpawnPosition(node), _radius(Radius(node)) {}

// The order of the tests matters: a circle lying inside the other also has radii adding up to more
// than the distance, so it must be caught first. With radii 5 and 20, a distance of 10 gives
// Inner, 18 gives TwoPoints and 30 gives NotPoints.
VorxCircleIntersection VorxNearPlayerSpawnPosition::CheckCirclesOfIntersection(engine::Vector2 center1, float r1,
                                                                               engine::Vector2 center2, float r2) {
    const float d = glm::distance(center1, center2);
    if (std::abs(r1 - r2) > d) return VorxCircleIntersection::Inner;
    if (r1 + r2 > d) return VorxCircleIntersection::TwoPoints;
    if (r1 + r2 < d) return VorxCircleIntersection::NotPoints;
    if (std::abs(static_cast<double>(r1 + r2 - d)) < 0.001) return VorxCircleIntersection::OnePoint;
    return VorxCircleIntersection::ManyPoints;
}

engine::Vector3 VorxNearPlayerSpawnPosition::Generate(const IEntity* player, const IEntity* location) const {
    // Casting a null pointer yields null, so a missing player ends in the same error as one of
    // another type.
    const auto* profile = dynamic_cast<const Player*>(player);
    if (!profile) throw engine::InvalidCastError("\"vorx_near_player\" needs the player's profile");
    if (!profile->Vorx()) throw engine::InvalidOperationError("\"vorx_near_player\": the player is in no zone match");
    const auto& zone = profile->Vorx()->BlueVorxZone();
    const auto& area = Area(location);
    const auto p = PlayerPosition(player);

    const engine::Vector2 center{p.x, p.z};
    engine::Vector2 point;
    if (CheckCirclesOfIntersection(center, _radius, zone.Center(), zone.Radius()) ==
        VorxCircleIntersection::TwoPoints) {
        // One heading is drawn, and when its point falls outside the zone the opposite point is
        // used. With the player at (0, 0), a radius of 5 and a zone of radius 20 centred at (18,
        // 0), heading 180 gives (-5, 0), 23 from the centre, so (5, 0) is taken.
        const float heading = engine::Random::Value() * 360.0f;
        point = center + engine::NormalizedOrZero(TurnedXAxis(heading)) * _radius;
        const engine::Vector2 fromZone = zone.Center() - point;
        if (glm::dot(fromZone, fromZone) > zone.Radius() * zone.Radius())
            point = center + engine::NormalizedOrZero(TurnedXAxis(heading + 180.0f)) * _radius;
    } else {
        point = center + engine::NormalizedOrZero(engine::Random::InsideUnitCircle()) * _radius;
    }

    // Only the first rectangle holding the point acts: the point jumps to the farther of its Min
    // and Max corners. In a rectangle from (0, 0) to (10, 10), the point (2, 3) moves to (10, 10).
    for (const auto& rect : area.NotSpawnZones()) {
        if (!rect.Contains(point)) continue;
        point = glm::distance(point, rect.Min()) > glm::distance(point, rect.Max()) ? rect.Min() : rect.Max();
        break;
    }
    // The clamp comes last, so the playable rectangle has the final say over the corner chosen
    // above.
    return {Clamp(point.x, area.MinBorderX(), area.MinBorderX() + area.XRange()), p.y,
            Clamp(point.y, area.MinBorderZ(), area.MinBorderZ() + area.ZRange())};
}

// The keys "global" and "vorx_near_player" are also quoted in the error messages above, so a
// renamed key has to change there too.
void RegisterLocationSpawnPositions(FactoryBuilder& factory) {
    factory.AddVariant<ILocationSpawnPosition, GlobalLocationSpawnPosition>("global");
    factory.AddVariant<ILocationSpawnPosition, PlayerLocationSpawnPosition>("player");
    factory.AddVariant<ILocationSpawnPosition, OutOfPlayerVisionSpawnPosition>("out_of_player_vision");
    factory.AddVariant<ILocationSpawnPosition, PlayerVisionSpawnPosition>("player_vision");
    factory.AddVariant<ILocationSpawnPosition, EdgeLocationSpawnPosition>("edge");
    factory.AddVariant<ILocationSpawnPosition, NearPlayerSpawnPosition>("near_player");
    factory.AddVariant<ILocationSpawnPosition, VorxNearPlayerSpawnPosition>("vorx_near_player");
}

}  // namespace game
