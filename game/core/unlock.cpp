/*
 * Builds an unlock rule from content and applies it to a flag that turns true once the rule's
 * requirement holds.
 */
#include "game/core/unlock.h"

#include "engine/base/errors.h"

namespace game {

UnlockDescription::UnlockDescription(std::string id, const RawNodePtr& node)
    : Description(std::move(id), node), _unlockDuration(GetFloat(node, "unlock_duration", 0.0f)) {
    auto requirement = TryGetNode(node, "unlock_requirement");
    // Reads Id() because the id parameter was already moved into the base.
    if (!requirement) throw engine::NullReferenceError("the \"unlock_requirement\" of \"" + Id() + "\" is null");
    // A fresh node rather than the content's own, which other readers share.
    if (requirement->Empty()) requirement = RawNode::Make({{"type", "true"}});
    _unlockRequirement = BuildTyped<IRequirement>(requirement);
}

UnlockModel::UnlockModel(std::shared_ptr<const UnlockDescription> description, const RawNodePtr& initNode)
    : _description(std::move(description)), _state(GetBool(initNode, "unlocked", false)) {
    // Tests the member, since the parameter has been moved from and is null by now.
    if (!_description) throw engine::ArgumentNullError("an unlock model needs its description");
}

void UnlockModel::Unlock(const IEntity* entity) {
    if (!_description->UnlockRequirement()->Check(entity, nullptr)) return;
    // Set before the event is raised, so a handler that reads State() already sees true.
    _state = true;
    _onChanged.Raise(true);
}

}  // namespace game
