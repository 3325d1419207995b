#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/base/errors.h"
#include "game/core/description.h"
#include "game/core/factory_builder.h"

namespace game {

// A runtime object's description as the class it was built for; InvalidCastError when a row
// pairs the key with a description of another class.
template <class D, class B>
const D& DescriptionAs(const B& description) {
    // Nearly always the record is of class D itself: its whole object is then the D, found without
    // the search through the virtual bases that a cast to D makes.
    if (typeid(description) == typeid(D)) return *static_cast<const D*>(dynamic_cast<const void*>(&description));
    const auto* typed = dynamic_cast<const D*>(&description);
    if (!typed) throw engine::InvalidCastError("the behaviour description is of another kind");
    return *typed;
}

template <class D, class B>
std::shared_ptr<const D> DescriptionAs(std::shared_ptr<const B> description) {
    if (!description) throw engine::InvalidCastError("the behaviour description is of another kind");
    const auto& typed = DescriptionAs<D>(*description);
    return std::shared_ptr<const D>(std::move(description), &typed);
}

class CharacterModel;
class LocationModel;
class Player;

// The content record of a behaviour: its "type" picks the runtime class of the same key.
class IBehaviourDescription : public virtual ITypedDescription {
public:
    static constexpr std::string_view FamilyName = "IBehaviourDescription";
    using FactoryArgs = FactoryArguments<RawNodePtr>;
};

// A character's top-level decision making, stepped by the "ai" system.
class IBehaviour {
public:
    static constexpr std::string_view FamilyName = "IBehaviour";
    using FactoryArgs = FactoryArguments<std::shared_ptr<const IBehaviourDescription>>;

    virtual ~IBehaviour() = default;
    virtual const IBehaviourDescription& Description() const = 0;
    // One step of the given length for the character, with the player and the battle location.
    virtual void Update(double deltaTime, Player& player, LocationModel& location, CharacterModel& character) = 0;
    // Back to the initial state; done before a bot joins the battle systems and when a battle ends.
    virtual void Reset() = 0;
};

// One state of a state machine.
class IBehaviourNode {
public:
    virtual ~IBehaviourNode() = default;
    // Entering the state: every condition and tree node of it starts afresh.
    virtual void Init() = 0;
    // The state to switch to, or null to stay.
    virtual IBehaviourNode* Update(double deltaTime, Player& player, LocationModel& location, CharacterModel& owner) = 0;
};

// A behaviour description, its typed node class chosen by the runtime key.
std::shared_ptr<IBehaviourDescription> BuildBehaviourDescription(const RawNodePtr& node);
// A fresh runtime behaviour of the description's "type".
std::shared_ptr<IBehaviour> BuildBehaviour(const std::shared_ptr<const IBehaviourDescription>& description);
// Fails as BuildBehaviour would, building nothing (the load-time check of every bot).
void CheckBehaviour(const std::shared_ptr<const IBehaviourDescription>& description);

}  // namespace game
