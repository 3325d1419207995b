#pragma once

#include <string>
#include <string_view>

#include "engine/base/event.h"
#include "game/core/description.h"

namespace game {

// A named, typed counter of an entity. Reading the amount may first bring a time-driven kind up
// to the clock's now, so it is not const.
class IResource : public virtual IIdentified, public virtual ITyped {
public:
    static constexpr std::string_view FamilyName = "IResource";
    // (id, description node, init node: the saved state or an empty node)
    using FactoryArgs = FactoryArguments<std::string, RawNodePtr, RawNodePtr>;

    virtual engine::Event<IResource&>& Changed() = 0;
    // (resource, old amount, new amount)
    virtual engine::Event<IResource&, double, double>& AmountChanged() = 0;

    virtual double Amount() = 0;
    virtual void SetAmount(double value) = 0;
    // The live save node, kept current on every change.
    virtual RawNodePtr Serialize() const = 0;
};

class Resource : public IResource {
public:
    Resource(std::string id, const RawNodePtr& description);

    engine::Event<IResource&>& Changed() override { return _changed; }
    engine::Event<IResource&, double, double>& AmountChanged() override { return _amountChanged; }
    const std::string& Id() const override { return _id; }
    const std::string& Type() const override { return _type; }
    RawNodePtr Serialize() const override { return _rawData; }

protected:
    // AmountChanged first, Changed after it.
    void RaiseAmountChanged(double oldAmount, double newAmount);
    void RaiseChanged();
    const RawNodePtr& RawData() const { return _rawData; }
    // A divisor from the description that must be positive; a content error names the resource
    // and the key otherwise.
    void RequirePositive(std::string_view key, double value) const;

private:
    engine::Event<IResource&> _changed;
    engine::Event<IResource&, double, double> _amountChanged;
    std::string _id;
    std::string _type;
    RawNodePtr _rawData;
};

}  // namespace game
