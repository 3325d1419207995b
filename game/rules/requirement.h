#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/math.h"
#include "game/core/description.h"
#include "game/core/entity.h"
#include "game/rules/arguments.h"

namespace game {

// A ball that an entity's "position" must lie in for a requirement to hold.
struct RequirementReach {
    engine::Vector3 centre{0.0f};
    float radius = 0.0f;

    // Whether the point is surely outside: a hair of slack leaves points on the rim to the full
    // check, so skipping by reach never changes an answer.
    bool Excludes(const engine::Vector3& point) const {
        const engine::Vector3 offset = point - centre;
        const float bound = radius * 1.0001f + 0.001f;
        return glm::dot(offset, offset) > bound * bound;
    }
};

// A content-described predicate. The entity may be null for kinds that do not look at it, and
// most callers pass no arguments.
class IRequirement : public virtual ITyped {
public:
    static constexpr std::string_view FamilyName = "IRequirement";
    using FactoryArgs = FactoryArguments<RawNodePtr>;

    virtual bool Check(const IEntity* entity, const IArguments* arguments) const = 0;
    // Where an entity must be for Check to hold with these arguments, when the kind bounds it:
    // callers testing many entities skip those out of reach before the dearer reads of Check.
    virtual std::optional<RequirementReach> Reach(const IArguments*) const { return std::nullopt; }
};

// Base of every requirement kind: keeps the node's "type".
class Requirement : public IRequirement {
public:
    explicit Requirement(const RawNodePtr& node) : _type(TypeOf(node)) {}
    const std::string& Type() const override { return _type; }

private:
    std::string _type;
};

}  // namespace game
