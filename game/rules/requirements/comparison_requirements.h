#pragma once

#include <memory>
#include <string>

#include "game/rules/amount.h"
#include "game/rules/comprasion.h"
#include "game/rules/requirement.h"

namespace game {

// The comparison applied to first and second, generated in that order.
class OperationRequirement final : public Requirement {
public:
    explicit OperationRequirement(const RawNodePtr& node);
    bool Check(const IEntity* entity, const IArguments* arguments) const override;
    const std::shared_ptr<IAmount>& First() const { return _first; }
    const std::shared_ptr<IAmount>& Second() const { return _second; }
    const std::shared_ptr<IComprasion>& Comprassion() const { return _comprasion; }

private:
    std::shared_ptr<IAmount> _first;
    std::shared_ptr<IAmount> _second;
    std::shared_ptr<IComprasion> _comprasion;
};

// first > second, strictly.
class GreaterRequirement final : public Requirement {
public:
    explicit GreaterRequirement(const RawNodePtr& node);
    bool Check(const IEntity* entity, const IArguments* arguments) const override;
    const std::shared_ptr<IAmount>& First() const { return _first; }
    const std::shared_ptr<IAmount>& Second() const { return _second; }

private:
    std::shared_ptr<IAmount> _first;
    std::shared_ptr<IAmount> _second;
};

// The bag's double under the key (0 when absent) against a generated threshold; needs a bag.
class ArgumentRequirement final : public Requirement {
public:
    explicit ArgumentRequirement(const RawNodePtr& node);
    bool Check(const IEntity* entity, const IArguments* arguments) const override;

private:
    std::string _argument;
    std::shared_ptr<IAmount> _amount;
};

// Holds exactly when no bag was passed; an empty bag is a bag.
class NullArgumentRequirement final : public Requirement {
public:
    using Requirement::Requirement;
    bool Check(const IEntity*, const IArguments* arguments) const override { return arguments == nullptr; }
};

// The bag's text under the key (empty when absent) equals the value exactly; needs a bag.
class StringArgumentRequirement final : public Requirement {
public:
    explicit StringArgumentRequirement(const RawNodePtr& node);
    bool Check(const IEntity* entity, const IArguments* arguments) const override;

private:
    std::string _argument;
    std::string _value;
};

}  // namespace game
