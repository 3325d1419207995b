/*
 * Spatial checks that ask whether an entity stands close enough to a point, and optionally inside
 * a cone in front of it. The node supplies the names of the bag entries, and the coordinates are
 * read from the bag at each check, so one requirement serves a moving source. The cone check
 * reuses the source, target and radius steps of its base and then compares angles. Reach offers
 * the same radius to callers that want a bound without testing an entity.
 */
#include "game/rules/requirements/detector_requirements.h"

#include <algorithm>
#include <cmath>

#include "engine/base/errors.h"
#include "game/core/property.h"
#include "game/rules/arguments.h"

namespace game {
namespace {

// 180 divided by pi: dividing by it turns degrees into radians, multiplying turns them back.
constexpr float DegreesPerRadian = 57.29578f;
}  // namespace

// With no "radius" the value is 0, and only a target exactly at the source passes.
RadiusDetectorRequirement::RadiusDetectorRequirement(const RawNodePtr& node)
    : Requirement(node),
      _xPositionArgument(GetString(node, "x_position_argument", "")),
      _yPositionArgument(GetString(node, "y_position_argument", "")),
      _zPositionArgument(GetString(node, "z_position_argument", "")),
      _radius(GetFloat(node, "radius", 0.0f)) {}

// The kind only names the requirement in the error text. The bag's doubles are narrowed to floats
// here.
engine::Vector3 RadiusDetectorRequirement::Source(const IArguments* arguments, std::string_view kind) const {
    if (!arguments) throw engine::NullReferenceError("\"" + std::string(kind) + "\" needs an argument bag");
    return {static_cast<float>(arguments->GetDouble(_xPositionArgument)),
            static_cast<float>(arguments->GetDouble(_yPositionArgument)),
            static_cast<float>(arguments->GetDouble(_zPositionArgument))};
}

// The entity is dereferenced at once, so callers test it for null first.
engine::Vector3 RadiusDetectorRequirement::Target(const IEntity* entity, std::string_view kind) {
    const auto* position = entity->Find<IPrimitiveProperty<engine::Vector3>>(PositionKey);
    if (!position) throw engine::NullReferenceError("\"" + std::string(kind) + "\": the entity has no position");
    return position->Value();
}

bool RadiusDetectorRequirement::WithinRadius(const engine::Vector3& source, const engine::Vector3& target) const {
    const engine::Vector3 offset = target - source;
    // Comparing squares avoids a root. An offset of (3, 0, 4) gives 25, which passes for a radius
    // of 5. Height counts like the other axes.
    return glm::dot(offset, offset) <= _radius * _radius;
}

// A missing bag is no error here, unlike in Check: the empty result means no bound is known, and
// AndRequirement::Reach skips it.
std::optional<RequirementReach> RadiusDetectorRequirement::Reach(const IArguments* arguments) const {
    if (!arguments) return std::nullopt;
    // The check squares the radius, so a negative one reaches as far as its size.
    return RequirementReach{Source(arguments, "radius_detector"), std::fabs(_radius)};
}

bool RadiusDetectorRequirement::Check(const IEntity* entity, const IArguments* arguments) const {
    // A lock may be asked with no entity at all (a building chest's unlock): nothing holds then.
    if (!entity) return false;
    // The source comes first, so a missing bag is reported before a missing position.
    const auto source = Source(arguments, "radius_detector");
    return WithinRadius(source, Target(entity, "radius_detector"));
}

ConeDetectorRequirement::ConeDetectorRequirement(const RawNodePtr& node)
    : RadiusDetectorRequirement(node),
      _rotationArgument(GetString(node, "rotation_argument", "")),
      _angle(GetFloat(node, "angle", 0.0f)) {}

bool ConeDetectorRequirement::Check(const IEntity* entity, const IArguments* arguments) const {
    if (!entity) return false;
    const auto source = Source(arguments, "cone_detector");
    // The bag is known to be present here, since Source throws without one.
    const auto heading = static_cast<float>(arguments->GetDouble(_rotationArgument));
    const auto target = Target(entity, "cone_detector");
    // The cheap distance test spares the trigonometry for targets out of range.
    if (!WithinRadius(source, target)) return false;
    // "angle" is the full opening: 90 allows 45 degrees to either side.
    return CheckAngle(source, heading, target, _angle * 0.5f);
}

bool ConeDetectorRequirement::CheckAngle(const engine::Vector3& source, float heading, const engine::Vector3& target,
                                         float halfAngle) {
    const float turn = heading / DegreesPerRadian;
    // Heading 0 faces +z and heading 90 faces +x. The facing is level, but the offset to the
    // target keeps its height, so a target ahead and equally far up is 45 degrees off.
    const engine::Vector3 facing(std::sin(turn), 0.0f, std::cos(turn));
    // Rounding can push the product of two unit vectors just past 1, where acos gives NaN and the
    // comparison below would reject a target straight ahead. A target at the source has a zero
    // offset, hence cosine 0.
    const float cosine = std::clamp(glm::dot(engine::NormalizedOrZero(facing), engine::NormalizedOrZero(target - source)), -1.0f, 1.0f);
    const float angle = std::acos(cosine) * DegreesPerRadian;
    return std::fabs(angle) <= halfAngle;
}

}  // namespace game
