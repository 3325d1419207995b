#pragma once

#include <memory>
#include <string>

#include "game/characters/entity_action.h"
#include "game/characters/items/item_behaviour.h"

namespace game {

class IInventories;
class TickEffect;
class TickEffectDescription;
class TimeLimitedInvetoryStack;

// "heal": runs a tick effect on the character while it stands still, and takes one unit of the
// healing stack once it has lasted Time × Ticks − 1 seconds.
class HealAction : public EntityAction {
public:
    // The inventories hold the stack and outlive the action. An effect id that the "effects"
    // table lacks fails here, before anything is queued.
    HealAction(CharacterModel& character, std::shared_ptr<TimeLimitedInvetoryStack> stack, IInventories* inventories,
               const std::string& effectId);

    void Init() override;
    void Update(double deltaTime) override;

    const std::shared_ptr<TimeLimitedInvetoryStack>& Stack() const { return _stack; }
    float Duration() const { return _duration; }

protected:
    void OnClear() override;
    void OnComplete() override;

private:
    std::shared_ptr<TimeLimitedInvetoryStack> _stack;
    IInventories* _inventories;
    float _duration;
    bool _used = false;
    float _elapsedTime = 0;
    std::shared_ptr<TickEffect> _effect;
    std::shared_ptr<const TickEffectDescription> _description;
};

// "heal" use: the character drops what it was doing and starts healing from the stack.
class HealInventoryItemBehaviour final : public InventoryItemBehaviour {
public:
    // The owner must be a time-limited stack.
    HealInventoryItemBehaviour(const RawNodePtr& node, IInventoryStack* stack);
    void Use(IEntity* player, IEntity* character, IInventories* inventories) override;

private:
    std::string _effectId;
};

}  // namespace game
