#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/rules/amount.h"
#include "game/rules/price.h"
#include "game/rules/resources/static_resource.h"

namespace game {

class FactoryBuilder;

class FreePrice final : public Price {
public:
    using Price::Price;
    bool Check(const IEntity*, const IArguments*) const override { return true; }
    void Pay(IEntity*, const IArguments*) const override {}
};

// A whole number taken from a static resource of the entity's "resources".
class StaticResourcePrice final : public Price {
public:
    explicit StaticResourcePrice(const RawNodePtr& node);
    bool Check(const IEntity* entity, const IArguments* arguments) const override;
    // Takes the amount even when it is not held: the resource goes negative.
    void Pay(IEntity* entity, const IArguments* arguments) const override;
    const std::string& ResourceId() const { return _resource; }
    std::int32_t Amount() const { return _amount; }
    StaticResource& GetResource(const IEntity* entity) const;

private:
    std::string _resource;
    std::int32_t _amount;
};

// A generated amount taken from a static resource; Check and Pay each generate anew.
class StaticResourceAmountPrice final : public Price {
public:
    explicit StaticResourceAmountPrice(const RawNodePtr& node);
    bool Check(const IEntity* entity, const IArguments* arguments) const override;
    void Pay(IEntity* entity, const IArguments* arguments) const override;
    const std::string& ResourceId() const { return _resource; }
    const std::shared_ptr<IAmount>& Amount() const { return _amount; }

private:
    std::string _resource;
    std::shared_ptr<IAmount> _amount;
};

// The price of the "prices" table entry with the id, looked up at every call.
class ExternalPrice final : public Price {
public:
    explicit ExternalPrice(const RawNodePtr& node);
    bool Check(const IEntity* entity, const IArguments* arguments) const override;
    void Pay(IEntity* entity, const IArguments* arguments) const override;

private:
    std::string _priceId;
};

// Can be tested but never paid: Pay fails, so an action with it is never made.
class ImpossiblePrice final : public Price {
public:
    using Price::Price;
    bool Check(const IEntity*, const IArguments*) const override { return false; }
    void Pay(IEntity* entity, const IArguments* arguments) const override;
};

void RegisterPrices(FactoryBuilder& factory);

}  // namespace game
