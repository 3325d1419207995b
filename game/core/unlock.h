#pragma once

#include <memory>
#include <string>

#include "engine/base/event.h"
#include "game/core/description.h"
#include "game/core/entity.h"
#include "game/rules/requirement.h"

namespace game {

// The unlock rule of a lockable object: how long unlocking takes and who may unlock it. An absent
// or empty "unlock_requirement" lets anyone unlock.
class UnlockDescription : public Description {
public:
    UnlockDescription(std::string id, const RawNodePtr& node);

    float UnlockDuration() const { return _unlockDuration; }
    const std::shared_ptr<IRequirement>& UnlockRequirement() const { return _unlockRequirement; }

private:
    float _unlockDuration;
    std::shared_ptr<IRequirement> _unlockRequirement;
};

// The unlocked flag of a lockable object, held by its owner under the property "unlock". The flag
// starts from the owner's saved "unlocked" and only ever turns to true; nothing writes it back.
class UnlockModel : public virtual IModel {
public:
    UnlockModel(std::shared_ptr<const UnlockDescription> description, const RawNodePtr& initNode);

    const std::shared_ptr<const UnlockDescription>& Description() const { return _description; }
    bool State() const { return _state; }
    engine::Event<bool>& OnChanged() { return _onChanged; }

    // Unlocks when the requirement holds for the entity, raising OnChanged(true) every time it does.
    void Unlock(const IEntity* entity);
    void CallChanged() { _onChanged.Raise(_state); }

private:
    std::shared_ptr<const UnlockDescription> _description;
    bool _state;
    engine::Event<bool> _onChanged;
};

}  // namespace game
