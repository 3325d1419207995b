#pragma once

#include <memory>
#include <string>

#include "engine/base/event.h"
#include "game/characters/entity_actions.h"
#include "game/core/entity.h"

namespace game {

// The state of one character in a battle location: an entity whose id is its body's id. Its
// sub-models, queue and bot memory join it as the systems that use them are built.
class CharacterModel : public Entity {
public:
    explicit CharacterModel(std::string id);

    // The queue, whose default is an idle action for this character.
    const std::shared_ptr<EntityActions>& Actions() const { return _actions; }

    float CurrentSpeed() const { return _currentSpeed; }
    engine::Event<float>& OnChangeSpeed() { return _onChangeSpeed; }
    void ChangeSpeed(float speed) {
        _currentSpeed = speed;
        _onChangeSpeed.Raise(speed);
    }

    engine::Event<CharacterModel&>& UnlockProcessStarted() { return _unlockProcessStarted; }
    engine::Event<CharacterModel&>& UnlockProcessCompleted() { return _unlockProcessCompleted; }
    void StartUnlockProcess() { _unlockProcessStarted.Raise(*this); }
    void CompleteUnlockProcess() { _unlockProcessCompleted.Raise(*this); }

private:
    float _currentSpeed = 0;
    engine::Event<float> _onChangeSpeed;
    engine::Event<CharacterModel&> _unlockProcessStarted;
    engine::Event<CharacterModel&> _unlockProcessCompleted;
    std::shared_ptr<EntityActions> _actions;
};

}  // namespace game
