/*
 * Implements the amounts made from other parts: a choice by requirement, a sum, a product, a
 * reference to a table entry and a resource reading. Constructors build the children from
 * sub-nodes, so nested content becomes a tree of objects. Generate hands the same entity and
 * argument bag down that tree. The table reference keeps just an id and finds its target when
 * asked.
 */
#include "game/rules/amounts/composite_amounts.h"

#include "game/rules/containers.h"
#include "game/rules/resources/resource_collection.h"
#include "game/rules/rule_services.h"

namespace game {

ConditionAmount::ConditionAmount(const RawNodePtr& node)
    : Amount(node),
      _requirement(BuildTyped<IRequirement>(GetNode(node, "requirement"))),
      _trueAmount(BuildTyped<IAmount>(GetNode(node, "true_amount"))),
      _falseAmount(BuildTyped<IAmount>(GetNode(node, "false_amount"))) {}

double ConditionAmount::Generate(const IEntity* entity, const IArguments* arguments) const {
    return _requirement->Check(entity, arguments) ? _trueAmount->Generate(entity, arguments)
                                                  : _falseAmount->Generate(entity, arguments);
}

CriticalAmount::CriticalAmount(const RawNodePtr& node)
    : Amount(node),
      _requirement(BuildTyped<IRequirement>(GetNode(node, "requirement"))),
      _regular(BuildTyped<IAmount>(GetNode(node, "regular"))),
      _critical(BuildTyped<IAmount>(GetNode(node, "critical"))) {}

double CriticalAmount::Generate(const IEntity* entity, const IArguments* arguments) const {
    // The branch not taken is never generated, so a random amount inside it makes no draw.
    return _requirement->Check(entity, arguments) ? _critical->Generate(entity, arguments)
                                                  : _regular->Generate(entity, arguments);
}

SumAmount::SumAmount(const RawNodePtr& node) : Amount(node) {
    for (const auto& entry : GetNodeList(node, "amounts")) _amounts.push_back(BuildTyped<IAmount>(entry));
}

double SumAmount::Generate(const IEntity* entity, const IArguments* arguments) const {
    double sum = 0.0;
    // Children run in list order, which matters when they draw from a shared generator.
    for (const auto& amount : _amounts) sum += amount->Generate(entity, arguments);
    return sum;
}

MultAmount::MultAmount(const RawNodePtr& node)
    : Amount(node),
      _first(BuildTyped<IAmount>(GetNode(node, "first"))),
      _second(BuildTyped<IAmount>(GetNode(node, "second"))) {}

double MultAmount::Generate(const IEntity* entity, const IArguments* arguments) const {
    // The first factor gets its own statement because C++ does not fix the order in which the
    // operands of * are evaluated, and with random factors that order decides which draw goes to
    // which.
    const double first = _first->Generate(entity, arguments);
    return first * _second->Generate(entity, arguments);
}

ExternalAmount::ExternalAmount(const RawNodePtr& node) : Amount(node), _amount(GetString(node, "id", "")) {}

double ExternalAmount::Generate(const IEntity* entity, const IArguments* arguments) const {
    // This must be a named local: it stays alive through the nested Generate below, which may pass
    // through further external amounts.
    ExternalChainGuard guard("amounts", _amount);
    return RuleServices::References().Amounts().At(_amount)->Amount()->Generate(entity, arguments);
}

ResourceAmount::ResourceAmount(const RawNodePtr& node) : Amount(node), _resource(GetString(node, "resource", "")) {}

IResource& ResourceAmount::GetResource(const IEntity* entity) const {
    return GetResourceCollection(entity, ResourcesKey)[_resource];
}

double ResourceAmount::Generate(const IEntity* entity, const IArguments*) const {
    return GetResource(entity).Amount();
}

}  // namespace game
