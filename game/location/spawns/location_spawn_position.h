#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/math.h"
#include "game/core/description.h"
#include "game/core/entity.h"
#include "game/core/factory_builder.h"

namespace game {

// Where a character about to be created during a battle should stand. Every draw comes from the
// global generator at the moment of the call.
class ILocationSpawnPosition : public virtual ITyped {
public:
    static constexpr std::string_view FamilyName = "ILocationSpawnPosition";
    using FactoryArgs = FactoryArguments<RawNodePtr>;

    // The player is the profile entity (its "character" gives the player's position), the location
    // the location model, whose id names its record in "locations".
    virtual engine::Vector3 Generate(const IEntity* player, const IEntity* location) const = 0;
};

class LocationSpawnPosition : public ILocationSpawnPosition {
public:
    explicit LocationSpawnPosition(const RawNodePtr& node) : _type(TypeOf(node)) {}
    const std::string& Type() const override { return _type; }

private:
    std::string _type;
};

class GlobalLocationSpawnPosition final : public LocationSpawnPosition {
public:
    explicit GlobalLocationSpawnPosition(const RawNodePtr& node);
    engine::Vector3 Generate(const IEntity* player, const IEntity* location) const override;

private:
    engine::Vector3 _position;
};

class PlayerLocationSpawnPosition final : public LocationSpawnPosition {
public:
    using LocationSpawnPosition::LocationSpawnPosition;
    engine::Vector3 Generate(const IEntity* player, const IEntity* location) const override;
};

// A random point of the playable rectangle, pushed out to the radius when it falls nearer the
// player than that.
class OutOfPlayerVisionSpawnPosition final : public LocationSpawnPosition {
public:
    explicit OutOfPlayerVisionSpawnPosition(const RawNodePtr& node);
    engine::Vector3 Generate(const IEntity* player, const IEntity* location) const override;

private:
    float _radius;
};

// The point at the radius from the player towards a random point of the playable rectangle.
class PlayerVisionSpawnPosition final : public LocationSpawnPosition {
public:
    explicit PlayerVisionSpawnPosition(const RawNodePtr& node);
    engine::Vector3 Generate(const IEntity* player, const IEntity* location) const override;

private:
    float _radius;
};

// A random point on one of the four edge lines of the playable rectangle, moved in by the border.
class EdgeLocationSpawnPosition final : public LocationSpawnPosition {
public:
    explicit EdgeLocationSpawnPosition(const RawNodePtr& node);
    engine::Vector3 Generate(const IEntity* player, const IEntity* location) const override;

private:
    float _border;
};

// A random point of the circle of the radius around the player, at the player's height.
class NearPlayerSpawnPosition final : public LocationSpawnPosition {
public:
    explicit NearPlayerSpawnPosition(const RawNodePtr& node);
    engine::Vector3 Generate(const IEntity* player, const IEntity* location) const override;

private:
    float _radius;
};

// How two circles of the ground plane meet. ManyPoints is reached only by values that are not
// numbers.
enum class VorxCircleIntersection : std::int32_t { Inner = 0, OnePoint = 1, TwoPoints = 2, NotPoints = 3, ManyPoints = 4 };

// As "near_player", but where the spawn circle crosses the zone's current circle the point is
// taken on the zone's side; then kept out of the no-spawn rectangles and inside the playable one.
class VorxNearPlayerSpawnPosition final : public LocationSpawnPosition {
public:
    explicit VorxNearPlayerSpawnPosition(const RawNodePtr& node);
    // The player must be the profile, in a zone match.
    engine::Vector3 Generate(const IEntity* player, const IEntity* location) const override;

    static VorxCircleIntersection CheckCirclesOfIntersection(engine::Vector2 center1, float r1, engine::Vector2 center2,
                                                             float r2);

private:
    float _radius;
};

void RegisterLocationSpawnPositions(FactoryBuilder& factory);

}  // namespace game
