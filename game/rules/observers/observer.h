#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/base/errors.h"
#include "engine/base/event.h"
#include "game/core/entity.h"
#include "game/core/factory_builder.h"
#include "game/rules/amount.h"
#include "game/rules/price.h"
#include "game/rules/requirement.h"

namespace game {

// Observers turn an element evaluated on demand into events. They are edge-triggered: Attach
// takes the initial state and subscribes without raising; afterwards an event comes only when
// the observed truth (or amount) changes. Detach ends exactly the subscriptions Attach made,
// whatever the entity's models have become since. The observed element and the entity are held
// without being owned; the entity outlives the observer.

class IRequirementObserver {
public:
    static constexpr std::string_view FamilyName = "IRequirementObserver";
    // (player, observed requirement)
    using FactoryArgs = FactoryArguments<IEntity*, std::shared_ptr<const IRequirement>>;

    virtual ~IRequirementObserver() = default;
    virtual engine::Event<IRequirementObserver&>& Completed() = 0;
    virtual engine::Event<IRequirementObserver&>& Incompleted() = 0;
    virtual void Attach() = 0;
    virtual void Detach() = 0;
    virtual bool Check() const = 0;
};

using RequirementObserverHandler = engine::Event<IRequirementObserver&>::Handler;

class IPriceObserver {
public:
    static constexpr std::string_view FamilyName = "IPriceObserver";
    // (player, observed price)
    using FactoryArgs = FactoryArguments<IEntity*, std::shared_ptr<const IPrice>>;

    virtual ~IPriceObserver() = default;
    virtual engine::Event<IPriceObserver&>& Completed() = 0;
    virtual engine::Event<IPriceObserver&>& Incompleted() = 0;
    virtual void Attach() = 0;
    virtual void Detach() = 0;
    virtual bool Check() const = 0;
};

using PriceObserverHandler = engine::Event<IPriceObserver&>::Handler;

class IAmountObserver {
public:
    static constexpr std::string_view FamilyName = "IAmountObserver";
    // (entity, observed amount)
    using FactoryArgs = FactoryArguments<IEntity*, std::shared_ptr<const IAmount>>;

    virtual ~IAmountObserver() = default;
    // (observer, new value)
    virtual engine::Event<IAmountObserver&, double>& Changed() = 0;
    virtual void Attach() = 0;
    virtual void Detach() = 0;
    virtual double Get() const = 0;
};

using AmountObserverHandler = engine::Event<IAmountObserver&, double>::Handler;

namespace observer_detail {

// The element as the kind's own class: InvalidCastError otherwise, ArgumentNullError for none.
template <class T, class E>
std::shared_ptr<const T> CastElement(const std::shared_ptr<const E>& element) {
    if (!element) throw engine::ArgumentNullError("an observer needs an element to observe");
    auto typed = std::dynamic_pointer_cast<const T>(element);
    if (!typed) throw engine::InvalidCastError("the observed \"" + element->Type() + "\" is of another class");
    return typed;
}

}  // namespace observer_detail

// Base of the requirement observer kinds; T is the observed requirement class.
template <class T>
class RequirementObserver : public IRequirementObserver {
public:
    RequirementObserver(IEntity* player, const std::shared_ptr<const IRequirement>& requirement)
        : _player(player), _requirement(observer_detail::CastElement<T>(requirement)) {}
    ~RequirementObserver() override { _subscriptions.DisconnectAll(); }
    RequirementObserver(const RequirementObserver&) = delete;
    RequirementObserver& operator=(const RequirementObserver&) = delete;

    engine::Event<IRequirementObserver&>& Completed() override { return _completedEvent; }
    engine::Event<IRequirementObserver&>& Incompleted() override { return _incompletedEvent; }
    bool Check() const override { return _requirement->Check(_player, nullptr); }

protected:
    void CallCompleted() {
        if (_completedEvent.HasHandlers()) _completedEvent.Raise(*this);
    }
    void CallIncompleted() {
        if (_incompletedEvent.HasHandlers()) _incompletedEvent.Raise(*this);
    }

    engine::Event<IRequirementObserver&> _completedEvent;
    engine::Event<IRequirementObserver&> _incompletedEvent;
    IEntity* _player;
    std::shared_ptr<const T> _requirement;
    // What Attach subscribed to on models, ended by Detach and by destruction.
    engine::Connections _subscriptions;
};

// Base of the price observer kinds; T is the observed price class.
template <class T>
class PriceObserver : public IPriceObserver {
public:
    PriceObserver(IEntity* player, const std::shared_ptr<const IPrice>& price)
        : _player(player), _price(observer_detail::CastElement<T>(price)) {}
    ~PriceObserver() override { _subscriptions.DisconnectAll(); }
    PriceObserver(const PriceObserver&) = delete;
    PriceObserver& operator=(const PriceObserver&) = delete;

    engine::Event<IPriceObserver&>& Completed() override { return _completedEvent; }
    engine::Event<IPriceObserver&>& Incompleted() override { return _incompletedEvent; }
    bool Check() const override { return _price->Check(_player, nullptr); }

protected:
    void CallCompleted() {
        if (_completedEvent.HasHandlers()) _completedEvent.Raise(*this);
    }
    void CallIncompleted() {
        if (_incompletedEvent.HasHandlers()) _incompletedEvent.Raise(*this);
    }

    engine::Event<IPriceObserver&> _completedEvent;
    engine::Event<IPriceObserver&> _incompletedEvent;
    IEntity* _player;
    std::shared_ptr<const T> _price;
    engine::Connections _subscriptions;
};

// Base of the amount observer kinds; T is the observed amount class.
template <class T>
class AmountObserver : public IAmountObserver {
public:
    AmountObserver(IEntity* entity, const std::shared_ptr<const IAmount>& amount)
        : _entity(entity), _amount(observer_detail::CastElement<T>(amount)) {}
    ~AmountObserver() override { _subscriptions.DisconnectAll(); }
    AmountObserver(const AmountObserver&) = delete;
    AmountObserver& operator=(const AmountObserver&) = delete;

    engine::Event<IAmountObserver&, double>& Changed() override { return _changed; }

protected:
    void CallChanged(double value) {
        if (_changed.HasHandlers()) _changed.Raise(*this, value);
    }

    engine::Event<IAmountObserver&, double> _changed;
    IEntity* _entity;
    std::shared_ptr<const T> _amount;
    engine::Connections _subscriptions;
};

// An observer (of requirements or prices) that keeps the last truth it saw, re-checks when its
// models change and raises only when the truth flips.
template <class Base>
class FlipObserver : public Base {
public:
    using Base::Base;

protected:
    // The initial truth, taken by Attach without raising.
    void TakeState() { _state = this->Check(); }
    void Recheck() {
        const bool state = this->Check();
        if (state == _state) return;
        _state = state;
        state ? this->CallCompleted() : this->CallIncompleted();
    }

private:
    bool _state = false;
};

}  // namespace game
