/*
 * Takes fixed or generated amounts from a static resource, forwards to shared price entries, or
 * refuses payment outright. Both resource kinds go through one lookup by id, so Check reads the
 * same balance that Pay changes. RegisterPrices binds the classes to the type names used to build
 * them.
 */
#include "game/rules/prices/prices.h"

#include "engine/base/errors.h"
#include "game/core/factory_builder.h"
#include "game/rules/containers.h"
#include "game/rules/prices/inventory_stacks_price.h"
#include "game/rules/resources/resource_collection.h"
#include "game/rules/rule_services.h"

namespace game {
namespace {

// Hands back a reference, so a SetAmount on the result acts on the collection's own resource. The
// entity is const while the resource is not, which lets Check and Pay share this lookup.
StaticResource& StaticResourceOf(const IEntity* entity, const std::string& id) {
    return GetResourceCollection(entity, ResourcesKey).Get<StaticResource>(id);
}

}  // namespace

StaticResourcePrice::StaticResourcePrice(const RawNodePtr& node)
    : Price(node), _resource(GetString(node, "resource", "")), _amount(GetInt(node, "amount", 0)) {}

StaticResource& StaticResourcePrice::GetResource(const IEntity* entity) const {
    return StaticResourceOf(entity, _resource);
}

bool StaticResourcePrice::Check(const IEntity* entity, const IArguments*) const {
    // Holding exactly the amount is enough: 10 covers a price of 10.
    return GetResource(entity).Amount() >= _amount;
}

void StaticResourcePrice::Pay(IEntity* entity, const IArguments*) const {
    auto& resource = GetResource(entity);
    resource.SetAmount(resource.Amount() - _amount);
}

StaticResourceAmountPrice::StaticResourceAmountPrice(const RawNodePtr& node)
    : Price(node),
      _resource(GetString(node, "resource", "")),
      _amount(BuildTyped<IAmount>(GetNode(node, "amount"))) {}

bool StaticResourceAmountPrice::Check(const IEntity* entity, const IArguments* arguments) const {
    const double generated = _amount->Generate(entity, arguments);
    // The generated value is not rounded, so a balance of 10 does not cover 10.5.
    return generated <= StaticResourceOf(entity, _resource).Amount();
}

void StaticResourceAmountPrice::Pay(IEntity* entity, const IArguments* arguments) const {
    const double generated = _amount->Generate(entity, arguments);
    auto& resource = StaticResourceOf(entity, _resource);
    // The balance is read after Generate has returned, so the subtraction starts from its current
    // value.
    resource.SetAmount(resource.Amount() - generated);
}

ExternalPrice::ExternalPrice(const RawNodePtr& node) : Price(node), _priceId(GetString(node, "id", "")) {}

bool ExternalPrice::Check(const IEntity* entity, const IArguments* arguments) const {
    // Must stay a named local: it then spans the lookup and the whole nested call, including
    // further external entries, while an unnamed temporary would end before either.
    ExternalChainGuard guard("prices", _priceId);
    return RuleServices::References().Prices().At(_priceId)->Price()->Check(entity, arguments);
}

void ExternalPrice::Pay(IEntity* entity, const IArguments* arguments) const {
    ExternalChainGuard guard("prices", _priceId);
    RuleServices::References().Prices().At(_priceId)->Price()->Pay(entity, arguments);
}

// Reached only when a caller pays without heeding Check, which is false for this kind.
void ImpossiblePrice::Pay(IEntity*, const IArguments*) const {
    throw engine::InvalidOperationError("an \"impossible\" price cannot be paid");
}

void RegisterPrices(FactoryBuilder& factory) {
    // These names select the class, so renaming one leaves nodes with the old type without a
    // match.
    factory.AddVariant<IPrice, FreePrice>("free");
    factory.AddVariant<IPrice, StaticResourcePrice>("static_resource");
    factory.AddVariant<IPrice, StaticResourceAmountPrice>("static_resource_amount");
    factory.AddVariant<IPrice, InventoryStacksPrice>("inventory_stacks");
    factory.AddVariant<IPrice, ExternalPrice>("external");
    factory.AddVariant<IPrice, ImpossiblePrice>("impossible");
}

}  // namespace game
