#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/base/errors.h"
#include "engine/base/event.h"
#include "game/core/description.h"
#include "game/core/entity.h"
#include "game/rules/requirement.h"

namespace game {

class FactoryBuilder;

// The description of one activatable state: an entry of the content table "states".
class IStateDescription : public virtual ITypedDescription {
public:
    static constexpr std::string_view FamilyName = "IStateDescription";
    using FactoryArgs = FactoryArguments<std::string, RawNodePtr>;
};

class StateDescription : public TypedDescription, public virtual IStateDescription {
public:
    StateDescription(std::string id, const RawNodePtr& node) : TypedDescription(std::move(id), node) {}
};

// One activatable state of a character, built from its description under the description's type.
class IState : public virtual IModel {
public:
    // The entity is the state's owner, which outlives it; the node is the state's saved node.
    static constexpr std::string_view FamilyName = "IState";
    using FactoryArgs = FactoryArguments<IEntity*, std::shared_ptr<const IStateDescription>, RawNodePtr>;

    virtual engine::Event<IState&>& Changed() = 0;
    virtual bool Activated() const = 0;
    virtual void Activate(IEntity* entity) = 0;
    virtual void Deactivate(IEntity* entity) = 0;
};

// Base of the state kinds. Both directions are gated by Check and neither looks at the current
// flag: activating an active state runs again and raises Changed again.
template <class D>
class State : public virtual IState {
public:
    State(IEntity* entity, const std::shared_ptr<const IStateDescription>& description, RawNodePtr initNode)
        : _entity(entity), _description(std::dynamic_pointer_cast<const D>(description)), _rawData(std::move(initNode)) {
        if (!_description) throw engine::InvalidCastError("the state's description is of another kind");
        if (!_rawData) _rawData = RawNode::Make();
        _activated = GetBool(_rawData, "activated", false);
        _rawData->Set("activated", _activated);
    }

    engine::Event<IState&>& Changed() override { return _changed; }
    bool Activated() const override { return _activated; }

    void Activate(IEntity* entity) override {
        if (!Check(entity)) return;
        OnActivate(entity);
        SetActivated(true);
    }

    // Not gated by the check: a hiding state whose requirement stopped holding (the character
    // left the bush) must still be able to end.
    void Deactivate(IEntity* entity) override {
        OnDeactivate(entity);
        SetActivated(false);
    }

    // Whether the entity may enter the state now.
    virtual bool Check(const IEntity* /*entity*/) const { return true; }

    IEntity* Entity() const { return _entity; }
    const std::shared_ptr<const D>& Description() const { return _description; }
    // The kept node: {"activated"}.
    const RawNodePtr& Serialize() const { return _rawData; }

protected:
    virtual void OnActivate(IEntity* entity) = 0;
    virtual void OnDeactivate(IEntity* entity) = 0;

private:
    void SetActivated(bool value) {
        _activated = value;
        _rawData->Set("activated", value);
        _changed.Raise(*this);
    }

    IEntity* _entity;
    std::shared_ptr<const D> _description;
    bool _activated = false;
    RawNodePtr _rawData;
    engine::Event<IState&> _changed;
};

// "simple": a plain flag.
class SimpleState : public State<StateDescription> {
public:
    using State::State;

protected:
    void OnActivate(IEntity*) override {}
    void OnDeactivate(IEntity*) override {}
};

// "in_bush_not_visible": hidden in a bush while its requirement holds for the character.
class InBushNotVisibleStateDescription : public StateDescription {
public:
    // "requirement" is required; "break_invise_duration" defaults to 0.
    InBushNotVisibleStateDescription(std::string id, const RawNodePtr& node);

    const std::shared_ptr<IRequirement>& Requirement() const { return _requirement; }
    float BreakInviseDuration() const { return _breakInviseDuration; }

private:
    std::shared_ptr<IRequirement> _requirement;
    float _breakInviseDuration;
};

// A hiding character that hits with its weapon shows itself for the break duration.
class InBushNotVisibleState : public State<InBushNotVisibleStateDescription> {
public:
    using State::State;

    bool Check(const IEntity* entity) const override;

    double BreakInviseTs() const { return _breakInviseTs; }
    // The game time at which the character's hiding was broken.
    void BreakInvise(double time) { _breakInviseTs = time; }
    // True once the break duration has passed strictly before the time, so hiding may apply again.
    bool CheckInvise(double time) const;

protected:
    void OnActivate(IEntity*) override {}
    void OnDeactivate(IEntity*) override {}

private:
    double _breakInviseTs = 0.0;
};

// The families IStateDescription and IState, in their registration order.
void RegisterStates(FactoryBuilder& factory);

}  // namespace game
