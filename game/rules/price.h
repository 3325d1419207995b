#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "game/core/description.h"
#include "game/core/entity.h"
#include "game/rules/arguments.h"

namespace game {

// A content-described cost. Pay never tests: a caller that needs the test calls Check first.
class IPrice : public virtual ITyped {
public:
    static constexpr std::string_view FamilyName = "IPrice";
    using FactoryArgs = FactoryArguments<RawNodePtr>;

    virtual bool Check(const IEntity* entity, const IArguments* arguments) const = 0;
    virtual void Pay(IEntity* entity, const IArguments* arguments) const = 0;
};

class Price : public IPrice {
public:
    explicit Price(const RawNodePtr& node) : _type(TypeOf(node)) {}
    const std::string& Type() const override { return _type; }
    void SetType(std::string type) { _type = std::move(type); }

private:
    std::string _type;
};

}  // namespace game
