#pragma once

#include <memory>
#include <string_view>

#include "engine/base/math.h"
#include "game/ai/behaviour.h"

namespace game {

// A rule that computes one world position for a bot: where to walk, flee, hide, loot or look. It is
// its own description, shared by every character whose tree holds it.
class IPointOfInterest : public virtual ITypedDescription {
public:
    static constexpr std::string_view FamilyName = "IPointOfInterest";
    using FactoryArgs = FactoryArguments<RawNodePtr>;

    virtual engine::Vector3 Generate(Player& player, LocationModel& location, CharacterModel& owner) const = 0;
};

// A point of interest built from its node's "type".
std::shared_ptr<const IPointOfInterest> BuildPointOfInterest(const RawNodePtr& node);

// Base of every kind: a typed record without an id.
class PointOfInterest : public TypedDescription, public virtual IPointOfInterest {
public:
    explicit PointOfInterest(const RawNodePtr& node) : TypedDescription("", node) {}
};

// A kind that works on an inner point, built from the required "point".
class WrappedPointOfInterest : public PointOfInterest {
public:
    explicit WrappedPointOfInterest(const RawNodePtr& node);
    const IPointOfInterest& Wrapped() const { return *_wrapped; }

private:
    std::shared_ptr<const IPointOfInterest> _wrapped;
};

}  // namespace game
