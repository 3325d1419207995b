#pragma once

#include <string>

#include "engine/base/math.h"
#include "game/rules/requirement.h"

namespace game {

// Whether the entity's "position" lies within "radius" of the point the bag names (a bot's
// eyes, as the "transform" argument generator writes them). The boundary is inside.
class RadiusDetectorRequirement : public Requirement {
public:
    explicit RadiusDetectorRequirement(const RawNodePtr& node);
    bool Check(const IEntity* entity, const IArguments* arguments) const override;
    // The radius about the bag's point (the cone lies within it too); none without a bag.
    std::optional<RequirementReach> Reach(const IArguments* arguments) const override;

protected:
    // The source point from the bag and the entity's position; NullReferenceError without a bag.
    engine::Vector3 Source(const IArguments* arguments, std::string_view kind) const;
    static engine::Vector3 Target(const IEntity* entity, std::string_view kind);
    bool WithinRadius(const engine::Vector3& source, const engine::Vector3& target) const;

private:
    std::string _xPositionArgument;
    std::string _yPositionArgument;
    std::string _zPositionArgument;
    float _radius;
};

// As the radius detector, and within the cone of "angle" degrees (full opening) about the
// source's heading, the bag's "rotation_argument" turn about the vertical axis.
class ConeDetectorRequirement final : public RadiusDetectorRequirement {
public:
    explicit ConeDetectorRequirement(const RawNodePtr& node);
    bool Check(const IEntity* entity, const IArguments* arguments) const override;

    // Whether target lies within halfAngle degrees of the heading seen from source; a target at
    // the source is 90 degrees off.
    static bool CheckAngle(const engine::Vector3& source, float heading, const engine::Vector3& target,
                           float halfAngle);

private:
    std::string _rotationArgument;
    float _angle;
};

}  // namespace game
