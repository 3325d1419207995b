/*
 * Applies and undoes what a worn item does to its wearer: stat changes, state switches and
 * rewards. Behaviours are built from item nodes, and a composite builds its children through the
 * factory and passes each call on to them. They keep just their configuration; the effect is
 * written into the wearer's "stats" resources and "states", so taking an item off works from the
 * current amounts, not from a saved value. The durability variant lets the states behaviour
 * through depending on the durability of the worn stack.
 */
#include "game/characters/items/equip_behaviours.h"

#include "engine/base/errors.h"
#include "game/characters/inventory/inventory_interfaces.h"
#include "game/core/factory_manager.h"
#include "game/core/states.h"
#include "game/rules/resources/resource_collection.h"

namespace game {
namespace {

engine::OrderedMap<float> ReadFloats(const RawNodePtr& node, std::string_view key) {
    engine::OrderedMap<float> values;
    // Held by name: a temporary node would die before the loop runs.
    const auto section = TryGetNode(node, key);
    for (const auto& [id, value] : *section) values.Set(id, ToFloat(value));
    return values;
}

// Gives the wearer's own resource by reference, so SetAmount on the result changes the character
// directly.
IResource& Stat(const IEntity* character, const std::string& id) {
    return GetResourceCollection(character, "stats")[id];
}

// A null wearer throws here; Weared and Removed call this first, so the error comes before any
// state or stat has changed.
IStates& StatesOf(const IEntity* character) {
    if (!character) throw engine::NullReferenceError("wearing an item needs a wearer");
    return *character->Get<IStates>("states");
}

// Null both for a null stack and for a stack without durability, so callers test the result before
// reading it.
const IDurabilityInventoryStack* AsDurability(const IInventoryStack* stack) {
    return dynamic_cast<const IDurabilityInventoryStack*>(stack);
}

}  // namespace

CompositeEquipBehaviour::CompositeEquipBehaviour(const RawNodePtr& node) {
    for (const auto& child : GetNodeList(node, "behaviours")) {
        // A child without a "type" becomes the "null" behaviour, which does nothing.
        const auto type = GetString(child, "type", "null");
        _behaviours.push_back(FactoryManager::Factory().Build<IEquipBehaviour>(type, child));
    }
}

bool CompositeEquipBehaviour::CheckRemove(IEntity* character, IInventoryStack* stack,
                                          const IInventoryCell* other) const {
    // Children after the first refusal are not asked; an empty list allows the removal.
    for (const auto& behaviour : _behaviours)
        if (!behaviour->CheckRemove(character, stack, other)) return false;
    return true;
}

void CompositeEquipBehaviour::Weared(IEntity* character, IInventoryStack* stack) const {
    for (const auto& behaviour : _behaviours) behaviour->Weared(character, stack);
}

void CompositeEquipBehaviour::Removed(IEntity* character, IInventoryStack* stack) const {
    for (const auto& behaviour : _behaviours) behaviour->Removed(character, stack);
}

void CompositeEquipBehaviour::Changed(IEntity* character, IInventoryStack* stack) const {
    for (const auto& behaviour : _behaviours) behaviour->Changed(character, stack);
}

StatesEquipBehaviour::StatesEquipBehaviour(const RawNodePtr& node)
    : _stats(ReadFloats(node, "stats")),
      _statsModifiers(ReadFloats(node, "stats_modifiers")),
      _activateStates(GetStringList(node, "activate_states")),
      _deactivateStates(GetStringList(node, "deactivate_states")) {
    // Checked while the item is built, so a zero factor fails before anyone can wear it.
    for (const auto& [id, factor] : _statsModifiers)
        if (factor == 0.0f)
            throw engine::InvalidOperationError("the stat modifier \"" + id +
                                                "\" is 0; taking the item off divides by it");
}

void StatesEquipBehaviour::Weared(IEntity* character, IInventoryStack*) const {
    auto& states = StatesOf(character);
    // Deactivation goes first, so an id in both lists ends up active.
    for (const auto& id : _deactivateStates) states.Deactivate(id);
    for (const auto& id : _activateStates) states.Activate(id);
    AddStats(character);
}

void StatesEquipBehaviour::Removed(IEntity* character, IInventoryStack*) const {
    auto& states = StatesOf(character);
    for (const auto& id : _activateStates) states.Deactivate(id);
    RemoveStats(character);
}

void StatesEquipBehaviour::AddStats(IEntity* character) const {
    // Additions come before factors: a stat of 10 with 5 in "stats" and a modifier of 2 is set to
    // 15, then to 30.
    for (const auto& [id, value] : _stats) {
        auto& stat = Stat(character, id);
        stat.SetAmount(stat.Amount() + value);
    }
    for (const auto& [id, factor] : _statsModifiers) {
        auto& stat = Stat(character, id);
        stat.SetAmount(stat.Amount() * factor);
    }
}

void StatesEquipBehaviour::RemoveStats(IEntity* character) const {
    // Works on the current amount, so changes made while the item was worn are kept: 10 plus 5
    // gives 15, a loss of 3 leaves 12, and removal sets 7.
    for (const auto& [id, value] : _stats) {
        auto& stat = Stat(character, id);
        stat.SetAmount(stat.Amount() - value);
    }
    for (const auto& [id, factor] : _statsModifiers) {
        auto& stat = Stat(character, id);
        stat.SetAmount(stat.Amount() / factor);
    }
}

engine::OrderedMap<float> StatesEquipBehaviour::GetStats(const IEntity* character) const {
    engine::OrderedMap<float> stats;
    // Computed on top of the current amounts without writing to the wearer; stats the item does
    // not name are absent from the result.
    for (const auto& [id, value] : _stats) stats.Set(id, static_cast<float>(Stat(character, id).Amount() + value));
    for (const auto& [id, factor] : _statsModifiers)
        stats.Set(id, static_cast<float>(Stat(character, id).Amount() * factor));
    return stats;
}

int StatesEquipBehaviour::CompareTo(const IEquipBehaviour& other) const {
    const auto* states = dynamic_cast<const StatesEquipBehaviour*>(&other);
    if (!states || states->_stats.Size() != _stats.Size()) return 0;
    // The order of this item's stats decides, and modifiers play no part: with 5 and 3 here
    // against 5 and 4 there, the first stat ties and the second returns 1.
    for (const auto& [id, value] : _stats) {
        const float theirs = states->_stats.At(id);
        if (theirs < value) return -1;
        if (theirs > value) return 1;
    }
    return 0;
}

void DurabilityEquipBehaviour::Weared(IEntity* character, IInventoryStack* stack) const {
    const auto* durability = AsDurability(stack);
    if (durability && durability->Durability() > 0) StatesEquipBehaviour::Weared(character, stack);
}

void DurabilityEquipBehaviour::Removed(IEntity* character, IInventoryStack* stack) const {
    const auto* durability = AsDurability(stack);
    // At durability 0 the effect has already been taken off by Changed, or was never put on by
    // Weared; removing it again would subtract the stats twice.
    if (durability && durability->Durability() > 0) StatesEquipBehaviour::Removed(character, stack);
}

void DurabilityEquipBehaviour::Changed(IEntity* character, IInventoryStack* stack) const {
    const auto* durability = AsDurability(stack);
    // Calls the base version by name, because this class's own Removed does nothing at durability
    // 0.
    if (durability && durability->Durability() == 0) StatesEquipBehaviour::Removed(character, stack);
}

EffectEquipBehaviour::EffectEquipBehaviour(const RawNodePtr& node) {
    const auto reward = GetNode(node, "effect_reward");
    _effectReward = FactoryManager::Factory().Build<IReward>(TypeOf(reward), reward);
}

void EffectEquipBehaviour::Weared(IEntity* character, IInventoryStack*) const {
    // Paid each time the item is put on; taking it off takes nothing back.
    _effectReward->Award(character, nullptr);
}

}  // namespace game
