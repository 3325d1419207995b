#pragma once

#include <memory>

#include "engine/base/event.h"
#include "engine/scene/scene_object.h"
#include "game/location/views/object_view_models.h"

namespace game {

class CharacterController;
class CharacterModel;
class References;

// A character as the world's trigger volumes (doors, bushes) see it, over its battle view and its
// model. One per view: the volumes tell their characters apart by it.
class CharacterTriggerBody final : public IBushCharacter {
public:
    CharacterTriggerBody(CharacterController& view, std::shared_ptr<CharacterModel> model);
    ~CharacterTriggerBody() override;
    CharacterTriggerBody(const CharacterTriggerBody&) = delete;
    CharacterTriggerBody& operator=(const CharacterTriggerBody&) = delete;

    // A view that is gone counts as dead.
    bool IsDead() const override;
    engine::Event<>& OnDeath() override { return _death; }
    engine::Event<const engine::Vector3&, const engine::Vector3&, bool>& OnChangePosition() override { return _moved; }
    void AppendToBush(const std::shared_ptr<IPlacementBush>& bush) override;
    void RemoveFromBush(const std::shared_ptr<IPlacementBush>& bush) override;
    bool InAnyBush() const override;
    float MoveSpeed() const override;
    void SetMoveSpeed(float speed) override;
    void SetSneakMode(bool sneak) override;
    void ChangeStress(bool stress) override;

private:
    engine::Handle<CharacterController> _view;
    std::shared_ptr<CharacterModel> _model;
    engine::Event<> _death;
    engine::Event<const engine::Vector3&, const engine::Vector3&, bool> _moved;
    engine::Connections _connections;
};

// Gives the character template's door trigger its character: the use tag of its avatar view and
// the body above. Nothing for a template without the trigger.
void AttachDoorTrigger(CharacterController& view, const std::shared_ptr<CharacterModel>& model, const References& references);

}  // namespace game
