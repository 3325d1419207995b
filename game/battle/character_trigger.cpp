/*
 * Lets the world's trigger volumes work with a character through one object that stands between
 * them and its view and model. Calls go inward to the model or the view, while the view's death
 * and the model's moves come back out as the body's own events. AttachDoorTrigger builds such a
 * body for a view that has a door trigger and hands it over.
 */
#include "game/battle/character_trigger.h"

#include <utility>

#include "engine/base/errors.h"
#include "engine/scene/game_object.h"
#include "game/battle/character_controller.h"
#include "game/battle/presentation/character_animator_controller.h"
#include "game/buildings/view/door_trigger.h"
#include "game/characters/avatars/avatar_view_description.h"
#include "game/characters/character_model.h"
#include "game/core/references.h"
#include "game/rules/resources/resource.h"

namespace game {
namespace {

// The bushes of the location are models of its own; a placement bush that is none is no bush
// a character can stand in.
const IModel& BushModel(const std::shared_ptr<IPlacementBush>& bush) {
    // The cast of a null bush is null too, so it ends in the same error.
    const auto* model = dynamic_cast<const IModel*>(bush.get());
    if (!model) throw engine::InvalidCastError("a bush that is not a model of the location");
    return *model;
}

}  // namespace

CharacterTriggerBody::CharacterTriggerBody(CharacterController& view, std::shared_ptr<CharacterModel> model)
    : _view(view), _model(std::move(model)) {
    // Both handlers capture this, and the shared model can outlive the body, so the connections
    // must be cut when the body is destroyed.
    _connections += view.OnDead.Subscribe([this](CharacterController&) { _death.Raise(); });
    _connections += _model->OnChangePosition().Subscribe(
        [this](engine::Vector3 old, engine::Vector3 now, bool send) { _moved.Raise(old, now, send); });
}

CharacterTriggerBody::~CharacterTriggerBody() { _connections.DisconnectAll(); }

bool CharacterTriggerBody::IsDead() const {
    // The handle gives null once the view is gone; the model is held by shared ownership, so the
    // calls on it need no such check.
    const auto* view = _view.Get();
    return !view || view->IsDead();
}

void CharacterTriggerBody::AppendToBush(const std::shared_ptr<IPlacementBush>& bush) { _model->AppendToBush(BushModel(bush)); }
void CharacterTriggerBody::RemoveFromBush(const std::shared_ptr<IPlacementBush>& bush) {
    _model->RemoveFromBush(BushModel(bush));
}
bool CharacterTriggerBody::InAnyBush() const { return !_model->Bushes().empty(); }

// The speed lives in the model's stat and no earlier value is remembered here, so a caller that
// wants to restore one has to keep it.
float CharacterTriggerBody::MoveSpeed() const { return static_cast<float>((*_model->Stats())["move_speed"].Amount()); }
void CharacterTriggerBody::SetMoveSpeed(float speed) { (*_model->Stats())["move_speed"].SetAmount(speed); }

void CharacterTriggerBody::SetSneakMode(bool sneak) {
    auto* view = _view.Get();
    if (!view) return;
    // A body drawn without an animator has no walk to change.
    if (auto* animator = view->GetGameObject().GetComponentInChildren<CharacterAnimatorController>()) animator->SetSneakMode(sneak);
}

void CharacterTriggerBody::ChangeStress(bool stress) { _model->ChangeStress(stress ? 1 : 0); }

void AttachDoorTrigger(CharacterController& view, const std::shared_ptr<CharacterModel>& model, const References& references) {
    // A template without the trigger leaves before the avatar lookup, so a missing avatar view is
    // an error only where a tag is needed.
    auto* trigger = view.GetGameObject().GetComponent<DoorTriggerController>();
    if (!trigger) return;
    const auto avatarView = references.AvatarsView().Get<AvatarViewDescription>(model->AvatarId());
    if (!avatarView) throw engine::NullReferenceError("the avatar view \"" + model->AvatarId() + "\" is null");
    trigger->ControllerTag = avatarView->UseControllerTag();
    trigger->Character = std::make_shared<CharacterTriggerBody>(view, model);
}

}  // namespace game
