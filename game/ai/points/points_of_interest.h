#pragma once

#include <string>
#include <vector>

#include "game/ai/points/point_of_interest.h"

namespace game {

class FactoryBuilder;

class OwnerPointOfInterest final : public PointOfInterest {
public:
    using PointOfInterest::PointOfInterest;
    engine::Vector3 Generate(Player& player, LocationModel& location, CharacterModel& owner) const override;
};

// The owner's stored point under "key"; KeyNotFoundError when it stored none.
class OwnerSavedPointOfInterest final : public PointOfInterest {
public:
    explicit OwnerSavedPointOfInterest(const RawNodePtr& node);
    engine::Vector3 Generate(Player& player, LocationModel& location, CharacterModel& owner) const override;

private:
    std::string _key;
};

// "continuation_length" beyond "end_point" on the line from "start_point".
class LineContinuationPointOfInterest final : public PointOfInterest {
public:
    explicit LineContinuationPointOfInterest(const RawNodePtr& node);
    engine::Vector3 Generate(Player& player, LocationModel& location, CharacterModel& owner) const override;

private:
    std::shared_ptr<const IPointOfInterest> _startPoint;
    std::shared_ptr<const IPointOfInterest> _endPoint;
    float _continuationLength;
};

// The inner point mirrored through the centre of the location's playable rectangle.
class LocationMirrorPointOfInterest final : public WrappedPointOfInterest {
public:
    using WrappedPointOfInterest::WrappedPointOfInterest;
    engine::Vector3 Generate(Player& player, LocationModel& location, CharacterModel& owner) const override;
};

// The inner point moved up to "radius" in a random horizontal direction.
class RandomShiftPointOfInterest final : public WrappedPointOfInterest {
public:
    explicit RandomShiftPointOfInterest(const RawNodePtr& node);
    engine::Vector3 Generate(Player& player, LocationModel& location, CharacterModel& owner) const override;

private:
    float _radius;
};

// One object radius short of the nearest gatherable object of the "resources" kinds that has
// something left.
class ClosestResourcePointOfInterest final : public PointOfInterest {
public:
    explicit ClosestResourcePointOfInterest(const RawNodePtr& node);
    engine::Vector3 Generate(Player& player, LocationModel& location, CharacterModel& owner) const override;

private:
    std::vector<std::string> _resources;
};

// Away from a random character of the "enemies" kinds: "safe_distance" away, or with none to the
// location's box.
class EscapePointOfInterest final : public PointOfInterest {
public:
    explicit EscapePointOfInterest(const RawNodePtr& node);
    engine::Vector3 Generate(Player& player, LocationModel& location, CharacterModel& owner) const override;

private:
    std::vector<std::string> _enemies;
    float _safeDistance;
};

// Away from the owner's current target, inside the fixed play square of ±80.
class VorxEscapePointOfInterest final : public PointOfInterest {
public:
    explicit VorxEscapePointOfInterest(const RawNodePtr& node);
    engine::Vector3 Generate(Player& player, LocationModel& location, CharacterModel& owner) const override;

    // Read and kept; the flight does not depend on them.
    bool AllAlive() const { return _allAlive; }
    const std::vector<std::string>& Enemies() const { return _enemies; }

private:
    bool _allAlive;
    std::vector<std::string> _enemies;
    float _safeDistance;
};

// Where a random horizontal line from the owner meets the location's box.
class RandomEscapePointOfInterest final : public PointOfInterest {
public:
    using PointOfInterest::PointOfInterest;
    engine::Vector3 Generate(Player& player, LocationModel& location, CharacterModel& owner) const override;
};

// The location's point under "name".
class LocationPointOfInterest final : public PointOfInterest {
public:
    explicit LocationPointOfInterest(const RawNodePtr& node);
    engine::Vector3 Generate(Player& player, LocationModel& location, CharacterModel& owner) const override;

private:
    std::string _name;
};

// "point": x, y, z, required.
class SimplePointOfInterest final : public PointOfInterest {
public:
    explicit SimplePointOfInterest(const RawNodePtr& node);
    engine::Vector3 Generate(Player& player, LocationModel& location, CharacterModel& owner) const override;

private:
    engine::Vector3 _point;
};

// The blue circle's centre on the ground.
class ZoneSafePointOfInterest final : public PointOfInterest {
public:
    using PointOfInterest::PointOfInterest;
    engine::Vector3 Generate(Player& player, LocationModel& location, CharacterModel& owner) const override;
};

// The first bush the player's character stands in.
class PlayerBushPointOfInterest final : public PointOfInterest {
public:
    using PointOfInterest::PointOfInterest;
    engine::Vector3 Generate(Player& player, LocationModel& location, CharacterModel& owner) const override;
};

class PlayerPointOfInterest final : public PointOfInterest {
public:
    using PointOfInterest::PointOfInterest;
    engine::Vector3 Generate(Player& player, LocationModel& location, CharacterModel& owner) const override;
};

// One unit short of the nearest loot container the owner has not looted; it becomes the owner's
// loot target.
class LootObjectPointOfInterest final : public PointOfInterest {
public:
    using PointOfInterest::PointOfInterest;
    engine::Vector3 Generate(Player& player, LocationModel& location, CharacterModel& owner) const override;
};

// The nearest entrance of the location's buildings.
class VorxBuildingPointOfInterest final : public PointOfInterest {
public:
    using PointOfInterest::PointOfInterest;
    engine::Vector3 Generate(Player& player, LocationModel& location, CharacterModel& owner) const override;
};

// The nearest chest point the owner has not looted; it becomes the owner's loot target.
class VorxBuildingChestPointOfInterest final : public PointOfInterest {
public:
    using PointOfInterest::PointOfInterest;
    engine::Vector3 Generate(Player& player, LocationModel& location, CharacterModel& owner) const override;
};

// The nearest bush inside the zone other than the last one the owner hid in; it becomes the last.
class AmbushPointOfInterest final : public PointOfInterest {
public:
    using PointOfInterest::PointOfInterest;
    engine::Vector3 Generate(Player& player, LocationModel& location, CharacterModel& owner) const override;
};

// Where the owner's indexed target lies; the target becomes the owner's corpse to loot.
class EnemyCorpsePointOfInterest final : public PointOfInterest {
public:
    using PointOfInterest::PointOfInterest;
    engine::Vector3 Generate(Player& player, LocationModel& location, CharacterModel& owner) const override;
};

// A random ground point within the bush the owner stands in.
class SneakInsideAmbushPointOfInterest final : public PointOfInterest {
public:
    using PointOfInterest::PointOfInterest;
    engine::Vector3 Generate(Player& player, LocationModel& location, CharacterModel& owner) const override;
};

void RegisterPointsOfInterest(FactoryBuilder& factory);

}  // namespace game
