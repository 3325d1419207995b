/*
 * Rewards that put stacks into inventories, empty them or raid a container. An award finds its
 * inventories, builds a stack of the required kind, sets its amount or durability, and only then
 * adds it. The plain kinds go through the profile's character and the entity twins override just
 * the inventory lookup, so both share one award routine. Taking from the inbox and raiding also
 * need an argument bag and throw without one.
 */
#include "game/rules/rewards/inventory_rewards.h"

#include <algorithm>
#include <cmath>

#include "engine/base/errors.h"
#include "game/rules/inventory_rules.h"
#include "game/rules/rewards/reward_results.h"

namespace game {
namespace {

void RequireBag(const IArguments* arguments, const std::string& type) {
    if (!arguments) throw engine::NullReferenceError("\"" + type + "\" needs an argument bag");
}

// The pairs stay in the node's own order, and the lookups below return the first match.
std::vector<std::pair<std::string, std::int32_t>> ReadCounts(const RawNodePtr& node) {
    std::vector<std::pair<std::string, std::int32_t>> counts;
    for (const auto& [key, value] : *node) counts.emplace_back(key, GetInt(node, key, 0));
    return counts;
}

}  // namespace

SingleInventoryStackReward::SingleInventoryStackReward(const RawNodePtr& node)
    : Reward(node), _stack(GetString(node, "stack", "")), _inventory(GetString(node, "inventory", "inventories")) {}

// The one step that the entity twin replaces; Award calls it virtually.
std::shared_ptr<IInventories> SingleInventoryStackReward::GetInventories(IEntity* entity) const {
    return InventoriesOf(CharacterOf(entity).get(), _inventory);
}

RewardResultPtr SingleInventoryStackReward::Award(IEntity* entity, const IArguments*) const {
    const auto inventories = GetInventories(entity);
    const auto stack = BuildStackOfKind("single", _stack);
    // The outcome of Add isn't passed on: the caller gets an empty result whether or not the stack
    // found a place.
    inventories->Add(*stack);
    return MakeEmptyResult(*this);
}

std::shared_ptr<IInventories> EntitySingleInventoryStackReward::GetInventories(IEntity* entity) const {
    return InventoriesOf(entity, _inventory);
}

CountedInventoryStackReward::CountedInventoryStackReward(const RawNodePtr& node, std::string kind)
    : Reward(node),
      _stack(GetString(node, "stack", "")),
      _amount(BuildTypedDescription<IAmount>(node, "amount")),
      _kind(std::move(kind)) {}

std::shared_ptr<IInventories> CountedInventoryStackReward::GetInventories(IEntity* entity) const {
    return InventoriesOf(CharacterOf(entity).get(), "inventories");
}

RewardResultPtr CountedInventoryStackReward::Award(IEntity* entity, const IArguments* arguments) const {
    const auto inventories = GetInventories(entity);
    const auto stack = BuildStackOfKind(_kind, _stack);
    const std::int32_t amount = TruncateToInt(_amount->Generate(entity, arguments));
    // One stack per award: an amount beyond its maximum is cut, and the excess is dropped.
    stack->ChangeAmount(amount);
    // Add has to run before the amount is read, since a failed Add leaves on the stack what didn't
    // fit. If 30 units stay behind, the rest is 30. The result carries the generated amount, not
    // the one cut to the maximum.
    const std::int32_t rest = inventories->Add(*stack) ? 0 : stack->GetAmount();
    return std::make_shared<LimitedInventoryStackRewardResult>(Type(), _stack, amount, rest);
}


DurabilityInventoryStackReward::DurabilityInventoryStackReward(const RawNodePtr& node, std::string kind)
    : Reward(node),
      _stackId(GetString(node, "stack", "")),
      _durability(BuildTypedDescription<IAmount>(node, "durability")),
      _inventoriesFieldId(GetString(node, "inventory", "inventories")),
      _kind(std::move(kind)) {}

std::shared_ptr<IInventories> DurabilityInventoryStackReward::GetInventories(IEntity* entity) const {
    return InventoriesOf(CharacterOf(entity).get(), _inventoriesFieldId);
}

RewardResultPtr DurabilityInventoryStackReward::Award(IEntity* entity, const IArguments* arguments) const {
    const auto inventories = GetInventories(entity);
    const auto built = BuildStackOfKind(_kind, _stackId);
    // This is a second view of the object that built owns, so the durability changed through it is
    // what gets added below.
    auto* stack = dynamic_cast<IDurabilityInventoryStack*>(built.get());
    if (!stack) throw engine::InvalidCastError("the stack \"" + _stackId + "\" does not wear");
    const std::int64_t durability = TruncateToInt(_durability->Generate(entity, arguments));
    // ChangeDurability takes a difference, not a target: a generated 40 on a stack built with 100
    // gives -60. The subtraction runs in 64 bits because two 32-bit values can differ by more than
    // 32 bits hold, and the clamp makes the cast below exact.
    const std::int64_t diff = std::clamp<std::int64_t>(durability - stack->Durability(), INT32_MIN, INT32_MAX);
    stack->ChangeDurability(static_cast<std::int32_t>(diff));
    inventories->Add(*built);
    return MakeEmptyResult(*this);
}

std::shared_ptr<IInventories> EntityDurabilityInventoryStackReward::GetInventories(IEntity* entity) const {
    return InventoriesOf(entity, InventoriesFieldId());
}

std::shared_ptr<IInventories> EntityWeaponInventoryStackReward::GetInventories(IEntity* entity) const {
    return InventoriesOf(entity, InventoriesFieldId());
}

RewardResultPtr InboxStackTakeReward::Award(IEntity* entity, const IArguments* arguments) const {
    RequireBag(arguments, Type());
    const auto stackId = arguments->GetString("stack");
    const auto prototype = BuildStack(stackId);
    // Filled to its maximum, the prototype can be cloned as it is for each full stack.
    prototype->ChangeAmount(prototype->MaxAmount());
    const auto units = static_cast<std::int32_t>(arguments->GetLong("amount"));
    const auto inventories = InventoriesOf(CharacterOf(entity).get(), "inventories");
    // The room has to be measured before anything is added, because the added stacks use it up and
    // the reported rest would come out too high.
    const std::int32_t freeSpace = inventories->StackAmountFreeSpace(*prototype);
    const std::int32_t perStack = prototype->MaxAmount();
    // A kind that holds nothing gives nothing to take.
    if (perStack > 0) {
        const std::int32_t full = units / perStack;
        const std::int32_t rest = units % perStack;
        // Every Add gets its own clone, since Add may change the stack it is given. With 250 units
        // and 100 per stack, two full clones go in and 50 units remain.
        for (std::int32_t i = 0; i < full; ++i) inventories->Add(*prototype->Clone());
        if (rest > 0) {
            const auto last = prototype->Clone();
            // The clone starts full, so the change is negative: 50 - 100 = -50 leaves 50.
            last->ChangeAmount(rest - last->GetAmount());
            inventories->Add(*last);
        }
    }
    // With 250 units and room for 180 this reports 70; with enough room it reports 0.
    const std::int64_t restCount = std::max<std::int64_t>(std::int64_t{units} - freeSpace, 0);
    return std::make_shared<InboxStackTakeRewardResult>(Type(), static_cast<std::int32_t>(restCount));
}

RewardResultPtr CleanOutInventoryReward::Award(IEntity* entity, const IArguments*) const {
    const auto character = CharacterOf(entity);
    InventoriesOf(character.get(), "inventories")->ClearCells();
    InventoriesOf(character.get(), "equip")->ClearCells();
    return MakeEmptyResult(*this);
}

BuilderContainerRaidTargetReward::BuilderContainerRaidTargetReward(const RawNodePtr& node)
    : Reward(node),
      _weightPowerArgument(GetString(node, "weight_power_argument", "")),
      _defaultLootPriority(GetInt(node, "default_loot_priority", 0)),
      _lootPriority(ReadCounts(GetNode(node, "loot_priority"))),
      _defaultLootWeight(GetInt(node, "default_loot_weight", 0)),
      _lootWeight(ReadCounts(GetNode(node, "loot_weight"))),
      _notNeededLoot(GetStringList(node, "not_needed_loot")) {}

std::int32_t BuilderContainerRaidTargetReward::Priority(const std::string& stackId) const {
    for (const auto& [id, priority] : _lootPriority)
        if (id == stackId) return priority;
    return _defaultLootPriority;
}

std::int32_t BuilderContainerRaidTargetReward::Weight(const std::string& stackId) const {
    for (const auto& [id, weight] : _lootWeight)
        if (id == stackId) return weight;
    return _defaultLootWeight;
}

// Works in three passes: collect the wanted cells, choose amounts in order of priority, then
// remove them. The container stays untouched until all the choices are made.
RewardResultPtr BuilderContainerRaidTargetReward::Award(IEntity* entity, const IArguments* arguments) const {
    RequireBag(arguments, Type());
    double power = arguments->GetDouble(_weightPowerArgument);
    const auto inventories = InventoriesOf(entity, "inventories");
    struct Candidate {
        std::string id;
        std::int32_t amount;
        std::int32_t priority;
    };
    std::vector<Candidate> candidates;
    for (const auto& part : inventories->InventoryParts()) {
        for (const auto& cell : part->Cells()) {
            if (cell->IsEmpty()) continue;
            const auto& id = cell->Stack()->Id();
            if (std::find(_notNeededLoot.begin(), _notNeededLoot.end(), id) != _notNeededLoot.end()) continue;
            candidates.push_back({id, cell->Stack()->GetAmount(), Priority(id)});
        }
    }
    // Stable, so that equal priorities keep the cells' order and a raid repeats.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.priority > b.priority; });
    std::vector<std::pair<std::string, std::int32_t>> taken;
    for (const auto& candidate : candidates) {
        const std::int32_t weight = Weight(candidate.id);
        std::int32_t take = candidate.amount;
        // A weight of zero can't be divided by; such goods are taken whole and use no power.
        if (weight != 0) {
            // Rounding up lets the last unit exceed the power left. With power 10 and weight 3, a
            // cell of 2 is taken whole and leaves 4; the next cell of 9 gives ceil(4 / 3) = 2
            // units, and the power falls to -2, which ends the raid.
            const double units = std::ceil(power / weight);
            // A spent or negative power takes nothing rather than giving goods back.
            take = units <= 0.0 ? 0 : units >= candidate.amount ? candidate.amount : static_cast<std::int32_t>(units);
        }
        taken.emplace_back(candidate.id, take);
        power -= static_cast<double>(weight) * take;
        if (power <= 0.0) break;
    }
    // Removal goes by stack id and not by cell, so two cells with the same id lead to two calls
    // that add up.
    for (const auto& [id, amount] : taken) inventories->RemoveStackAmount(id, amount);
    return MakeEmptyResult(*this);
}

}  // namespace game
