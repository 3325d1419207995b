/*
 * Declares amounts that combine other amounts or look a number up elsewhere, so content can nest
 * them. Children are held through the IAmount and IRequirement interfaces, so a class here does
 * not know which concrete kinds it was given. Generate is const and the fields are filled by the
 * constructors, so what varies between calls comes from the entity, the arguments, the children
 * and the table.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/rules/amount.h"
#include "game/rules/requirement.h"
#include "game/rules/resources/resource.h"

namespace game {

// true_amount when the requirement holds, else false_amount; only the chosen one is generated.
class ConditionAmount final : public Amount {
public:
    explicit ConditionAmount(const RawNodePtr& node);
    double Generate(const IEntity* entity, const IArguments* arguments) const override;
    const std::shared_ptr<IRequirement>& Requirement() const { return _requirement; }
    const std::shared_ptr<IAmount>& TrueAmount() const { return _trueAmount; }
    const std::shared_ptr<IAmount>& FalseAmount() const { return _falseAmount; }

private:
    std::shared_ptr<IRequirement> _requirement;
    std::shared_ptr<IAmount> _trueAmount;
    std::shared_ptr<IAmount> _falseAmount;
};

// critical when the requirement holds, else regular.
class CriticalAmount final : public Amount {
public:
    explicit CriticalAmount(const RawNodePtr& node);
    double Generate(const IEntity* entity, const IArguments* arguments) const override;

private:
    std::shared_ptr<IRequirement> _requirement;
    std::shared_ptr<IAmount> _regular;
    std::shared_ptr<IAmount> _critical;
};

// Adds up its children; the amounts 2, 3 and 0.5 give 5.5, and an empty list gives 0.
class SumAmount final : public Amount {
public:
    explicit SumAmount(const RawNodePtr& node);
    double Generate(const IEntity* entity, const IArguments* arguments) const override;
    const std::vector<std::shared_ptr<IAmount>>& Amounts() const { return _amounts; }

private:
    std::vector<std::shared_ptr<IAmount>> _amounts;
};

// The product of exactly two amounts; a longer one is nested, as in 2 × (3 × 4) = 24.
class MultAmount final : public Amount {
public:
    explicit MultAmount(const RawNodePtr& node);
    double Generate(const IEntity* entity, const IArguments* arguments) const override;

private:
    std::shared_ptr<IAmount> _first;
    std::shared_ptr<IAmount> _second;
};

// The amount of the "amounts" table entry with the id, looked up at every call.
class ExternalAmount final : public Amount {
public:
    explicit ExternalAmount(const RawNodePtr& node);
    double Generate(const IEntity* entity, const IArguments* arguments) const override;

private:
    // Kept as an id, not a pointer, so building this amount does not need the table entry to exist
    // yet.
    std::string _amount;
};

// The amount of a resource in the entity's "resources".
class ResourceAmount final : public Amount {
public:
    explicit ResourceAmount(const RawNodePtr& node);
    double Generate(const IEntity* entity, const IArguments* arguments) const override;
    const std::string& Resource() const { return _resource; }
    // Gives the resource itself, not its number; Generate reads the number through this same
    // method.
    IResource& GetResource(const IEntity* entity) const;

private:
    std::string _resource;
};

}  // namespace game
