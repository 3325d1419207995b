/*
 * Common ground of the resource kinds: identity, events and a save node that starts empty and that
 * each kind fills from its own constructor and writes.
 */
#include "game/rules/resources/resource.h"

#include <utility>

#include "engine/base/errors.h"

namespace game {

Resource::Resource(std::string id, const RawNodePtr& description)
    : _id(std::move(id)), _type(TypeOf(description)), _rawData(RawNode::Make()) {}

void Resource::RaiseAmountChanged(double oldAmount, double newAmount) {
    if (_amountChanged.HasHandlers()) _amountChanged.Raise(*this, oldAmount, newAmount);
    RaiseChanged();
}

void Resource::RaiseChanged() {
    if (_changed.HasHandlers()) _changed.Raise(*this);
}

void Resource::RequirePositive(std::string_view key, double value) const {
    // Written as a test for success, so NaN, which fails every comparison, is refused as well.
    if (value > 0) return;
    throw engine::FormatError("the resource \"" + _id + "\" needs a positive \"" + std::string(key) + "\", got " +
                              ToText(RawValue(value)));
}

}  // namespace game
