/*
 * Turns content nodes into condition descriptions and descriptions into runnable conditions, and
 * supplies the logical operators that combine them. Both steps recurse: composite, negated and
 * external conditions reach their members through the same helpers, so a whole tree is built from
 * its root. CheckBuild follows the same descriptions through CheckCondition instead of
 * BuildCondition, so a class's two paths have to visit the same members.
 */
#include "game/ai/conditions/logic_conditions.h"

#include "game/ai/behaviour_containers.h"
#include "game/core/references.h"
#include "game/rules/rule_services.h"

namespace game {

std::shared_ptr<IBehaviourNodeConditionDescription> BuildConditionDescription(const std::string& id,
                                                                               const RawNodePtr& node) {
    return BuildTyped<IBehaviourNodeConditionDescription>(id, node);
}

std::shared_ptr<IBehaviourNodeCondition> BuildCondition(
    const std::shared_ptr<const IBehaviourNodeConditionDescription>& description) {
    // The description's own type selects the condition class, so the pointer must not be null
    // here.
    return FactoryManager::Factory().Build<IBehaviourNodeCondition>(description->Type(), description);
}

void CheckCondition(const std::shared_ptr<const IBehaviourNodeConditionDescription>& description) {
    FactoryManager::Factory().Check<IBehaviourNodeCondition>(description->Type(), description);
}

CompositeBehaviourNodeConditionDescription::CompositeBehaviourNodeConditionDescription(std::string id,
                                                                                       const RawNodePtr& node)
    : BehaviourNodeConditionDescription(std::move(id), node) {
    const auto* members = GetNodeListView(node, "conditions");
    // A node without the list leaves the composite with no members rather than failing, so
    // AndBehaviourNodeCondition then holds and OrBehaviourNodeCondition does not.
    if (!members) return;
    _conditions.reserve(members->Size());
    for (const auto& member : *members) _conditions.push_back(BuildConditionDescription({}, NodeRefOrNull(member)));
}

NotBehaviourNodeConditionDescription::NotBehaviourNodeConditionDescription(std::string id, const RawNodePtr& node)
    : BehaviourNodeConditionDescription(std::move(id), node),
      _condition(BuildConditionDescription({}, GetNodeRef(node, "condition"))) {}

ExternalNodeConditionDescription::ExternalNodeConditionDescription(std::string id, const RawNodePtr& node)
    : BehaviourNodeConditionDescription(std::move(id), node), _conditionId(GetString(node, "condition", "")) {}

bool AndBehaviourNodeCondition::Check(Player& player, LocationModel& location, CharacterModel& owner) {
    for (const auto& condition : Members())
        if (!condition->Check(player, location, owner)) return false;
    return true;
}

bool OrBehaviourNodeCondition::Check(Player& player, LocationModel& location, CharacterModel& owner) {
    for (const auto& condition : Members())
        if (condition->Check(player, location, owner)) return true;
    return false;
}

NotBehaviourNodeCondition::NotBehaviourNodeCondition(std::shared_ptr<const IBehaviourNodeConditionDescription> description)
    : SingleMemberCondition(std::move(description)) {
    // Done in the body because Description() needs the base to be constructed first. Init, Update
    // and Check all dereference the member, so it has to be set before the constructor ends.
    SetMember(BuildCondition(Description().Condition()));
}

void NotBehaviourNodeCondition::CheckBuild(const std::shared_ptr<const IBehaviourNodeConditionDescription>& description) {
    CheckCondition(DescriptionAs<NotBehaviourNodeConditionDescription>(*description).Condition());
}

ExternalNodeCondition::ExternalNodeCondition(std::shared_ptr<const IBehaviourNodeConditionDescription> description)
    : SingleMemberCondition(std::move(description)) {
    const auto& id = Description().ConditionId();
    // The guard lives to the end of the constructor, so it still stands while BuildCondition runs
    // below; an entry that leads to another external condition opens its own guard inside this
    // one.
    ExternalChainGuard guard("behaviour_tree_conditions", id);
    SetMember(BuildCondition(References::Instance().BehaviourTreeConditions().At(id)->BehaviourNodeConditionDescription()));
}

void ExternalNodeCondition::CheckBuild(const std::shared_ptr<const IBehaviourNodeConditionDescription>& description) {
    const auto& id = DescriptionAs<ExternalNodeConditionDescription>(*description).ConditionId();
    // Same scope as in the constructor: the guard covers the nested check, which may come back to
    // this method for another id.
    ExternalChainGuard guard("behaviour_tree_conditions", id);
    CheckCondition(References::Instance().BehaviourTreeConditions().At(id)->BehaviourNodeConditionDescription());
}

}  // namespace game
