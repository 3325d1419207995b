/*
 * Defines the interface through which rules ask for a number, and a base that keeps the node's
 * type name.
 */
#pragma once

#include <string>
#include <string_view>

#include "game/core/description.h"
#include "game/core/entity.h"
#include "game/rules/arguments.h"

namespace game {

// A content-described number generator.
class IAmount : public virtual ITyped {
public:
    static constexpr std::string_view FamilyName = "IAmount";
    using FactoryArgs = FactoryArguments<RawNodePtr>;

    // Both pointers may go unused: a constant ignores them, while "argument" throws on a null bag.
    virtual double Generate(const IEntity* entity, const IArguments* arguments) const = 0;
};

class Amount : public IAmount {
public:
    explicit Amount(const RawNodePtr& node) : _type(TypeOf(node)) {}
    const std::string& Type() const override { return _type; }

private:
    std::string _type;
};

}  // namespace game
