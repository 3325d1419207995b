/*
 * Requirements that combine or redirect others, forming a tree that Check walks from the root
 * down. Child nodes are built together with their parent, except for the external one, which keeps
 * just an id and finds its target at check time. The bag is handed down unchanged, and only the
 * player character requirement swaps the entity for another.
 */
#include "game/rules/requirements/logic_requirements.h"

#include "engine/base/errors.h"
#include "game/rules/containers.h"
#include "game/rules/rule_services.h"

namespace game {
namespace {

// Keeps the order of the node's list, which matters because the checks below stop early.
std::vector<std::shared_ptr<IRequirement>> BuildList(const RawNodePtr& node) {
    std::vector<std::shared_ptr<IRequirement>> list;
    for (const auto& entry : GetNodeList(node, "requirements")) list.push_back(BuildTyped<IRequirement>(entry));
    return list;
}

}  // namespace

AndRequirement::AndRequirement(const RawNodePtr& node) : Requirement(node), _requirements(BuildList(node)) {}

// Members after the first failure are not called, so their random draws or exceptions do not
// happen either.
bool AndRequirement::Check(const IEntity* entity, const IArguments* arguments) const {
    for (std::size_t i = 0; i < _requirements.size(); ++i)
        if (!_requirements[i]->Check(entity, arguments)) return false;
    return true;
}

// Members without a reach are skipped: reaches of 10, none and 4 give 4. If no member has one, the
// result is empty.
std::optional<RequirementReach> AndRequirement::Reach(const IArguments* arguments) const {
    std::optional<RequirementReach> smallest;
    for (const auto& requirement : _requirements) {
        const auto reach = requirement->Reach(arguments);
        if (reach && (!smallest || reach->radius < smallest->radius)) smallest = reach;
    }
    return smallest;
}

OrRequirement::OrRequirement(const RawNodePtr& node) : Requirement(node), _requirements(BuildList(node)) {}

bool OrRequirement::Check(const IEntity* entity, const IArguments* arguments) const {
    for (std::size_t i = 0; i < _requirements.size(); ++i)
        if (_requirements[i]->Check(entity, arguments)) return true;
    return false;
}

NotRequirement::NotRequirement(const RawNodePtr& node)
    : Requirement(node), _requirement(BuildTyped<IRequirement>(GetNode(node, "requirement"))) {}

// A child that answers false for a missing entity yields true here.
bool NotRequirement::Check(const IEntity* entity, const IArguments* arguments) const {
    return !_requirement->Check(entity, arguments);
}

ExternalRequirement::ExternalRequirement(const RawNodePtr& node)
    : Requirement(node), _requirement(GetString(node, "id", "")) {}

bool ExternalRequirement::Check(const IEntity* entity, const IArguments* arguments) const {
    // Must be a named local: it then lives until the nested check returns and so spans any further
    // external requirements met on the way.
    ExternalChainGuard guard("requirements", _requirement);
    return RuleServices::References().Requirements().At(_requirement)->Requirement()->Check(entity, arguments);
}

PlayerCharacterRequirement::PlayerCharacterRequirement(const RawNodePtr& node)
    : Requirement(node), _requirement(BuildTyped<IRequirement>(GetNode(node, "requirement"))) {}

bool PlayerCharacterRequirement::Check(const IEntity* entity, const IArguments* arguments) const {
    // A lock may be asked with no entity at all (a building chest's unlock): nothing holds then.
    if (!entity) return false;
    // Held in a local so that the character outlives the nested check, which receives it in place
    // of the outer entity.
    const auto character = entity->Get<IEntity>("character");
    return _requirement->Check(character.get(), arguments);
}

}  // namespace game
