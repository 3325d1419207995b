/*
 * Compares generated numbers with each other, or values from the argument bag with a configured
 * threshold or text. The amounts are built once in the constructors but generated again at every
 * Check, so an answer can change between calls.
 */
#include "game/rules/requirements/comparison_requirements.h"

#include "engine/base/errors.h"

namespace game {

OperationRequirement::OperationRequirement(const RawNodePtr& node)
    : Requirement(node),
      _first(BuildTyped<IAmount>(GetNode(node, "first"))),
      _second(BuildTyped<IAmount>(GetNode(node, "second"))),
      _comprasion(BuildTyped<IComprasion>(GetNode(node, "operation"))) {}

bool OperationRequirement::Check(const IEntity* entity, const IArguments* arguments) const {
    // Separate locals fix the order: written as two arguments of one call, the amounts could be
    // generated in either order.
    const double first = _first->Generate(entity, arguments);
    const double second = _second->Generate(entity, arguments);
    return _comprasion->Check(first, second);
}

GreaterRequirement::GreaterRequirement(const RawNodePtr& node)
    : Requirement(node),
      _first(BuildTyped<IAmount>(GetNode(node, "first"))),
      _second(BuildTyped<IAmount>(GetNode(node, "second"))) {}

bool GreaterRequirement::Check(const IEntity* entity, const IArguments* arguments) const {
    const double first = _first->Generate(entity, arguments);
    const double second = _second->Generate(entity, arguments);
    // Equal values fail: 5 against 5 is false.
    return first > second;
}

ArgumentRequirement::ArgumentRequirement(const RawNodePtr& node)
    : Requirement(node),
      _argument(GetString(node, "argument", "")),
      _amount(BuildTyped<IAmount>(GetNode(node, "amount"))) {}

bool ArgumentRequirement::Check(const IEntity* entity, const IArguments* arguments) const {
    if (!arguments) throw engine::NullReferenceError("\"argument\" needs an argument bag");
    // The bag is read before the threshold is generated, and reaching the threshold is enough: 3
    // against 3 holds.
    const double argument = arguments->GetDouble(_argument);
    return argument >= _amount->Generate(entity, arguments);
}

StringArgumentRequirement::StringArgumentRequirement(const RawNodePtr& node)
    : Requirement(node), _argument(GetString(node, "argument", "")), _value(GetString(node, "value", "")) {}

bool StringArgumentRequirement::Check(const IEntity*, const IArguments* arguments) const {
    // A missing bag throws here, whereas a missing key simply compares as empty text.
    if (!arguments) throw engine::NullReferenceError("\"string_argument\" needs an argument bag");
    // The whole text must match, including case: "Fire" does not equal "fire".
    return arguments->GetString(_argument) == _value;
}

}  // namespace game
