#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/characters/inventory/inventory_interfaces.h"
#include "game/rules/amount.h"
#include "game/rules/inventory_rules.h"
#include "game/rules/reward.h"

namespace game {

// The rewards that put stacks into inventories and take them out. The plain kinds are awarded to
// the profile and reach its battle character; the "entity_" twins act on the entity's own
// inventories (characters, loot containers, container furniture).

// One single stack into the character's inventories named by "inventory" ("inventories").
class SingleInventoryStackReward : public Reward {
public:
    explicit SingleInventoryStackReward(const RawNodePtr& node);
    RewardResultPtr Award(IEntity* entity, const IArguments* arguments) const override;

protected:
    virtual std::shared_ptr<IInventories> GetInventories(IEntity* entity) const;
    std::string _stack;
    std::string _inventory;
};

class EntitySingleInventoryStackReward final : public SingleInventoryStackReward {
public:
    using SingleInventoryStackReward::SingleInventoryStackReward;

protected:
    std::shared_ptr<IInventories> GetInventories(IEntity* entity) const override;
};

// One counted stack of a generated amount (cut to the stack's maximum) into the character's
// carried inventories; reports the amount generated and what found no place.
class CountedInventoryStackReward : public Reward {
public:
    CountedInventoryStackReward(const RawNodePtr& node, std::string kind);
    RewardResultPtr Award(IEntity* entity, const IArguments* arguments) const override;

protected:
    virtual std::shared_ptr<IInventories> GetInventories(IEntity* entity) const;
    std::string _stack;
    std::shared_ptr<IAmount> _amount;

private:
    std::string _kind;
};

class LimitedInventoryStackReward : public CountedInventoryStackReward {
public:
    explicit LimitedInventoryStackReward(const RawNodePtr& node) : CountedInventoryStackReward(node, "limited") {}
};


class TimeLimitedInventoryStackReward : public CountedInventoryStackReward {
public:
    explicit TimeLimitedInventoryStackReward(const RawNodePtr& node)
        : CountedInventoryStackReward(node, "time_limited") {}
};

// The counted twins read "inventory" with no default: without it the empty name is looked up and
// fails.
template <class Base>
class EntityCountedInventoryStackReward final : public Base {
public:
    explicit EntityCountedInventoryStackReward(const RawNodePtr& node)
        : Base(node), _inventory(GetString(node, "inventory", "")) {}

protected:
    std::shared_ptr<IInventories> GetInventories(IEntity* entity) const override {
        return InventoriesOf(entity, _inventory);
    }

private:
    std::string _inventory;
};

using EntityLimitedInventoryStackReward = EntityCountedInventoryStackReward<LimitedInventoryStackReward>;
using EntityTimeLimitedInventoryStackReward = EntityCountedInventoryStackReward<TimeLimitedInventoryStackReward>;

// One durability stack at a generated durability (within its range) into the character's
// inventories named by "inventory" ("inventories").
class DurabilityInventoryStackReward : public Reward {
public:
    explicit DurabilityInventoryStackReward(const RawNodePtr& node) : DurabilityInventoryStackReward(node, "durability") {}
    RewardResultPtr Award(IEntity* entity, const IArguments* arguments) const override;

    const std::string& Stack() const { return _stackId; }
    const std::shared_ptr<IAmount>& Durability() const { return _durability; }
    const std::string& InventoriesFieldId() const { return _inventoriesFieldId; }

protected:
    DurabilityInventoryStackReward(const RawNodePtr& node, std::string kind);
    virtual std::shared_ptr<IInventories> GetInventories(IEntity* entity) const;

private:
    std::string _stackId;
    std::shared_ptr<IAmount> _durability;
    std::string _inventoriesFieldId;
    std::string _kind;
};

class EntityDurabilityInventoryStackReward final : public DurabilityInventoryStackReward {
public:
    using DurabilityInventoryStackReward::DurabilityInventoryStackReward;

protected:
    std::shared_ptr<IInventories> GetInventories(IEntity* entity) const override;
};

// A weapon stack, also fully charged when its weapon reloads.
class WeaponInventoryStackReward : public DurabilityInventoryStackReward {
public:
    explicit WeaponInventoryStackReward(const RawNodePtr& node) : DurabilityInventoryStackReward(node, "weapon") {}
};

class EntityWeaponInventoryStackReward final : public WeaponInventoryStackReward {
public:
    using WeaponInventoryStackReward::WeaponInventoryStackReward;

protected:
    std::shared_ptr<IInventories> GetInventories(IEntity* entity) const override;
};

// Takes "amount" units of the item "stack" (both from the bag) into the character's carried
// inventories as full stacks and one rest; reports the units beyond the room there was.
class InboxStackTakeReward final : public Reward {
public:
    using Reward::Reward;
    RewardResultPtr Award(IEntity* entity, const IArguments* arguments) const override;
};

// Empties the character's carried goods, then its worn goods.
class CleanOutInventoryReward final : public Reward {
public:
    using Reward::Reward;
    RewardResultPtr Award(IEntity* entity, const IArguments* arguments) const override;
};

// A raid on a container: takes goods by priority and unit weight against the power the bag gives.
class BuilderContainerRaidTargetReward final : public Reward {
public:
    explicit BuilderContainerRaidTargetReward(const RawNodePtr& node);
    RewardResultPtr Award(IEntity* entity, const IArguments* arguments) const override;

private:
    std::int32_t Priority(const std::string& stackId) const;
    std::int32_t Weight(const std::string& stackId) const;

    std::string _weightPowerArgument;
    std::int32_t _defaultLootPriority;
    std::vector<std::pair<std::string, std::int32_t>> _lootPriority;
    std::int32_t _defaultLootWeight;
    std::vector<std::pair<std::string, std::int32_t>> _lootWeight;
    std::vector<std::string> _notNeededLoot;
};

}  // namespace game
