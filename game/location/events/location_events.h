#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "game/location/events/location_event_descriptions.h"
#include "game/location/location_event.h"

namespace game {

// The run-time state of one event over its description of class D. An event closed by its action
// (a random choice that failed; logged once) stays silent until it is restarted.
template <class D>
class LocationEvent : public ILocationEvent {
public:
    explicit LocationEvent(std::shared_ptr<const ILocationEventDescription> description)
        : _description(std::move(description)), _typed(std::dynamic_pointer_cast<const D>(_description)) {
        if (!_description) throw engine::ArgumentNullError("a location event needs its description");
        if (!_typed)
            throw engine::InvalidCastError("the event \"" + _description->Id() + "\" has a description of another kind");
    }

    const std::shared_ptr<const ILocationEventDescription>& Description() const override { return _description; }

    void Update(IEntity* player, IEntity* location, double deltaTime) final {
        if (_closed) return;
        try {
            Step(player, location, deltaTime);
        } catch (const ClosedLocationEventError& error) {
            engine::Log::Error("location event \"" + _description->Id() + "\" is closed: " + error.what());
            _closed = true;
        }
    }

    void Restart() final {
        _closed = false;
        Reset();
    }

protected:
    const D& EventDescription() const { return *_typed; }
    virtual void Step(IEntity* player, IEntity* location, double deltaTime) = 0;
    virtual void Reset() = 0;

    // One roll against the event's probability; the action is made when it passes.
    template <class Action>
    void RollAndMake(const Action& action, IEntity* player, IEntity* location) const {
        if (engine::Random::Value() <= _typed->Probability()) action->Make(player, location);
    }

private:
    std::shared_ptr<const ILocationEventDescription> _description;
    std::shared_ptr<const D> _typed;
    bool _closed = false;
};

// Waits for its delay and its check, then decides once with one roll.
template <class D>
class BaseSingleLocationEvent : public LocationEvent<D> {
public:
    using LocationEvent<D>::LocationEvent;

protected:
    virtual bool Check(const IEntity* player, const IEntity* location) const = 0;

    void Step(IEntity* player, IEntity* location, double deltaTime) override {
        _elapsedTime += deltaTime;
        if (_over || _elapsedTime <= this->EventDescription().Delay() || !Check(player, location)) return;
        this->RollAndMake(this->EventDescription().Action(), player, location);
        _over = true;
    }

    void Reset() override {
        _elapsedTime = 0;
        _over = false;
    }

private:
    double _elapsedTime = 0;
    bool _over = false;
};

// One chance per period once the delay and the first period have passed, at most one per update
// (later updates catch up), until MaxCount firings have succeeded.
template <class D>
class BasePeriodLocationEvent : public LocationEvent<D> {
public:
    using LocationEvent<D>::LocationEvent;

protected:
    virtual bool Check(const IEntity* player, const IEntity* location) const = 0;

    void Step(IEntity* player, IEntity* location, double deltaTime) override {
        const auto& description = this->EventDescription();
        _elapsedTime += deltaTime;
        if (_elapsedTime <= description.Period() + description.Delay()) return;
        if (_counter >= description.MaxCount()) return;
        if (engine::Random::Value() <= description.Probability() && Check(player, location)) {
            description.Action()->Make(player, location);
            ++_counter;
        }
        _elapsedTime -= description.Period();
    }

    void Reset() override {
        _elapsedTime = 0;
        _counter = 0;
    }

private:
    double _elapsedTime = 0;
    std::int32_t _counter = 0;
};

class SingleLocationEvent final : public BaseSingleLocationEvent<SingleLocationEventDescription> {
public:
    using BaseSingleLocationEvent::BaseSingleLocationEvent;

protected:
    bool Check(const IEntity*, const IEntity*) const override { return true; }
};

class SingleRequirementLocationEvent final : public BaseSingleLocationEvent<SingleRequirementLocationEventDescription> {
public:
    using BaseSingleLocationEvent::BaseSingleLocationEvent;

protected:
    bool Check(const IEntity* player, const IEntity* location) const override {
        return EventDescription().Requirements().Check(player, location);
    }
};

class PeriodLocationEvent final : public BasePeriodLocationEvent<PeriodLocationEventDescription> {
public:
    using BasePeriodLocationEvent::BasePeriodLocationEvent;

protected:
    bool Check(const IEntity*, const IEntity*) const override { return true; }
};

class PeriodRequirementLocationEvent final : public BasePeriodLocationEvent<PeriodRequirementLocationEventDescription> {
public:
    using BasePeriodLocationEvent::BasePeriodLocationEvent;

protected:
    bool Check(const IEntity* player, const IEntity* location) const override {
        return EventDescription().Requirements().Check(player, location);
    }
};

// Decides on its first update, whatever the delay and the time: a failed check is final too.
class OnceRequirementLocationEvent final : public LocationEvent<OnceRequirementLocationEventDescription> {
public:
    using LocationEvent::LocationEvent;

protected:
    void Step(IEntity* player, IEntity* location, double deltaTime) override;
    void Reset() override { _over = false; }

private:
    bool _over = false;
};

// The run-time event of the description's kind.
std::shared_ptr<ILocationEvent> BuildLocationEvent(const std::shared_ptr<const ILocationEventDescription>& description);

void RegisterLocationEvents(FactoryBuilder& factory);

}  // namespace game
