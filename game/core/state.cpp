/*
 * Implements the hiding state, whose entry is gated by a requirement from content, and registers
 * both state kinds with their descriptions.
 */
#include "game/core/state.h"

#include "game/core/factory_builder.h"

namespace game {

InBushNotVisibleStateDescription::InBushNotVisibleStateDescription(std::string id, const RawNodePtr& node)
    : StateDescription(std::move(id), node), _breakInviseDuration(GetFloat(node, "break_invise_duration", 0.0f)) {
    const auto requirement = GetNode(node, "requirement");
    // Rejecting null here lets Check call the requirement without a test of its own.
    if (!requirement) throw engine::NullReferenceError("the state \"" + Id() + "\" has a null \"requirement\"");
    _requirement = BuildTyped<IRequirement>(requirement);
}

bool InBushNotVisibleState::Check(const IEntity* entity) const {
    return Description()->Requirement()->Check(entity, nullptr);
}

bool InBushNotVisibleState::CheckInvise(double time) const {
    // Broken at 10 with a duration of 2.5, this is false at 12.5 and true at 12.6.
    return _breakInviseTs + static_cast<double>(Description()->BreakInviseDuration()) < time;
}

void RegisterStates(FactoryBuilder& factory) {
    factory.AddVariant<IStateDescription, InBushNotVisibleStateDescription>("in_bush_not_visible");
    factory.AddVariant<IStateDescription, StateDescription>("simple");

    // Strings must match those above: States looks up the IState by its description's type.
    factory.AddVariant<IState, InBushNotVisibleState>("in_bush_not_visible");
    factory.AddVariant<IState, SimpleState>("simple");
}

}  // namespace game
