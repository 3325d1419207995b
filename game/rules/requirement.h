#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "game/core/description.h"
#include "game/core/entity.h"
#include "game/rules/arguments.h"

namespace game {

// A content-described predicate. The entity may be null for kinds that do not look at it, and
// most callers pass no arguments.
class IRequirement : public virtual ITyped {
public:
    static constexpr std::string_view FamilyName = "IRequirement";
    using FactoryArgs = FactoryArguments<RawNodePtr>;

    virtual bool Check(const IEntity* entity, const IArguments* arguments) const = 0;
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
