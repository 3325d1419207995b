#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/rules/amount.h"
#include "game/rules/resources/resource.h"
#include "game/rules/reward.h"

namespace game {

// The resource kinds act on the entity's "resources"; the resource's own setter applies its
// limits and raises its events.

// Adds a whole number ("static_resource", "resource", "expiring_resource").
class StaticResourceReward final : public Reward {
public:
    explicit StaticResourceReward(const RawNodePtr& node);
    RewardResultPtr Award(IEntity* entity, const IArguments* arguments) const override;
    const std::string& ResourceId() const { return _resource; }
    std::int32_t Amount() const { return _amount; }

private:
    std::string _resource;
    std::int32_t _amount;
};

// Adds a generated amount.
class StaticResourceAmountReward final : public Reward {
public:
    explicit StaticResourceAmountReward(const RawNodePtr& node);
    RewardResultPtr Award(IEntity* entity, const IArguments* arguments) const override;

private:
    std::string _resource;
    std::shared_ptr<IAmount> _amount;
};

// Sets a whole number.
class StaticResourceSetReward final : public Reward {
public:
    explicit StaticResourceSetReward(const RawNodePtr& node);
    RewardResultPtr Award(IEntity* entity, const IArguments* arguments) const override;
    const std::string& ResourceId() const { return _resource; }
    std::int32_t Amount() const { return _amount; }

private:
    std::string _resource;
    std::int32_t _amount;
};

// Stamps the clock time at which a cooldown of Period seconds ends.
class CooldownStaticResourceReward final : public Reward {
public:
    explicit CooldownStaticResourceReward(const RawNodePtr& node);
    RewardResultPtr Award(IEntity* entity, const IArguments* arguments) const override;
    const std::string& ResourceId() const { return _resource; }
    double Period() const { return _period; }
    IResource& Resource(const IEntity* entity) const;

private:
    std::string _resource;
    double _period;
};

class ClearCounterStaticResourceReward final : public Reward {
public:
    explicit ClearCounterStaticResourceReward(const RawNodePtr& node);
    RewardResultPtr Award(IEntity* entity, const IArguments* arguments) const override;

private:
    std::string _resource;
};

// Fills the recovery resource "energy" to its maximum amount.
class FullEnergyReward final : public Reward {
public:
    using Reward::Reward;
    RewardResultPtr Award(IEntity* entity, const IArguments* arguments) const override;
};

// Adds floor(amount x the experience's own modifier) to "experience" and levels it up across
// every threshold passed, awarding each level's reward in order.
class ExperienceReward final : public Reward {
public:
    explicit ExperienceReward(const RawNodePtr& node);
    RewardResultPtr Award(IEntity* entity, const IArguments* arguments) const override;
    std::int32_t Amount() const { return _amount; }

private:
    std::int32_t _amount;
};

}  // namespace game
