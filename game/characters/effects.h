#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/errors.h"
#include "engine/base/event.h"
#include "game/core/description.h"
#include "game/core/entity.h"
#include "game/rules/requirement.h"
#include "game/rules/reward.h"

namespace game {

class FactoryBuilder;

// One entry of the content table "effects", built under its "type".
class IEffectDescription : public virtual ITypedDescription {
public:
    static constexpr std::string_view FamilyName = "IEffectDescription";
    using FactoryArgs = FactoryArguments<std::string, RawNodePtr>;
};

class EffectDescription : public TypedDescription, public virtual IEffectDescription {
public:
    EffectDescription(std::string id, const RawNodePtr& node) : TypedDescription(std::move(id), node) {}
};

// "tick": a reward paid every Time seconds, Ticks times. Every reward and the requirement are
// required nodes built under their own "type" (there is no default kind).
class TickEffectDescription : public EffectDescription {
public:
    TickEffectDescription(std::string id, const RawNodePtr& node);

    const std::shared_ptr<IReward>& Reward() const { return _reward; }
    std::int32_t Ticks() const { return _ticks; }
    float Time() const { return _time; }
    const std::shared_ptr<IReward>& AttachReward() const { return _attachReward; }
    const std::shared_ptr<IReward>& DetachReward() const { return _detachReward; }
    const std::shared_ptr<IReward>& CalculateAmountReward() const { return _calculateAmountReward; }
    const std::shared_ptr<IRequirement>& ForceCompleteRequirement() const { return _forceCompleteRequirement; }

private:
    std::shared_ptr<IReward> _reward;
    std::int32_t _ticks;
    float _time;
    std::shared_ptr<IReward> _attachReward;
    std::shared_ptr<IReward> _detachReward;
    std::shared_ptr<IReward> _calculateAmountReward;
    std::shared_ptr<IRequirement> _forceCompleteRequirement;
};

// A timed process running on an entity, advanced by the "effect" system.
class IEffect : public virtual ITyped, public virtual IModel {
public:
    // The entity owns the effect and outlives it; the node is the effect's saved node.
    static constexpr std::string_view FamilyName = "IEffect";
    using FactoryArgs = FactoryArguments<IEntity*, std::shared_ptr<const IEffectDescription>, RawNodePtr>;

    virtual IEntity* Entity() const = 0;
    virtual std::shared_ptr<const IEffectDescription> Description() const = 0;
    // True once the effect has run its course.
    virtual bool IsOver() const = 0;
    virtual void Start() = 0;
    virtual void Update(double deltaTime) = 0;
    virtual void Stop() = 0;
};

// Base of the effect kinds, typed on their description.
template <class D>
class Effect : public IEffect {
public:
    Effect(IEntity* entity, const std::shared_ptr<const IEffectDescription>& description, const RawNodePtr& /*init*/)
        : _type(description ? description->Type() : std::string()),
          _entity(entity),
          _description(std::dynamic_pointer_cast<const D>(description)) {
        if (!_description) throw engine::InvalidCastError("the effect's description is of another kind");
    }

    IEntity* Entity() const override { return _entity; }
    std::shared_ptr<const IEffectDescription> Description() const override { return _description; }
    const std::string& Type() const override { return _type; }
    const std::shared_ptr<const D>& TypedDescription() const { return _description; }
    virtual RawNodePtr Serialize() const = 0;

private:
    std::string _type;
    IEntity* _entity;
    std::shared_ptr<const D> _description;
};

class TickEffect : public Effect<TickEffectDescription> {
public:
    // The node may hold "elapsed_time" and "ticks" of a restored effect.
    TickEffect(IEntity* entity, const std::shared_ptr<const IEffectDescription>& description, const RawNodePtr& init);

    bool IsOver() const override;
    void Start() override;
    // Pays every tick whose interval has passed: a long step pays several, a zero interval pays
    // all that remain.
    void Update(double deltaTime) override;
    // Pays the detach reward with "tick_left", the ticks not yet paid.
    void Stop() override;
    RawNodePtr Serialize() const override;
    virtual void Tick();

    double ElapsedTime() const { return _elapsedTime; }
    std::int32_t Ticks = 0;

private:
    double _elapsedTime = 0.0;
};

// A character's running effects.
class IEffects : public virtual IModel {
public:
    virtual engine::Event<IEffects&>& Changed() = 0;
    // Appends and starts the effect, then raises Changed.
    virtual void Add(const std::shared_ptr<IEffect>& effect) = 0;
    // Stops the effect, takes it out of the list and then raises the list's change event.
    virtual void Remove(const std::shared_ptr<IEffect>& effect) = 0;
    // Removes every effect, first to last.
    virtual void Clear() = 0;
};

class Effects : public IEffects {
public:
    // Restores {"effects": [{"id", "effect"}]} from the table; restored effects are not started
    // and raise no event. A null node gives an empty list.
    Effects(IEntity* owner, const Descriptions<IEffectDescription>& table, const RawNodePtr& init);

    engine::Event<IEffects&>& Changed() override { return _changed; }
    void Add(const std::shared_ptr<IEffect>& effect) override;
    // An effect that is not in the list is left alone: no second stop, no second detach reward.
    void Remove(const std::shared_ptr<IEffect>& effect) override;
    void Clear() override;

    const std::vector<std::shared_ptr<IEffect>>& EffectsData() const { return _effects; }
    auto begin() const { return _effects.begin(); }
    auto end() const { return _effects.end(); }

private:
    engine::Event<IEffects&> _changed;
    std::vector<std::shared_ptr<IEffect>> _effects;
};

// The families IEffectDescription and IEffect, in their registration order.
void RegisterEffects(FactoryBuilder& factory);

}  // namespace game
