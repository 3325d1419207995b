#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/ordered_map.h"
#include "game/characters/items/equip_behaviour.h"
#include "game/rules/reward.h"

namespace game {

// "composite": every child in order; removal is refused by the first child that refuses.
class CompositeEquipBehaviour final : public IEquipBehaviour {
public:
    explicit CompositeEquipBehaviour(const RawNodePtr& node);
    bool CheckRemove(IEntity* character, IInventoryStack* stack, const IInventoryCell* other) const override;
    void Weared(IEntity* character, IInventoryStack* stack) const override;
    void Removed(IEntity* character, IInventoryStack* stack) const override;
    void Changed(IEntity* character, IInventoryStack* stack) const override;

private:
    std::vector<std::shared_ptr<IEquipBehaviour>> _behaviours;
};

// "states": adds "stats", multiplies by "stats_modifiers" and switches states while worn.
class StatesEquipBehaviour : public IEquipBehaviour {
public:
    // A modifier of 0 is refused: taking the item off divides by it.
    explicit StatesEquipBehaviour(const RawNodePtr& node);
    bool CheckRemove(IEntity*, IInventoryStack*, const IInventoryCell*) const override { return true; }
    void Weared(IEntity* character, IInventoryStack* stack) const override;
    void Removed(IEntity* character, IInventoryStack* stack) const override;
    void Changed(IEntity*, IInventoryStack*) const override {}

    // The wearer's stats as they would be with the item on.
    engine::OrderedMap<float> GetStats(const IEntity* character) const;
    const engine::OrderedMap<float>& GetCleanStats() const { return _stats; }
    // For the equipment comparison: the sign of the first stat in which the other is larger
    // (+1) or smaller (-1); 0 for another kind or stat maps of different sizes.
    int CompareTo(const IEquipBehaviour& other) const;

protected:
    void AddStats(IEntity* character) const;
    void RemoveStats(IEntity* character) const;

private:
    engine::OrderedMap<float> _stats;
    engine::OrderedMap<float> _statsModifiers;
    std::vector<std::string> _activateStates;
    std::vector<std::string> _deactivateStates;
};

// "durability", "use_durability": the states behaviour while the worn stack has durability
// left; a stack of another kind changes nothing.
class DurabilityEquipBehaviour : public StatesEquipBehaviour {
public:
    using StatesEquipBehaviour::StatesEquipBehaviour;
    void Weared(IEntity* character, IInventoryStack* stack) const override;
    void Removed(IEntity* character, IInventoryStack* stack) const override;
    // The item loses its effect the moment its durability runs out.
    void Changed(IEntity* character, IInventoryStack* stack) const override;
};

// "weapon".
class WeaponEquipBehaviour final : public DurabilityEquipBehaviour {
public:
    using DurabilityEquipBehaviour::DurabilityEquipBehaviour;
};

// "effect": pays "effect_reward" (required) to the wearer when put on.
class EffectEquipBehaviour final : public IEquipBehaviour {
public:
    explicit EffectEquipBehaviour(const RawNodePtr& node);
    bool CheckRemove(IEntity*, IInventoryStack*, const IInventoryCell*) const override { return true; }
    void Weared(IEntity* character, IInventoryStack* stack) const override;
    void Removed(IEntity*, IInventoryStack*) const override {}
    void Changed(IEntity*, IInventoryStack*) const override {}

private:
    std::shared_ptr<IReward> _effectReward;
};

}  // namespace game
