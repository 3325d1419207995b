#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "game/ai/behaviour.h"

namespace game {

// A transition's guard. Built with an id: the transition's target state, the entry id of
// "behaviour_tree_conditions", or empty inside "and", "or" and "not".
class IBehaviourNodeConditionDescription : public virtual ITypedDescription {
public:
    static constexpr std::string_view FamilyName = "IBehaviourNodeConditionDescription";
    using FactoryArgs = FactoryArguments<std::string, RawNodePtr>;
};

class IBehaviourNodeCondition {
public:
    static constexpr std::string_view FamilyName = "IBehaviourNodeCondition";
    using FactoryArgs = FactoryArguments<std::shared_ptr<const IBehaviourNodeConditionDescription>>;

    virtual ~IBehaviourNodeCondition() = default;
    virtual void Init() = 0;
    virtual bool Check(Player& player, LocationModel& location, CharacterModel& owner) = 0;
    // Called on every condition of a state each tick before any is checked, so timers advance
    // whatever the checks decide.
    virtual void Update(double deltaTime, Player& player, LocationModel& location, CharacterModel& owner) = 0;
};

std::shared_ptr<IBehaviourNodeConditionDescription> BuildConditionDescription(const std::string& id,
                                                                               const RawNodePtr& node);
std::shared_ptr<IBehaviourNodeCondition> BuildCondition(
    const std::shared_ptr<const IBehaviourNodeConditionDescription>& description);
// Fails as BuildCondition would, building nothing.
void CheckCondition(const std::shared_ptr<const IBehaviourNodeConditionDescription>& description);

// Base of every condition runtime class: keeps its description as the class it was built for.
template <class D>
class BehaviourNodeCondition : public IBehaviourNodeCondition {
public:
    explicit BehaviourNodeCondition(std::shared_ptr<const IBehaviourNodeConditionDescription> description)
        : _description(DescriptionAs<D>(std::move(description))) {}
    // What the constructor refuses; a subclass that builds more from its description hides it.
    static void CheckBuild(const std::shared_ptr<const IBehaviourNodeConditionDescription>& description) {
        DescriptionAs<D>(*description);
    }
    const D& Description() const { return *_description; }

private:
    std::shared_ptr<const D> _description;
};

}  // namespace game
