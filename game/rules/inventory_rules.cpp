/*
 * Looks up goods holders on entities and builds inventory stacks for the rule kinds. The lookups
 * test the entity first and the found model second, so a caller gets a non-null pointer or an
 * exception. Both builders fetch the item's node through one helper and differ only in where the
 * factory key comes from.
 */
#include "game/rules/inventory_rules.h"

#include <cmath>

#include "engine/base/errors.h"
#include "game/core/factory_manager.h"
#include "game/rules/rule_services.h"

namespace game {

std::shared_ptr<IInventories> InventoriesOf(const IEntity* entity, const std::string& name) {
    if (!entity) throw engine::NullReferenceError("an entity holding \"" + name + "\" is needed");
    auto inventories = entity->Get<IInventories>(name);
    if (!inventories) throw engine::NullReferenceError("the entity's \"" + name + "\" is null");
    return inventories;
}

std::shared_ptr<IEntity> CharacterOf(const IEntity* entity) {
    if (!entity) throw engine::NullReferenceError("an entity with a \"character\" is needed");
    auto character = entity->Get<IEntity>("character");
    if (!character) throw engine::NullReferenceError("the entity has no battle character");
    return character;
}

namespace {

RawNodePtr StackDescription(const std::string& stackId) {
    return GetNode(RuleServices::References().GetNode("inventory_stacks"), stackId);
}

}  // namespace

InventoryStackPtr BuildStackOfKind(const std::string& kind, const std::string& stackId) {
    return FactoryManager::Factory().Build<IInventoryStack>(kind, stackId, StackDescription(stackId), RawNode::Make());
}

InventoryStackPtr BuildStack(const std::string& stackId) {
    const auto description = StackDescription(stackId);
    return FactoryManager::Factory().Build<IInventoryStack>(GetString(description, "type", ""), stackId, description,
                                                            RawNode::Make());
}

// Truncation comes before the range check: 2147483647.9 becomes 2147483647 and passes, -3.7 gives
// -3, and 2147483648.0 throws.
std::int32_t TruncateToInt(double value) {
    const double truncated = std::trunc(value);
    // The negated test also rejects NaN, for which both comparisons are false. The cast below
    // would be undefined for such values.
    if (!(truncated >= -2147483648.0 && truncated <= 2147483647.0))
        throw engine::OverflowError("the amount is outside 32-bit integers");
    return static_cast<std::int32_t>(truncated);
}

}  // namespace game
