#pragma once

#include <string>
#include <string_view>

#include "game/core/description.h"

namespace game {

class FactoryBuilder;

// A numeric comparison of two generated operands; false whenever either is not a number.
class IComprasion : public virtual ITyped {
public:
    static constexpr std::string_view FamilyName = "IComprasion";
    using FactoryArgs = FactoryArguments<RawNodePtr>;

    virtual bool Check(double first, double second) const = 0;
};

class Comprasion : public IComprasion {
public:
    explicit Comprasion(const RawNodePtr& node) : _type(TypeOf(node)) {}
    const std::string& Type() const override { return _type; }

private:
    std::string _type;
};

class LesserComprasion final : public Comprasion {
public:
    using Comprasion::Comprasion;
    bool Check(double first, double second) const override { return first < second; }
};

// Exact: the difference compared with zero, so 0.1 + 0.2 is not 0.3.
class EqualComprasion final : public Comprasion {
public:
    using Comprasion::Comprasion;
    bool Check(double first, double second) const override { return first - second == 0.0; }
};

void RegisterComprasions(FactoryBuilder& factory);

}  // namespace game
